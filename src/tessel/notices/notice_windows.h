#pragma once
// The two notice windows of the quote server: Dlg_NoticeHtml shows a notice page in a browser
// window, Dlg_NoticeMsg a plain text in a read-only edit. The notices feature makes both hidden
// with the frame and keeps them to its end; closing one only hides it. Each remembers its place and
// size ("NoticeHtml", "NoticeMeg") and cannot be made smaller than its minimum.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace basic {
class CExplorer1;
}

namespace tessel {

class WindowState;

class Dlg_NoticeHtml : public QDialog {
public:
    static constexpr int kMinWidth = 800, kMinHeight = 600;

    Dlg_NoticeHtml(WindowState& state, QWidget* owner);
    ~Dlg_NoticeHtml() override;

    basic::CExplorer1* browser() const { return browser_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WindowState& state_;
    basic::CExplorer1* browser_;
};

class Dlg_NoticeMsg : public QDialog {
public:
    static constexpr int kMinWidth = 400, kMinHeight = 400;

    Dlg_NoticeMsg(WindowState& state, QWidget* owner);
    ~Dlg_NoticeMsg() override;

    void setNoticeText(const QString& text);
    QString noticeText() const;
    QPlainTextEdit* edit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WindowState& state_;
    QPlainTextEdit* edit_;
    QPushButton* ok_;
};

} // namespace tessel
