#pragma once
// Where a JavaScript value was thrown: the line and file of the frames the engine recorded for
// it, innermost first, only those of the script's own code (the host's kit is left out, so an
// error thrown in it names the script's line that called it). A
// thrown Error carries the frames it was made in; any other value (a text, an object) is known
// only by the engine's record of the throw, which evaluate() hands back as a trace and a function
// call keeps in the engine (read through its private accounts, as Qt has no public call for it).

#include <QString>
#include <QStringList>

#include <vector>

class QJSEngine;

namespace tessel {

struct ThrowSite {
    int line = 0;
    QString file;
};

// Whether a frame's file is the script's (its code, or a statement run in it).
bool isScriptFile(const QString& file);
// The script's frames of an evaluate() trace ("function:line:file" each).
std::vector<ThrowSite> throwSites(const QStringList& trace);
// The script's frames of the engine's last throw (its thread only, right after the call that threw).
std::vector<ThrowSite> lastThrowSites(QJSEngine& engine);

} // namespace tessel
