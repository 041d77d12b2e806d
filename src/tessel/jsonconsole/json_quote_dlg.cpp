/*
 * Dialog that starts the data centre's JSON service, connects to it as a client and keeps a file
 * of the merged answers. A reader thread blocks on the socket, cuts the stream into objects and
 * queues them; the queue is the data it hands over, under queueMutex_. Two timers do the rest: one
 * drains the queue into the merger and writes the result, the other sends the chosen request file
 * whenever its content has changed. Closing the socket is what ends the thread, so stopService
 * must run before a new start and before the dialog goes.
 */
#include "tessel/jsonconsole/json_quote_dlg.h"

#include "basic/ktregistry.h"
#include "platform/codepage.h"
#include "platform/filedialog.h"
#include "platform/language.h"
#include "platform/language_file.h"
#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/json/jsonrequestscanner.h"
#include "tessel/jsonconsole/rtf_text.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/shell/watch_list_host.h"

#include <QCheckBox>
#include <QDebug>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include <netinet/in.h>
#include <sys/socket.h>

namespace tessel {

namespace {

struct Texts {
    const char16_t* english;
    const char16_t* simplified;
    const char16_t* traditional;
    // Simplified Chinese is matched exactly, traditional through the platform's test, and every
    // other language gets English.
    QString in(std::uint16_t language) const
    {
        if (language == platform::kLangSimplifiedChinese)
            return QString::fromUtf16(simplified);
        return QString::fromUtf16(platform::isTraditionalChinese(language) ? traditional : english);
    }
};

const Texts kTitle{u"Quote API", u"报价接口", u"報價接口"};
const Texts kPortGroup{u"Service port", u"服务端口", u"服務端口"};
const Texts kStart{u"Start", u"启动", u"啟動"};
const Texts kRunGroup{u"Run", u"执行", u"執行"};
const Texts kChoose{u"Choose file", u"选择文件", u"選擇文檔"};

} // namespace

// Each port is stored as its item's data as well as its text; OnStartClicked reads the number back
// from the data.
JsonQuoteDlg::JsonQuoteDlg(TesselApp& app, QWidget* parent, std::vector<int> ports)
    : QDialog(parent), app_(app),
      wnd_(this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); }),
      ports_(new QComboBox(this)), start_(new QCheckBox(this)), choose_(new QPushButton(this)),
      readme_(new QTextEdit(this)), path_(new QLabel(this))
{
    const std::uint16_t language = platform::userUiLanguage();
    setObjectName(QString::number(kDialogId));
    setWindowTitle(kTitle.in(language));
    ports_->setObjectName(QStringLiteral("1036"));
    for (int port : ports)
        ports_->addItem(QString::number(port), port);
    ports_->setCurrentIndex(0);
    start_->setObjectName(QStringLiteral("1074"));
    start_->setText(kStart.in(language));
    choose_->setObjectName(QStringLiteral("1037"));
    choose_->setText(kChoose.in(language));
    // Push buttons in a dialog are auto-default, so Enter could otherwise open the file chooser.
    choose_->setAutoDefault(false);
    readme_->setObjectName(QStringLiteral("1109"));
    readme_->setReadOnly(true);
    path_->setObjectName(QStringLiteral("1110"));
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* portBox = new QGroupBox(kPortGroup.in(language), this);
    auto* portRow = new QHBoxLayout(portBox);
    portRow->addWidget(ports_);
    portRow->addWidget(start_);
    portRow->addStretch();
    auto* runBox = new QGroupBox(kRunGroup.in(language), this);
    auto* runRow = new QHBoxLayout(runBox);
    runRow->addWidget(choose_);
    runRow->addWidget(path_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(portBox);
    layout->addWidget(runBox);
    layout->addWidget(readme_, 1);
    resize(560, 420);

    // The readme in the program's folder, in the interface's language, as text; the pane stays
    // empty without it.
    QFile readme(QString::fromStdString(platform::languageFile(app_.paths().programFolder, kReadmeFile, language)));
    if (readme.open(QIODevice::ReadOnly)) {
        const QByteArray rtf = readme.readAll();
        readme_->setPlainText(QString::fromStdU16String(
            RtfPlainText(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())))));
    }

    // The clicked signal comes from the user's action alone, so the setChecked(false) after a
    // failed start does not call the handler again.
    connect(start_, &QCheckBox::clicked, this, [this] { OnStartClicked(); });
    connect(choose_, &QPushButton::clicked, this, [this] { OnChooseFile(); });
}

JsonQuoteDlg::~JsonQuoteDlg()
{
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the program.
    stopService();
}

std::string JsonQuoteDlg::serviceAddress()
{
    // Where the data centre listens: its address setting, loopback when none (or "any").
    KtRegistry key;
    char16_t text[64] = {};
    if (key.Open(u"QuondaOCX\\JsonService") && key.ReadString(u"Address", text, 64) && text[0] != 0) {
        const std::string address = platform::toNarrow(text, platform::CP_UTF8);
        if (address != "0.0.0.0")
            return address;
    }
    return "127.0.0.1";
}

// Ticking the box restarts everything: the dialog's own client is stopped first, then any open
// service is closed, then the chosen port is opened. Without a data centre, or when the port
// cannot be opened, the box is unticked again, and the last line then leaves the port list usable.
// While the box stays ticked the list is locked.
void JsonQuoteDlg::OnStartClicked()
{
    quonda::CDQuonda* quonda = app_.watchHost ? app_.watchHost->watchQuonda() : nullptr;
    if (start_->isChecked() && ports_->currentIndex() >= 0) {
        const int port = ports_->currentData().toInt();
        stopService();
        if (quonda)
            quonda->CloseJsonService();
        if (quonda && quonda->OpenJsonService(port)) {
            startService(port);
        } else {
            start_->setChecked(false);
            platform::messageBox(this, u"Open Service Error!", {}, platform::MB_OK | platform::MB_ICONERROR);
        }
    } else {
        stopService();
        if (quonda)
            quonda->CloseJsonService();
    }
    ports_->setEnabled(!start_->isChecked());
}

// Expects a stopped state, because assigning to a thread that is still joinable ends the program.
// The reader starts after the connection attempt since it goes straight into Receive.
void JsonQuoteDlg::startService(int port)
{
    client_.Create(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (client_.Resolve(serviceAddress().c_str()) > 0)
        client_.Connect(static_cast<std::uint16_t>(port), 0);
    // A failed connection ends the reader at once; the timers still run.
    reader_ = std::thread([this] { readAnswers(); });
    wnd_.setTimer(kDrainTimer, 100);
    wnd_.setTimer(kFileTimer, 1000);
    started_ = true;
}

void JsonQuoteDlg::stopService()
{
    // Close has to come before the join: the reader's loop leaves only when Receive returns zero
    // or less, and no other flag tells it to stop. The queue is cleared after the join, so no late
    // answer can slip into the next run. If nothing was started, there is no thread to join.
    client_.Close();
    if (reader_.joinable())
        reader_.join();
    wnd_.killTimer(kDrainTimer);
    wnd_.killTimer(kFileTimer);
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
    }
    merger_.clear();
    started_ = false;
}

void JsonQuoteDlg::readAnswers()
{
    std::vector<char> buffer(kReadSize);
    // The service's stream is cut as the service cuts its clients' requests: every object of a
    // read, braces in strings skipped, a stray '}' dropped, an object over 1 MiB dropped whole.
    jsonsvc::JsonRequestScanner splitter;
    std::vector<std::string> objects;
    for (;;) {
        const int n = client_.Receive(buffer.data(), static_cast<int>(buffer.size()), 0);
        if (n <= 0)
            break;
        const std::size_t dropped = splitter.Dropped();
        // The callback copies each object into a string of its own, as the buffer is overwritten
        // by the next Receive.
        splitter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)),
                      [&objects](std::string_view object) { objects.emplace_back(object); });
        if (splitter.Dropped() != dropped)
            qWarning() << "JSON console: an answer of more than" << jsonsvc::JsonRequestScanner::kDefaultLimit
                       << "bytes was dropped";
        if (objects.empty())
            continue;
        // The lock is taken only once there are complete objects to hand over, and never while
        // waiting on the socket.
        std::lock_guard lock(queueMutex_);
        for (std::string& o : objects)
            queue_.push_back(std::move(o));
        objects.clear();
    }
}

void JsonQuoteDlg::drainAnswers()
{
    std::deque<std::string> answers;
    {
        std::lock_guard lock(queueMutex_);
        // Swapping the whole queue out keeps the lock short; parsing and writing happen without
        // holding up the reader. The order stays oldest first, as mergeAll expects.
        answers.swap(queue_);
    }
    const int merged = merger_.mergeAll(answers);
    // The output name is the request file's full name plus ".json", so quotes.txt gives
    // quotes.txt.json. Until a file is chosen the answers still gather in the merger, and the
    // first merge after the choice writes them all.
    if (merged > 0 && !requestPath_.empty())
        merger_.write(requestPath_ + ".json");
}

// Runs on each tick of the file timer and reads the file afresh, so saving an edited request is
// enough to send it. A missing or unreadable file is simply tried again on the next tick.
void JsonQuoteDlg::sendRequestFile()
{
    if (requestPath_.empty())
        return;
    QFile file(QString::fromStdString(requestPath_));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.readAll();
    // The sizes are compared first because this form of std::equal reads as many bytes from the
    // second range as the first one has. An empty file sends nothing and leaves lastSent_ as it
    // was.
    if (content.isEmpty() || (static_cast<std::size_t>(content.size()) == lastSent_.size() &&
                              std::equal(lastSent_.begin(), lastSent_.end(), content.constData())))
        return;
    // Counted as sent only when it went out: a request that could not be sent goes again.
    if (client_.Send(content.constData(), static_cast<int>(content.size()), 0) == 0) {
        lastSent_.assign(content.constData(), static_cast<std::size_t>(content.size()));
        ++requestsSent_;
    }
}

// Cancelling keeps the former file. Nothing is sent from here: the next file tick picks up the new
// path, and sends it only if the content differs from what went out last.
void JsonQuoteDlg::OnChooseFile()
{
    const std::optional<std::string> path = platform::getOpenFileName(
        this, u"All Json File (*.txt;*.json;)|*.txt;*.json|Txt File (*.txt)|*.txt|Json File(*.json)|*.json||");
    if (!path)
        return;
    requestPath_ = *path;
    path_->setText(QString::fromStdString(*path));
}

platform::LRESULT JsonQuoteDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    if (msg != platform::WM_TIMER)
        return 0;
    // Both timers arrive at the same window, and wParam carries the id that tells them apart.
    if (wParam == kDrainTimer)
        drainAnswers();
    else if (wParam == kFileTimer)
        sendRequestFile();
    return 0;
}

} // namespace tessel
