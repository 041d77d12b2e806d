#pragma once
// The distinct quote panel (DistinctQuoteAux).
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::distinctquoteaux {

inline constexpr char16_t kClsid[] = u"{B09DA2EE-BBED-42D9-B80E-6F8FBFE31930}";
inline constexpr char16_t kProgId[] = u"Plotrix.DistinctQuoteAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.DistinctQuoteAux";

inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSetSymList{2, u"SetSymList"};
inline constexpr platform::DispMember kItemChange{3, u"ItemChange"};
inline constexpr platform::DispMember kIType{4, u"iType"};
inline constexpr platform::DispMember kZoomIn{5, u"ZoomIn"};
inline constexpr platform::DispMember kZoomOut{6, u"ZoomOut"};
inline constexpr platform::DispMember kSaveColFont{7, u"SaveColFont"};
inline constexpr platform::DispMember kLoadColFont{8, u"LoadColFont"};
inline constexpr platform::DispMember kEditSkin{9, u"EditSkin"};
inline constexpr platform::DispMember kItemChangeC{10, u"ItemChangeC"};

} // namespace plotrix::distinctquoteaux
