#pragma once
// The contest strip of the intraday chart (ContestAux).
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::contestaux {

inline constexpr char16_t kClsid[] = u"{6A50209B-BA6F-4C2E-8961-777D075B1DA7}";
inline constexpr char16_t kProgId[] = u"Plotrix.ContestAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.ContestAux";

inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSetSymList{2, u"SetSymList"};
inline constexpr platform::DispMember kTickChange{3, u"TickChange"};
inline constexpr platform::DispMember kLoadColFont{4, u"LoadColFont"};
inline constexpr platform::DispMember kSaveColFont{5, u"SaveColFont"};
inline constexpr platform::DispMember kEditSkin{6, u"EditSkin"};

} // namespace plotrix::contestaux
