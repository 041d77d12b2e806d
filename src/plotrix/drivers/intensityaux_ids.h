#pragma once
// The intensity panel (IntensityAux).
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::intensityaux {

inline constexpr char16_t kClsid[] = u"{E81AC7CA-89CE-4C52-951A-E890CF74999F}";
inline constexpr char16_t kProgId[] = u"Plotrix.IntensityAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.IntensityAux";

inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSetSymList{2, u"SetSymList"};
inline constexpr platform::DispMember kItemChange{3, u"ItemChange"};
inline constexpr platform::DispMember kMovePrev{4, u"MovePrev"};
inline constexpr platform::DispMember kMoveNext{5, u"MoveNext"};
inline constexpr platform::DispMember kMovePageUp{6, u"MovePageUp"};
inline constexpr platform::DispMember kMovePageDown{7, u"MovePageDown"};
inline constexpr platform::DispMember kSymmetrical{8, u"Symmetrical"};
inline constexpr platform::DispMember kZoomIn{9, u"ZoomIn"};
inline constexpr platform::DispMember kZoomOut{10, u"ZoomOut"};
inline constexpr platform::DispMember kLoadColFont{11, u"LoadColFont"};
inline constexpr platform::DispMember kSaveColFont{12, u"SaveColFont"};
inline constexpr platform::DispMember kEditSkin{13, u"EditSkin"};

} // namespace plotrix::intensityaux
