#pragma once
// The parser: builds the syntax tree of a piece of code and finds its syntax errors (number,
// line, column) before anything runs. Procedures and classes may appear only at the top level;
// inside a procedure each name that is declared there (parameter, Dim, ReDim, Const, the
// function's result) is bound to its local slot.

#include "vbscript/ast.h"

#include <memory>
#include <string_view>

namespace vbs {

struct SyntaxError {
    int number = 0;   // 1001 ... 1058
    int line = 1;     // 1-based, counted from the first line of the parsed text
    int col = 1;
};

// Throws SyntaxError.
std::unique_ptr<Program> parseProgram(std::u16string_view text);
// One expression, the whole text (Eval). Throws SyntaxError.
std::unique_ptr<Expr> parseExpression(std::u16string_view text);

// Binds the names of the statements to the procedure's locals (adding a local for each name
// that is assigned but not declared is left to run time).
void bindLocals(Procedure& proc);

} // namespace vbs
