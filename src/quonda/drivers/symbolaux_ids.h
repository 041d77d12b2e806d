/*
 * Constants only: two identity strings and one number-and-name pair per member, numbered from 1 to
 * 54 without a gap or a repeat. Code that reads a commodity writes Handle first and then asks for
 * the other members, which answer for that commodity. Since the object and its callers share these
 * pairs, a changed number or name reaches both sides only when both are rebuilt. A new member
 * needs a number that is not yet taken.
 */
#pragma once
// SymbolAux, the reader of one symbol record: its class identity and the number and name of each member.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::symbolaux {

// The class identifier in the registry's text form, braces included.
inline constexpr char16_t kClsid[] = u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}";
// The trailing .1 is the version part of a ProgID and belongs to the string that has to match.
inline constexpr char16_t kProgId[] = u"Quonda.SymbolAux.1";

inline constexpr platform::DispMember kOcxHandle{1, u"OcxHandle"};
// Written before any field is read. The setter can refuse a handle, and symbol_row.cpp then reads
// nothing.
inline constexpr platform::DispMember kHandle{2, u"Handle"};
inline constexpr platform::DispMember kEnumSymbol{3, u"EnumSymbol"};
inline constexpr platform::DispMember kExch{4, u"Exch"};
// The name string starts with a small letter although the constant does not, as with tp and
// fpDeciamlPoint further down; copy the string, not the constant, when matching by name.
inline constexpr platform::DispMember kSExch{5, u"sExch"};
inline constexpr platform::DispMember kSymbol{6, u"Symbol"};
inline constexpr platform::DispMember kName{7, u"Name"};
inline constexpr platform::DispMember kRsts{8, u"Rsts"};
inline constexpr platform::DispMember kTsts{9, u"Tsts"};
inline constexpr platform::DispMember kDeri{10, u"Deri"};
inline constexpr platform::DispMember kPoc{11, u"Poc"};
inline constexpr platform::DispMember kSetm{12, u"Setm"};
inline constexpr platform::DispMember kWght{13, u"Wght"};
inline constexpr platform::DispMember kLdate{14, u"Ldate"};
inline constexpr platform::DispMember kUnit{15, u"Unit"};
inline constexpr platform::DispMember kEprc{16, u"Eprc"};
inline constexpr platform::DispMember kComn{17, u"Comn"};
// ReadSymbolRow reads this and Scgp through the general get and converts them to strings itself,
// unlike the fields that it takes from typed getters.
inline constexpr platform::DispMember kSinf{18, u"Sinf"};
inline constexpr platform::DispMember kScgp{19, u"Scgp"};
inline constexpr platform::DispMember kIssue{20, u"Issue"};
inline constexpr platform::DispMember kEprc2{21, u"Eprc2"};
inline constexpr platform::DispMember kEratio{22, u"Eratio"};
// Takes one by-reference 32-bit count and answers the address of an array of 64-bit handles.
inline constexpr platform::DispMember kGetRsno{23, u"GetRsno"};
inline constexpr platform::DispMember kDeciamlPoint{24, u"DeciamlPoint"};
inline constexpr platform::DispMember kGetFmtprc{25, u"GetFmtprc"};
inline constexpr platform::DispMember kFindCommodity{26, u"FindCommodity"};
inline constexpr platform::DispMember kGetHInfo{27, u"GetHInfo"};
inline constexpr platform::DispMember kSetmAux{28, u"SetmAux"};
inline constexpr platform::DispMember kGetSetmItem{29, u"GetSetmItem"};
inline constexpr platform::DispMember kGetSetmAuxItem{30, u"GetSetmAuxItem"};
inline constexpr platform::DispMember kSetmCount{31, u"SetmCount"};
inline constexpr platform::DispMember kFpDeciamlPoint{32, u"fpDeciamlPoint"};
inline constexpr platform::DispMember kTp{33, u"tp"};
inline constexpr platform::DispMember kBet{34, u"Bet"};
inline constexpr platform::DispMember kCmr{35, u"Cmr"};
inline constexpr platform::DispMember kMcmr{36, u"Mcmr"};
inline constexpr platform::DispMember kFmr{37, u"Fmr"};
inline constexpr platform::DispMember kCurr{38, u"Curr"};
inline constexpr platform::DispMember kGetRsno2{39, u"GetRsno2"};
inline constexpr platform::DispMember kName2{40, u"Name2"};
// Decides how a price is written: the price format tests expect 32 to be kept as a fraction
// denominator, while 10, 0, -4 and 256 leave the denominator at 0.
inline constexpr platform::DispMember kDecp{41, u"Decp"};
inline constexpr platform::DispMember kShowDeciamlPoint{42, u"ShowDeciamlPoint"};
// Read for fraction prices only; with a Decp of 10 the price format reader does not ask for it.
inline constexpr platform::DispMember kFmtDeciamlPoint{43, u"FmtDeciamlPoint"};
inline constexpr platform::DispMember kGetExchangeTime64{44, u"GetExchangeTime64"};
inline constexpr platform::DispMember kGetServerTime64{45, u"GetServerTime64"};
inline constexpr platform::DispMember kGetGreenwichTime64{46, u"GetGreenwichTime64"};
inline constexpr platform::DispMember kExcName{47, u"ExcName"};
// Converted to a bool by HasDerivedInfo after the handle is set.
inline constexpr platform::DispMember kHaveDrdInfo{48, u"HaveDrdInfo"};
inline constexpr platform::DispMember kESno{49, u"ESno"};
inline constexpr platform::DispMember kGetLastTradeTimes{50, u"GetLastTradeTimes"};
inline constexpr platform::DispMember kIsInTrading{51, u"IsInTrading"};
inline constexpr platform::DispMember kGrp{52, u"Grp"};
inline constexpr platform::DispMember kGetItemData{53, u"GetItemData"};
inline constexpr platform::DispMember kGetItemData2{54, u"GetItemData2"};

} // namespace quonda::symbolaux
