#pragma once
// The demo broker's page of the day's margin, short-sale and day-trade quotas, which the
// terminal's quota window shows: served by the demo margin gateway at the stock-information
// addresses of both trading windows that open it.

#include <string>

namespace ordersim {

// True for the request target of the quota page ("/app/quill/stockinfo.phtml" or
// "/app/kestr/stockinfo.phtml", a query ignored).
bool isQuotaPage(const std::string& target);

// The page (UTF-8 HTML): per demo stock its margin-purchase and short-sale quotas in lots and
// whether it may be day-traded, on the trading date `date` (YYYYMMDD).
std::string quotaPage(int date);

} // namespace ordersim
