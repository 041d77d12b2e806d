#pragma once
// Dlg_Treaty: the agreement the user accepts before the watch lists are synchronised with the
// cloud ("User Agreement"). "Agree" ends it with Accepted, "Disagree" and the close box with
// Rejected.

#include <QDialog>

class QPlainTextEdit;

namespace tessel {

class Dlg_Treaty : public QDialog {
public:
    static constexpr int kDialogId = 194;

    explicit Dlg_Treaty(QWidget* parent = nullptr);
    QPlainTextEdit* textBox() const { return text_; }

private:
    QPlainTextEdit* text_;
};

// Runs the agreement modally; its result.
int RunTreaty(QWidget* parent);

} // namespace tessel
