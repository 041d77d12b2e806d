#pragma once
// The script engine's errors: a run-time or syntax error number with its description and source,
// thrown as an exception by the run-time library and the interpreter, and caught by On Error
// Resume Next (into Err) or by the host (into its error text).

#include <cstdint>
#include <string>

namespace vbs {

struct ScriptError {
    int32_t number = 0;
    std::u16string description;
    std::u16string source;
};

// Thrown when the engine's stop (its interrupt flag) ends a script; On Error Resume Next does
// not catch it.
struct Interrupted {};

// The source texts of the two kinds of error.
inline constexpr std::u16string_view kRuntimeErrorSource = u"VBScript runtime error";
inline constexpr std::u16string_view kSyntaxErrorSource = u"VBScript compilation error";

// The language's description of an error number: run-time errors (5 "Invalid procedure call or
// argument", 13 "Type mismatch" ...) and syntax errors (1001 "Out of memory" ... 1058); an unknown
// number gives "Unknown runtime error".
std::u16string errorDescription(int32_t number);

// True for the numbers of the syntax errors (1001-1058).
bool isSyntaxError(int32_t number);

// Throws ScriptError with the number's description and source.
[[noreturn]] void raise(int32_t number);
// Throws ScriptError with a description of the caller's (empty: the number's own).
[[noreturn]] void raise(int32_t number, std::u16string description);

// Error numbers the library raises, by name.
namespace err {
inline constexpr int32_t InvalidCall = 5;          // Invalid procedure call or argument
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t ArrayFixed = 10;         // This array is fixed or temporarily locked
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t OutOfStringSpace = 14;
inline constexpr int32_t OutOfStack = 28;
inline constexpr int32_t SubNotDefined = 35;
inline constexpr int32_t Internal = 51;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t ObjectNotSet = 91;        // Object variable not set
inline constexpr int32_t ForLoopNotInitialized = 92;
inline constexpr int32_t InvalidNull = 94;         // Invalid use of Null
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t CantCreateObject = 429;
inline constexpr int32_t NoSuchMember = 438;       // Object doesn't support this property or method
inline constexpr int32_t WrongArgumentCount = 450; // Wrong number of arguments or invalid property assignment
inline constexpr int32_t NotACollection = 451;     // Object not a collection
inline constexpr int32_t VariableUndefined = 500;
inline constexpr int32_t IllegalAssignment = 501;
inline constexpr int32_t NotSafeForScripting = 502;
inline constexpr int32_t InvalidReference = 505;
inline constexpr int32_t ExpectedLParen = 1005;
inline constexpr int32_t ExpectedRParen = 1006;
inline constexpr int32_t NameRedefined = 1041;
} // namespace err

} // namespace vbs
