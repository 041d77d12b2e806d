#pragma once
// The drawing-line tool object's class identity and members, each written once: the object
// binds its members from these rows and the driver its hosts call it through uses them.

#include "platform/dispatch.h"

#include <cstdint>

namespace penlet {

namespace linoratool {

inline constexpr char16_t kClsid[] = u"{46B97D54-FD36-4481-81B9-5662F0845FFB}";
inline constexpr char16_t kProgId[] = u"Penlet.LinoraTool.1";
inline constexpr char16_t kProgIdIndependent[] = u"Penlet.LinoraTool";

// The members of ILinoraTool (7 is not used). Out parameters are the call's result.
inline constexpr platform::DispMember kSetHandle{1, u"SetHandle"};
inline constexpr platform::DispMember kSetDrawLineData{2, u"SetDrawLineData"};
inline constexpr platform::DispMember kSetAuxInfo{3, u"SetAuxInfo"};
inline constexpr platform::DispMember kCreatLine{4, u"CreatLine"};
inline constexpr platform::DispMember kDeleteLine{5, u"DeleteLine"};
inline constexpr platform::DispMember kGetLineCount{6, u"GetLineCount"};
inline constexpr platform::DispMember kGetLineName{8, u"GetLineName"};
inline constexpr platform::DispMember kLoadFile{9, u"LoadFile"};
inline constexpr platform::DispMember kSaveFile{10, u"SaveFile"};
inline constexpr platform::DispMember kPutIsDef{11, u"PutIsDef"};
inline constexpr platform::DispMember kGetInfo{12, u"GetInfo"};
inline constexpr platform::DispMember kGetItemAuxInfo{13, u"GetItemAuxInfo"};
inline constexpr platform::DispMember kSetWidthCol{14, u"SetWidthCol"};
inline constexpr platform::DispMember kGetWidthCol{15, u"GetWidthCol"};
inline constexpr platform::DispMember kSetFontCol{16, u"SetFontCol"};
inline constexpr platform::DispMember kGetFontCol{17, u"GetFontCol"};
inline constexpr platform::DispMember kPtInLine{18, u"PtInLine"};
inline constexpr platform::DispMember kEditLine{19, u"EditLine"};
inline constexpr platform::DispMember kSetTypeCol{20, u"SetTypeCol"};

} // namespace linoratool

// The lists a line index refers to.
enum LineList : std::uint32_t { kToolList = 1, kAllLines = 2, kShownLines = 3 };

} // namespace penlet
