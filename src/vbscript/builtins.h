#pragma once
// The run-time library: the built-in functions (string, conversion, math, date/time, array,
// formatting and test functions, MsgBox and InputBox) and the named constants. Functions are
// found by name, case-insensitively; each takes its arguments as values (a left-out optional
// argument is Value::missing()) and raises ScriptError as the language does.

#include "vbscript/value.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vbs {

// The per-engine state the library needs; the host sets the callbacks.
struct Runtime {
    Runtime();

    // Rnd's generator: the 24-bit seed and the last number given (Rnd(0) repeats it).
    uint32_t rndSeed = 0x50000;
    float lastRnd = 0;

    // False: MsgBox and InputBox raise 70 "Permission denied".
    bool allowUI = true;
    // Shows a message box (the buttons and icon flags of MsgBox) and gives the button pressed
    // (vbOK 1 ... vbNo 7).
    std::function<int32_t(std::u16string_view prompt, int32_t buttons, std::u16string_view title)> msgBox;
    // Asks for a line of text; Cancel gives "".
    std::function<std::u16string(std::u16string_view prompt, std::u16string_view title,
                                 std::u16string_view defaultText)> inputBox;
    // The local time as an OLE date (Now, Date, Time, Timer, Randomize); tests fix it.
    std::function<double()> now;

    // The engine's stop, set from another thread; functions that may run long (searching,
    // replacing, splitting, joining) look at it as loops do, through checkStop.
    const std::atomic<bool>* interrupt = nullptr;
    // Throws Interrupted when the stop is set.
    void checkStop() const
    {
        if (interrupt && interrupt->load(std::memory_order_relaxed))
            throw Interrupted{};
    }
};

using BuiltinFn = Value (*)(Runtime&, std::span<Value> args);

struct Builtin {
    std::u16string_view name;
    int minArgs;
    int maxArgs;
    BuiltinFn fn;
};

// The built-in function of that name (any case), or null.
const Builtin* findBuiltin(std::u16string_view name);
// Every built-in function, in alphabetical order (for completion lists).
std::span<const Builtin> allBuiltins();

// The named constant (vbCrLf, vbTab, vbString, vbBinaryCompare, vbSunday, vbOKOnly,
// vbObjectError ...) of that name (any case), or null.
const Value* findConstant(std::u16string_view name);
// The names of every constant, in alphabetical order.
std::span<const std::u16string_view> allConstantNames();

// Case-insensitive comparison of names (ASCII letters), as the language matches identifiers.
bool sameName(std::u16string_view a, std::u16string_view b);

} // namespace vbs
