#pragma once
// The main text table of the order-and-account window, by number, in the user's language (the
// English row where a language has none). Only the texts the window shows are filled.

#include <QString>

namespace ordaxis::mqtext {

enum : int {
    kSecurities = 0, kFutures = 1, kGeneral = 3, kBlock = 4, kOdd = 5, kStock = 6, kMargin = 7, kShort = 8,
    kCommodity = 11, kOptions = 26, kLots = 50, kContracts = 51, kBoth = 70, kChooseCommodity = 73,
    kBlockPrice = 74, kNotTradable = 75, kIncomplete = 76, kNotSecurities = 77, kNotFutures = 78, kLimitUp = 79,
    kLimitDown = 80, kMarket = 81, kPleaseLogin = 87, kCaExpiry = 88, kEmerging = 89, kOutOfRange = 90,
    kOddLotMaximum = 100, kEnterNumber = 101, kCancelBuys = 105, kCancelSells = 106, kCancelAll = 107,
    kDayTradeSell = 108, kFuturesOptions = 109, kOffHours = 111, kFlush = 112, kAllOrders = 113,
    kGeneralOrders = 114, kAutoOrders = 115, kNotes = 121, kTradeUnit = 125, kShares = 126, kToEmerging = 127,
    kToListed = 128, kCancelChecked = 130, kNoMarketOrders = 131, kTextCount = 132,
    kSubtotal = 122, kGrandTotal = 123, kExport = 124, kExportPrefix = 129
};

// Text n of the table ("" for a text the table leaves empty).
QString Main(int n);
// The window's caption and its control captions (page, mass-cancel and filter buttons).
QString Caption(int id);

} // namespace ordaxis::mqtext
