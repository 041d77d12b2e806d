// Where the file certificate of the login comes from: the path kept below Order\CA\<login ID>
// and its password in the user's keyring (never in the settings file), else asked for with the
// certificate path dialog. The order kernel signs with the control's certificate fields.

#include "basic/ktregistry.h"
#include "ordaxis/core/account_secrets.h"
#include "ordaxis/core/ca_path_dlg.h"
#include "ordaxis/core/ordaxis_ctrl.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

namespace ordaxis {

namespace {

constexpr int kPathError = 37;   // the control's question after a certificate path error

std::u16string caKey(const std::u16string& loginId)
{
    return u"Order\\CA\\" + loginId;
}

std::u16string secretKey(const std::u16string& loginId)
{
    return caKey(loginId) + u"\\CAPwd";
}

} // namespace

std::int32_t COrdaxisCtrl::linkCertificateKind()
{
    std::int32_t caType = 0;
    if (!KtRegistry(u"Order\\Link").ReadInt(u"CAType", caType))
        caType = 0;
    return caType;
}

void COrdaxisCtrl::setCertificate(std::string path, std::string password)
{
    certPath_ = std::move(path);
    certPassword_ = std::move(password);
}

void COrdaxisCtrl::storeCertificate(const std::u16string& path, const std::u16string& password)
{
    KtRegistry key(caKey(module_.lastLoginId));
    key.WriteString(u"CAPath", path);
    AccountSecrets::store(secretKey(module_.lastLoginId), password);
}

bool COrdaxisCtrl::askCertificatePath(QWidget* owner)
{
    Dlg_CAPath dialog(owner);
    dialog.setOwner(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    storeCertificate(dialog.path(), dialog.password());
    return true;
}

void COrdaxisCtrl::CheckCertificatePath()
{
    if (linkCertificateKind() != 2)
        return;
    KtRegistry key(caKey(module_.lastLoginId));
    char16_t path[260] = {};
    const bool havePath = key.ReadString(u"CAPath", path, 260);
    const std::u16string password = AccountSecrets::fetch(secretKey(module_.lastLoginId));
    if (havePath && !password.empty()) {
        const std::string narrowPath = platform::toNarrow(path);
        const std::string narrowPassword = platform::toNarrow(password);
        if (narrowPath.size() <= Dlg_CAPath::kMaxBytes && narrowPassword.size() <= Dlg_CAPath::kMaxBytes) {
            setCertificate(narrowPath, narrowPassword);
            return;
        }
    }
    // Nothing kept (or the password went with a restart on a machine without a keyring).
    askCertificatePath(nullptr);
}

void COrdaxisCtrl::onCertificatePathError()
{
    const int answer = platform::messageBox(nullptr, texts_.GetText(kPathError),
                                            module_.Text(COrdaxisApp::kMessageCaption), platform::MB_YESNO);
    if (answer == platform::IDYES)
        askCertificatePath(nullptr);
}

} // namespace ordaxis
