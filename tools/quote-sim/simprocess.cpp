/*
 * Drives the child process through its pipes: commands go to its standard input, and report lines
 * are collected from its standard output. start() must come first, since it learns the port from
 * the child's first report. All waits for lines run through waitUntil(), which polls while the
 * event loop turns.
 */
#include "simprocess.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace quotesim {

// May block for about six seconds: three for the child to end by itself, three more after the
// kill.
SimProcess::~SimProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.closeWriteChannel(); // it ends at end of input
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

// Writes the port that start() learned; before that it would be 0.
void SimProcess::writeTerminalSettings() const
{
    platform::registry::Batch batch;
    KtRegistry link(u"Tessel\\Link");
    link.WriteString(u"Host", u"127.0.0.1");
    link.WriteString(u"Port", QString::number(port_).toStdU16String());
    link.WriteString(u"Soft", u"TESSEL");
    link.WriteString(u"Comp", u"DEMO");
    link.WriteString(u"Bran", u"01");
    link.WriteString(u"Ver", u"1.0");
    KtRegistry(u"Tessel\\UserData").WriteInt(u"IsAutoLink", 1);
    KtRegistry(u"Tessel\\Config").WriteByte(u"OrderOff", 1);
}

bool SimProcess::start(const QStringList& extraArgs, int timeoutMs)
{
    const QString bin = qEnvironmentVariable("TESSEL_BIN_DIR");
    process_.setProgram(bin + "/quote-sim");
    process_.setArguments(QStringList{"--control"} + extraArgs);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    // Starting and reporting the port each get the full time-out, so start() can take twice
    // timeoutMs.
    if (!process_.waitForStarted(timeoutMs)) return false;
    const QByteArray line = waitForLine("port ", timeoutMs);
    // After a time-out the line is empty, which converts to 0 and makes start() fail.
    port_ = static_cast<quint16>(line.mid(5).toUInt());
    return port_ != 0;
}

void SimProcess::command(const QByteArray& line)
{
    process_.write(line + "\n");
    process_.waitForBytesWritten(1000);
}

// Output arrives in arbitrary pieces, so text after the last newline waits in partial_ until the
// rest of its line comes.
void SimProcess::readLines()
{
    partial_.append(process_.readAllStandardOutput());
    qsizetype nl;
    while ((nl = partial_.indexOf('\n')) >= 0) {
        lines_.append(partial_.left(nl));
        partial_.remove(0, nl + 1);
    }
}

QByteArray SimProcess::waitForLine(const QByteArray& prefix, int timeoutMs)
{
    QByteArray found;
    waitUntil(
        [&] {
            readLines();
            for (qsizetype i = consumed_; i < lines_.size(); ++i) {
                if (lines_[i].startsWith(prefix)) {
                    found = lines_[i];
                    // This also passes over the earlier lines that did not match: after "a", "port
                    // 5", a wait for "port " leaves "a" out of reach of later waits, though
                    // lines() still has it.
                    consumed_ = i + 1;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool SimProcess::waitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // time-out of 0.
    while (!cond()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace quotesim
