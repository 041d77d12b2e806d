// The multi-account list and its account form.
#include "ordaxis/core/maccount_dlg.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "brokel/brokel.h"
#include "ordaxis/core/maccount_info.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/text_helpers.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/filedialog.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "platform/profile.h"

#include <json/json.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ordaxis {

namespace {

// The list's table. Its column headings, login states, account kinds and messages each have their
// own English name, so that an English user can tell them apart and reads no empty message.
constexpr KtTextRow kListTexts[] = {
    {u"Account", u"账号", u"帳號"},       {u"Login Info", u"登陆讯息", u"登錄訊息"},
    {u"Account Type", u"账号类别", u"帳號類別"}, {u"Cert. Valid Until", u"凭证有效时间", u"憑證有效時間"},
    {u"Cert. Info", u"凭证讯息", u"憑證訊息"}, {u"Edit", u"编辑", u"編輯"},
    {u"Delete", u"删除", u"刪除"},          {u"Add", u"新增", u"新增"},
    {u"Do not use CA", u"不使用CA", u"不使用CA"}, {u"System CA", u"系统凭证", u"系統憑證"},
    {u"Login", u"登录", u"登錄"},           {u"Logout", u"登出", u"登出"},
    {u"Security", u"证券", u"證券"},        {u"futures", u"期货", u"期貨"},
    {u"Not logged in", u"未登录", u"未登錄"}, {u"Logged in", u"已登录", u"已登錄"},
    {u"Security/Futures", u"证期", u"證期"}, {u"Foreign Futures", u"国际期货", u"國際期貨"},
    {u"Loaded", u"加载成功", u"加載成功"},   {u"Load failed", u"加载失败", u"加載失敗"},
    {u"The change takes effect at the next trading login.", u"资料编辑在下次登入下单後方可生效",
     u"資料編輯在下次登入下單後方可生效"},
    // The window's own texts.
    {u"Multi-account settings", u"多账号设定", u"多帳號設定"},
    {u"Add", u"新    增", u"新    增"},
};
// Each value is the position of a row in kListTexts, so a new row goes at the end or the numbers
// after it must move too: kListTitle = 21 is the 22nd row. The first rows also serve as column
// headings, because Create and fitColumns pass the column number itself as the text number.
enum : int { kEditText = 5, kDeleteText = 6, kSecurity = 12, kFutures = 13, kNotIn = 14, kIn = 15, kBoth = 16,
             kForeign = 17, kCertLoaded = 18, kCertFailed = 19, kEditLater = 20, kListTitle = 21, kAddButton = 22 };

constexpr KtTextRow kFormTexts[] = {
    {u"Official trading", u"请填写完整账号信息!", u"請填寫完整帳號信息!"},
    {u"Official trading", u"请输入密码!", u"請輸入密碼!"},
    {u"Security Account", u"证券账号", u"證券帳號"},
    {u"Futures Account", u"期货账号", u"期貨帳號"},
    {u"Security", u"证券", u"證券"},
    {u"Futures", u"期货", u"期貨"},
    {u"Account", u"此交易帐号已存在交易帐号列表中!", u"此交易帳號已存在交易帳號列表中!"},
    // The window's own texts.
    {u"Account information", u"账号信息", u"帳號信息"},
    {u"Account type", u"账号类别", u"帳號類別"},
    {u"Branch", u"分公司别", u"分公司別"},
    {u"Trading account", u"交易账号", u"交易帳號"},
    {u"Trading password", u"交易密码", u"交易密碼"},
    {u"Certificate", u"凭证来源", u"憑證來源"},
    {u"CA PWD", u"CA密码", u"CA密碼"},
    {u"Path", u"路径", u"路徑"},
    {u"OK", u"确   定", u"確   定"},
    {u"Cancel", u"取   消", u"取   消"},
    {u"Too long: branch and account up to 49 characters, passwords up to 19, the certificate path up to 199.",
     u"输入过长：分公司与账号最多49字，密码最多19字，凭证路径最多199字。",
     u"輸入過長：分公司與帳號最多49字，密碼最多19字，憑證路徑最多199字。"},
};
// Positions in kFormTexts, under the same rule. From kFormTitle = 7 on, the compiler counts
// upwards, so kTypeLabel is 8, kOkButton 15 and kTooLong 17, and these names must stay in the
// order of the rows.
enum : int { kIncomplete = 0, kSecurityAccount = 2, kFuturesAccount = 3, kCompanySecurity = 4, kDuplicate = 6,
             kFormTitle = 7, kTypeLabel, kBranchLabel, kAccountLabel, kPasswordLabel, kCertLabel, kCertPwdLabel,
             kPathButton, kOkButton, kCancelButton, kTooLong };

// The Type of the active event whose message is the JSON that onBranch parses; onMessage ignores
// active events with another Type.
constexpr int kBranchEvent = 532;

// Registers the three languages with the English row cut where it has no texts.
void fillTable(KtLangText& table, std::span<const KtTextRow> rows)
{
    // 1028 and 3076 (Taiwan and Hong Kong) both receive the traditional column, so three columns
    // serve four language ids.
    for (std::uint16_t language : {1033, 2052, 1028, 3076})
        table.AddLanguage(language);
    for (const KtTextRow& row : rows) {
        // A text English has not is empty there, so that the texts after it keep their numbers.
        table.AddText(1033, row.english ? std::u16string_view(row.english) : std::u16string_view());
        table.AddText(2052, row.simplified);
        table.AddText(1028, row.traditional);
        table.AddText(3076, row.traditional);
    }
}

// Turns a missing text (null from GetText) into an empty QString, so that callers can hand the
// result straight to a widget.
QString text(KtLangText& table, int n)
{
    const char16_t* t = table.GetText(n);
    return t ? QString::fromStdU16String(t) : QString();
}

// Two values matter to this code: 0 makes fillCertificate leave the certificate cells alone, and 2
// shows the form's certificate rows and uses the path and password kept with each account.
std::int32_t linkKind()
{
    return COrdaxisCtrl::linkCertificateKind();
}

// Reads a fixed-size character field that may or may not be terminated. It copies all `chars`
// characters first, so the field must really be that long, then cuts at the first zero: a field of
// 50 holding "A1" gives two characters, and a completely full one keeps its 50.
std::u16string textOf(const char16_t* field, std::size_t chars)
{
    std::u16string t(field, chars);
    t.resize(std::char_traits<char16_t>::length(t.c_str()) < chars ? std::char_traits<char16_t>::length(t.c_str())
                                                                    : chars);
    return t;
}

// The array size comes from the field's type, so this works on real arrays and not on pointers.
// Clearing the whole field first removes the tail of a longer old value, and copying at most N - 1
// characters keeps the last one as terminator: a field of 50 takes 49.
template <std::size_t N>
void setField(char16_t (&field)[N], const std::u16string& value)
{
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(value.data(), std::min(value.size(), N - 1), field);
}

// Translates the account-type letter into the number that PraLogIn takes. An unknown letter gives
// 255, and so does the 0xFF that OnOK stores when no type is selected.
int loginType(char kind)
{
    switch (kind) {
    case ' ': return 0;
    case 'T': return 1;
    case 'F': return 2;
    case 'M': return 3;
    case 'S': return 4;
    default: return 255;
    }
}

// Reads the id afresh from the settings on each call. Refresh compares it with the accounts of the
// kernel, and OnAdd writes the value last read into new entries.
std::u16string ownerIdOfLogin()
{
    KtRegistry stored(u"Order\\Login");
    return ReadKeyText(stored, u"ID", 50);
}

} // namespace

// ---- the account form ----

platform::LRESULT Dlg_MAccountInfo::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    const auto* record = reinterpret_cast<const platform::BusEvent*>(lParam);
    // lParam is read as a bus event only after msg has been checked, since for other messages it
    // need not point to one. The record type must match as well before the content is taken as an
    // ActiveEventRecord.
    const auto* active = msg == platform::WM_BUSEVENT && record && record->Type == BUS_ORD_ACTIVE
                             ? platform::busRecord<ActiveEventRecord>(*record)
                             : nullptr;
    if (active) {
        if (active->Type == kBranchEvent)
            onBranch(active->Msg.view());
    }
    return 0;
}

// Builds the controls and wires them up, but leaves everything that needs the owner to
// OnInitDialog, because setOwner is called after construction.
Dlg_MAccountInfo::Dlg_MAccountInfo(QWidget* parent) : QDialog(parent)
{
    fillTable(texts_, kFormTexts);
    window_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    setWindowTitle(text(texts_, kFormTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Fixed places: the form drops its certificate rows by moving its lower edge up.
    auto label = [this](int n, int y) {
        auto* l = new QLabel(text(texts_, n), this);
        // The label is 18 pixels high and the field beside it 24, so an offset of 3 centres it on
        // its row: (24 - 18) / 2.
        l->setGeometry(12, y + 3, 90, 18);
        return l;
    };
    label(kTypeLabel, 15);
    label(kBranchLabel, 45);
    label(kAccountLabel, 75);
    label(kPasswordLabel, 105);
    // These two labels are kept in members, unlike the four above, because OnInitDialog hides them
    // along with their fields.
    certPathLabel_ = label(kCertLabel, 135);
    certPasswordLabel_ = label(kCertPwdLabel, 165);
    typeBox_ = new QComboBox(this);
    typeBox_->setGeometry(105, 15, 190, 24);
    branchBox_ = new QComboBox(this);
    branchBox_->setGeometry(105, 45, 190, 24);
    accountEdit_ = new QLineEdit(this);
    accountEdit_->setGeometry(105, 75, 190, 24);
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    passwordEdit_->setGeometry(105, 105, 190, 24);
    certPathEdit_ = new QLineEdit(this);
    certPathEdit_->setGeometry(105, 135, 130, 24);
    browse_ = new QPushButton(text(texts_, kPathButton), this);
    browse_->setGeometry(240, 135, 55, 24);
    certPasswordEdit_ = new QLineEdit(this);
    certPasswordEdit_->setEchoMode(QLineEdit::Password);
    certPasswordEdit_->setGeometry(105, 165, 190, 24);
    ok_ = new QPushButton(text(texts_, kOkButton), this);
    ok_->setGeometry(105, 205, 90, 20);
    cancel_ = new QPushButton(text(texts_, kCancelButton), this);
    cancel_->setGeometry(205, 205, 90, 20);
    // An auto-default button would become the dialog's default button when it gets the focus;
    // Enter is handled in keyPressEvent instead.
    for (QPushButton* b : {browse_, ok_, cancel_})
        b->setAutoDefault(false);
    setFixedSize(310, 240);

    platform::setDlgCtrlId(typeBox_, IDC_TYPE);
    platform::setDlgCtrlId(branchBox_, IDC_BRANCH);
    platform::setDlgCtrlId(accountEdit_, IDC_ACCOUNT);
    platform::setDlgCtrlId(passwordEdit_, IDC_PASSWORD);
    platform::setDlgCtrlId(certPathEdit_, IDC_CERTPATH);
    platform::setDlgCtrlId(certPasswordEdit_, IDC_CERTPWD);
    platform::setDlgCtrlId(browse_, IDC_BROWSE);
    platform::setDlgCtrlId(ok_, IDC_OK);
    platform::setDlgCtrlId(cancel_, IDC_CANCEL);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // The two boxes drive each other. This does not loop, because selectMatching returns as soon
    // as both hold the same letter.
    connect(typeBox_, &QComboBox::currentIndexChanged, this, [this] { syncFromType(); });
    connect(branchBox_, &QComboBox::currentIndexChanged, this, [this] { syncFromBranch(); });
}

Dlg_MAccountInfo::~Dlg_MAccountInfo()
{
    // Mirrors AddHWnd in OnInitDialog: a form that was never shown was never registered and has
    // nothing to take back.
    if (owner_ && registered_)
        owner_->DelHWnd(platform::handleToInt(window_->handle()));
}

void Dlg_MAccountInfo::preset(const _KT_MACCOUNTINFO& entry)
{
    accountEdit_->setText(QString::fromStdU16String(textOf(entry.account, 50)));
    passwordEdit_->setText(QString::fromStdU16String(textOf(entry.password, 20)));
    certPathEdit_->setText(QString::fromStdU16String(textOf(entry.certPath, 200)));
    certPasswordEdit_->setText(QString::fromStdU16String(textOf(entry.certPassword, 20)));
    branchBox_->setEditText(QString::fromStdU16String(textOf(entry.branch, 50)));
    branch_ = textOf(entry.branch, 50);
}

// Setup waits for the first show, when the owner has been set. Once the window is registered, a
// later show does not repeat it.
void Dlg_MAccountInfo::showEvent(QShowEvent* event)
{
    if (!registered_)
        OnInitDialog();
    QDialog::showEvent(event);
}

void Dlg_MAccountInfo::OnInitDialog()
{
    if (registered_)
        return;
    if (owner_) {
        // Registration comes before MV_GetBranchData, so that a branch event following from that
        // call can already reach onMessage through the owner's bus.
        owner_->AddHWnd(platform::handleToInt(window_->handle()));
        registered_ = true;
    }
    // Must be set before the size changes below, because resizeEvent uses it to pick the field
    // under which the buttons go. OnOK also reads it to decide whether the certificate texts are
    // checked and passed on.
    certFields_ = linkKind() == 2;
    if (!certFields_) {
        for (QWidget* w : std::initializer_list<QWidget*>{certPathEdit_, browse_, certPasswordEdit_, certPathLabel_,
                                                          certPasswordLabel_})
            w->hide();
        setFixedSize(width(), height() - kCertRows);
    }
    MV_GetBranchData();
    const std::u16string edition = COrdaxisApp::instance().edition;
    // These editions offer a single choice: a securities account at the company named in the
    // configuration file. Both boxes are cleared first, which drops anything filled in so far, and
    // both items carry 'T', so the synchronisation finds them already matched.
    if (edition == u"MVRA" || edition == u"ZQ-Prime") {
        const std::u16string company =
            platform::profile::readString(KtRegistry::ConfigIniPath(), u"OrderInfo", u"Company", u"", 100);
        typeBox_->clear();
        branchBox_->clear();
        typeBox_->addItem(text(texts_, kCompanySecurity), QVariant('T'));
        branchBox_->addItem(QString::fromStdU16String(company), QVariant('T'));
        typeBox_->setCurrentIndex(0);
        branchBox_->setCurrentIndex(0);
    }
}

void Dlg_MAccountInfo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Ten pixels under the last field, 20 pixels high.
    const QWidget* last = certFields_ ? certPasswordEdit_ : passwordEdit_;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With certificate rows
    // the last field covers 165 to 188, so the buttons go to 199; without them the password field
    // ends at 128 and the buttons go to 139.
    const int top = last->geometry().bottom() + 1 + 10;
    ok_->setGeometry(ok_->x(), top, ok_->width(), 20);
    cancel_->setGeometry(cancel_->x(), top, cancel_->width(), 20);
}

// Enter counts as OK wherever the key reaches the dialog. Other keys go to QDialog, which closes
// the form as rejected on Escape.
void Dlg_MAccountInfo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Each event describes one branch, which is added to those already received before both boxes are
// rebuilt. Text that does not parse is dropped without a message, and the lists stay as they were.
void Dlg_MAccountInfo::onBranch(std::string_view json)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    // Strict parsing accepts an array as the root as well as an object, so the object test is
    // needed before members are looked up by name.
    if (!reader->parse(json.data(), json.data() + json.size(), &value, nullptr) || !value.isObject())
        return;
    auto member = [&](const char* name) {
        const Json::Value& v = value[name];
        // A member that is absent or not a string becomes an empty text. An empty LType then makes
        // fillBoxes leave the branch out.
        return v.isString() ? platform::toWide(v.asString(), platform::CP_UTF8) : std::u16string();
    };
    branches_.push_back({member("Bhno"), member("LType")});
    fillBoxes();
}

// Reduces the four letters to two groups: 'M' and 'T' are offered as 'T', 'F' and 'S' as 'F', and
// other letters are left out. Each branch gets its own item, but a type appears once: branches of
// types M, T and F give three branch items and two type items.
void Dlg_MAccountInfo::fillBoxes()
{
    typeBox_->clear();
    branchBox_->clear();
    bool securities = false, futures = false;
    for (const _KT_BRANCHTYPE& b : branches_) {
        const char16_t letter = b.type.empty() ? u'\0' : b.type[0];
        if (letter == u'M' || letter == u'T') {
            branchBox_->addItem(QString::fromStdU16String(b.branch), QVariant('T'));
            if (!securities)
                typeBox_->addItem(text(texts_, kSecurityAccount), QVariant('T'));
            securities = true;
        } else if (letter == u'F' || letter == u'S') {
            branchBox_->addItem(QString::fromStdU16String(b.branch), QVariant('F'));
            if (!futures)
                typeBox_->addItem(text(texts_, kFuturesAccount), QVariant('F'));
            futures = true;
        }
    }
    // The first type item is added together with the first accepted branch, so index 0 has the
    // same letter in both boxes.
    typeBox_->setCurrentIndex(0);
    branchBox_->setCurrentIndex(0);
}

namespace {

// Selects in `to` the first item with the account-type letter chosen in `from`, unless the
// current one has it already.
void selectMatching(const QComboBox* from, QComboBox* to)
{
    const QVariant kind = from->currentData();
    // This test ends the back-and-forth between the two boxes. It also keeps the chosen branch
    // when the type already fits, instead of jumping to the first branch of that type.
    if (to->currentData() == kind)
        return;
    const int at = to->findData(kind);
    if (at >= 0)
        to->setCurrentIndex(at);
}

} // namespace

void Dlg_MAccountInfo::syncFromType()
{
    selectMatching(typeBox_, branchBox_);
}

void Dlg_MAccountInfo::syncFromBranch()
{
    selectMatching(branchBox_, typeBox_);
}

void Dlg_MAccountInfo::OnBrowse()
{
    // When no file name comes back, the path already in the field stays.
    if (const std::optional<std::string> chosen = platform::getOpenFileName(this, u""))
        certPathEdit_->setText(QString::fromStdString(*chosen));
}

void Dlg_MAccountInfo::message(int n)
{
    platform::messageBox(this, texts_.GetText(n), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                         platform::MB_OK);
}

// Checks the input, refuses accounts that are already there and, unless loginOnOk is 0, starts the
// login. Each refusal returns before accept(), so the form stays open with its texts. The values
// go into members because OnAdd and OnEdit read them through the getters after the form has
// closed.
void Dlg_MAccountInfo::OnOK()
{
    account_ = accountEdit_->text().toStdU16String();
    password_ = passwordEdit_->text().toStdU16String();
    certPath_ = certPathEdit_->text().toStdU16String();
    certPassword_ = certPasswordEdit_->text().toStdU16String();
    branch_ = branchBox_->currentText().toStdU16String();
    if (account_.empty() || password_.empty()) {
        message(kIncomplete);
        return;
    }
    // The entry's fields are fixed: a longer text is refused, not cut.
    if (account_.size() > 49 || branch_.size() > 49 || password_.size() > 19 ||
        (certFields_ && (certPath_.size() > 199 || certPassword_.size() > 19))) {
        message(kTooLong);
        return;
    }
    const QVariant data = typeBox_->currentData();
    // The boxes store the letter as a number, so 'T' comes back as 84. With nothing selected the
    // data is invalid and 0xFF marks the type as unknown.
    kind_ = data.isValid() ? static_cast<char>(data.toInt()) : static_cast<char>(0xFF);
    const std::string branch = platform::toNarrow(branch_);
    const std::string account = platform::toNarrow(account_);
    const std::string password = platform::toNarrow(password_);
    KtRegistry link(u"Order\\Link");
    const std::string host = platform::toNarrow(ReadKeyText(link, u"Host", 200));
    // toInt() gives 0 when the stored port is empty or not a number.
    const int port = QString::fromStdU16String(ReadKeyText(link, u"Port", 200)).toInt();
    if (owner_ && certFields_)
        owner_->setCertificate(platform::toNarrow(certPath_), platform::toNarrow(certPassword_));

    if (owner_) {
        ListBase<_KT_MACCOUNTINFO>& entries = owner_->mAccounts();
        bool present = false;
        for (int i = 0; i < entries.GetCount() && !present; ++i) {
            const _KT_MACCOUNTINFO* e = entries.GetAt(i);
            // Account, branch and password must all match, so the same account with a different
            // password gets past this loop. That lets OnEdit store a corrected password for an
            // entry that is still in the list.
            present = textOf(e->account, 50) == account_ && textOf(e->branch, 50) == branch_ &&
                      textOf(e->password, 20) == password_;
        }
        // Also looks among the accounts the kernel holds, which need not have an entry in the
        // multi-account list. The password plays no part in this lookup.
        present = present || owner_->kernel().AccountList.Find(account, branch) >= 0;
        if (present) {
            message(kDuplicate);
            return;
        }
    }
    // OnEdit sets the flag to 0 to have the texts checked and accepted without a login. It applies
    // to one OK and is then set back to 1.
    if (!loginOnOk) {
        loginOnOk = 1;
        accept();
        return;
    }
    // The result is not read here. OnAdd enters the account as not logged in, and a later
    // BUS_ORD_REFRESH makes the list show its current state.
    if (owner_)
        owner_->PraLogIn(loginType(kind_), branch.c_str(), account.c_str(), password.c_str(), host.c_str(), port);
    accept();
}

// ---- the list ----

platform::LRESULT Dlg_MAccountSet::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    const auto* record = reinterpret_cast<const platform::BusEvent*>(lParam);
    if (msg != platform::WM_BUSEVENT || !record)
        return 0;
    // A connect record with code -1 empties the displayed rows only. The entries stay with the
    // owner, so the next refresh record can build the rows again.
    if (const auto* connect = record->Type == BUS_ORD_CONNECT ? platform::busRecord<ConnectRecord>(*record) : nullptr;
        connect && connect->code == -1)
        list_->DeleteAllItems();
    else if (record->Type == BUS_ORD_REFRESH)
        Refresh();
    return 0;
}

Dlg_MAccountSet::Dlg_MAccountSet(QWidget* parent) : QDialog(parent)
{
    fillTable(texts_, kListTexts);
    window_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    setWindowTitle(text(texts_, kListTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    list_ = new basic::KtListCtrl(this);
    list_->controlId = IDC_LIST;
    auto* add = new QPushButton(text(texts_, kAddButton), this);
    add->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(620, 260);
    platform::setDlgCtrlId(list_, IDC_LIST);
    platform::setDlgCtrlId(add, IDC_ADD);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    // The grid reports the row and column of the cell used; the column decides between editing and
    // deleting.
    connect(list_, &basic::KtListCtrl::cellCommand, this, [this](int row, int column) {
        if (column == kColEdit)
            OnEdit(row);
        else if (column == kColDelete)
            OnDelete(row);
    });
}

// Saves the account list whenever an owner is set, even if Create never ran; the window is taken
// off the bus only if Create had registered it.
Dlg_MAccountSet::~Dlg_MAccountSet()
{
    if (owner_) {
        owner_->SaveMAccountData();
        if (registered_)
            owner_->DelHWnd(platform::handleToInt(window_->handle()));
    }
}

platform::HWND Dlg_MAccountSet::window() const
{
    return window_->handle();
}

// Called after the owner is set. The columns must exist before Refresh, which fills the cells and
// then sizes the columns.
void Dlg_MAccountSet::Create()
{
    if (owner_) {
        owner_->AddHWnd(platform::handleToInt(window_->handle()));
        registered_ = true;
    }
    ownerId_ = ownerIdOfLogin();
    for (int c = 0; c <= kColDelete; ++c)
        list_->InsertColumn(c, text(texts_, c));
    list_->InsertColumn(kColDelete + 1, QString());
    Refresh();
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

// Keeps the four letters apart, whereas the form's boxes merge them into two. Any other letter
// shows as an empty cell.
QString Dlg_MAccountSet::kindText(char kind)
{
    switch (kind) {
    case 'T': return text(texts_, kSecurity);
    case 'F': return text(texts_, kFutures);
    case 'M': return text(texts_, kBoth);
    case 'S': return text(texts_, kForeign);
    default: return QString();
    }
}

// Passes the certificate data for one account to MV_SetCertInfo and shows the outcome in that
// account's row. Refresh calls it for each row it builds, so every refresh repeats these calls.
void Dlg_MAccountSet::fillCertificate(int row, std::int32_t caType, const std::string& path,
                                      const std::string& password, const std::string& id, const std::string& branch,
                                      const std::string& account, char kind)
{
    if (caType == 0)
        return;
    // Starting from 0 means that a call which sets nothing is shown as a failed load.
    int code = 0, date = 0, time = 0;
    // The path and password are passed for kind 2 only; other kinds get empty strings.
    MV_SetCertInfo(caType == 2 ? path.c_str() : "", caType == 2 ? password.c_str() : "", id.c_str(), branch.c_str(),
                   account.c_str(), kind, &code, &date, &time);
    if (date && time) {
        // Padding to six digits restores the leading zero that a number loses: 93005 becomes
        // "093005" and is shown as 09:30:05.
        const QString hhmmss = QStringLiteral("%1").arg(time, 6, 10, QLatin1Char('0'));
        list_->SetItemText(row, kColCertTime,
                           QStringLiteral("%1-%2:%3:%4")
                               .arg(QString::fromStdU16String(FormatDate8(static_cast<std::uint32_t>(date))),
                                    hhmmss.mid(0, 2), hhmmss.mid(2, 2), hhmmss.mid(4, 2)));
        list_->SetItemText(row, kColCertMessage, text(texts_, kCertLoaded));
    } else {
        list_->SetItemText(row, kColCertMessage, text(texts_, kCertFailed));
    }
}

// Rebuilds the list from two sources: first the kernel's accounts that belong to the stored login
// id, then the entries of the multi-account list. Both parts append, so this order is the order on
// screen.
void Dlg_MAccountSet::Refresh()
{
    if (!owner_)
        return;
    const std::int32_t caType = linkKind();
    list_->DeleteAllItems();
    // Read again because the stored id may have changed since Create; OnAdd also uses this copy
    // for new entries.
    ownerId_ = ownerIdOfLogin();
    const std::string ownerId = platform::toNarrow(ownerId_);
    const AccountEventList& accounts = owner_->kernel().AccountList;
    for (int i = 0; i < accounts.GetCount(); ++i) {
        const tagSETACCOUNTEVENT* a = accounts.GetAt(i);
        // The kernel's list can hold accounts of other ids, which are not shown in this part. The
        // rows made here get no Edit or Delete cell and no entry pointer, since no multi-account
        // entry stands behind them.
        if (a->Id.view() != ownerId)
            continue;
        const int row = list_->InsertItem(list_->GetItemCount(), QStringLiteral("%1-%2").arg(
            QString::fromStdU16String(platform::toWide(a->BranchNo.view())),
            QString::fromStdU16String(platform::toWide(a->Account.view()))));
        list_->SetItemText(row, kColState, text(texts_, kIn));
        list_->SetItemText(row, kColKind, kindText(a->AccountType));
        fillCertificate(row, caType, owner_->certificatePath(), owner_->certificatePassword(), ownerId,
                        std::string(a->BranchNo.view()), std::string(a->Account.view()), a->AccountType);
    }
    ListBase<_KT_MACCOUNTINFO>& entries = owner_->mAccounts();
    for (int i = 0; i < entries.GetCount(); ++i) {
        _KT_MACCOUNTINFO* e = entries.GetAt(i);
        addRow(e, textOf(e->branch, 50), textOf(e->account, 50));
        // addRow appends at the end, so the new row is the last one.
        const int row = list_->GetItemCount() - 1;
        // Replaces the status text that addRow took from the entry: the loggedIn flag decides what
        // is shown after a refresh.
        list_->SetItemText(row, kColState, text(texts_, e->loggedIn ? kIn : kNotIn));
        fillCertificate(row, caType, platform::toNarrow(textOf(e->certPath, 200)),
                        platform::toNarrow(textOf(e->certPassword, 20)), platform::toNarrow(textOf(e->ownerId, 50)),
                        platform::toNarrow(textOf(e->branch, 50)), platform::toNarrow(textOf(e->account, 50)), e->kind);
    }
    fitColumns();
}

// Shared by Refresh and OnAdd. It reads the kind, status and certificate message from the entry,
// so these must be filled in before the call.
void Dlg_MAccountSet::addRow(const _KT_MACCOUNTINFO* entry, const std::u16string& branch, const std::u16string& account)
{
    const int row = list_->InsertItem(list_->GetItemCount(), QStringLiteral("%1-%2").arg(
        QString::fromStdU16String(branch), QString::fromStdU16String(account)));
    list_->SetItemText(row, kColState, QString::fromStdU16String(textOf(entry->status, 50)));
    list_->SetItemText(row, kColKind, kindText(entry->kind));
    list_->SetItemText(row, kColCertMessage, QString::fromStdU16String(textOf(entry->certMessage, 51)));
    list_->SetItemText(row, kColEdit, text(texts_, kEditText));
    list_->SetItemText(row, kColDelete, text(texts_, kDeleteText));
    list_->SetCellStyle(row, kColEdit, basic::cellflag::Button);
    list_->SetCellStyle(row, kColDelete, basic::cellflag::Button);
    // The row stores the entry's address without owning it, and OnEdit and OnDelete read it back.
    // An entry must therefore not be destroyed while its row can still be used.
    list_->SetItemData(row, reinterpret_cast<quintptr>(entry));
}

// Makes each column as wide as its widest text, heading included, plus 16 pixels: a heading of 60
// and a longest cell of 92 give 108. The extra column without a heading is not touched. It has to
// run after the cells are filled.
void Dlg_MAccountSet::fitColumns()
{
    const QFontMetrics metrics(list_->font());
    for (int c = 0; c <= kColDelete; ++c) {
        int width = metrics.horizontalAdvance(text(texts_, c)) + 16;
        for (int r = 0; r < list_->GetItemCount(); ++r)
            width = std::max(width, metrics.horizontalAdvance(list_->GetItemText(r, c)) + 16);
        list_->header().SetItemWidth(c, width);
    }
}

void Dlg_MAccountSet::message(int n)
{
    const char16_t* t = texts_.GetText(n);
    platform::messageBox(this, t ? t : u"", COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                         platform::MB_OK);
}

// By the time the form is accepted, its OnOK has checked the texts and called PraLogIn. The entry
// is created only then, so a cancelled form leaves no empty entry behind.
void Dlg_MAccountSet::OnAdd()
{
    if (!owner_)
        return;
    Dlg_MAccountInfo form(this);
    form.setOwner(owner_);
    form.loginOnOk = 1;
    if (runForm(form) != QDialog::Accepted)
        return;
    _KT_MACCOUNTINFO* entry = owner_->mAccounts().Add();
    // Sets loggedIn to 0 and the certificate message to empty, as neither is assigned below. This
    // relies on the entry being plain data without members that need construction.
    std::memset(entry, 0, sizeof *entry);
    setField(entry->ownerId, ownerId_);
    entry->kind = form.kind();
    setField(entry->branch, form.branch());
    setField(entry->account, form.account());
    setField(entry->password, form.password());
    setField(entry->certPath, form.certPath());
    setField(entry->certPassword, form.certPassword());
    setField(entry->status, texts_.GetText(kNotIn) ? texts_.GetText(kNotIn) : u"");
    addRow(entry, form.branch(), form.account());
    fitColumns();
}

// Changes the stored entry and its row without logging in; the notice shown before the form tells
// the user when the change takes effect.
void Dlg_MAccountSet::OnEdit(int row)
{
    auto* entry = reinterpret_cast<_KT_MACCOUNTINFO*>(list_->GetItemData(row));
    // Ends here for a row that carries no entry pointer.
    if (!entry || !owner_)
        return;
    Dlg_MAccountInfo form(this);
    form.setOwner(owner_);
    form.preset(*entry);
    message(kEditLater);
    form.loginOnOk = 0;
    if (runForm(form) != QDialog::Accepted)
        return;
    ListBase<_KT_MACCOUNTINFO>& entries = owner_->mAccounts();
    for (int i = 0; i < entries.GetCount(); ++i) {
        _KT_MACCOUNTINFO* e = entries.GetAt(i);
        // The entry is found by account and branch, and the first match is changed.
        if (textOf(e->account, 50) != textOf(entry->account, 50) || textOf(e->branch, 50) != textOf(entry->branch, 50))
            continue;
        e->kind = form.kind();
        setField(e->branch, form.branch());
        setField(e->account, form.account());
        setField(e->password, form.password());
        setField(e->certPath, form.certPath());
        setField(e->certPassword, form.certPassword());
        // The new data has not been used for a login yet, so the entry counts as logged out until
        // the flag is set again.
        e->loggedIn = 0;
        list_->SetItemText(row, kColAccount, QStringLiteral("%1-%2").arg(QString::fromStdU16String(form.branch()),
                                                                         QString::fromStdU16String(form.account())));
        list_->SetItemText(row, kColState, text(texts_, kNotIn));
        // For any other letter, such as the 0xFF of an empty type box, the old text stays in the
        // cell.
        if (form.kind() == 'F' || form.kind() == 'T')
            list_->SetItemText(row, kColKind, kindText(form.kind()));
        // The time shown belonged to the previous certificate data, so it is cleared; the next
        // Refresh can fill it again.
        list_->SetItemText(row, kColCertTime, QString());
        list_->SetItemText(row, kColCertMessage, QString::fromStdU16String(textOf(e->certMessage, 51)));
        // Leaving at once matters: `entry` normally is this same element, so its account and
        // branch now hold the new values and further comparisons would look for those.
        break;
    }
}

// Logs the account out, removes its entry and then its row.
void Dlg_MAccountSet::OnDelete(int row)
{
    auto* entry = reinterpret_cast<_KT_MACCOUNTINFO*>(list_->GetItemData(row));
    if (!entry || !owner_)
        return;
    ListBase<_KT_MACCOUNTINFO>& entries = owner_->mAccounts();
    for (int i = 0; i < entries.GetCount(); ++i) {
        _KT_MACCOUNTINFO* e = entries.GetAt(i);
        if (textOf(e->account, 50) != textOf(entry->account, 50) || textOf(e->branch, 50) != textOf(entry->branch, 50))
            continue;
        // The logout comes before RemoveAt because its arguments are read from the entry.
        owner_->OrderLogoutWithAccount(static_cast<std::int8_t>(e->kind), platform::toNarrow(textOf(e->branch, 50)).c_str(),
                                       platform::toNarrow(textOf(e->account, 50)).c_str());
        // After this, `e` and `entry` may no longer be valid. The break keeps the loop condition
        // from reading them again, and the row is then deleted by its number.
        entries.RemoveAt(i);
        break;
    }
    list_->DeleteItem(row);
}

} // namespace ordaxis
