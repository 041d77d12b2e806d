// The named constants: characters, compare modes, dates, message box buttons and results,
// colours, subtypes, tristates and vbObjectError.

#include "vbscript/builtins.h"
#include "vbscript/memory_meter.h"

#include "vbscript/numtext.h"

#include <algorithm>
#include <vector>

namespace vbs {

namespace {

// The name is only a view and owns nothing: it must point at text that outlives the table, as the
// string literals in makeConstants do.
struct Named {
    std::u16string_view name;
    Value value;
};

// Lists the constants in groups by theme and sorts them by name only at the end, so a new entry
// may go in whichever group suits it.
std::vector<Named> makeConstants()
{
    // vbNullChar is built by count, because a literal passed as a plain pointer would end at its
    // null and give an empty text. The cast of vbObjectError wraps to the negative Long
    // -2147221504. Message box flags are meant to be added: vbYesNo + vbQuestion is 4 + 32 = 36.
    // Colours keep red in the lowest byte, so vbRed is 255.
    std::vector<Named> c = {
        {u"vbCr", Value(u"\r")},
        {u"vbLf", Value(u"\n")},
        {u"vbCrLf", Value(u"\r\n")},
        {u"vbNewLine", Value(u"\r\n")},
        {u"vbNullChar", Value(std::u16string(1, u'\0'))},
        {u"vbNullString", Value(u"")},
        {u"vbTab", Value(u"\t")},
        {u"vbFormFeed", Value(u"\f")},
        {u"vbVerticalTab", Value(u"\v")},
        {u"vbObjectError", Value(static_cast<int32_t>(0x80040000u))},

        {u"vbBinaryCompare", Value(0)},
        {u"vbTextCompare", Value(1)},

        {u"vbUseSystemDayOfWeek", Value(0)},
        {u"vbSunday", Value(1)},
        {u"vbMonday", Value(2)},
        {u"vbTuesday", Value(3)},
        {u"vbWednesday", Value(4)},
        {u"vbThursday", Value(5)},
        {u"vbFriday", Value(6)},
        {u"vbSaturday", Value(7)},
        {u"vbUseSystem", Value(0)},
        {u"vbFirstJan1", Value(1)},
        {u"vbFirstFourDays", Value(2)},
        {u"vbFirstFullWeek", Value(3)},
        {u"vbGeneralDate", Value(0)},
        {u"vbLongDate", Value(1)},
        {u"vbShortDate", Value(2)},
        {u"vbLongTime", Value(3)},
        {u"vbShortTime", Value(4)},

        {u"vbOKOnly", Value(0)},
        {u"vbOKCancel", Value(1)},
        {u"vbAbortRetryIgnore", Value(2)},
        {u"vbYesNoCancel", Value(3)},
        {u"vbYesNo", Value(4)},
        {u"vbRetryCancel", Value(5)},
        {u"vbCritical", Value(16)},
        {u"vbQuestion", Value(32)},
        {u"vbExclamation", Value(48)},
        {u"vbInformation", Value(64)},
        {u"vbDefaultButton1", Value(0)},
        {u"vbDefaultButton2", Value(256)},
        {u"vbDefaultButton3", Value(512)},
        {u"vbDefaultButton4", Value(768)},
        {u"vbApplicationModal", Value(0)},
        {u"vbSystemModal", Value(4096)},
        {u"vbMsgBoxHelpButton", Value(16384)},
        {u"vbMsgBoxSetForeground", Value(65536)},
        {u"vbMsgBoxRight", Value(524288)},
        {u"vbMsgBoxRtlReading", Value(1048576)},
        {u"vbOK", Value(1)},
        {u"vbCancel", Value(2)},
        {u"vbAbort", Value(3)},
        {u"vbRetry", Value(4)},
        {u"vbIgnore", Value(5)},
        {u"vbYes", Value(6)},
        {u"vbNo", Value(7)},

        {u"vbBlack", Value(0x000000)},
        {u"vbRed", Value(0x0000FF)},
        {u"vbGreen", Value(0x00FF00)},
        {u"vbYellow", Value(0x00FFFF)},
        {u"vbBlue", Value(0xFF0000)},
        {u"vbMagenta", Value(0xFF00FF)},
        {u"vbCyan", Value(0xFFFF00)},
        {u"vbWhite", Value(0xFFFFFF)},

        {u"vbEmpty", Value(0)},
        {u"vbNull", Value(1)},
        {u"vbInteger", Value(2)},
        {u"vbLong", Value(3)},
        {u"vbSingle", Value(4)},
        {u"vbDouble", Value(5)},
        {u"vbCurrency", Value(6)},
        {u"vbDate", Value(7)},
        {u"vbString", Value(8)},
        {u"vbObject", Value(9)},
        {u"vbError", Value(10)},
        {u"vbBoolean", Value(11)},
        {u"vbVariant", Value(12)},
        {u"vbDataObject", Value(13)},
        {u"vbDecimal", Value(14)},
        {u"vbByte", Value(17)},
        {u"vbArray", Value(8192)},

        {u"vbTrue", Value(-1)},
        {u"vbFalse", Value(0)},
        {u"vbUseDefault", Value(-2)},
    };
    // findConstant searches by halves with this same comparison and flag. If the two ever differ,
    // names that are in the table would no longer be found.
    std::sort(c.begin(), c.end(), [](const Named& a, const Named& b) { return compareText(a.name, b.name, true) < 0; });
    return c;
}

// The table is built once and not changed afterwards, so pointers and views into it stay valid for
// the rest of the process.
const std::vector<Named>& constants()
{
    // Made at the first use, which may be inside a script's call: the process's, not the
    // script's, so charged to no script's memory.
    static const std::vector<Named> all = [] {
        // The guard has to be a named local: it lives until the lambda returns and so covers what
        // makeConstants allocates.
        const MemoryMeter::Running none(nullptr);
        return makeConstants();
    }();
    return all;
}

} // namespace

// Returns a pointer into the shared table, or null for an unknown name. The caller does not own
// it.
const Value* findConstant(std::u16string_view name)
{
    const auto& c = constants();
    // Finds the first entry not below the name, which need not be a match: "vbBlu" lands on
    // vbBlue, and a name after the last entry lands on the end. Hence both checks that follow.
    const auto it = std::lower_bound(c.begin(), c.end(), name,
                                     [](const Named& n, std::u16string_view key) { return compareText(n.name, key, true) < 0; });
    if (it != c.end() && compareText(it->name, name, true) == 0)
        return &it->value;
    return nullptr;
}

std::span<const std::u16string_view> allConstantNames()
{
    // Copies the views out once, in the table's sorted order; the characters stay in the literals.
    static const std::vector<std::u16string_view> names = [] {
        std::vector<std::u16string_view> n;
        for (const Named& c : constants())
            n.push_back(c.name);
        return n;
    }();
    return names;
}

} // namespace vbs
