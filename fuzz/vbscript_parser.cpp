// The VBScript parser: any text a user may open or type as a trading script (the input's bytes
// as UTF-8), parsed as a whole script and as one expression. A syntax error is the parser's
// answer; nothing else may escape, crash or take long.
#include "fuzz_target.h"

#include "vbscript/parser.h"

#include <QString>

TESSEL_FUZZ_TARGET(vbscript_parser)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::u16string code = text.toStdU16String();
    try {
        vbs::parseProgram(code);
    } catch (const vbs::SyntaxError&) {
    }
    try {
        vbs::parseExpression(code);
    } catch (const vbs::SyntaxError&) {
    }
    return 0;
}
