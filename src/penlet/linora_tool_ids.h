#pragma once
// The drawing-line tool object's class identity and dispatch numbers, shared by the object and
// by the driver its hosts call it through.

#include "platform/dispatch.h"

namespace penlet {

inline constexpr char16_t kLinoraToolClsid[] = u"{46B97D54-FD36-4481-81B9-5662F0845FFB}";
inline constexpr char16_t kLinoraToolProgId[] = u"Penlet.LinoraTool.1";
inline constexpr char16_t kLinoraToolProgIdIndependent[] = u"Penlet.LinoraTool";

// DISPIDs of ILinoraTool (7 is not used). Out parameters are the call's result.
enum LinoraToolId : platform::DISPID {
    kSetHandle = 1, kSetDrawLineData = 2, kSetAuxInfo = 3, kCreatLine = 4, kDeleteLine = 5, kGetLineCount = 6,
    kGetLineName = 8, kLoadFile = 9, kSaveFile = 10, kPutIsDef = 11, kGetInfo = 12, kGetItemAuxInfo = 13,
    kSetWidthCol = 14, kGetWidthCol = 15, kSetFontCol = 16, kGetFontCol = 17, kPtInLine = 18, kEditLine = 19,
    kSetTypeCol = 20,
};

// The lists a line index refers to.
enum LineList : std::uint32_t { kToolList = 1, kAllLines = 2, kShownLines = 3 };

} // namespace penlet
