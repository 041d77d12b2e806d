// The automatic-order window.
#include "ordaxis/core/auto_send_order_dlg.h"

#include "basic/langtext_rows.h"
#include "basic/rtf_reader.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/order_library.h"

#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/filedialog.h"
#include "platform/language.h"
#include "platform/language_file.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSaveFile>
#include <QTextEdit>
#include <QTimerEvent>

#include <sys/stat.h>
#include <unistd.h>

namespace ordaxis {

namespace {

Q_LOGGING_CATEGORY(lcAutoTrade, "tessel.ordaxis.autotrade")

constexpr KtTextRow kAutoSendTexts[] = {
    {u"Auto trade files (*.txt)|*.txt", u"自动交易文件(*.txt)|*.txt", u"自動交易文件(*.txt)|*.txt"},
    {u"Please load an auto order file!", u"请加载自动下单文件！", u"請加載自動下單文件！"},
    {u"Sending failed: this order is a test order", u"送单失败，该笔委托为测试单", u"送單失敗，該筆委託為測試單"},
    {u"Order sent", u"送单成功", u"送單成功"},
    {u"%s: invalid order command", u"%s委托命令非法", u"%s委託命令非法"},
    {u"This account has no permission", u"该账号无权限", u"送該帳號無權限"},
    {u"Sending failed", u"送单失败", u"送單失敗"},
    {u"Unknown error", u"未知错误", u"未知錯誤"},
    {u"The account does not exist; please check the account data", u"账号不存在，请检测账号相关数据是否正确", u"帳號不存在，請檢測賬號相關數據是否正確"},
    {u"Wrong price; please check the price data", u"价格错误，请检测价格相关数据是否正确", u"價格錯誤，請檢測價格相關數據是否正確"},
    {u"This account cannot trade", u"此账号不可交易", u"此帳號不可交易"},
    {u"Certificate error", u"凭证错误", u"憑證錯誤"},
    {u"Certificate expired", u"凭证过期", u"憑證過期"},
    {u"Building the order command timed out", u"委托命令生成超时", u"委託命令生成超時"},
    // The window's own texts.
    {u"Automatic orders", u"自动下单", u"自動下單"},
    {u"Command file", u"交易路径", u"交易路徑"},
    {u"Automatic order file:", u"自动交易文件：", u"自動交易文件："},
    {u"Set and confirm the path of the .txt file:", u"请设定、确认.txt文件路径位置:", u"請設定、確認.txt文件路徑位置:"},
    {u"Start", u"启API交易接口", u"開啟API交易接口"},
    {u"Stop", u"停止中断", u"停止中斷"},
    {u"Process commands without sending", u"处理下单命令但不送出", u"處理下單命令但不送出"},
    {u"Running...", u"执行中...", u"執行中..."},
    {u"The command file must belong to you and be writable by no one else.", u"自动下单文件须为本人所有，且他人不可写入。",
     u"自動下單文件須為本人所有，且他人不可寫入。"},
    {u"The command file could not be rewritten: nothing was sent.", u"无法改写自动下单文件：未送出任何委托。",
     u"無法改寫自動下單文件：未送出任何委託。"},
};
// Each name is the index of a row in kAutoSendTexts, from kFilter 0 to kRewriteFailed 23. A row
// added or moved there needs the same change here, or the window shows the wrong words.
enum : int { kFilter, kChooseFile, kTestOnly, kSent, kIllegal, kNoRight, kFailed, kUnknown, kNoAccount, kBadPrice,
             kCannotTrade, kCertError, kCertExpired, kTooLate, kTitle, kChooseButton, kFileLabel, kPathPrompt,
             kStartButton, kStopButton, kNoSendLabel, kRunningLabel, kUnsafeFile, kRewriteFailed };

// A row without text gives an empty string, so labels and titles never get a null pointer.
QString text(DlgTextTable& table, int n)
{
    const char16_t* t = table.GetText(n);
    return t ? QString::fromStdU16String(t) : QString();
}

// Each command leaves the file one second after the last.
constexpr int kTickMs = 1000;

} // namespace

CAutoSendOrderDlg::CAutoSendOrderDlg(COrdaxisCtrl* owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    // The table must be filled before the first text call below, since the title, labels and
    // buttons take their words from it once, here.
    KtFillTexts(texts_.table, kAutoSendTexts);
    setWindowTitle(text(texts_, kTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(text(texts_, kPathPrompt), this), 0, 0, 1, 3);
    grid->addWidget(new QLabel(text(texts_, kFileLabel), this), 1, 0);
    path_ = new QLineEdit(this);
    // The path changes through setCommandPath only, which keeps the report path in step with it.
    path_->setReadOnly(true);
    path_->setMinimumWidth(280);
    grid->addWidget(path_, 1, 1);
    choose_ = new QPushButton(text(texts_, kChooseButton), this);
    grid->addWidget(choose_, 1, 2);
    noSend_ = new QCheckBox(text(texts_, kNoSendLabel), this);
    grid->addWidget(noSend_, 2, 0, 1, 3);
    running_ = new QLabel(text(texts_, kRunningLabel), this);
    running_->hide();
    grid->addWidget(running_, 3, 0);
    start_ = new QPushButton(text(texts_, kStartButton), this);
    stop_ = new QPushButton(text(texts_, kStopButton), this);
    grid->addWidget(start_, 3, 1, Qt::AlignRight);
    grid->addWidget(stop_, 3, 2);
    // Start is open even before a file is chosen; the first tick then finds no path, stops the run
    // and asks for a file.
    start_->setEnabled(true);
    stop_->setEnabled(false);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them, Start included.
    for (QPushButton* b : {choose_, start_, stop_})
        b->setAutoDefault(false);
    platform::setDlgCtrlId(choose_, IDC_CHOOSE);
    platform::setDlgCtrlId(path_, IDC_PATH);
    platform::setDlgCtrlId(start_, IDC_START);
    platform::setDlgCtrlId(stop_, IDC_STOP);
    platform::setDlgCtrlId(noSend_, IDC_NOSEND);
    help_ = new QTextEdit(this);
    help_->setReadOnly(true);
    help_->setMinimumSize(420, 220);
    platform::setDlgCtrlId(help_, IDC_HELP);
    grid->addWidget(help_, 4, 0, 1, 3);
    loadHelp();
    connect(choose_, &QPushButton::clicked, this, [this] { OnChoose(); });
    connect(start_, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(stop_, &QPushButton::clicked, this, [this] { OnStop(); });
}

CAutoSendOrderDlg::~CAutoSendOrderDlg()
{
    if (timer_)
        killTimer(timer_);
}

// The help beside the window: "Auto Trade.rtf" of the program folder in the interface's language
// (platform/language_file.h), shown as its text. A damaged file shows what could be read, and
// the log says why.
void CAutoSendOrderDlg::loadHelp()
{
    // A program folder without the help file is no error: the box stays empty and nothing is
    // logged. A file that exists but cannot be opened is logged.
    const QString path = QString::fromStdString(
        platform::languageFile(platform::programFolder(), "Auto Trade.rtf", platform::userUiLanguage()));
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAutoTrade, "%s: %s", qPrintable(path), qPrintable(file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    const basic::RtfText read = basic::ReadRtf(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!read.error.empty())
        qCWarning(lcAutoTrade, "%s: %s", qPrintable(path), read.error.c_str());
    help_->setPlainText(QString::fromStdU16String(read.text));
}

void CAutoSendOrderDlg::setCommandPath(const std::string& path)
{
    commandPath_ = path;
    // The report goes into the command file's own folder: for "/data/orders.txt" it is
    // "/data/OrderReport.ini". The path is made absolute first, so a later change of the working
    // directory does not move it.
    resultPath_ = QFileInfo(QString::fromStdString(path)).absoluteDir().filePath(QStringLiteral("OrderReport.ini")).toStdString();
    path_->setText(QString::fromStdString(path));
    start_->setEnabled(!running());
}

void CAutoSendOrderDlg::OnChoose()
{
    // A cancelled file dialog gives no value and leaves the earlier path in place.
    if (const std::optional<std::string> chosen = platform::getOpenFileName(this, texts_.GetText(kFilter)))
        setCommandPath(*chosen);
}

void CAutoSendOrderDlg::OnStart()
{
    // A second timer would overwrite the id of the first, which could then no longer be killed and
    // whose ticks would no longer be recognised.
    if (running())
        return;
    // The first command is taken one second after the start, not at once.
    timer_ = startTimer(kTickMs);
    choose_->setEnabled(false);
    start_->setEnabled(false);
    stop_->setEnabled(true);
    running_->show();
}

void CAutoSendOrderDlg::OnStop()
{
    if (timer_)
        killTimer(timer_);
    // running() is just "timer_ is not 0", so the id must be cleared along with the timer. The
    // order filled so far is kept: after a new start, commands build on the fields set before the
    // stop.
    timer_ = 0;
    choose_->setEnabled(true);
    start_->setEnabled(true);
    stop_->setEnabled(false);
    running_->hide();
}

void CAutoSendOrderDlg::timerEvent(QTimerEvent* event)
{
    // Timers other than the window's own go on to the base class.
    if (event->timerId() == timer_)
        Tick();
    else
        QDialog::timerEvent(event);
}

void CAutoSendOrderDlg::stopWith(int n)
{
    // The timer is stopped before the box opens. Otherwise ticks could go on while it waits for an
    // answer, taking more commands or opening more boxes.
    OnStop();
    platform::messageBox(this, texts_.GetText(n), texts_.app->Text(COrdaxisApp::kNoticeCaption),
                         platform::MB_OK);
}

// Takes at most one command through its stages: check the file, cut the command off, rewrite the
// file, parse, look up the account, send, report. state_ carries the result between stages; a
// stage that refuses sets it, and the later ones then pass the command by. The early returns write
// no report, because no command has been taken yet.
void CAutoSendOrderDlg::Tick()
{
    state_ = kBeforeSend;
    if (commandPath_.empty()) {
        stopWith(kChooseFile);
        return;
    }
    // Orders go out on the strength of this file: it must be the user's own and nobody else's to write.
    struct stat info {};
    if (::stat(commandPath_.c_str(), &info) != 0)
        return;   // not there (yet): tried again at the next tick
    // Others may read the file but not write it: mode 0644 passes, 0664 stops the run because the
    // group can write. Unlike a missing file, this ends the run, since waiting would not cure it.
    if (info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        stopWith(kUnsafeFile);
        return;
    }
    QFile file(QString::fromStdString(commandPath_));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    const std::string content = ReadCommandText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Only a command closed by "#" is taken, so one that is still being written waits for its end.
    // From "A#B#C" this tick takes "A" and leaves "B#C"; a lone "C" stays in the file until a "#"
    // follows.
    const std::size_t hash = content.find('#');
    if (hash == std::string::npos)
        return;
    const std::string command = content.substr(0, hash);

    // The command leaves the file before anything is sent, so no command is ever sent twice.
    QSaveFile rest(QString::fromStdString(commandPath_));
    // The rest goes back as converted text, without byte order mark or line breaks, and the next
    // tick reads it as system code page text.
    const std::string after = content.substr(hash + 1);
    // QSaveFile writes to a temporary file and replaces the old one at commit. If any step fails,
    // the old file still holds the command, so the run must stop here without sending it.
    if (!rest.open(QIODevice::WriteOnly) ||
        rest.write(after.data(), static_cast<qint64>(after.size())) != static_cast<qint64>(after.size()) ||
        !rest.commit()) {
        stopWith(kRewriteFailed);
        return;
    }

    // explain() puts this text into its message, so an item from an earlier command must not
    // linger.
    badItem_.clear();
    // An empty command has to be caught before the parser, which would accept it and leave order_
    // complete from earlier commands, ready to be sent again.
    if (command.empty()) {
        state_ = kInvalid;   // "##": nothing to send, never the last order again
    } else if (!ParseAutoCommand(command, order_, badItem_)) {
        state_ = kInvalid;
    } else if (const std::string missing = MissingAutoField(order_); !missing.empty()) {
        state_ = kInvalid;
        // A missing field is reported by its bare key, a refused item as key@value.
        badItem_ = missing;
    }
    if (state_ != kInvalid && owner_) {
        const AccountEventList& accounts = owner_->kernel().AccountList;
        const tagSETACCOUNTEVENT* account = nullptr;
        for (int i = 0; i < accounts.GetCount() && !account; ++i) {
            const tagSETACCOUNTEVENT* a = accounts.GetAt(i);
            // Account number, branch and type must all match, so the same number under another
            // branch or type is a different account. The first match ends the loop.
            if (a->Account.view() == order_.Account && a->BranchNo.view() == order_.BranchNo &&
                a->AccountType == order_.lType)
                account = a;
        }
        if (!account)
            state_ = 1;   // not a logged account: as the order library answers it
        else if (account->id_cmt != CCOMOrder::kAutoOrderRight)
            state_ = kNotPermitted;
    }
    // Still kBeforeSend means that no check above refused the order.
    if (state_ == kBeforeSend) {
        // With the box ticked the command runs the same way and is reported too, but the order
        // call gets 0 as its send argument.
        const int send = IsButtonChecked(noSend_) ? 0 : 1;
        const AutoOrder& o = order_;
        // The parser lets through only C, D, F, O and T for Tran, so one of the two calls is made.
        // The first passes a fixed "ROD" and "LMT": Fordt and Prcml from the command file reach
        // only the second call.
        if (o.Tran == 'C' || o.Tran == 'D' || o.Tran == 'F')
            state_ = CallSendStockOrder(o.lType, o.BranchNo.c_str(), o.Account.c_str(), o.mExch, o.sExch,
                                        o.Symbol.c_str(), o.Tran, o.oType, o.BuySell, o.Price.c_str(), o.Qty,
                                        o.OrderInfo.c_str(), "AT", send, "ROD", "LMT");
        else if (o.Tran == 'O' || o.Tran == 'T')
            state_ = CallSendFutureOrder(o.lType, o.BranchNo.c_str(), o.Account.c_str(), o.mExch, o.sExch,
                                         o.Symbol.c_str(), o.Tran, o.oType, o.BuySell, o.Fordt.c_str(), o.Prcml.c_str(),
                                         o.DayTrade, o.Price.c_str(), o.Qty, o.Symbol2.c_str(), o.BuySell2, o.MTType,
                                         o.FTimes, o.OrderInfo.c_str(), "AT", send);
    }
    // Refused commands are reported as well, with the text as it was taken from the file, since
    // they have left it for good.
    writeResult(command);
}

// Finds the words for a state other than 0. RefusalText is asked first and wins if it has any; the
// switch covers the other known results and this window's own states, and what is left becomes
// "Unknown error". The words are converted to the system code page, like the rest of the report.
std::string CAutoSendOrderDlg::explain()
{
    // An order the checks of every order refused: their words.
    if (const std::u16string words = RefusalText(state_); !words.empty())
        return platform::toNarrow(words);
    int n = kUnknown;
    switch (state_) {
    case 1: n = kNoAccount; break;
    case 4: n = kCannotTrade; break;
    case 8: n = kCertError; break;
    case 10: n = kCertExpired; break;
    case kNotPermitted: n = kNoRight; break;
    case -6: n = kTestOnly; break;
    case -5: n = kTooLate; break;
    case kBeforeSend: n = kBadPrice; break;
    case kInvalid: {
        // The item takes the place of "%s": a refused "Tran@X" reads "Tran@X: invalid order
        // command" in English, a missing price "Price: invalid order command".
        QString t = text(texts_, kIllegal);
        return platform::toNarrow(
            t.replace(QStringLiteral("%s"), QString::fromStdU16String(platform::toWide(badItem_))).toStdU16String());
    }
    default: break;
    }
    const char16_t* t = texts_.GetText(n);
    return platform::toNarrow(t ? t : u"");
}

void CAutoSendOrderDlg::writeResult(const std::string& line)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Numbers are not padded with zeros: two seconds and 45 milliseconds after 9:07 is written
    // 9:7:2:45. A reader must split at the separators, not at fixed columns.
    const QString section = QStringLiteral("%1/%2/%3 %4:%5:%6:%7")
                                .arg(now.date().year())
                                .arg(now.date().month())
                                .arg(now.date().day())
                                .arg(now.time().hour())
                                .arg(now.time().minute())
                                .arg(now.time().second())
                                .arg(now.time().msec());
    std::string entry = "[" + section.toStdString() + "]\r\nOrder=" + line + "\r\nResult=";
    // State 0 alone counts as sent. Each other state, refusals by this window included, gets the
    // failure text and an Explain line.
    const char16_t* result = texts_.GetText(state_ == 0 ? kSent : kFailed);
    entry += platform::toNarrow(result ? result : u"");
    entry += "\r\n";
    if (state_ != 0)
        entry += "Explain=" + explain() + "\r\n";
    // The whole file is written anew, so a reader never sees half a section.
    QFile old(QString::fromStdString(resultPath_));
    QByteArray content;
    // Without an earlier report the content starts empty and the file is created. Otherwise the
    // new section goes after the old ones, which are kept.
    if (old.open(QIODevice::ReadOnly))
        content = old.readAll();
    old.close();
    content.append(entry.data(), static_cast<qsizetype>(entry.size()));
    // A report that cannot be written is only logged and does not stop the run: by now the command
    // has left the file and its outcome stands.
    QSaveFile out(QString::fromStdString(resultPath_));
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        qWarning("automatic orders: %s could not be written", resultPath_.c_str());
}

} // namespace ordaxis
