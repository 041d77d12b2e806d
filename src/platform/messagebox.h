#pragma once
// Message boxes: one helper over QMessageBox. Tests install a hook that records each box and
// gives the answer, so no box ever waits for a user there. Without a widget application (a
// console program) the box is written to stderr and answered with its cautious button.

#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QMessageBox;

namespace platform {

constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x02;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_RETRYCANCEL = 0x05;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
// Above every window, those that stay on top too: a box that comes by itself (a link that
// ended) must never lie unseen under a window it blocks.
constexpr unsigned MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxCall {
    std::u16string text;
    std::u16string caption;
    unsigned type = MB_OK;
};

// Shows the box and returns the button chosen (IDOK ...).
int messageBox(QWidget* owner, std::u16string_view text, std::u16string_view caption = {}, unsigned type = MB_OK);

// The box messageBox shows, built and not yet run: its icon, text, buttons and title, and at
// least as wide as its title needs in the title bar.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, std::u16string_view text, std::u16string_view caption = {},
                                            unsigned type = MB_OK);
// The width a window needs for the title bar to show `title` whole: the title in the bar's bold
// type (`font` made bold) beside the bar's icon and its three buttons.
int titleBarWidth(const QString& title, QFont font);

// The system's text for an error number (errno), in UTF-16.
std::u16string systemErrorText(int error);

using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
// Installs a hook (null removes it) and returns the previous one.
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

// Records every box while it lives and answers each with `answer`.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void setAnswer(int answer);
    std::vector<MessageBoxCall> calls() const;
    bool sawText(std::u16string_view caption) const; // a box with this caption was shown

private:
    mutable std::mutex mutex_;
    std::vector<MessageBoxCall> calls_;
    int answer_;
    MessageBoxHook previous_;
};

} // namespace platform
