#pragma once
// DlgUser: the customer-service window. A logged-in user writes down a problem and sends it:
// the description goes to "Question Report.txt" of the control's SendData folder, a worker
// thread packs the whole order data folder into a ZIP archive in the data root (files with
// stored passwords stay out), and back on the UI thread the archive is uploaded to the log
// server through the data centre's cloud-sync object, with a CDlgQuestionReport showing the
// progress. Only the packing runs on the worker: the upload call and every window change stay
// on the UI thread. A send while the previous report is still on its way is refused.

#include "basic/langtext.h"
#include "ordaxis/report/question_report_dlg.h"

#include "platform/dispatch.h"
#include "quonda/drivers/centre_objects.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

class QPlainTextEdit;
class QPushButton;

namespace ordaxis {

class COrdaxisCtrl;

class DlgUser : public QDialog {
public:
    static constexpr int IDD = 345;
    static constexpr int IDC_DESCRIPTION = 464;
    static constexpr int IDC_SEND = 462;
    static constexpr char kDescriptionName[] = "Question Report.txt";

    // The order server's date (YYYYMMDD) and time (HHMMSS).
    using ServerClock = std::function<std::pair<std::int32_t, std::int32_t>()>;

    // Makes the cloud-sync object when the control has its data centre.
    DlgUser(COrdaxisCtrl& control, QWidget* owner);
    ~DlgUser() override;

    // Button 462.
    void send();

    // The order library's clock by default; the local time when it has none.
    void setServerClock(ServerClock clock) { clock_ = std::move(clock); }

    CDlgQuestionReport* report() const { return report_; }
    platform::Dispatch* cloudsSyn() const { return cloudsSyn_.object(); }
    QPlainTextEdit* description() const { return description_; }
    QPushButton* sendButton() const { return send_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fillDescription();
    void writeDescription();
    void createCloudsSyn();
    // Back on the UI thread once the worker has packed (or failed to pack) the archive.
    void packed(bool made, const std::string& archive, const std::u16string& comp, const std::u16string& soft,
                const std::u16string& user);

    COrdaxisCtrl& control_;
    KtLangText texts_;
    QPlainTextEdit* description_;
    QPushButton* send_;
    quonda::CloudsSynDriver cloudsSyn_;
    QPointer<CDlgQuestionReport> report_;
    std::thread worker_;
    ServerClock clock_;
};

} // namespace ordaxis
