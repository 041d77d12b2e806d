#include "tessel/frame/config_dialog.h"

#include "basic/ktregistry.h"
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
    setWindowTitle(QStringLiteral("Connection settings"));
    const LinkSettings& link = app_.settings().link;
    auto* form = new QFormLayout(this);
    const auto add = [&](const char* label, const std::u16string& value) {
        auto* edit = new QLineEdit(QString::fromStdU16String(value), this);
        form->addRow(QString::fromLatin1(label), edit);
        return edit;
    };
    host_ = add("Host", link.host);
    port_ = add("Port", link.port);
    port_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), port_));
    soft_ = add("Software", link.soft);
    comp_ = add("Company", link.comp);
    bran_ = add("Branch", link.bran);
    ver_ = add("Version", link.ver);
    autoLink_ = new QCheckBox(QStringLiteral("Reconnect automatically after a link break"), this);
    autoLink_->setChecked(app_.settings().isAutoLink != 0);
    form->addRow(autoLink_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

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
    QDialog::accept();
}

} // namespace tessel
