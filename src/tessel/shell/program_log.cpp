/*
 * Turns each message into one UTF-8 line and appends it to a dated file, or queues it while no
 * folder is set. Qt's messages come in through the installed handler and then take the same path
 * as direct calls of write(). One mutex guards the folder and the queue, and an empty folder
 * string is what marks the queueing state.
 */
#include "tessel/shell/program_log.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <deque>
#include <mutex>

namespace tessel::programlog {

namespace {

constexpr std::size_t kMaxPending = 500;

std::mutex g_mutex;
QString g_folder;
std::deque<QByteArray> g_pending;

const char* kindOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

QString fileOf(const QString& folder)
{
    // The date is read at each call, so a process that runs past midnight goes on in a new file.
    return folder + QStringLiteral("/Tessel-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

// Called with g_mutex held. Opened per line: lines are rare, and nothing is lost at a crash.
void append(const QByteArray& line)
{
    QFile out(fileOf(g_folder));
    if (out.open(QIODevice::Append | QIODevice::WriteOnly))
        out.write(line);
}

void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    write(type, text);
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void install()
{
    qInstallMessageHandler(handler);
}

void setFolder(const std::string& folder)
{
    std::lock_guard lock(g_mutex);
    g_folder = QString::fromStdString(folder);
    while (g_folder.endsWith(u'/'))
        g_folder.chop(1);
    QDir().mkpath(g_folder);
    // Queued lines keep the time they were written at, but land in the file of the day this runs.
    for (const QByteArray& line : g_pending)
        append(line);
    g_pending.clear();
}

std::string file()
{
    std::lock_guard lock(g_mutex);
    return g_folder.isEmpty() ? std::string() : fileOf(g_folder).toStdString();
}

void write(QtMsgType type, const QString& text)
{
    const QByteArray line = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) +
                             QString::fromLatin1(kindOf(type)) + QStringLiteral(": ") + text + u'\n')
                                .toUtf8();
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs(text.toLocal8Bit().append('\n').constData(), stderr);
    std::lock_guard lock(g_mutex);
    if (g_folder.isEmpty()) {
        // With 500 lines waiting, the oldest gives way to the new one.
        if (g_pending.size() == kMaxPending)
            g_pending.pop_front();
        g_pending.push_back(line);
        return;
    }
    append(line);
}

} // namespace tessel::programlog
