#pragma once
// The foreign exchange quote panel (ForExcQuoteAux).
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::forexcquoteaux {

inline constexpr char16_t kClsid[] = u"{44452462-3E16-4B5C-9476-DD564580DF2B}";
inline constexpr char16_t kProgId[] = u"Plotrix.ForExcQuoteAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.ForExcQuoteAux";

inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSymbol{2, u"Symbol"};
inline constexpr platform::DispMember kItemChange{3, u"ItemChange"};

} // namespace plotrix::forexcquoteaux
