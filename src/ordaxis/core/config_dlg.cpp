// The order-server link settings dialog.
#include "ordaxis/core/config_dlg.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "ordaxis/core/dialog_layout.h"
#include "ordaxis/core/ordaxis_app.h"

#include "platform/dlg_item.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ordaxis {

namespace {

// Row k is the text that enumerator k below selects, so rows and enumerators must stay in the same
// order: kCaType is 7 and picks the eighth row, "CA Type".
constexpr KtTextRow kConfigTexts[] = {
    {u"Do not use CA", u"不使用CA", u"不使用CA"},
    {u"Config", u"Config", u"Config"},
    {u"LinkConfig", u"LinkConfig", u"LinkConfig"},
    {u"Host", u"Host", u"Host"},
    {u"Port", u"Port", u"Port"},
    {u"Branch", u"Branch", u"Branch"},
    {u"Type", u"Type", u"Type"},
    {u"CA Type", u"CA类型", u"CA類型"},
    {u"Catalog", u"签章元件类别", u"簽章元件類別"},
    {u"Enter", u"确定", u"確定"},
    {u"Cancel", u"取消", u"取消"},
};
enum : int { kNoCa, kCaption, kGroup, kHost, kPort, kBranch, kType, kCaType, kCatalog, kEnter, kCancel };

} // namespace

// Fills the fields from the application's link settings. Edits stay in the widgets until OnOK
// copies them back, so Cancel or closing the window leaves the settings as they were.
Dlg_Config::Dlg_Config(QWidget* parent) : QDialog(parent), module_(COrdaxisApp::instance())
{
    // Must come before the first text() call, since that lambda reads its captions from texts_.
    KtFillTexts(texts_, kConfigTexts);
    auto text = [this](int n) { return QString::fromStdU16String(texts_.GetText(n)); };
    setWindowTitle(text(kCaption));
    // Replaces the whole set of flags, leaving a title bar with only a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* group = new QGroupBox(text(kGroup), this);
    auto* form = new QFormLayout(group);
    host_ = new QLineEdit(QString::fromStdU16String(module_.Host), group);
    port_ = new QLineEdit(QString::fromStdU16String(module_.Port), group);
    port_->setValidator(new QIntValidator(0, 65535, port_));
    branch_ = new QLineEdit(QString::fromStdU16String(module_.Bran), group);
    type_ = new QLineEdit(QString::fromStdU16String(module_.Type), group);
    caType_ = new QComboBox(group);
    // The position in this list is the value kept in CAType (0 no CA, 1 SystemCard, 2 FileCard),
    // so reordering the entries would change the meaning of settings already saved.
    caType_->addItems({text(kNoCa), QStringLiteral("SystemCard"), QStringLiteral("FileCard")});
    // A stored kind outside 0 to 2, say 5, is shown as entry 0, and Enter then saves 0 in its
    // place.
    caType_->setCurrentIndex(module_.CAType >= 0 && module_.CAType <= 2 ? module_.CAType : 0);
    catalog_ = new QLineEdit(QString::number(module_.CA), group);
    // Without bounds the validator takes the whole int range, negative numbers included.
    catalog_->setValidator(new QIntValidator(catalog_));
    host_->setMinimumWidth(180);
    form->addRow(text(kHost), host_);
    form->addRow(text(kPort), port_);
    form->addRow(text(kBranch), branch_);
    form->addRow(text(kType), type_);
    form->addRow(text(kCaType), caType_);
    form->addRow(text(kCatalog), catalog_);

    auto* enter = new QPushButton(text(kEnter), this);
    auto* cancel = new QPushButton(text(kCancel), this);
    layOutWithButtons(this, group, enter, cancel);

    platform::setDlgCtrlId(host_, IDC_HOST);
    platform::setDlgCtrlId(port_, IDC_PORT);
    platform::setDlgCtrlId(branch_, IDC_BRANCH);
    platform::setDlgCtrlId(type_, IDC_TYPE);
    platform::setDlgCtrlId(caType_, IDC_CATYPE);
    platform::setDlgCtrlId(catalog_, IDC_CATALOG);
    connect(enter, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Dlg_Config::OnOK()
{
    // currentIndex() is -1 when nothing is chosen; that becomes 0, the entry for no CA.
    const int kind = std::max(caType_->currentIndex(), 0);
    // The settings in memory change first, and the registry is then written from them, so both get
    // the same values.
    module_.Host = host_->text().toStdU16String();
    module_.Port = port_->text().toStdU16String();
    module_.Bran = branch_->text().toStdU16String();
    module_.Type = type_->text().toStdU16String();
    module_.CAType = kind;
    // toInt() gives 0 for text that is no number, so an emptied field is stored as 0.
    module_.CA = catalog_->text().toInt();
    // A value that cannot be written is skipped; the link in use has changed all the same.
    KtRegistry link(u"Order\\Link");
    link.WriteString(u"Host0", module_.Host);
    link.WriteString(u"Port0", module_.Port);
    link.WriteString(u"Bran0", module_.Bran);
    link.WriteString(u"Type0", module_.Type);
    link.WriteInt(u"CAType0", module_.CAType);
    link.WriteInt(u"CA0", module_.CA);
    accept();
}

} // namespace ordaxis
