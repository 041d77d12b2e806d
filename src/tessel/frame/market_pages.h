#pragma once
// The market, news and ranking pages the frame opens in its information web windows: which
// window, which page kind the window is set to, the page's address on the information service
// and where its caption comes from. Unlike the company pages these follow neither commodity
// nor skin by themselves; the frame opens them again after a skin change.

#include "tessel/frame/menu_table.h"

#include <QString>

#include <span>

namespace tessel {

struct InfoHosts;

struct MarketPage {
    int command;
    int window;           // 1: the information window; 2: the second one (needs the quote login)
    int kind;             // the page kind the window is set to
    const char* before;   // path and query up to the skin word
    bool language;        // the UI language's suffix follows the skin word
    TextFrom from;        // the caption: a text of the frame's tables
    int text;
};

// Every market page, and the page of a command (null for a command that opens none).
std::span<const MarketPage> MarketPages();
const MarketPage* FindMarketPage(int command);

// The page's address on the information service: empty when its base is not an http(s)
// address. `language` is the UI language's suffix ("", "&lang=cn" or "&lang=tw").
QString MarketPageAddress(const MarketPage& page, const InfoHosts& hosts, int skin, const QString& language);

} // namespace tessel
