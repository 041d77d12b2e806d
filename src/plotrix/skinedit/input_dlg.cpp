/*
 * Prompts for one line of text and lets OK through only when it is not empty; the caller runs the
 * dialog and reads name() after it was accepted.
 */
#include "plotrix/skinedit/input_dlg.h"

#include "basic/langtext_rows.h"
#include "platform/messagebox.h"
#include "plotrix/skinedit/skin_dialog_parts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace plotrix {

InputDlg::InputDlg(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this))
{
    KtFillTexts(texts_, {{u"The name cannot be empty.", u"名称不能为空!", u"名稱不能為空!"}});
    setWindowTitle(SkinCaption(kSkinTitle));
    edit_->setObjectName(QStringLiteral("206"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel(SkinCaption(kSkinAskName), this));
    box->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(SkinCaption(kSkinOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(SkinCaption(kSkinCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &InputDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &InputDlg::reject);
    box->addWidget(buttons);
}

std::u16string InputDlg::name() const
{
    return edit_->text().toStdU16String();
}

// Overrides QDialog's slot so that OK meets the empty check before the dialog closes. Only a
// wholly empty text is refused here; a lone space passes, and the rules for file names are applied
// by EditSkinDlg::IsSkinName.
void InputDlg::accept()
{
    if (edit_->text().isEmpty()) {
        platform::messageBox(this, texts_.GetText(0), {}, platform::MB_OK);
        return;
    }
    QDialog::accept();
}

} // namespace plotrix
