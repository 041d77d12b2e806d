/*
 * Edits the link settings in a form and writes them back on OK. The constructor fills the fields
 * from the application's settings, and until accept runs the edits live only in the widgets, so
 * Cancel drops them. accept copies the fields into the settings first and then saves those
 * settings to the registry, which keeps both copies the same.
 */
#include "tessel/frame/config_dialog.h"

#include "basic/ktregistry.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/tessel_app.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tessel {

Dlg_Config::Dlg_Config(TesselApp& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(QStringLiteral("Dlg_Config"));
    KtLangText texts;
    loadDialogTexts(texts);
    // Holds the text table by reference, so it can be used only while the constructor runs.
    const auto text = [&texts](int n) { return QString::fromUtf16(texts.GetText(n)); };
    setWindowTitle(text(DLG_CONNECTION_SETTINGS));
    const LinkSettings& link = app_.settings().link;
    auto* form = new QFormLayout(this);
    // Adds one labelled row and hands back its edit, which the members keep for accept and edit.
    // The dialog is the parent and deletes it.
    const auto add = [&](int label, const std::u16string& value) {
        auto* edit = new QLineEdit(QString::fromStdU16String(value), this);
        form->addRow(text(label), edit);
        return edit;
    };
    host_ = add(DLG_HOST, link.host);
    port_ = add(DLG_PORT, link.port);
    // The pattern lets through digits only, but also an empty field, so the port can be stored as
    // an empty string. The edit owns the validator.
    port_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), port_));
    soft_ = add(DLG_SOFTWARE, link.soft);
    comp_ = add(DLG_COMPANY, link.comp);
    bran_ = add(DLG_BRANCH, link.bran);
    ver_ = add(DLG_VERSION, link.ver);
    autoLink_ = new QCheckBox(text(DLG_AUTO_RECONNECT), this);
    // Any non-zero value shows as checked and is stored as 1 on OK, so a 2 would come back as 1.
    autoLink_->setChecked(app_.settings().isAutoLink != 0);
    form->addRow(autoLink_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    // accept is virtual, so this connection reaches the override below and the settings are saved
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Finds a field by its control id. The check box id gives null like an unknown id, because it is
// no line edit; autoLinkBox returns that one.
QLineEdit* Dlg_Config::edit(int id) const
{
    switch (id) {
    case IDC_HOST: return host_;
    case IDC_PORT: return port_;
    case IDC_SOFT: return soft_;
    case IDC_COMP: return comp_;
    case IDC_BRAN: return bran_;
    case IDC_VER: return ver_;
    default: return nullptr;
    }
}

void Dlg_Config::accept()
{
    AppSettings& settings = app_.settings();
    LinkSettings& link = settings.link;
    // Pairs each edit with the setting it feeds. A new field needs an entry here, a row in the
    // constructor and its own registry write below.
    const std::pair<QLineEdit*, std::u16string*> fields[] = {{host_, &link.host}, {port_, &link.port},
                                                             {soft_, &link.soft}, {comp_, &link.comp},
                                                             {bran_, &link.bran}, {ver_, &link.ver}};
    for (const auto& [edit, value] : fields)
        *value = edit->text().toStdU16String();
    settings.isAutoLink = autoLink_->isChecked() ? 1 : 0;

    KtRegistry key(u"Tessel\\Link");
    key.WriteString(u"Host", link.host);
    key.WriteString(u"Port", link.port);
    key.WriteString(u"Soft", link.soft);
    key.WriteString(u"Comp", link.comp);
    key.WriteString(u"Bran", link.bran);
    key.WriteString(u"Ver", link.ver);
    KtRegistry user(u"Tessel\\UserData");
    user.WriteInt(u"IsAutoLink", settings.isAutoLink);
    // Closes the dialog with the accepted result, after everything is stored.
    QDialog::accept();
}

} // namespace tessel
