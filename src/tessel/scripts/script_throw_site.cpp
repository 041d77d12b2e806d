/*
 * Turns the engine's two records of a throw, a text trace and a private frame list, into the same
 * list of lines and files, in the order recorded and with one file-name test for both.
 */
#include "tessel/scripts/script_throw_site.h"

#include <QJSEngine>

#include <private/qv4engine_p.h>

namespace tessel {

bool isScriptFile(const QString& file)
{
    return file.endsWith(QLatin1String("script")) || file.endsWith(QLatin1String("statement"));
}

std::vector<ThrowSite> throwSites(const QStringList& trace)
{
    std::vector<ThrowSite> sites;
    for (const QString& frame : trace) {
        const qsizetype a = frame.indexOf(QLatin1Char(':'));
        const qsizetype b = a < 0 ? -1 : frame.indexOf(QLatin1Char(':'), a + 1);
        if (b < 0)
            continue;
        // The column lies between the line and the file.
        const qsizetype c = frame.indexOf(QLatin1Char(':'), b + 1);
        const QString file = c < 0 ? frame.mid(b + 1) : frame.mid(c + 1);
        const int line = frame.mid(a + 1, b - a - 1).toInt();
        // toInt() gives 0 for text that is no number, so such frames drop out here.
        if (line > 0 && isScriptFile(file))
            sites.push_back({line, file});
    }
    return sites;
}

std::vector<ThrowSite> lastThrowSites(QJSEngine& engine)
{
    std::vector<ThrowSite> sites;
    for (const QV4::StackFrame& frame : engine.handle()->exceptionStackTrace)
        if (frame.line > 0 && isScriptFile(frame.source))
            sites.push_back({frame.line, frame.source});
    return sites;
}

} // namespace tessel
