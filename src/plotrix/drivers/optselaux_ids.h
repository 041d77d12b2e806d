#pragma once
// The option list (OPTSelAux). Its OcxHandle can be written but not read.
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::optselaux {

inline constexpr char16_t kClsid[] = u"{9A9688FC-CCF0-41E8-83F7-E4718A65C93B}";
inline constexpr char16_t kProgId[] = u"Plotrix.OPTSelAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.OPTSelAux";

inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSetSymList{2, u"SetSymList"};

} // namespace plotrix::optselaux
