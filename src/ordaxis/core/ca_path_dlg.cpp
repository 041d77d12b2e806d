// The certificate path dialog.
#include "ordaxis/core/ca_path_dlg.h"

#include "basic/langtext_rows.h"
#include "ordaxis/core/dialog_layout.h"
#include "ordaxis/core/ordaxis_ctrl.h"

#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ordaxis {

namespace {

// The order matches the rows of kCaPathTexts, since each value is used as a row number. Insert a
// text in both places, or every later label shifts by one.
enum : int { kCaption, kBrowse, kPassword, kEnter, kCancel, kTooLong };

constexpr KtTextRow kCaPathTexts[] = {
    {u"CA Path", u"凭证路径", u"憑證路徑"},
    {u"Path", u"路径", u"路徑"},
    {u"CA PWD", u"CA密码", u"CA密碼"},
    {u"Enter", u"确定", u"確定"},
    {u"Cancel", u"取消", u"取消"},
    {u"The certificate path and password may hold at most 259 bytes each.",
     u"凭证路径与密码各不可超过259个字节。", u"憑證路徑與密碼各不可超過259個位元組。"},
};

QString text(KtLangText& table, int n)
{
    return QString::fromStdU16String(table.GetText(n));
}

} // namespace

Dlg_CAPath::Dlg_CAPath(QWidget* parent) : QDialog(parent)
{
    // Must come before the first text() call, because the caption and all labels below are read
    // from this table.
    KtFillTexts(texts_, kCaPathTexts);
    setWindowTitle(text(texts_, kCaption));
    // Replaces the default flags, so the title bar carries a title and a close button and nothing
    // else is asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    auto* browse = new QPushButton(text(texts_, kBrowse), group);
    pathEdit_ = new QLineEdit(group);
    auto* passwordLabel = new QLabel(text(texts_, kPassword), group);
    passwordEdit_ = new QLineEdit(group);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    pathEdit_->setMinimumWidth(260);
    grid->addWidget(browse, 0, 0);
    grid->addWidget(pathEdit_, 0, 1);
    grid->addWidget(passwordLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(passwordEdit_, 1, 1);

    auto* enter = new QPushButton(text(texts_, kEnter), this);
    auto* cancel = new QPushButton(text(texts_, kCancel), this);
    layOutWithButtons(this, group, enter, cancel);

    platform::setDlgCtrlId(browse, IDC_BROWSE);
    platform::setDlgCtrlId(pathEdit_, IDC_PATH);
    platform::setDlgCtrlId(passwordEdit_, IDC_PASSWORD);
    platform::setDlgCtrlId(enter, IDC_ENTER);
    platform::setDlgCtrlId(cancel, IDC_CANCEL);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // Enter goes through OnEnter rather than straight to accept, so that a text that is too long
    // can keep the dialog open.
    connect(enter, &QPushButton::clicked, this, [this] { OnEnter(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes the window handle off the owner's list again, so the owner must outlive the dialog.
Dlg_CAPath::~Dlg_CAPath()
{
    if (owner_)
        owner_->DelHWnd(platform::handleToInt(window_.handle()));
}

// Moves the registration: the former owner forgets the window before the new one learns of it, so
// at most one owner lists it. Null just unregisters.
void Dlg_CAPath::setOwner(COrdaxisCtrl* owner)
{
    if (owner_)
        owner_->DelHWnd(platform::handleToInt(window_.handle()));
    owner_ = owner;
    if (owner_)
        owner_->AddHWnd(platform::handleToInt(window_.handle()));
}

void Dlg_CAPath::OnBrowse()
{
    // A cancelled file choice yields no value and leaves the typed path as it was.
    if (const std::optional<std::string> chosen = platform::getOpenFileName(this, u""))
        pathEdit_->setText(QString::fromStdString(*chosen));
}

void Dlg_CAPath::OnEnter()
{
    const std::u16string password = passwordEdit_->text().toStdU16String();
    const std::u16string path = pathEdit_->text().toStdU16String();
    // The limit counts bytes after conversion, not characters: 130 characters that take two bytes
    // each make 260 and are refused, though 130 looks far below 259.
    const std::string narrowPath = platform::toNarrow(path);
    const std::string narrowPassword = platform::toNarrow(password);
    // The owner's fields are fixed buffers: a longer text is refused rather than cut.
    if (narrowPath.size() > kMaxBytes || narrowPassword.size() > kMaxBytes) {
        platform::messageBox(this, texts_.GetText(kTooLong), texts_.GetText(kCaption), platform::MB_OK);
        return;
    }
    // Set only after both lengths pass, so a refused entry leaves the texts of the last OK
    // untouched.
    path_ = path;
    password_ = password;
    // The owner gets its fields before accept() ends exec(), so they are already filled when
    // askCertificatePath goes on to store path() and password().
    if (owner_)
        owner_->setCertificate(narrowPath, narrowPassword);
    accept();
}

} // namespace ordaxis
