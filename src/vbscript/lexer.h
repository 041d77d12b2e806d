#pragma once
// The lexer: splits script text into tokens. Names and keywords are case-insensitive (the token
// keeps the text as written and its lower-case form); comments (' and Rem) and line
// continuations (" _" at a line's end) are dropped; a line end and ':' both end a statement.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vbs {

enum class Tok : uint8_t {
    End,       // end of text
    Newline,   // a line end or ':'
    Ident,     // a name or keyword
    Integer,   // decimal, &H or &O number without fraction (ival; hex/oct keep their 16/32-bit wrap)
    Float,     // decimal number with fraction or exponent, or too large for a Long
    String,
    Date,      // #...# literal (num: the date as days since 1899-12-30)
    Op,        // ( ) , . = < > <= >= <> + - * / \ ^ &
};

struct Lexeme {
    Tok kind = Tok::End;
    std::u16string text;    // as written (the string's content for String)
    std::u16string lower;   // Ident: lower case; Op: the operator
    int64_t ival = 0;
    double num = 0;
    int line = 1, col = 1;  // 1-based
    bool spaceBefore = false;
};

struct LexError {
    int number;
    int line, col;
};

// The tokens of the text, ending with Newline and End. Throws LexError on a malformed token.
std::vector<Lexeme> lexScript(std::u16string_view text);

// Lower case of ASCII letters only, as names compare.
std::u16string lowerName(std::u16string_view s);

// A date/time text as days since 1899-12-30 (with the time as the fraction): "m/d/yyyy",
// "yyyy-mm-dd", "yyyy/mm/dd", optionally followed by "h:mm[:ss] [AM|PM]", or the time alone.
// False when the text is not such a date.
bool parseDateLiteral(std::u16string_view text, double& out);

} // namespace vbs
