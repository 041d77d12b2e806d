#pragma once
// The spreadsheet conversation over LibreOffice Calc. A small bridge process (calc_bridge.py,
// in the program folder, run by Debian's python3 with its python3-uno) starts `soffice` on a
// private pipe, or reaches the one the user has open, opens the workbook and talks to its first
// sheet over UNO; this class talks to the bridge in JSON lines over its standard input and
// output.
//
// The choice of a bridge over the C++ UNO binding: the binding would put Calc's remote runtime
// (its threads, its allocations that live until exit) into the program and make the program's
// build depend on LibreOffice's SDK; the bridge keeps both outside, costs about 0.1 ms per call
// on top of Calc's own half millisecond, and lets the program run where LibreOffice is absent.
//
// Nothing waits on Calc on the window thread but a request of a cell not watched (a layout's
// read): pokes and macros are queued and go to the bridge as one write when control returns to
// the event loop, and the bridge writes a batch as one range where it can. One write is with
// the bridge at a time: the pokes that come meanwhile wait, each cell keeping only its newest
// text, and go as the next write once the bridge says the last is done. So a Calc slower than the
// quotes gets fewer, larger writes of current values, never a growing queue of old ones; once its
// oldest waiting value is kLateMs old the lag handler hears that the sheet is behind, and again
// once it has caught up. Watched cells (order rows) are read from what the bridge last sent of
// them. A request before Calc answers (it takes a few seconds to start) waits in a local event
// loop that repaints but takes no user input.
// A request of a Calc that does not answer at once waits with the event loop running (the
// windows paint, the quotes come; nothing typed is taken meanwhile). A Calc that does not answer
// a request in 5 s (Timeout), or one already running that does not take the bridge's connection
// in as long (it has stopped: Timeout), or goes away (Lost), ends the conversation: every later
// transaction fails at once, the bridge ends, and the failure handler hears of it. Ending a
// conversation never waits for its bridge: a bridge stuck on a stopped Calc ends on its own.
//
// Calc runs headless where nobody could see it (an offscreen platform, or TESSEL_CALC_HEADLESS).
// On a display, a Calc installed without windows (the no-GUI package) is not started: it would
// crash there, and the failure handler hears NoWindows, so the user is told what to install.

#include "platform/dde_conversation.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class QProcess;
class QTimer;

namespace platform::dde {

// Told, once per conversation, when the spreadsheet program fails after open() returned: it
// could not start, could not open the workbook, or went away. Set by the program's window that
// reports it; null ignores such failures.
using FailureHandler = std::function<void(Error error, const std::u16string& detail)>;
FailureHandler setFailureHandler(FailureHandler handler);

// Told when the sheet falls behind the values written to it (behind) and when it has caught up.
using LagHandler = std::function<void(bool behind)>;
LagHandler setLagHandler(LagHandler handler);

class CalcConversation : public Conversation {
public:
    CalcConversation();
    ~CalcConversation() override;

    Error open(const std::u16string& workbook, bool afresh = false) override;
    Error connect(std::u16string_view service, std::u16string_view topic) override;
    Error poke(std::u16string_view item, std::u16string_view text) override;
    Error request(std::u16string_view item, std::u16string& text) override;
    Error execute(std::u16string_view macro) override;
    Error clearIf(std::u16string_view item, std::u16string_view shown) override;
    void flush() override;
    void watch(const std::vector<Cell>& cells) override;
    // How long Calc may keep a written value waiting before the sheet counts as behind.
    static constexpr int kLateMs = 1500;
    void disconnect() override;
    bool connected() const override { return state_ == State::Starting || state_ == State::Ready; }

    // The bridge's path: $TESSEL_CALC_BRIDGE, else calc_bridge.py in the program folder.
    static QString bridgePath();

private:
    enum class State { Closed, Started, Starting, Ready, Failed };
    void send(const QByteArray& line);
    void scheduleFlush();
    // Sends what waits as one write.
    void sendPending();
    // Tells the lag handler when the sheet falls behind or catches up.
    void checkLag();
    void setBehind(bool behind);
    // Reads what the bridge said; false once it has failed or gone.
    bool readAnswers();
    void handle(const QByteArray& line);
    void fail(Error error, const QString& detail);
    bool waitFor(const std::function<bool()>& done, int timeoutMs);

    std::unique_ptr<QProcess> bridge_;
    State state_ = State::Closed;
    std::u16string workbook_;
    bool afresh_ = false;
    // Writes waiting: each cell's newest text, and the format steps in order.
    std::map<std::pair<int, int>, QString> pendingTexts_;
    QJsonArray pendingSteps_;
    QElapsedTimer pendingSince_;      // since the first of the waiting writes came
    std::int64_t sentWrites_ = 0, doneWrites_ = 0;
    QElapsedTimer undoneSince_;       // since the first value of the oldest write not done came
    std::unique_ptr<QTimer> lagTimer_;
    bool behind_ = false;
    // The watched cells' texts, and the write that last carried a poke of each.
    std::map<std::pair<int, int>, QString> watched_;
    std::map<std::pair<int, int>, std::int64_t> pokedIn_;
    bool flushQueued_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QByteArray buffer_;
    std::int64_t nextId_ = 0;
    std::int64_t answeredId_ = -1;
    QString answerText_;
    bool answerFailed_ = false;
    // The bridge said a request still waits on a Calc that works (a busy machine slows it).
    bool working_ = false;
};

} // namespace platform::dde
