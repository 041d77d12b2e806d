#pragma once
// QtegrpAux, the reader of one classification: its class identity and the number and name of each member.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::qtegrpaux {

inline constexpr char16_t kClsid[] = u"{2DBEBC92-A73E-4E69-BCEF-BF5BB87954ED}";
inline constexpr char16_t kProgId[] = u"Quonda.QtegrpAux.1";

inline constexpr platform::DispMember kOcxHandle{1, u"OcxHandle"};
inline constexpr platform::DispMember kEnumClassify{2, u"EnumClassify"};
inline constexpr platform::DispMember kGetGrpID{3, u"GetGrpID"};
inline constexpr platform::DispMember kGetSgrp{4, u"GetSgrp"};
inline constexpr platform::DispMember kHandle{5, u"Handle"};
inline constexpr platform::DispMember kUpDate{6, u"UpDate"};
inline constexpr platform::DispMember kSymCount{7, u"SymCount"};
inline constexpr platform::DispMember kSymPtr{8, u"SymPtr"};
inline constexpr platform::DispMember kHInfoPtr{9, u"hInfoPtr"};
inline constexpr platform::DispMember kRegClassify{10, u"RegClassify"};
inline constexpr platform::DispMember kCloseClassify{11, u"CloseClassify"};
inline constexpr platform::DispMember kGetSset{12, u"GetSset"};
inline constexpr platform::DispMember kGetFcode{14, u"GetFcode"};
inline constexpr platform::DispMember kGetGrptp{15, u"GetGrptp"};
inline constexpr platform::DispMember kGetExch{16, u"GetExch"};
inline constexpr platform::DispMember kGetClassifyInTag{17, u"GetClassifyInTag"};

} // namespace quonda::qtegrpaux
