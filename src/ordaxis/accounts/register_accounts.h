#pragma once
// The accounts windows the control makes through its window factories: the market-state notice,
// the fill and report pop-ups and the order-and-account window.

#include "ordaxis/core/order_windows.h"

namespace ordaxis {

void RegisterAccountWindows(OrderWindowFactories& table);

// How the change dialog and the order detail open on a report: their template, whether the detail
// reads the foreign ('S') lists, and whether the dialog stands without a parent.
struct ReportDialogChoice {
    int templateId;
    bool foreign;
    bool withoutParent;
};
// `kind` is the report's trade kind; `fromAccounts` whether the order-and-account window opens it;
// `orderPanel` and `quickPanel` the control's two panel-size flags.
ReportDialogChoice ChangePriceChoice(char kind, bool fromAccounts, bool orderPanel, bool quickPanel);
ReportDialogChoice ReportDetailChoice(char kind, bool fromAccounts, bool orderPanel, bool quickPanel);

} // namespace ordaxis
