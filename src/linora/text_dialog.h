#pragma once
// Dialog 201: the text (at most 49 characters), colour and font of a text label, edited on a
// copy of its whole record. The colour and font come from the choosers, which tests replace.

#include "linora/lineinfo.h"

#include <QDialog>

class QLineEdit;

namespace linora {

class TextDialog : public QDialog {
public:
    TextDialog(const TextLine& record, QWidget* parent = nullptr);

    // The edited copy: after OK its text, text colour and font are the dialog's.
    const TextLine& record() const { return record_; }

    void accept() override;

private:
    QLineEdit* edit_;
    TextLine record_;
};

} // namespace linora
