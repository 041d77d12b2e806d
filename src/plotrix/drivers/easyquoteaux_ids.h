#pragma once
// The compact quote strip (EasyQuoteAux).
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::easyquoteaux {

inline constexpr char16_t kClsid[] = u"{7CB48D35-F21D-4ADB-A580-6089B04C5D4B}";
inline constexpr char16_t kProgId[] = u"Plotrix.EasyQuoteAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.EasyQuoteAux";

inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSetSymList{2, u"SetSymList"};
inline constexpr platform::DispMember kItemChange{3, u"ItemChange"};
inline constexpr platform::DispMember kGetSize{4, u"GetSize"};
inline constexpr platform::DispMember kSetPageSize{5, u"SetPageSize"};
inline constexpr platform::DispMember kFirstIndex{6, u"FirstIndex"};
inline constexpr platform::DispMember kTypeQuote{7, u"TypeQuote"};
inline constexpr platform::DispMember kCount{8, u"Count"};
inline constexpr platform::DispMember kNext{9, u"Next"};
inline constexpr platform::DispMember kPrevious{10, u"Previous"};
inline constexpr platform::DispMember kLoadColFont{11, u"LoadColFont"};
inline constexpr platform::DispMember kSaveColFont{12, u"SaveColFont"};
inline constexpr platform::DispMember kEditSkin{13, u"EditSkin"};

} // namespace plotrix::easyquoteaux
