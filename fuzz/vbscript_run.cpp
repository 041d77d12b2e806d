// A whole trading script run by the VBScript engine as the script window runs one: the input's
// bytes are the script's text (UTF-8); it is added (its top-level code runs), then each of its
// first eight procedures is called without arguments and with the two a quote event passes, each call under
// the engine's stop (vbscript_stop.h). Whatever the script does, the engine answers with a script
// error or the interrupt; a crash, a sanitizer report, a leak or a call that outlives the stop is
// a finding.
#include "fuzz_target.h"
#include "vbscript_stop.h"

#include "vbscript/engine.h"

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

TESSEL_FUZZ_TARGET(vbscript_run)
{
    const std::u16string code =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).toStdU16String();
    vbs::Engine engine;
    engine.runtime().allowUI = false;
    engine.runtime().now = [] { return 45293.5; };
    fuzz::ScriptStop& stop = fuzz::ScriptStop::instance();
    bool added = false;
    stop.run(engine, [&] { added = engine.AddCode(code); });
    if (!added)
        return 0;
    std::vector<std::u16string> procedures = engine.Procedures();
    procedures.resize(std::min<std::size_t>(procedures.size(), 8));
    for (const std::u16string& name : procedures) {
        stop.run(engine, [&] { engine.Run(name, {}); });
        vbs::Value quote[] = {vbs::Value::longInt(1), vbs::Value::integer(5)};
        stop.run(engine, [&] { engine.Run(name, quote); });
    }
    return 0;
}
