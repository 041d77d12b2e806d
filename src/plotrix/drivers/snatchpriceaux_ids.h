#pragma once
// The price ladder (SnatchPriceAux). Its OcxHandle can be written but not read.
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::snatchpriceaux {

inline constexpr char16_t kClsid[] = u"{16A247B5-6F7E-4570-BBFF-86EB531A8480}";
inline constexpr char16_t kProgId[] = u"Plotrix.SnatchPriceAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.SnatchPriceAux";

inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSetSymList{2, u"SetSymList"};
inline constexpr platform::DispMember kItemChange{3, u"ItemChange"};
inline constexpr platform::DispMember kAutoRoll{4, u"AutoRoll"};
inline constexpr platform::DispMember kSetSize{5, u"SetSize"};
inline constexpr platform::DispMember kGetData{6, u"GetData"};

} // namespace plotrix::snatchpriceaux
