#pragma once
// DlgLogIn: the modeless dialog in which the user logs in to the broker's order server. It
// remembers the account on request, starts the login through the control, follows the control's
// bus for the connect result (retrying on the second port when the first one refuses) and closes
// itself once logged in. F8 opens the connection settings; "Chg Pw" and the order server's
// first-login notice open the broker's web pages.

#include "basic/langtext.h"
#include "ordaxis/core/dialog_window.h"

#include "platform/wnd.h"

#include <QDialog>
#include <QPixmap>

#include <memory>
#include <string>

class KtRegistry;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ordaxis {

class COrdaxisApp;
class COrdaxisCtrl;

class DlgLogIn : public QDialog {
public:
    static constexpr int IDD = 290;
    enum : int { IDC_TYPE = 218, IDC_BRANCH = 293, IDC_ACCOUNT = 203, IDC_PASSWORD = 295, IDC_REMEMBER = 209,
                 IDC_LOGIN = 210, IDC_CANCEL = 2, IDC_CHGPW = 211, IDC_STATUS = 321 };
    // Commands: focus toggle (Tab) and the connection settings (F8).
    enum : std::uint32_t { kCmdToggleFocus = 65527, kCmdConfig = 65528 };
    static constexpr int kMaxChars = 12;   // the account and password edits
    // Texts of the dialog's table.
    enum : int { kIdNumber = 0, kEnterAccount = 3, kEnterPassword = 4, kAccountPrompt = 5, kPasswordPrompt = 6,
                 kBrokerAccountPrompt = 7, kOutOfRange = 8, kAlreadyIn = 9, kLoggingIn = 10, kNoChinese = 11,
                 kSuccess = 12, kFailed = 13, kAtLimit = 14, kLoggedOut = 15 };

    explicit DlgLogIn(QWidget* parent = nullptr);
    ~DlgLogIn() override;

    // Set by the creator before Create.
    void setOwner(COrdaxisCtrl* owner) { owner_ = owner; }
    void setAccount(std::u16string account) { account_ = std::move(account); }
    void setPassword(std::u16string password) { password_ = std::move(password); }
    void setAutoLogin(bool on) { autoLogin_ = on; }

    // Opens the dialog: registers it with the owner, takes the remembered choice, fills the
    // controls, centres and shows it, and logs in at once when asked to.
    void Create();

    void OnLogin();
    void OnChangePassword();
    void OnAccountChanged();
    void OnToggleFocus();
    void OnConfig();

    QString statusText() const;
    QLineEdit* accountEdit() const { return accountEdit_; }
    QLineEdit* passwordEdit() const { return passwordEdit_; }
    QCheckBox* rememberBox() const { return rememberBox_; }
    platform::HWND window() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onConnect(std::int32_t code);
    void openFirstLoginPage();
    void showPrompt(const QWidget* edit);
    void setStatus(int text);
    void message(int text);
    void readControls();
    void postClose();
    void storeRememberedId(const KtRegistry& stored) const;

    COrdaxisCtrl* owner_ = nullptr;
    COrdaxisApp& module_;
    KtLangText texts_;
    std::unique_ptr<DialogWindow> window_;
    QComboBox* typeBox_;
    QComboBox* branchBox_;
    QLineEdit* accountEdit_;
    QLineEdit* passwordEdit_;
    QCheckBox* rememberBox_;
    QLabel* status_;
    QPixmap picture_;
    std::u16string account_, password_;
    bool remember_ = false;
    bool autoLogin_ = false;
    bool registered_ = false;
    // The login in progress, for the retry on the second port.
    struct Attempt {
        std::int32_t type = 0;
        std::string branch, account, password, host;
    } attempt_;
};

} // namespace ordaxis
