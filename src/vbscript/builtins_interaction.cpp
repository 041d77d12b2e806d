// MsgBox and InputBox through the host's dialogs, and RGB.

#include "vbscript/builtin_support.h"

namespace vbs::lib {

namespace {

// Script arguments are turned into plain text and numbers here, then either passed to the host's
// dialog callbacks or packed into a colour number. The dialog functions convert their arguments
// first and check the host's permission afterwards, so a bad argument raises its own error even
// where dialogs are not allowed.
std::u16string textArg(std::span<Value> a, size_t i)
{
    if (!given(a, i))
        return {};
    const Value v = a[i].scalar();
    if (v.isNull())
        raise(err::InvalidNull);
    return v.toString();
}

Value fnMsgBox(Runtime& rt, std::span<Value> a)
{
    const std::u16string prompt = textArg(a, 0);
    const int32_t buttons = intArg(a, 1, 0);
    const std::u16string title = textArg(a, 2);
    // Both the permission flag and the callback are needed; calling an empty callback would fail.
    if (!rt.allowUI || !rt.msgBox)
        raise(err::PermissionDenied);
    return Value::integer(static_cast<int16_t>(rt.msgBox(prompt, buttons, title)));
}

Value fnInputBox(Runtime& rt, std::span<Value> a)
{
    const std::u16string prompt = textArg(a, 0);
    const std::u16string title = textArg(a, 1);
    const std::u16string defaultText = textArg(a, 2);
    if (!rt.allowUI || !rt.inputBox)
        raise(err::PermissionDenied);
    return Value(rt.inputBox(prompt, title, defaultText));
}

int32_t colourPart(std::span<Value> a, size_t i)
{
    const Value v = a[i].scalar();
    if (v.isNull())
        raise(err::InvalidNull);
    const int32_t c = v.toInt32();
    if (c < 0)
        raise(err::InvalidCall);
    // Too large a part is clamped, while a negative one raises: 300 counts as 255.
    return c > 255 ? 255 : c;
}

Value fnRGB(Runtime&, std::span<Value> a)
{
    // The first part takes the lowest byte: RGB(1, 2, 3) is 1 + 512 + 196608 = 197121.
    return Value(colourPart(a, 0) + colourPart(a, 1) * 256 + colourPart(a, 2) * 65536);
}

constexpr Builtin kInteractionBuiltins[] = {
    {u"InputBox", 1, 7, fnInputBox},
    {u"MsgBox", 1, 5, fnMsgBox},
    {u"RGB", 3, 3, fnRGB},
};

} // namespace

std::span<const Builtin> interactionBuiltins()
{
    return kInteractionBuiltins;
}

} // namespace vbs::lib
