// The customer-service window: the description, the send, the worker that packs.
#include "ordaxis/report/dlg_user.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/report/question_report_dlg.h"
#include "ordaxis/report/report_link.h"
#include "ordaxis/report/report_texts.h"
#include "ordaxis/report/zip_folder.h"
#include "quonda/drivers/aux_drivers.h"

#include "brokel/brokel.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/language.h"
#include "platform/messagebox.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <fstream>

namespace ordaxis {

namespace {

// Takes a problem description from the user, packs the order data folder on a worker thread and
// hands the archive to the cloud-sync object. send() runs the whole sequence: it writes the
// description, replaces the old report window, names the archive, starts the worker and hides this
// window. The worker's result comes back to packed() through the event queue. The archive path
// links the two halves, since packed() acts only when the current report still carries it.
Q_LOGGING_CATEGORY(lcReport, "tessel.ordaxis.report")

constexpr char16_t kNoteSimplified[] =
    u"若您在使用系统上发生问题，麻烦您填上姓名、联络电话、方便联络时间、问题描述、Quellor客服中心将尽快的处理您的问题，"
    u"在最短的时间答复您，谢谢。";
constexpr char16_t kNoteTraditional[] =
    u"若您在使用系統上發生問題，麻煩您填上姓名、聯絡電話、方便聯絡時間、問題描述、Quellor客服中心將儘快的處理您的問題，"
    u"在最短的時間答覆您，謝謝。";

std::pair<std::int32_t, std::int32_t> orderServerTime()
{
    int date = 0, time = 0;
    // The local clock steps in only when the call returns 0 and the date is still 0. Any other
    // outcome passes on what the call left in the two variables.
    if (MV_GetDateTime(&date, &time) == 0 && date == 0) {
        // No order library client: the local clock still gives every report its own name.
        const QDateTime now = QDateTime::currentDateTime();
        // Date and time come from the same reading, so they cannot fall on two sides of midnight.
        // Each is packed into decimal digits: 14:05:09 becomes 140509, and 09:05:07 becomes 90507
        // without its leading zero.
        date = now.date().year() * 10000 + now.date().month() * 100 + now.date().day();
        time = now.time().hour() * 10000 + now.time().minute() * 100 + now.time().second();
    }
    return {date, time};
}

std::string utf8(const std::u16string& text)
{
    return platform::toNarrow(text, platform::CP_UTF8);
}

void centreOn(QWidget* window, const QWidget* over)
{
    // A visible window is preferred as the place to centre on, then the primary screen's free
    // area. With neither, the rectangle is invalid and the window is not moved.
    const QRect area = over && over->isVisible() ? over->frameGeometry()
                       : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                            : QRect();
    if (area.isValid())
        window->move(area.center() - window->rect().center());
}

} // namespace

DlgUser::DlgUser(COrdaxisCtrl& control, QWidget* owner)
    : QDialog(owner), control_(control), clock_(orderServerTime)
{
    // The texts must be there before fillDescription() runs at the end of this constructor.
    KtFillTexts(texts_, kUserTexts);
    const bool simplified = platform::userUiLanguage() == platform::kLangSimplifiedChinese;
    setWindowTitle(QStringLiteral("客服中心"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QString::fromStdU16String(simplified ? kNoteSimplified : kNoteTraditional), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    description_ = new QPlainTextEdit(this);
    platform::setDlgCtrlId(description_, IDC_DESCRIPTION);
    layout->addWidget(description_, 1);
    auto* buttons = new QDialogButtonBox(this);
    // ActionRole neither accepts nor rejects the dialog, so the button just calls send(), which
    // stays in charge of hiding the window.
    send_ = buttons->addButton(simplified ? QStringLiteral("问题回报") : QStringLiteral("問題回報"),
                               QDialogButtonBox::ActionRole);
    platform::setDlgCtrlId(send_, IDC_SEND);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(send_, &QPushButton::clicked, this, [this] { send(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 320);

    fillDescription();
    createCloudsSyn();
}

// Waits for a packing still under way, which can hold up closing. The join is needed because
// destroying a std::thread that is still joinable ends the program.
DlgUser::~DlgUser()
{
    // The worker touches nothing of this window; what it posts back dies with it.
    if (worker_.joinable())
        worker_.join();
    // The report is also a child of this window. Deleting it here ends it while this window's
    // members still exist, and the QPointer is null if it has already gone.
    delete report_.data();
}

// Without a data centre, or when the object cannot be made, cloudsSyn_ stays empty and the window
// still opens. The lack shows only in packed(), after the archive is made. Host and port are set
// here once, while send() reads the link again for its other fields.
void DlgUser::createCloudsSyn()
{
    platform::Dispatch* site = control_.quoteSite();
    if (!site || cloudsSyn_.object())
        return;
    if (!cloudsSyn_.create(quonda::CloudsSynDriver::kClsid)) {
        qCWarning(lcReport) << "the data centre offers no cloud-sync object: reports cannot be sent";
        return;
    }
    const ReportLink link = ReportLink::read();
    cloudsSyn_.put_OcxHandle(quonda::QuoteCtrlGetHandle(site));
    cloudsSyn_.put_HostAddress(link.logHost);
    cloudsSyn_.put_HostPort(link.logPort);
}

// Replaces the whole text with four caption lines for the user to complete. It runs on every show
// and hide, so text typed earlier does not survive either.
void DlgUser::fillDescription()
{
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QString::fromStdU16String(texts_.GetText(i)) + QLatin1Char('\n');
    description_->setPlainText(text);
}

void DlgUser::showEvent(QShowEvent* event)
{
    fillDescription();
    QDialog::showEvent(event);
}

void DlgUser::hideEvent(QHideEvent* event)
{
    fillDescription();
    QDialog::hideEvent(event);
}

void DlgUser::writeDescription()
{
    // Line ends become CR LF, so "a\nb" is written as "a\r\nb". The file is opened in binary mode
    // so that the platform does not translate the line feed a second time.
    std::u16string text = description_->toPlainText().toStdU16String();
    std::u16string lines;
    for (const char16_t c : text) {
        if (c == u'\n')
            lines += u'\r';
        lines += c;
    }
    const std::string path = control_.sendDataFolder() + kDescriptionName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        qCWarning(lcReport) << "cannot write" << path.c_str() << ": the report goes without its description";
    else
        out << platform::toNarrow(lines);
}

void DlgUser::send()
{
    if (report_ && report_->running()) {
        platform::messageBox(this, report_->text(CDlgQuestionReport::kTextBusy), {}, platform::MB_OK);
        return;
    }
    // This has to come before hide() at the end: hiding calls fillDescription(), which would
    // replace the user's words with the bare captions. It also has to come before the worker
    // starts, so that the archive can hold the file.
    writeDescription();

    const AccountEventList& accounts = control_.kernel().AccountList;
    // The report goes out under the first account in the list. With no account, both strings are
    // empty and the send still goes ahead.
    const tagSETACCOUNTEVENT* first = accounts.GetCount() > 0 ? accounts.GetAt(0) : nullptr;
    const std::string branch = first ? std::string(first->BranchNo.view()) : std::string();
    const std::string id = first ? std::string(first->Id.view()) : std::string();

    // The busy check above has passed, so this report is no longer running. Deleting it also takes
    // its message window off the control's list.
    delete report_.data();
    report_ = new CDlgQuestionReport(control_, branch, id, this);
    report_->show();
    centreOn(report_, nullptr);

    const ReportLink link = ReportLink::read();
    const auto [date, time] = clock_();
    const std::string archive = reportArchivePath(control_.dataRoot(), date, time, utf8(platform::toWide(branch)),
                                                  utf8(link.soft), utf8(platform::toWide(id)));
    // Set before the worker starts, because packed() compares this path with the one the worker
    // brings back.
    report_->setArchive(archive);

    if (worker_.joinable())
        worker_.join();   // the last send's worker, long done packing
    const std::string folder = control_.dataRoot() + "Order/";
    const std::u16string user = platform::toWide(id);
    // The worker gets copies of everything it needs. It uses the window's pointer only to post the
    // result, and the queued call then runs packed() on the window's own thread.
    worker_ = std::thread([this, archive, folder, comp = link.comp, soft = link.soft, user] {
        const bool made = ZipFolder(archive, folder) == 1;
        QMetaObject::invokeMethod(
            this, [this, made, archive, comp, soft, user] { packed(made, archive, comp, soft, user); },
            Qt::QueuedConnection);
    });
    hide();
}

void DlgUser::packed(bool made, const std::string& archive, const std::u16string& comp, const std::u16string& soft,
                     const std::u16string& user)
{
    // A result counts only for the report that asked for it. If that report is gone, or a newer
    // send has put another archive in its place, the late result is dropped.
    if (!report_ || report_->archive() != archive)
        return;
    if (!made || !cloudsSyn_.object()) {
        qCWarning(lcReport) << (made ? "no cloud-sync object to send" : "could not pack") << archive.c_str();
        const int text = made ? CDlgQuestionReport::kTextNoCloudSync : CDlgQuestionReport::kTextNotPacked;
        // Called before the message box, which waits for the user: by then the report has stopped
        // running, shows its reason and has removed the archive.
        report_->failed(text);
        platform::messageBox(report_, report_->text(text), {}, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // The upload is only started here. Its progress arrives as cloud-sync records in the report
    // window, which deletes the archive after the last step.
    cloudsSyn_.UpLoadLogFile(comp, soft, user, platform::toWide(archive, platform::CP_UTF8));
}

} // namespace ordaxis
