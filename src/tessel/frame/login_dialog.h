#pragma once
// Dlg_Login: the quote-server login window. The user types an account and a password; the
// dialog keeps them in the shared login state and asks the data centre to connect. The main
// frame logs in once the link is up, and the dialog follows the link states on the bus with
// its progress bar. F8 (or the mouse moved over it with all three buttons held) opens the
// link settings (Dlg_Config).

#include "basic/langtext.h"
#include "tessel/frame/msg_wnd.h"
#include "tessel/frame/quote_login.h"

#include <QDialog>
#include <QIcon>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tessel {

class TesselApp;

class Dlg_Login : public QDialog {
public:
    enum { IDD = 130, IDC_ACCOUNT = 1000, IDC_PASSWORD = 1001, IDC_REMEMBER = 1002, IDC_PROGRESS = 1004,
           IDC_LOGIN = 3, IDC_CANCEL = 2, IDC_CHGPW = 4 };

    Dlg_Login(TesselApp& app, QuoteLogin& login, QWidget* parent = nullptr);
    ~Dlg_Login() override;

    platform::HWND busWindow() const { return wnd_.handle(); }

    // Button handlers, also for tests and keyboard.
    void onLogin();
    void onCancel();
    void onChangePassword();
    // Opens the link settings modally.
    void openConfig();

    // The change-password address for the account: the configured http(s) address followed by
    // the percent-encoded account, at most 259 characters; empty without a usable address.
    static QString changePasswordUrl(const QString& configured, const QString& account);

    QLineEdit* accountEdit() const { return account_; }
    QLineEdit* passwordEdit() const { return password_; }
    QCheckBox* rememberBox() const { return remember_; }
    QPushButton* loginButton() const { return login_; }
    QPushButton* changePasswordButton() const { return chgPw_; }
    QProgressBar* progress() const { return progress_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    QString text(int n);
    void setInputEnabled(bool enabled);
    void focusFirstEmpty();

    TesselApp& app_;
    QuoteLogin& login_state_;
    MsgWnd wnd_;
    KtLangText texts_;
    QIcon logo_;
    QLineEdit* account_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QPushButton* login_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* chgPw_ = nullptr;
    QProgressBar* progress_ = nullptr;
    bool configOpen_ = false;
};

} // namespace tessel
