#pragma once
// The server-command monitor: a diagnostic window of the data-centre control that lists every
// frame sent to the quote server, counts the frames received per main and sub type, and shows
// the link status, the control's clock and the received traffic.
//
// The control hands frames over on its window thread; they are queued and formatted on a
// worker thread of the window's own, so the link never waits for the lists. The worker hands
// finished lines back to the window thread in batches, where the lists are filled (widgets
// belong to the window thread). The worker is stopped by a message and joined when the window
// is destroyed, never killed while it may hold a lock.

#include "quonda/lockedqueue.h"
#include "quonda/windows/linelistmodel.h"

#include "platform/wnd.h"

#include <QStringList>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QLabel;
class QListView;

namespace quonda {

class CQuondaCtrl;

// A sent frame as the monitor shows it: printable bytes as themselves, every other byte as
// <XX>; the login frame's body (it carries the password) is masked.
std::string FormatSentFrame(const uint8_t* frame, int length);
// A byte count as "%0.2f %s" in Byte, KB, MB or GB (divided by 1024 while above 1024).
std::string FormatByteCount(uint64_t bytes);

class DlgSurveillance : public QWidget {
public:
    static constexpr platform::UINT kWorkerWake = 21505;
    static constexpr platform::UINT_PTR kTimerClock = 4097;
    static constexpr int kAutoCleanLines = 200;
    static constexpr int kMaxFrame = 260;

    // Ids of the statics, for the status texts.
    enum Static { kStatus = 207, kTime = 208, kDate = 209, kSpeed = 210, kTraffic = 211 };

    explicit DlgSurveillance(CQuondaCtrl& ctrl);
    ~DlgSurveillance() override;

    // Queue a frame for the lists; called on the control's window thread.
    void ShowSendCmd(const uint8_t* frame, int length);
    // bytes: the frame from its main type on; length: the whole frame's length.
    void ShowServerCmd(const uint8_t* fromMainType, int length);
    // The link status text.
    void SetStatusText(const std::u16string& text);

    void setAutoClean(bool on);
    bool autoClean() const { return autoClean_; }
    void clearLists();
    const LineListModel& sentLines() const { return sent_; }
    const LineListModel& receivedLines() const { return received_; }
    QString staticText(Static id) const;
    // Runs the event loop until the worker has handed every queued frame to the lists (tests).
    bool settle(int timeoutMs = 20000);

    static constexpr const char16_t* kPlaceValue = u"DlgSurveillanceRect";

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class MessageWnd;
    struct Count {
        uint16_t mainType;
        uint16_t subType;
        int32_t count;
    };

    void workerLoop();
    void drainQueue();
    QString receivedLine(uint8_t mainType, uint8_t subType, int length);
    void deliverLines();
    void wakeWorker();
    void clockTick();
    void updateStatics();
    void restorePlace();
    void savePlace() const;

    CQuondaCtrl& ctrl_;
    LockedQueue queue_;
    std::thread worker_;
    std::atomic<bool> busy_{false};
    std::mutex workerMutex_;           // held while the worker drains the queue
    // The worker's own message queue (wake and quit).
    std::mutex messagesMutex_;
    std::condition_variable messagesReady_;
    std::deque<platform::UINT> messages_;
    std::vector<Count> counts_;        // the worker's; in order of first arrival
    // Lines formatted by the worker, waiting for the window thread.
    std::mutex linesMutex_;
    QStringList pendingSent_, pendingReceived_;
    std::atomic<bool> deliveryPosted_{false};
    std::atomic<int> inFlight_{0};     // frames queued and not yet in the lists

    uint64_t lastReceived_ = 0;
    bool autoClean_ = true;
    std::u16string texts_[5];
    LineListModel sent_, received_;
    QListView* sentList_;
    QListView* receivedList_;
    QCheckBox* autoCleanBox_;
    QLabel* statics_[5];
    std::unique_ptr<MessageWnd> wnd_;
};

} // namespace quonda
