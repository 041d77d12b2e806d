#pragma once
// The program's own log: Qt's messages (debug lines, warnings of the platform plugins) and the
// program's diagnostics go to <data root>Quote/Log/Tessel-<yyyymmdd>.log, not to the terminal
// that started it. Only critical messages are also printed on stderr.
//
// The data root is known only once the start has read Config.ini, so lines written before
// setFolder() are held in memory (at most a few hundred) and written when it is called.

#include <QString>
#include <QtGlobal>

#include <string>

namespace tessel::programlog {

// Takes over Qt's message output for the rest of the process.
void install();
// The folder the log file lies in (created when missing); pending lines are written to it.
void setFolder(const std::string& folder);
// The file lines go to now ("" before setFolder).
std::string file();
// One line, with the time and the kind in front.
void write(QtMsgType type, const QString& text);

} // namespace tessel::programlog
