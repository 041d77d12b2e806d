#pragma once
// The command file of automatic orders: commands separated by "#", each a run of key@value items
// separated by ";" (see CAutoSendOrderDlg). These functions read the file into the system code
// page, take its first command off and read that command into the order it builds up.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace ordaxis {

// The order the commands fill; a command sets only the fields it names, the rest stay from the
// commands before it. A price is the one field an empty value sets: "Price@" is no price, and
// the order goes at none rather than at an earlier command's. The quantity is read whole
// (ReadLots) into 64 bits: a text that is no whole number ("1.5", "2,000", "-5") is no quantity
// (0), and a number the order cannot carry is kept as read, for the checks of every order to
// refuse with their words; neither is ever read as another number.
struct AutoOrder {
    std::string BranchNo = "--", Account = "--", Symbol = "--", Price = "--", OrderInfo = "--";
    char lType = 0, Tran = 0, oType = 0, BuySell = 0;
    std::uint16_t mExch = 0, sExch = 0;
    std::int64_t Qty = 0;
    std::string Fordt = "--", Prcml = "--", Symbol2 = "--";
    char DayTrade = 0, BuySell2 = 0, MTType = 0;
    std::uint16_t FTimes = 0;
    // The keys some command set so far.
    std::set<std::string> given;
};

// The file's bytes as text in the system code page (UTF-8 after EF BB BF and UTF-16 LE after
// FF FE converted), control characters and bytes 255 removed.
std::string ReadCommandText(std::string_view bytes);

// Reads one command into order. False with badItem the refused item ("key@value") when an item
// is not accepted (an exchange number must be whole digits of 16 bits); the command is then not
// to be sent, but the items before the bad one have set their fields. OrderInfo becomes "A"
// after the last item.
bool ParseAutoCommand(std::string_view command, AutoOrder& order, std::string& badItem);

// The first field a send of this order needs that no command has set yet, or empty.
std::string MissingAutoField(const AutoOrder& order);

} // namespace ordaxis
