#pragma once
// CAutoSendOrderDlg: sends orders from a command file that another program writes. Once started
// it takes the file's first command each second: the command leaves the file first (the file is
// rewritten whole, atomically), then it is checked and sent, and its outcome is added to
// OrderReport.ini beside the file. Only a file of the user's own that nobody else may write is
// read, and only accounts with the automatic-order right (id_cmt 131072) are served.

#include "basic/langtext.h"
#include "ordaxis/core/auto_order.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/window_helpers.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace ordaxis {

class COrdaxisCtrl;

class CAutoSendOrderDlg : public QDialog {
public:
    static constexpr int IDD = 383;
    enum : int { IDC_CHOOSE = 543, IDC_PATH = 544, IDC_START = 545, IDC_STOP = 546, IDC_NOSEND = 209, IDC_HELP = 549 };
    // States besides the order library's results.
    enum : int { kBeforeSend = -1, kInvalid = -2, kNotPermitted = -7 };

    explicit CAutoSendOrderDlg(COrdaxisCtrl* owner, QWidget* parent = nullptr);
    ~CAutoSendOrderDlg() override;

    void setCommandPath(const std::string& path);
    void OnChoose();
    void OnStart();
    void OnStop();
    // One tick of the running window: takes the first command off the file and handles it.
    void Tick();

    bool running() const { return timer_ != 0; }
    int state() const { return state_; }
    const AutoOrder& order() const { return order_; }
    const std::string& resultPath() const { return resultPath_; }
    QCheckBox* noSendBox() const { return noSend_; }
    QTextEdit* helpBox() const { return help_; }
    platform::HWND window() const { return window_.handle(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void loadHelp();
    void writeResult(const std::string& line);
    std::string explain();
    void stopWith(int text);

    COrdaxisCtrl* owner_;
    DlgTextTable texts_;
    DialogWindow window_{this, {}};
    QLineEdit* path_;
    QPushButton *choose_, *start_, *stop_;
    QCheckBox* noSend_;
    QLabel* running_;
    QTextEdit* help_;
    std::string commandPath_, resultPath_;
    AutoOrder order_;
    std::string badItem_;
    int state_ = kBeforeSend;
    int timer_ = 0;
};

} // namespace ordaxis
