// The problem report's progress window.
#include "ordaxis/report/question_report_dlg.h"

#include "basic/qtext.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/report/report_texts.h"

#include "platform/bus_record.h"
#include "platform/cloudsyn_record.h"
#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace ordaxis {

namespace {

// Cloud-sync steps of an upload.
enum : std::uint16_t { kFileNotOpened = 2, kConnectFailed = 7, kUploadFirst = 8, kUploadData = 9,
                       kUploadLast = 10, kServerError = 14, kBusy = 15 };

using basic::q;

QLabel* addLabel(QWidget* parent, QVBoxLayout* layout, int id, const QString& text)
{
    auto* label = new QLabel(text, parent);
    platform::setDlgCtrlId(label, id);
    layout->addWidget(label);
    return label;
}

} // namespace

// Builds the window in its packing state with only the cancel button showing. A private message
// window receives the control's bus events and passes them to onBusRecord(), so the report follows
// the upload without being called by the sender.
CDlgQuestionReport::CDlgQuestionReport(COrdaxisCtrl& control, const std::string& branch, const std::string& id,
                                       QWidget* owner)
    : QDialog(owner),
      control_(control),
      wnd_(new platform::MsgWnd(this, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) {
          // The message's lParam carries the address of the event, so a message without one is
          // ignored before the pointer is followed.
          if (msg == platform::WM_BUSEVENT && lParam)
              onBusRecord(*reinterpret_cast<const platform::BusEvent*>(lParam));
          return platform::LRESULT{0};
      }))
{
    KtFillTexts(texts_, kQuestionReportTexts);
    setWindowTitle(q(texts_.GetText(4)));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    QLabel* title = addLabel(this, layout, IDC_TITLE, q(texts_.GetText(4)));
    QFont titleFont(QStringLiteral("MS Shell Dlg"));
    titleFont.setFamilies({QStringLiteral("MS Shell Dlg"), font().family()});
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Weight(550));
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    layout->addSpacing(6);
    addLabel(this, layout, IDC_COMPANY, q(texts_.GetText(0)) + QString::fromStdU16String(platform::toWide(branch)));
    addLabel(this, layout, IDC_SOFT, q(texts_.GetText(1)) + QStringLiteral("Tessel"));
    addLabel(this, layout, IDC_ACCOUNT, q(texts_.GetText(2)) + QString::fromStdU16String(platform::toWide(id)));
    layout->addSpacing(6);
    status_ = addLabel(this, layout, IDC_STATUS, q(texts_.GetText(kTextPacking)));
    progress_ = new QProgressBar(this);
    platform::setDlgCtrlId(progress_, IDC_PROGRESS);
    // An empty bar until the real size is known. A range of 0 to 0 would make Qt show its moving
    // busy indicator instead.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    layout->addWidget(progress_);

    auto* buttons = new QDialogButtonBox(this);
    // The language is told from the loaded title: if it equals the table's English text, the
    // button caption is English too.
    const bool english = std::u16string_view(texts_.GetText(4)) == kQuestionReportTexts[4].english;
    ok_ = buttons->addButton(english ? QStringLiteral("Enter") : QStringLiteral("完成"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showButtons(false);
    setMinimumWidth(360);

    // Registered last, because a record may arrive from here on and onBusRecord() uses the label,
    // the bar and both buttons.
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
}

CDlgQuestionReport::~CDlgQuestionReport()
{
    // The control must forget the handle while the message window still exists, or it would go on
    // sending to a window that is gone.
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

platform::HWND CDlgQuestionReport::busWindow() const
{
    return wnd_->handle();
}

// Exactly one of the two buttons is meant to show: cancel while the report is under way, the other
// once it has ended.
void CDlgQuestionReport::showButtons(bool done)
{
    ok_->setVisible(done);
    cancel_->setVisible(!done);
}

void CDlgQuestionReport::finish(bool deleteArchive)
{
    // Clearing this is what lets DlgUser::send() accept another report.
    running_ = false;
    if (deleteArchive && !archive_.empty()) {
        std::error_code ec;
        // With the error code passed in, remove() does not throw when the file is missing or
        // cannot be deleted, for instance after a packing that made no archive.
        std::filesystem::remove(archive_, ec);
    }
}

// Takes the index of the text that gives the reason, and ends the report before any upload has
// begun.
void CDlgQuestionReport::failed(int n)
{
    status_->setText(q(texts_.GetText(n)));
    showButtons(true);
    finish(true);
}

void CDlgQuestionReport::onBusRecord(const platform::BusEvent& record)
{
    // The control's other bus records arrive here as well. Anything that is not a cloud-sync step,
    // or carries no usable record, is dropped.
    const auto* stepRecord =
        record.Type == platform::BUS_CLOUDSYN ? platform::busRecord<platform::CloudSynRecord>(record) : nullptr;
    if (!stepRecord)
        return;
    const auto& step = *stepRecord;
    // The same field means different things by step: the total size with the first step, the
    // position reached with each data step.
    const auto value = static_cast<std::uint32_t>(step.pData);
    switch (step.msg) {
    case kUploadFirst:
        status_->setText(q(texts_.GetText(kTextUploading)));
        total_ = value;
        showButtons(false);
        break;
    case kUploadData:
        position_ = value;
        // The bar takes int while the sizes are unsigned 32-bit, so both are capped. A total of
        // 3,000,000,000 becomes 2,147,483,647, where a plain cast would turn negative.
        progress_->setRange(0, static_cast<int>(std::min<std::uint32_t>(total_, INT_MAX)));
        progress_->setValue(static_cast<int>(std::min<std::uint32_t>(position_, INT_MAX)));
        showButtons(false);
        break;
    case kUploadLast:
        showButtons(true);
        status_->setText(q(texts_.GetText(kTextDone)));
        finish(true);
        break;
    case kBusy:
        // Ended and hidden before the message box, which waits for the user, so the report no
        // longer counts as running while the notice is open.
        finish(true);
        hide();
        platform::messageBox(this, texts_.GetText(kTextBusy), {}, platform::MB_OK);
        break;
    case kFileNotOpened:
    case kConnectFailed:
    case kServerError:
        // The upload stopped (the host shows a server error's text): the window can be
        // closed, and a new report may be sent.
        if (running_)
            showButtons(true);
        // Unlike finish(), this keeps the archive on disk. The buttons above change only if the
        // report was still running, so a late stop record does not alter a report that has already
        // ended.
        running_ = false;
        break;
    default:
        break;
    }
}

} // namespace ordaxis
