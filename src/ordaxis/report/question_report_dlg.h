#pragma once
// CDlgQuestionReport: the progress window of one problem report. It shows who the report is
// filed under, what is happening (packing, uploading, done) and the upload's progress, which
// comes as cloud-sync bus records (type 18) that the trading control relays to the windows
// registered with it. The upload's end (10) and a busy cloud-sync object (15) delete the
// archive; the window lives until the next send or the end of the customer-service window.

#include "basic/langtext.h"

#include "platform/message_bus.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;

class CDlgQuestionReport : public QDialog {
public:
    static constexpr int IDD = 346;
    static constexpr int IDC_PROGRESS = 467;
    static constexpr int IDC_COMPANY = 468;
    static constexpr int IDC_SOFT = 439;
    static constexpr int IDC_ACCOUNT = 469;
    static constexpr int IDC_STATUS = 470;
    static constexpr int IDC_TITLE = 471;
    enum Text : int { kTextPacking = 5, kTextUploading = 6, kTextDone = 7, kTextBusy = 8, kTextNotPacked = 9,
                      kTextNoCloudSync = 10 };

    // Registers its window with the control (unregistered when it goes); branch and id are the
    // first account's, in the system code page.
    CDlgQuestionReport(COrdaxisCtrl& control, const std::string& branch, const std::string& id, QWidget* owner);
    ~CDlgQuestionReport() override;

    void setArchive(const std::string& path) { archive_ = path; }
    const std::string& archive() const { return archive_; }
    // The archive could not be made or cannot be sent: shows text n, deletes the archive and
    // ends the report.
    void failed(int n);
    // From the send until the upload ended, failed or found the cloud-sync object busy.
    bool running() const { return running_; }

    // A host bus record relayed by the control.
    void onBusRecord(const platform::BusEvent& record);

    platform::HWND busWindow() const;
    std::uint32_t total() const { return total_; }
    std::uint32_t position() const { return position_; }
    QLabel* status() const { return status_; }
    QProgressBar* progress() const { return progress_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    const char16_t* text(int n) { return texts_.GetText(n); }

private:
    void finish(bool deleteArchive);
    void showButtons(bool done);

    COrdaxisCtrl& control_;
    KtLangText texts_;
    platform::MsgWnd* wnd_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::string archive_;
    std::uint32_t total_ = 0;
    std::uint32_t position_ = 0;
    bool running_ = true;
};

} // namespace ordaxis
