/*
 * Shows a message box, or answers in its place. messageBox asks the installed hook first, falls
 * back to stderr when there is no QApplication, and only then builds a QMessageBox and runs it.
 * The numeric type selects buttons and icon on the way in, and idOf turns the pressed button back
 * into an ID on the way out. MessageBoxRecorder is a hook with a memory: it installs itself when
 * made and puts the earlier hook back when destroyed. One mutex guards the hook, another each
 * recorder's list and answer.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

std::mutex g_hookMutex;
MessageBoxHook g_hook;

QString qs(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// The answer of a box nobody can see: the button that commits to nothing.
int cautiousAnswer(unsigned type)
{
    // The low four bits choose the button set: 0x40031 & 0x0F is 1, MB_OKCANCEL. Sets without
    // Cancel need an answer of their own, as it must be a button the box has.
    switch (type & 0x0F) {
    case MB_OKCANCEL: case MB_YESNOCANCEL: case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

QMessageBox::StandardButtons buttonsOf(unsigned type)
{
    switch (type & 0x0F) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_ABORTRETRYIGNORE: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    case MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconOf(unsigned type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int idOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
    }
}

} // namespace

int messageBox(QWidget* owner, std::u16string_view text, std::u16string_view caption, unsigned type)
{
    MessageBoxCall call{std::u16string(text), std::u16string(caption), type};
    MessageBoxHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        // Copied under the lock and called after it is released, so a hook may itself call
        // messageBox or setMessageBoxHook without a deadlock.
        hook = g_hook;
    }
    if (hook) {
        return hook(call);
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", qs(caption).toLocal8Bit().constData(), qs(text).toLocal8Bit().constData());
        return cautiousAnswer(type);
    }
    return idOf(makeMessageBox(owner, text, caption, type)->exec());
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, std::u16string_view text, std::u16string_view caption, unsigned type)
{
    auto box = std::make_unique<QMessageBox>(iconOf(type), qs(caption), qs(text), buttonsOf(type), owner);
    if ((type & MB_TOPMOST) != 0)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A short text makes a narrow box, whose title the window manager cuts ("Sy... ge"): a row
    // of the title's width under the rest holds the box open. The box fixes its size from its
    // layout each time it shows, so the room has to be in the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const QMargins margins = grid->contentsMargins();
        // The layout adds its margins itself, so they come off here: a title 200 wide needs 200 +
        // 124 = 324, and margins of 11 on both sides leave a row of 302.
        const int room = titleBarWidth(box->windowTitle(), box->font()) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box;
}

int titleBarWidth(const QString& title, QFont font)
{
    // The bar's icon (16) and the minimise, maximise and close buttons (28 each), 12 at either end.
    constexpr int kChrome = 16 + 3 * 28 + 2 * 12;
    // The font came by value, so the caller's own stays as it was.
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kChrome;
}

std::u16string systemErrorText(int error)
{
    char buffer[256];
    // This strerror_r returns the text, which may lie outside the buffer, so only the returned
    // pointer is read.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text).toStdU16String();
}

MessageBoxHook setMessageBoxHook(MessageBoxHook hook)
{
    std::lock_guard lock(g_hookMutex);
    MessageBoxHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

MessageBoxRecorder::MessageBoxRecorder(int answer) : answer_(answer)
{
    // The hook holds this recorder's address, so the recorder must outlive its installation.
    // Nested recorders have to end in reverse order, since each puts back the hook it found.
    previous_ = setMessageBoxHook([this](const MessageBoxCall& call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        return answer_;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    setMessageBoxHook(std::move(previous_));
}

void MessageBoxRecorder::setAnswer(int answer)
{
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

std::vector<MessageBoxCall> MessageBoxRecorder::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

bool MessageBoxRecorder::sawText(std::u16string_view caption) const
{
    std::lock_guard lock(mutex_);
    for (const MessageBoxCall& c : calls_) {
        // Either string counts, compared whole: a part of a text is no match.
        if (c.caption == caption || c.text == caption) return true;
    }
    return false;
}

} // namespace platform
