#pragma once
// InputDlg: asks for the name a skin is saved under. OK with an empty name says so and keeps
// the dialog open.

#include "basic/langtext.h"

#include <QDialog>

class QLineEdit;

namespace plotrix {

class InputDlg : public QDialog {
public:
    explicit InputDlg(QWidget* parent = nullptr);

    std::u16string name() const;
    QLineEdit* edit() const { return edit_; }
    void accept() override;

private:
    QLineEdit* edit_;
    KtLangText texts_;
};

} // namespace plotrix
