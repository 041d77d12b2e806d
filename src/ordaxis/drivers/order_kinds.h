#pragma once
// The kinds of an order as the order windows, the click order and the trading control name them,
// each enum's value being its letter or text on the wire: the board (Tran), the side, the position
// effect or credit kind (oType), the time in force (Fordt), the price kind (Prcml) and the
// day-trade flag. WireLetter and WireText are the only readers of those values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ordaxis {

// Main exchange of a commodity (the data centre's Exch). Other exchanges (foreign ones) are kept
// as their number.
enum class Market : std::uint16_t { Securities = 1, Futures = 2, Futures12 = 12 };

// The board an order trades on (its Tran).
enum class Board : char {
    Regular = 'C',      // securities, regular lots
    OddLot = 'D',       // securities, odd shares
    Emerging = 'E',     // the emerging board
    FixedPrice = 'F',   // securities, after-hours fixed price
    Options = 'O',
    Foreign = 'S',      // foreign futures and options
    Futures = 'T',
};

enum class Side : char { None = ' ', Buy = 'B', Sell = 'S' };

// What the trading control did with an order row of a spreadsheet (its SheetOrder member).
enum class SheetOrderResult : std::int32_t {
    Waiting = 0,     // not now, for no reason of its own (the row is handed on again later)
    Taken = 1,       // its confirmation opened, or it went out
    BadPrice = 2,    // the order check refused its price
    BadQuantity = 3, // the order check refused its quantity
    BadType = 4,     // a kind the order does not know
    Refused = 5,     // refused for another reason, said on screen
    WaitingForLogin = 6,        // not now: trading is not logged in
    WaitingForConfirmation = 7, // not now: another order's confirmation waits for its answer
};

// Position effect of a futures or options order; a securities order's credit kind shares the
// field (cash, margin, short sale, day-trade sell first). A foreign order's trade type is kept
// as its letter.
enum class OpenClose : char {
    Unset = 0,
    Open = '0',
    Close = '1',
    DayTrade = '2',
    Automatic = '9',
    Cash = '0',
    Margin = '1',
    ShortSale = '2',
    MarginPurchase = '3',   // the quick bar's codes, sent as Margin and ShortSale
    ShortSell = '4',
    DayTradeSell = '7',
};

// A text of up to eight characters packed into a number, so that the kinds below are plain enums
// whose values are their texts.
constexpr std::uint64_t PackCode(std::string_view text)
{
    std::uint64_t code = 0;
    for (std::size_t i = 0; i < text.size() && i < 8; ++i)
        code |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    return code;
}

enum class TimeInForce : std::uint64_t {
    None = 0,
    ROD = PackCode("ROD"),   // rest of day
    IOC = PackCode("IOC"),
    FOK = PackCode("FOK"),
    OCO = PackCode("OCO"),
    STI = PackCode("STI"),   // stop (trigger)
    FAK = PackCode("FAK"),
};

enum class PriceKind : std::uint64_t {
    None = 0,
    Limit = PackCode("LMT"),
    Market = PackCode("MKT"),
    MarketRange = PackCode("MTL"),   // market within a range
};

// Day trading flag of a futures order: 'Y', 'N', or not given.
enum class DayTrade : char { Unset = 0, Yes = 'Y', No = 'N' };

// The letters and texts as sent.
constexpr char WireLetter(Board board) { return static_cast<char>(board); }
constexpr char WireLetter(Side side) { return static_cast<char>(side); }
constexpr char WireLetter(OpenClose effect) { return static_cast<char>(effect); }
constexpr char WireLetter(DayTrade flag) { return static_cast<char>(flag); }

namespace detail {
inline std::string unpackCode(std::uint64_t code)
{
    std::string text;
    for (; code != 0; code >>= 8)
        text += static_cast<char>(code & 0xFF);
    return text;
}
constexpr std::optional<std::uint64_t> packedCode(std::string_view text)
{
    if (text.size() > 8 || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    return PackCode(text);
}
} // namespace detail

inline std::string WireText(TimeInForce tif) { return detail::unpackCode(static_cast<std::uint64_t>(tif)); }
inline std::string WireText(PriceKind kind) { return detail::unpackCode(static_cast<std::uint64_t>(kind)); }

// The kinds of texts given by an outside caller; none for a text of more than eight characters.
constexpr std::optional<TimeInForce> TimeInForceOf(std::string_view text)
{
    const auto code = detail::packedCode(text);
    return code ? std::optional(static_cast<TimeInForce>(*code)) : std::nullopt;
}
constexpr std::optional<PriceKind> PriceKindOf(std::string_view text)
{
    const auto code = detail::packedCode(text);
    return code ? std::optional(static_cast<PriceKind>(*code)) : std::nullopt;
}

} // namespace ordaxis
