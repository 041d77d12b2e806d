#pragma once
// The spreadsheet link of the chart library (DDEAux). This build has no such object (there is no
// DDE on this platform), so creating it by its class id gives nothing; the main frame still
// creates and calls it by these rows.

#include "platform/dispatch.h"

namespace plotrix::ddeaux {

inline constexpr char16_t kClsid[] = u"{A5F9816C-9DEC-41D5-8A9B-C33EA37E3254}";

// Passes a changed quote's registration to the sheet.
inline constexpr platform::DispMember kItemChange{3, u"ItemChange"};

} // namespace plotrix::ddeaux
