#pragma once
// The multi-account list: Dlg_MAccountSet lists the main login's accounts and the extra accounts
// the user keeps (login state, kind, certificate), with Add, Edit and Delete; Dlg_MAccountInfo is
// the form of one extra account, which logs it in on OK when adding. The extra accounts are the
// control's multi-account list, saved when the list window goes.

#include "basic/langtext.h"
#include "basic/listbase.h"
#include "ordaxis/core/dialog_window.h"

#include "platform/wnd.h"

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace basic {
class KtListCtrl;
}

namespace ordaxis {

class COrdaxisCtrl;
struct _KT_MACCOUNTINFO;

// One branch the order server offers, with its account-type letter.
struct _KT_BRANCHTYPE {
    std::u16string branch;
    std::u16string type;
};

class Dlg_MAccountInfo : public QDialog {
public:
    static constexpr int IDD = 263;
    enum : int { IDC_TYPE = 294, IDC_BRANCH = 293, IDC_CERTPATH = 208, IDC_ACCOUNT = 203, IDC_BROWSE = 398,
                 IDC_CERTPWD = 226, IDC_OK = 637, IDC_CANCEL = 638, IDC_PASSWORD = 295 };
    // The form is this much lower without the certificate fields.
    static constexpr int kCertRows = 80;

    explicit Dlg_MAccountInfo(QWidget* parent = nullptr);
    ~Dlg_MAccountInfo() override;

    void setOwner(COrdaxisCtrl* owner) { owner_ = owner; }
    // Presets the form for editing.
    void preset(const _KT_MACCOUNTINFO& entry);
    std::uint8_t loginOnOk = 1;

    // Registers with the owner, shows or hides the certificate fields, asks the order server for
    // its branches. exec() runs it.
    void OnInitDialog();
    void OnOK();
    void OnBrowse();

    char kind() const { return kind_; }
    const std::u16string& branch() const { return branch_; }
    const std::u16string& account() const { return account_; }
    const std::u16string& password() const { return password_; }
    const std::u16string& certPath() const { return certPath_; }
    const std::u16string& certPassword() const { return certPassword_; }

    QComboBox* typeBox() const { return typeBox_; }
    QComboBox* branchBox() const { return branchBox_; }
    QLineEdit* accountEdit() const { return accountEdit_; }
    QLineEdit* passwordEdit() const { return passwordEdit_; }
    QLineEdit* certPathEdit() const { return certPathEdit_; }
    QLineEdit* certPasswordEdit() const { return certPasswordEdit_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onBranch(std::string_view json);
    void fillBoxes();
    void syncFromType();
    void syncFromBranch();
    void message(int text);

    COrdaxisCtrl* owner_ = nullptr;
    KtLangText texts_;
    std::unique_ptr<DialogWindow> window_;
    QComboBox *typeBox_, *branchBox_;
    QLineEdit *accountEdit_, *passwordEdit_, *certPathEdit_, *certPasswordEdit_;
    QLabel *certPathLabel_, *certPasswordLabel_;
    QPushButton *browse_, *ok_, *cancel_;
    std::vector<_KT_BRANCHTYPE> branches_;
    std::u16string branch_, account_, password_, certPath_, certPassword_;
    char kind_ = ' ';
    bool certFields_ = true;
    bool registered_ = false;
};

class Dlg_MAccountSet : public QDialog {
public:
    static constexpr int IDD = 262;
    enum : int { IDC_LIST = 396, IDC_ADD = 632 };
    enum : int { kColAccount, kColState, kColKind, kColCertTime, kColCertMessage, kColEdit, kColDelete };

    explicit Dlg_MAccountSet(QWidget* parent = nullptr);
    ~Dlg_MAccountSet() override;

    void setOwner(COrdaxisCtrl* owner) { owner_ = owner; }
    // Registers with the owner, builds the columns, lists the accounts, centres and shows it.
    void Create();
    void Refresh();
    void OnAdd();
    void OnEdit(int row);
    void OnDelete(int row);

    basic::KtListCtrl& list() const { return *list_; }
    platform::HWND window() const;
    // The form Add and Edit run; tests answer it before it opens.
    std::function<int(Dlg_MAccountInfo&)> runForm = [](Dlg_MAccountInfo& form) { return form.exec(); };

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void addRow(const _KT_MACCOUNTINFO* entry, const std::u16string& branch, const std::u16string& account);
    void fillCertificate(int row, std::int32_t caType, const std::string& path, const std::string& password,
                         const std::string& id, const std::string& branch, const std::string& account, char kind);
    void fitColumns();
    QString kindText(char kind);
    void message(int text);

    COrdaxisCtrl* owner_ = nullptr;
    KtLangText texts_;
    std::unique_ptr<DialogWindow> window_;
    basic::KtListCtrl* list_;
    std::u16string ownerId_;
    bool registered_ = false;
};

} // namespace ordaxis
