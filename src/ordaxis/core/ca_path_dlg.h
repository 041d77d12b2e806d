#pragma once
// Dlg_CAPath: asks for the certificate file and its password when file certificates are in use.
// Its OK hands both, in the system code page, to the owner control's certificate fields; the
// caller stores them (CertificateStore) and checks the certificate. While it is open its window
// is registered with the owner control.

#include "basic/langtext.h"
#include "ordaxis/core/dialog_window.h"

#include "platform/wnd.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace ordaxis {

class COrdaxisCtrl;

class Dlg_CAPath : public QDialog {
public:
    static constexpr int IDD = 264;
    enum : int { IDC_BROWSE = 399, IDC_PATH = 398, IDC_PASSWORD = 226, IDC_ENTER = 246, IDC_CANCEL = 356 };
    // The owner's fields hold at most this many bytes (in the system code page).
    static constexpr std::size_t kMaxBytes = 259;

    explicit Dlg_CAPath(QWidget* parent = nullptr);
    ~Dlg_CAPath() override;

    // The control whose certificate fields OK fills; set before the dialog opens.
    void setOwner(COrdaxisCtrl* owner);

    // The texts of the last OK (UTF-16, as typed).
    const std::u16string& path() const { return path_; }
    const std::u16string& password() const { return password_; }

    QLineEdit* pathEdit() const { return pathEdit_; }
    QLineEdit* passwordEdit() const { return passwordEdit_; }

    void OnBrowse();
    void OnEnter();

private:
    QLineEdit* pathEdit_;
    QLineEdit* passwordEdit_;
    KtLangText texts_;
    COrdaxisCtrl* owner_ = nullptr;
    DialogWindow window_{this, {}};   // the window registered with the owner
    std::u16string path_, password_;
};

} // namespace ordaxis
