#pragma once
// What the run-time library's functions share: reading their arguments (a left-out optional
// argument, the compare mode, the tristates of the formatting functions) and each family's table.

#include "vbscript/builtins.h"

#include <span>

namespace vbs::lib {

// True when argument i was given (not left out).
inline bool given(std::span<Value> args, size_t i)
{
    return i < args.size() && !args[i].isMissing();
}

// Argument i as a scalar (an object's default value), Empty when left out.
inline Value scalarArg(std::span<Value> args, size_t i)
{
    return given(args, i) ? args[i].scalar() : Value();
}

// A whole-number argument (CLng rules), or the default when left out.
int32_t intArg(std::span<Value> args, size_t i, int32_t fallback);

// The compare argument (vbBinaryCompare 0, vbTextCompare 1): true for text; other values raise 5.
bool textCompareArg(std::span<Value> args, size_t i);

// True when any of the arguments is Null.
bool anyNull(std::span<const Value> values);

// Every family's functions; builtins.cpp merges them into one sorted table.
std::span<const Builtin> stringBuiltins();
std::span<const Builtin> convertBuiltins();
std::span<const Builtin> mathBuiltins();
std::span<const Builtin> dateBuiltins();
std::span<const Builtin> arrayBuiltins();
std::span<const Builtin> formatBuiltins();
std::span<const Builtin> testBuiltins();
std::span<const Builtin> interactionBuiltins();

} // namespace vbs::lib
