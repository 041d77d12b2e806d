#include "platform/calc_conversation.h"

#include "platform/programdir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace platform::dde {

namespace {

// Debian's python3: python3-uno is built for it, and another python3 on the PATH lacks it.
constexpr char kPython[] = "/usr/bin/python3";
// A request waits this long for Calc; one sent while Calc starts waits for the start as well.
constexpr int kRequestMs = 5000;
constexpr int kQuitMs = 5000;
// How long a read waits for Calc with the window thread held: about a frame.
constexpr int kPlainWaitMs = 20;

std::mutex g_handlerLock;
FailureHandler g_handler;
LagHandler g_lagHandler;

// The pipe Calc accepts the link on: one per user, so that a Calc the link started before (and
// the user kept open) is the one talked to next time; $TESSEL_CALC_PIPE names another.
QString pipeName()
{
    const QString set = qEnvironmentVariable("TESSEL_CALC_PIPE");
    return !set.isEmpty() ? set : QStringLiteral("tessel-dde-%1").arg(::getuid());
}

int startMs()
{
    bool ok = false;
    const double s = qEnvironmentVariable("TESSEL_CALC_START_SECONDS").toDouble(&ok);
    return (ok && s > 0 ? int(s * 1000) : 60000) + kRequestMs;
}

// Calc runs without windows where nobody could see them: under an offscreen platform, or when
// asked to (the tests).
bool headless()
{
    if (qEnvironmentVariableIntValue("TESSEL_CALC_HEADLESS") != 0)
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == u"offscreen" || platform == u"minimal";
}

Error errorOfKind(const QString& kind)
{
    if (kind == u"no-uno" || kind == u"no-program")
        return Error::NoProgram;
    if (kind == u"no-windows")
        return Error::NoWindows;
    if (kind == u"in-use")
        return Error::NoWorkbook;
    if (kind == u"start-failed")
        return Error::StartFailed;
    if (kind == u"no-workbook")
        return Error::NoWorkbook;
    if (kind == u"not-answering")
        return Error::Timeout;
    return Error::Lost;
}

QJsonArray cellStep(const char* op, const Cell& cell)
{
    return QJsonArray{QString::fromLatin1(op), cell.row, cell.column};
}

// Bridges told to quit that have not ended yet. Each ends on its own, or is killed once kQuitMs
// have passed; a program that ends meanwhile waits for them then, so that what they were told
// last (the mark on a workbook the link leaves) reaches Calc.
std::vector<QPointer<QProcess>>& leavingBridges()
{
    static std::vector<QPointer<QProcess>> bridges;
    return bridges;
}

void waitForLeavingAtExit()
{
    for (const QPointer<QProcess>& bridge : leavingBridges())
        if (bridge && !bridge->waitForFinished(kQuitMs))
            bridge->kill();
    leavingBridges().clear();
}

void letBridgeEnd(std::unique_ptr<QProcess> bridge)
{
    if (QCoreApplication::instance() == nullptr) {
        if (!bridge->waitForFinished(kQuitMs))
            bridge->kill();
        bridge->waitForFinished();
        return;
    }
    if (bridge->state() == QProcess::NotRunning)
        return;
    static const bool atExit = [] {
        qAddPostRoutine(waitForLeavingAtExit);
        return true;
    }();
    (void)atExit;
    QProcess* process = bridge.release();
    process->setParent(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(kQuitMs, process, [process] { process->kill(); });
    std::vector<QPointer<QProcess>>& bridges = leavingBridges();
    std::erase_if(bridges, [](const QPointer<QProcess>& p) { return p.isNull(); });
    bridges.emplace_back(process);
}

// Runs the event loop, without user input, until every leaving bridge has ended.
void waitForLeavingBridges()
{
    for (const QPointer<QProcess>& bridge : leavingBridges()) {
        if (!bridge || bridge->state() == QProcess::NotRunning)
            continue;
        QEventLoop loop;
        QObject::connect(bridge.data(), &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(bridge.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(kQuitMs + 1000, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    std::erase_if(leavingBridges(), [](const QPointer<QProcess>& p) { return p.isNull() || p->state() == QProcess::NotRunning; });
}

} // namespace

FailureHandler setFailureHandler(FailureHandler handler)
{
    std::lock_guard lock(g_handlerLock);
    FailureHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

LagHandler setLagHandler(LagHandler handler)
{
    std::lock_guard lock(g_handlerLock);
    LagHandler previous = std::move(g_lagHandler);
    g_lagHandler = std::move(handler);
    return previous;
}

CalcConversation::CalcConversation() = default;

CalcConversation::~CalcConversation()
{
    *alive_ = false;
    disconnect();
}

QString CalcConversation::bridgePath()
{
    const QString set = qEnvironmentVariable("TESSEL_CALC_BRIDGE");
    return !set.isEmpty() ? set : QString::fromStdString(programFolder()) + QStringLiteral("calc_bridge.py");
}

Error CalcConversation::open(const std::u16string& workbook, bool afresh)
{
    disconnect();
    // A headless Calc is ended by the bridge that started it once that bridge is told to quit:
    // a bridge still ending would end the Calc this one is about to talk to.
    if (headless())
        waitForLeavingBridges();
    if (!QFileInfo(QString::fromLatin1(kPython)).isExecutable() || !QFileInfo::exists(bridgePath()) ||
        (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() &&
         QStandardPaths::findExecutable(QStringLiteral("libreoffice")).isEmpty()))
        return Error::NoProgram;
    QStringList args{bridgePath()};
    if (headless())
        args << QStringLiteral("--headless");
    if (const QString profile = qEnvironmentVariable("TESSEL_CALC_PROFILE"); !profile.isEmpty())
        args << QStringLiteral("--profile") << profile;
    args << QStringLiteral("--pipe") << pipeName();
    bridge_ = std::make_unique<QProcess>();
    bridge_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(bridge_.get(), &QProcess::readyReadStandardOutput, bridge_.get(), [this] { readAnswers(); });
    QObject::connect(bridge_.get(), &QProcess::finished, bridge_.get(), [this] {
        if (state_ != State::Closed)
            fail(Error::Lost, QStringLiteral("the spreadsheet bridge ended"));
    });
    bridge_->start(QString::fromLatin1(kPython), args);
    if (!bridge_->waitForStarted(kRequestMs)) {
        bridge_.reset();
        return Error::StartFailed;
    }
    workbook_ = workbook;
    afresh_ = afresh;
    state_ = State::Started;
    return Error::None;
}

Error CalcConversation::connect(std::u16string_view, std::u16string_view topic)
{
    if (state_ != State::Started)
        return Error::NoConversation;
    QJsonObject open{{"op", "open"},
                     {"file", QString::fromStdU16String(workbook_)},
                     {"sheet", QString::fromStdU16String(std::u16string(topic))},
                     {"afresh", afresh_}};
    send(QJsonDocument(open).toJson(QJsonDocument::Compact));
    state_ = State::Starting;
    return Error::None;
}

Error CalcConversation::poke(std::u16string_view item, std::u16string_view text)
{
    if (!connected())
        return state_ == State::Failed ? Error::Lost : Error::NoConversation;
    const std::optional<Cell> cell = parseItem(item);
    if (!cell)
        return Error::BadItem;
    // Calc would keep the text value's mark as part of the text ("0050'"): the text goes as a
    // text cell without it, so "0050" keeps its zeros and matches the user's own "0050".
    if (text.ends_with(u'\''))
        text.remove_suffix(1);
    const std::pair<int, int> at{cell->row, cell->column};
    const QString written = QString::fromStdU16String(std::u16string(text));
    if (pendingTexts_.empty() && pendingSteps_.isEmpty())
        pendingSince_.start();
    pendingTexts_[at] = written;
    // A watched cell reads as written from now on: what the bridge tells of it from before the
    // write that carries this poke is older.
    if (const auto w = watched_.find(at); w != watched_.end()) {
        w->second = written;
        pokedIn_[at] = sentWrites_ + 1;
    }
    scheduleFlush();
    return Error::None;
}

Error CalcConversation::execute(std::u16string_view macro)
{
    if (!connected())
        return state_ == State::Failed ? Error::Lost : Error::NoConversation;
    const std::optional<std::vector<MacroStep>> steps = parseMacro(macro);
    if (!steps)
        return Error::BadMacro;
    if (pendingTexts_.empty() && pendingSteps_.isEmpty())
        pendingSince_.start();
    for (const MacroStep& s : *steps) {
        switch (s.kind) {
        case MacroStep::Select:
            pendingSteps_.append(cellStep("s", s.cell));
            break;
        case MacroStep::Bold:
            pendingSteps_.append(QJsonArray{QStringLiteral("b")});
            break;
        case MacroStep::FontColour:
            pendingSteps_.append(QJsonArray{QStringLiteral("c"), qint64(paletteColour(s.colourIndex))});
            break;
        case MacroStep::ActivateSheet:
            pendingSteps_.append(QJsonArray{QStringLiteral("a"), QString::fromStdU16String(s.sheet)});
            break;
        case MacroStep::Note:
            pendingSteps_.append(QJsonArray{QStringLiteral("n"), QString::fromStdU16String(s.text)});
            break;
        case MacroStep::WindowTitle:
            pendingSteps_.append(QJsonArray{QStringLiteral("t"), QString::fromStdU16String(s.text)});
            break;
        }
    }
    scheduleFlush();
    return Error::None;
}

Error CalcConversation::clearIf(std::u16string_view item, std::u16string_view shown)
{
    if (!connected())
        return state_ == State::Failed ? Error::Lost : Error::NoConversation;
    const std::optional<Cell> cell = parseItem(item);
    if (!cell)
        return Error::BadItem;
    if (pendingTexts_.empty() && pendingSteps_.isEmpty())
        pendingSince_.start();
    // The bridge compares and empties in one step of Calc's, after the write's texts.
    QJsonArray step = cellStep("e", *cell);
    step.append(QString::fromStdU16String(std::u16string(shown)));
    pendingSteps_.append(step);
    // Read as emptied from now on; a cell the bridge leaves as typed is told again after it.
    const std::pair<int, int> at{cell->row, cell->column};
    if (const auto w = watched_.find(at); w != watched_.end()) {
        w->second.clear();
        pokedIn_[at] = sentWrites_ + 1;
    }
    scheduleFlush();
    return Error::None;
}

void CalcConversation::scheduleFlush()
{
    if (flushQueued_ || QCoreApplication::instance() == nullptr)
        return;
    flushQueued_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = std::weak_ptr<bool>(alive_)] {
        if (const auto a = alive.lock(); a && *a) {
            flushQueued_ = false;
            // One write with the bridge at a time: the next goes when it is done.
            if (doneWrites_ == sentWrites_)
                sendPending();
        }
    });
}

void CalcConversation::flush()
{
    sendPending();
}

void CalcConversation::sendPending()
{
    if ((pendingTexts_.empty() && pendingSteps_.isEmpty()) || !connected())
        return;
    QJsonArray steps;
    for (const auto& [at, text] : pendingTexts_)
        steps.append(QJsonArray{QStringLiteral("p"), at.first, at.second, text});
    for (const QJsonValue& step : pendingSteps_)
        steps.append(step);
    if (doneWrites_ == sentWrites_)
        undoneSince_ = pendingSince_;
    pendingTexts_.clear();
    pendingSteps_ = QJsonArray();
    const QJsonObject write{{"op", "write"}, {"seq", qint64(++sentWrites_)}, {"steps", steps}};
    send(QJsonDocument(write).toJson(QJsonDocument::Compact));
    if (!lagTimer_ && QCoreApplication::instance() != nullptr) {
        lagTimer_ = std::make_unique<QTimer>();
        QObject::connect(lagTimer_.get(), &QTimer::timeout, [this] { checkLag(); });
        lagTimer_->start(kLateMs / 3);
    }
}

void CalcConversation::checkLag()
{
    setBehind(doneWrites_ < sentWrites_ && undoneSince_.isValid() && undoneSince_.elapsed() >= kLateMs);
}

void CalcConversation::setBehind(bool behind)
{
    if (behind == behind_)
        return;
    behind_ = behind;
    LagHandler handler;
    {
        std::lock_guard lock(g_handlerLock);
        handler = g_lagHandler;
    }
    if (handler)
        handler(behind);
}

void CalcConversation::watch(const std::vector<Cell>& cells)
{
    if (!connected())
        return;
    sendPending();
    QJsonArray list;
    watched_.clear();
    pokedIn_.clear();
    for (const Cell& c : cells) {
        list.append(QJsonArray{c.row, c.column});
        watched_[{c.row, c.column}];
    }
    send(QJsonDocument(QJsonObject{{"op", "watch"}, {"cells", list}}).toJson(QJsonDocument::Compact));
}

Error CalcConversation::request(std::u16string_view item, std::u16string& text)
{
    if (!connected())
        return state_ == State::Failed ? Error::Lost : Error::NoConversation;
    const std::optional<Cell> cell = parseItem(item);
    if (!cell)
        return Error::BadItem;
    if (const auto w = watched_.find({cell->row, cell->column}); w != watched_.end()) {
        text = w->second.toStdU16String();
        return Error::None;
    }
    flush();
    const std::int64_t id = nextId_++;
    const QJsonObject read{{"op", "read"}, {"id", qint64(id)}, {"row", cell->row}, {"col", cell->column}};
    send(QJsonDocument(read).toJson(QJsonDocument::Compact));
    const bool answered =
        waitFor([&] { return answeredId_ == id || state_ == State::Failed; }, state_ == State::Ready ? kRequestMs : startMs());
    if (state_ == State::Failed)
        return Error::Lost;
    if (!answered) {
        fail(Error::Timeout, QStringLiteral("the spreadsheet did not answer in time"));
        return Error::Timeout;
    }
    if (answerFailed_)
        return Error::NoConversation;
    text = answerText_.toStdU16String();
    return Error::None;
}

bool CalcConversation::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    // A Calc that keeps working is waited for (the bridge says so every second), up to the time
    // a start may take; one that works no more has timeoutMs to answer.
    QDeadlineTimer deadline(timeoutMs);
    const QDeadlineTimer bound(std::max(timeoutMs, startMs()));
    QElapsedTimer slow;
    working_ = false;
    while (!done()) {
        if (working_ && !bound.hasExpired()) {
            working_ = false;
            deadline = QDeadlineTimer(std::min<qint64>(timeoutMs, bound.remainingTime()));
        }
        if (deadline.hasExpired() || !bridge_)
            return false;
        if (state_ == State::Ready && !slow.isValid()) {
            // Calc answers in about a millisecond: a plain wait, with no event handled meanwhile,
            // for as long as a frame lasts.
            if (bridge_->waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), kPlainWaitMs))))
                readAnswers();
            else
                slow.start();
            continue;
        }
        // Calc is still starting (seconds), or it has stopped answering: the windows keep
        // painting and the quotes keep coming, but nothing is typed meanwhile.
        QEventLoop loop;
        QObject::connect(bridge_.get(), &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
        QObject::connect(bridge_.get(), &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::min<qint64>(deadline.remainingTime(), 100), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        readAnswers();
    }
    return true;
}

void CalcConversation::send(const QByteArray& line)
{
    if (bridge_ && bridge_->state() == QProcess::Running)
        bridge_->write(line + '\n');
}

bool CalcConversation::readAnswers()
{
    if (!bridge_)
        return false;
    buffer_ += bridge_->readAllStandardOutput();
    for (qsizetype end = buffer_.indexOf('\n'); end >= 0; end = buffer_.indexOf('\n')) {
        const QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 1);
        handle(line);
    }
    return state_ != State::Failed;
}

void CalcConversation::handle(const QByteArray& line)
{
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    if (answer.contains(u"id")) {
        answeredId_ = answer.value(u"id").toInteger(-2);
        answerText_ = answer.value(u"text").toString();
        answerFailed_ = answer.contains(u"error");
    } else if (answer.contains(u"done")) {
        doneWrites_ = answer.value(u"done").toInteger();
        // The next write goes now, with every value that came meanwhile; its oldest is as old
        // as the first of them.
        if (doneWrites_ == sentWrites_) {
            undoneSince_.invalidate();
            sendPending();
        }
        checkLag();
    } else if (answer.contains(u"cells")) {
        const std::int64_t seen = answer.value(u"seen").toInteger();
        for (const QJsonValue& v : answer.value(u"cells").toArray()) {
            const QJsonArray c = v.toArray();
            const std::pair<int, int> at{c.at(0).toInt(), c.at(1).toInt()};
            const auto w = watched_.find(at);
            const auto poked = pokedIn_.find(at);
            if (w == watched_.end() || (poked != pokedIn_.end() && poked->second > seen))
                continue;
            w->second = c.at(2).toString();
        }
    } else if (answer.value(u"working").toBool()) {
        working_ = true;
    } else if (answer.value(u"ready").toBool()) {
        if (state_ == State::Starting)
            state_ = State::Ready;
    } else if (answer.contains(u"error")) {
        fail(errorOfKind(answer.value(u"error").toString()), answer.value(u"detail").toString());
    } else if (answer.contains(u"lost")) {
        fail(Error::Lost, answer.value(u"lost").toString());
    }
}

void CalcConversation::fail(Error error, const QString& detail)
{
    if (state_ == State::Failed || state_ == State::Closed)
        return;
    state_ = State::Failed;
    pendingTexts_.clear();
    pendingSteps_ = QJsonArray();
    watched_.clear();
    lagTimer_.reset();
    setBehind(false);
    // The bridge ends now, not at the next start: at the end of its input it closes what it
    // opened (a Calc nobody sees) and ends.
    if (bridge_)
        bridge_->closeWriteChannel();
    FailureHandler handler;
    {
        std::lock_guard lock(g_handlerLock);
        handler = g_handler;
    }
    if (!handler || QCoreApplication::instance() == nullptr)
        return;
    // Told from the event loop: the handler may show a box, which must not run inside a read.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [handler, error, text = detail.toStdU16String()] { handler(error, text); });
}

void CalcConversation::disconnect()
{
    if (!bridge_) {
        state_ = State::Closed;
        return;
    }
    flush();
    state_ = State::Closed;
    QObject::disconnect(bridge_.get(), nullptr, nullptr, nullptr);
    // The bridge closes a workbook nobody sees and the Calc it started, then ends. Nothing waits
    // for that here: a bridge stuck on a Calc that stopped answering would hold the window thread.
    send(QByteArrayLiteral("{\"op\":\"quit\"}"));
    bridge_->closeWriteChannel();
    letBridgeEnd(std::move(bridge_));
    buffer_.clear();
    pendingTexts_.clear();
    pendingSteps_ = QJsonArray();
    watched_.clear();
    pokedIn_.clear();
    lagTimer_.reset();
    setBehind(false);
}

} // namespace platform::dde
