/*
 * Shows sent and received frames, one line each, beside status and traffic figures. ShowSendCmd
 * and ShowServerCmd copy what they need into queue_ and wake a worker thread; drainQueue formats
 * the records there and adds the lines to the pending lists, and deliverLines moves them into the
 * models on the window's thread. messagesMutex_ guards the worker's messages and linesMutex_ the
 * pending lines. inFlight_ counts frames from queueing to display, which settle waits for. The
 * status texts take a separate path through MessageWnd and its one-second timer.
 */
#include "quonda/windows/surveillancedlg.h"

#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"
#include "quonda/servercmdlog.h"

#include "quonda/windows/windowplace.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace quonda {

namespace {

constexpr int kSentFrame = 1;
constexpr int kReceivedFrame = 2;
constexpr platform::UINT kWorkerQuit = 0x0012; // WM_QUIT

// Stands in the queue for a whole received frame: its types and length are kept, its content is
// not. The bytes are copied raw, so the struct must stay free of members that own memory.
struct ReceivedHead {
    uint8_t mainType;
    uint8_t subType;
    int32_t length;
};

} // namespace

std::string FormatSentFrame(const uint8_t* frame, int length)
{
    // The text is built from the string returned here, not from frame itself, and that must stay
    // so.
    const std::string shown = redactedClientFrame(frame, length);
    std::string text;
    text.reserve(shown.size() * 2);
    for (const char c : shown) {
        const auto byte = static_cast<uint8_t>(c);
        // The bytes 41 0D 0A come out as A<0D><0A>. A literal < passes unchanged, so the text
        // cannot be turned back into bytes with certainty.
        if (byte >= 0x20 && byte <= 0x7E) {
            text += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%.2X>", byte);
            text += hex;
        }
    }
    return text;
}

std::string FormatByteCount(uint64_t bytes)
{
    static const char* const units[] = {"Byte", "KB", "MB", "GB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    // The comparison is strict: 1024 stays "1024.00 Byte", while 1536 becomes "1.50 KB". Past GB
    // there is no further unit, so the number just grows.
    while (value > 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%0.2f %s", value, units[unit]);
    return text;
}

// The window's message target: the status message and the clock timer, on the control's
// clock so that tests can drive it.
class DlgSurveillance::MessageWnd : public platform::Wnd {
public:
    explicit MessageWnd(DlgSurveillance& dlg) : dlg_(dlg) {}

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM) override
    {
        if (msg == KT_MSG_STATUS)
            dlg_.updateStatics();
        else if (msg == platform::WM_TIMER && wParam == kTimerClock)
            dlg_.clockTick();
        return 0;
    }

private:
    DlgSurveillance& dlg_;
};

DlgSurveillance::DlgSurveillance(CQuondaCtrl& ctrl)
    : QWidget(nullptr, Qt::Window), ctrl_(ctrl), sentList_(new QListView(this)), receivedList_(new QListView(this)),
      autoCleanBox_(new QCheckBox(QString::fromUtf16(u"自动清理"), this)), wnd_(std::make_unique<MessageWnd>(*this))
{
    setWindowTitle(QString::fromUtf16(u"监视"));
    resize(560, 380);
    auto* sentLabel = new QLabel(QString::fromUtf16(u"发送命令"), this);
    sentLabel->setGeometry(150, 8, 200, 18);
    sentList_->setModel(&sent_);
    receivedList_->setModel(&received_);
    for (QListView* list : {sentList_, receivedList_}) {
        list->setUniformItemSizes(true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Set before the connection below, so this does not reach the slot; autoClean_ must start with
    // the same value.
    autoCleanBox_->setChecked(true);
    autoCleanBox_->setGeometry(10, 30, 130, 22);
    QObject::connect(autoCleanBox_, &QCheckBox::toggled, autoCleanBox_, [this](bool on) { autoClean_ = on; });
    auto* clear = new QPushButton(QString::fromUtf16(u"清理列表"), this);
    clear->setGeometry(10, 58, 130, 26);
    QObject::connect(clear, &QPushButton::clicked, clear, [this] { clearLists(); });

    auto* status = new QGroupBox(QString::fromUtf16(u"状态"), this);
    status->setGeometry(10, 96, 132, 150);
    const char16_t* labels[] = {u"主机:", u"时间:", u"日期:", u"速度:", u"流量:"};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromUtf16(labels[i]), status);
        label->setGeometry(8, 22 + i * 24, 36, 20);
        statics_[i] = new QLabel(status);
        statics_[i]->setGeometry(44, 22 + i * 24, 84, 20);
    }
    texts_[0] = u"未连接";
    texts_[1] = u"00:00:00";
    texts_[2] = u"yyyy-mm-dd";
    texts_[3] = texts_[4] = u"0.00 Byte";
    updateStatics();

    worker_ = std::thread(&DlgSurveillance::workerLoop, this);
    restorePlace();
    wnd_->setClock(&ctrl_.window().clock());
    wnd_->setTimer(kTimerClock, 1000);
}

DlgSurveillance::~DlgSurveillance()
{
    wnd_->killTimer(kTimerClock);
    savePlace();
    {
        // The quit message goes behind wake-ups already waiting, so the worker handles those
        // first. It must have ended before the members it uses are destroyed; a deliverLines call
        // still posted is dropped by Qt along with the window.
        std::lock_guard<std::mutex> lock(messagesMutex_);
        messages_.push_back(kWorkerQuit);
    }
    messagesReady_.notify_one();
    if (worker_.joinable())
        worker_.join();
    queue_.clear();
}

// ---- frames in --------------------------------------------------------------------------------

void DlgSurveillance::ShowSendCmd(const uint8_t* frame, int length)
{
    if (frame == nullptr || length <= 0 || length > kMaxFrame)
        return;
    // Counted before the push, because the worker may take the record at once and deliverLines
    // must not subtract a frame that was not yet added. A failed push takes the count back.
    ++inFlight_;
    if (!queue_.pushCopy(kSentFrame, frame, length)) {
        --inFlight_;
        return;
    }
    wakeWorker();
}

void DlgSurveillance::ShowServerCmd(const uint8_t* fromMainType, int length)
{
    // Two bytes are the minimum, as the main and sub type are read from them.
    if (fromMainType == nullptr || length < 2 || length > kMaxFrame)
        return;
    const ReceivedHead head{fromMainType[0], fromMainType[1], length};
    ++inFlight_;
    if (!queue_.pushCopy(kReceivedFrame, &head, sizeof head)) {
        --inFlight_;
        return;
    }
    wakeWorker();
}

void DlgSurveillance::wakeWorker()
{
    // A record queued while the worker is finishing is shown with the next message.
    if (busy_.load())
        return;
    {
        std::lock_guard<std::mutex> lock(messagesMutex_);
        messages_.push_back(kWorkerWake);
    }
    messagesReady_.notify_one();
}

// ---- the worker -------------------------------------------------------------------------------

void DlgSurveillance::workerLoop()
{
    for (;;) {
        platform::UINT message = 0;
        {
            std::unique_lock<std::mutex> lock(messagesMutex_);
            // The condition is checked under the lock, so a message pushed before the wait begins
            // is not missed and a spurious wake-up just waits again.
            messagesReady_.wait(lock, [this] { return !messages_.empty(); });
            message = messages_.front();
            messages_.pop_front();
        }
        if (message == kWorkerQuit)
            return;
        // A frame queued while the worker was finishing found it busy and sent no message:
        // look again after clearing the flag, so no frame waits for the next one.
        do {
            busy_ = true;
            {
                std::lock_guard<std::mutex> lock(workerMutex_);
                drainQueue();
            }
            busy_ = false;
        } while (!queue_.empty());
    }
}

QString DlgSurveillance::receivedLine(uint8_t mainType, uint8_t subType, int length)
{
    auto it = std::find_if(counts_.begin(), counts_.end(),
                           [&](const Count& c) { return c.mainType == mainType && c.subType == subType; });
    if (it == counts_.end())
        it = counts_.insert(counts_.end(), Count{mainType, subType, 0});
    // The count includes this frame, and clearLists does not reset it. The third frame of types 5
    // and 12, with length 48, reads MT=005,ST=012,Count=00000003,Len=048.
    ++it->count;
    char line[64];
    std::snprintf(line, sizeof line, "MT=%.3d,ST=%.3d,Count=%.8d,Len=%.3d", mainType, subType, it->count, length);
    return QString::fromLatin1(line);
}

void DlgSurveillance::drainQueue()
{
    QStringList sent, received;
    QueueRecord r;
    while (queue_.peek(r)) {
        if (r.type == kSentFrame && r.data != nullptr) {
            sent.append(QString::fromLatin1(FormatSentFrame(static_cast<const uint8_t*>(r.data), r.length)));
        } else if (r.type == kReceivedFrame && r.data != nullptr && r.length == static_cast<int32_t>(sizeof(ReceivedHead))) {
            const auto* head = static_cast<const ReceivedHead*>(r.data);
            received.append(receivedLine(head->mainType, head->subType, head->length));
        }
        // Popped after formatting, as r.data is read until then.
        queue_.pop();
    }
    if (sent.isEmpty() && received.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(linesMutex_);
        pendingSent_.append(sent);
        pendingReceived_.append(received);
    }
    // One hand-over per batch: the window thread takes every line waiting when it runs.
    if (!deliveryPosted_.exchange(true))
        QMetaObject::invokeMethod(this, [this] { deliverLines(); }, Qt::QueuedConnection);
}

// ---- the lists ----------------------------------------------------------------------------------

void DlgSurveillance::deliverLines()
{
    QStringList sent, received;
    {
        std::lock_guard<std::mutex> lock(linesMutex_);
        // Cleared under the same lock as the swap: lines added before it are taken now, and a
        // batch added later finds the flag down and posts a new call. At worst an extra call finds
        // nothing to show.
        deliveryPosted_ = false;
        sent.swap(pendingSent_);
        received.swap(pendingReceived_);
    }
    const auto fill = [this](LineListModel& model, QListView* list, const QStringList& lines) {
        if (lines.isEmpty())
            return;
        model.prepend(lines);
        if (autoClean_)
            model.trim(kAutoCleanLines);
        // Making row 0 current brings the newest line into view.
        list->setCurrentIndex(model.index(0, 0));
    };
    fill(sent_, sentList_, sent);
    fill(received_, receivedList_, received);
    // Each frame shown gave one line, so the line counts can stand for frames. Subtracting last
    // means that settle sees zero only after the models are filled.
    inFlight_ -= static_cast<int>(sent.size() + received.size());
}

void DlgSurveillance::setAutoClean(bool on)
{
    // Goes through the box so that its mark and autoClean_ agree; the toggled slot sets the flag.
    autoCleanBox_->setChecked(on);
}

void DlgSurveillance::clearLists()
{
    sent_.clear();
    received_.clear();
}

bool DlgSurveillance::settle(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // deliverLines arrives through the event loop, so events must be processed while waiting; call
    // this on the window's thread.
    while (inFlight_.load() > 0 && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return inFlight_.load() <= 0;
}

// ---- status -------------------------------------------------------------------------------------

void DlgSurveillance::SetStatusText(const std::u16string& text)
{
    texts_[0] = text;
    wnd_->sendMessage(KT_MSG_STATUS);
}

void DlgSurveillance::updateStatics()
{
    for (int i = 0; i < 5; ++i)
        statics_[i]->setText(QString::fromStdU16String(texts_[i]));
}

QString DlgSurveillance::staticText(Static id) const
{
    // The ids run on from kStatus in the order of the rows, matching texts_ and statics_; another
    // id gives an empty string.
    const int i = id - kStatus;
    return i >= 0 && i < 5 ? statics_[i]->text() : QString();
}

void DlgSurveillance::clockTick()
{
    const std::time_t now = static_cast<std::time_t>(ctrl_.GetServerTime64());
    std::tm local{};
    localtime_r(&now, &local);
    char time[40], date[40]; // room for any int the fields could hold
    std::snprintf(time, sizeof time, "%.2d:%.2d:%.2d", local.tm_hour, local.tm_min, local.tm_sec);
    std::snprintf(date, sizeof date, "%.4d-%.2d-%.2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const uint64_t received = ctrl_.GetNetworkFlow();
    // Widens char by char, which is right for the ASCII these formats produce.
    const auto wide = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
    texts_[1] = wide(time);
    texts_[2] = wide(date);
    // The timer is set to one second, so the growth since the last tick serves as the speed. A
    // flow going from 10240 to 13312 shows 3.00 KB as speed and 13.00 KB as total.
    texts_[3] = wide(FormatByteCount(received - lastReceived_));
    texts_[4] = wide(FormatByteCount(received));
    lastReceived_ = received;
    updateStatics();
}

// ---- layout and place ---------------------------------------------------------------------------

void DlgSurveillance::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    // At 560 x 380 the sent list covers y 30 to 180 and the received list y 190 to 370, both 400
    // wide, to the right of the fixed controls.
    sentList_->setGeometry(150, 30, cx - 160, cy / 2 - 40);
    receivedList_->setGeometry(150, cy / 2, cx - 160, cy / 2 - 10);
}

void DlgSurveillance::restorePlace()
{
    QRect place;
    if (ReadWindowPlace(kPlaceValue, place)) {
        // savePlace stores geometry(), which excludes the frame, so it can be set here without a
        // border correction.
        setGeometry(place);
        return;
    }
    resize(width(), height() + 10);
}

void DlgSurveillance::savePlace() const
{
    WriteWindowPlace(kPlaceValue, geometry());
}

} // namespace quonda
