#pragma once
// JsonQuoteDlg: the console of the data centre's local JSON service ("Quote API"). The user picks
// a port and checks Start: the data centre opens the service there and the console connects to it
// as a client (at 127.0.0.1, or at the address the service listens on,
// QuondaOCX\JsonService\Address). A request file chosen with "Choose file" is sent whenever its
// content changes (looked at once a second; an unchanged file is not sent again, even after a
// restart), and every answer of the service is merged, member by member, into one object written
// to "<request file>.json" (every 100 ms when something new came).
//
// Threads: one reader per start receives and cuts the stream into objects (the service's own
// request scanner, JsonRequestScanner) and
// queues them; the window thread merges, writes and sends. They share the queue, under its lock,
// and the socket client, on which the reader only receives. Stopping closes the socket, which
// wakes the reader, and joins it; so does the destruction. The frame makes the window once;
// closing it only hides it.

#include "basic/langtext.h"
#include "logrell/ktsocketclient.h"
#include "platform/msg_wnd.h"
#include "tessel/jsonconsole/json_merger.h"

#include <QDialog>

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tessel {

class TesselApp;

class JsonQuoteDlg : public QDialog {
public:
    static constexpr int kDialogId = 148;
    static constexpr platform::UINT_PTR kDrainTimer = 65281;   // 100 ms
    static constexpr platform::UINT_PTR kFileTimer = 65282;    // 1 s
    static constexpr int kReadSize = 64 * 1024;
    static constexpr const char* kReadmeFile = "Quote Readme.rtf";

    // ports: the port list's items (the service's usual ports unless a test gives others).
    JsonQuoteDlg(TesselApp& app, QWidget* parent, std::vector<int> ports = {18080, 6060, 191});
    ~JsonQuoteDlg() override;

    // Command 1074: the check box was clicked.
    void OnStartClicked();
    // Command 1037: the request file is chosen.
    void OnChooseFile();
    // Timer 65281: merges what came and writes the answer file.
    void drainAnswers();
    // Timer 65282: sends the request file when it changed.
    void sendRequestFile();

    bool started() const { return started_; }
    const Json::Value& merged() const { return merger_.merged(); }
    const std::string& requestPath() const { return requestPath_; }
    // How many times the request file went out.
    int requestsSent() const { return requestsSent_; }
    QComboBox* portList() const { return ports_; }
    QCheckBox* startBox() const { return start_; }
    QPushButton* chooseButton() const { return choose_; }
    QTextEdit* readme() const { return readme_; }
    QLabel* pathLabel() const { return path_; }
    // The address the console connects to.
    static std::string serviceAddress();

private:
    void startService(int port);
    void stopService();
    void readAnswers();
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

    TesselApp& app_;
    platform::MsgWnd wnd_;
    KtSocketClient client_;
    std::thread reader_;
    std::mutex queueMutex_;
    std::deque<std::string> queue_;
    JsonMerger merger_;
    std::string requestPath_;
    std::string lastSent_;
    bool started_ = false;
    int requestsSent_ = 0;
    QComboBox* ports_;
    QCheckBox* start_;
    QPushButton* choose_;
    QTextEdit* readme_;
    QLabel* path_;
};

} // namespace tessel
