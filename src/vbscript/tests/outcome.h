#pragma once
// What a test expects of an expression: its subtype and text ("Integer 3", "String abc",
// "Null"), or the error it raises ("error 13").

#include "vbscript/value.h"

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
