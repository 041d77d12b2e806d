#pragma once
// What a test expects of an expression: its subtype and text ("Integer 3", "String abc",
// "Null"), or the error it raises ("error 13").

#include "vbscript/value.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vbs::test {

inline std::string narrow(std::u16string_view s)
{
    std::string r;
    for (char16_t c : s)
        r.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return r;
}

inline std::string outcome(const std::function<Value()>& expression)
{
    try {
        const Value v = expression();
        const std::string type = narrow(v.typeName());
        if (v.isNull() || v.isEmpty() || v.isArray() || v.isObject())
            return type;
        return type + " " + narrow(v.toString());
    } catch (const ScriptError& e) {
        return "error " + std::to_string(e.number);
    }
}

} // namespace vbs::test

#include "vbscript/builtins.h"

#include <vector>

namespace vbs::test {

// Calls a built-in function as the interpreter does, and describes its outcome.
inline std::string call(Runtime& rt, std::u16string_view name, std::vector<Value> args)
{
    const Builtin* b = findBuiltin(name);
    if (b == nullptr)
        return "no such function";
    if (static_cast<int>(args.size()) < b->minArgs || static_cast<int>(args.size()) > b->maxArgs)
        return "error 450";
    return outcome([&] { return b->fn(rt, args); });
}

// Shorthands for the tables' arguments: Null, an Integer and a String.
inline const Value N = Value::null();

inline Value i(int v)
{
    return Value::integer(static_cast<int16_t>(v));
}

inline Value s(const char16_t* t)
{
    return Value(t);
}

struct CallCase {
    std::u16string_view name;
    std::vector<Value> args;
    const char* expected;
};

// Runs a table of calls; a runtime with a fixed clock (Tuesday 2 January 2024, 15:04:05).
inline void checkCalls(const std::vector<CallCase>& cases, Runtime* runtime = nullptr)
{
    Runtime fixed;
    fixed.now = [] { return 45293.0 + (15 * 3600 + 4 * 60 + 5) / 86400.0; };
    Runtime& rt = runtime != nullptr ? *runtime : fixed;
    for (const CallCase& c : cases) {
        std::string args;
        for (const Value& a : c.args) {
            if (!args.empty())
                args += ", ";
            args += outcome([&] { return a; });
        }
        EXPECT_EQ(call(rt, c.name, c.args), c.expected) << narrow(c.name) << "(" << args << ")";
    }
}

} // namespace vbs::test
