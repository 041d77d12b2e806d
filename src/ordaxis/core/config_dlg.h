#pragma once
// Dlg_Config: the order-server link settings (host, port, branch, login type, certificate kind,
// signing component). OK changes the module's active link at once, so the next login uses it,
// and stores it as server set 0 below Order\Link.

#include "basic/langtext.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace ordaxis {

class COrdaxisApp;

class Dlg_Config : public QDialog {
public:
    static constexpr int IDD = 243;
    enum : int { IDC_HOST = 226, IDC_PORT = 352, IDC_BRANCH = 229, IDC_TYPE = 230, IDC_CATYPE = 219, IDC_CATALOG = 225 };

    explicit Dlg_Config(QWidget* parent = nullptr);

    void OnOK();

    QLineEdit* hostEdit() const { return host_; }
    QLineEdit* portEdit() const { return port_; }
    QLineEdit* branchEdit() const { return branch_; }
    QLineEdit* typeEdit() const { return type_; }
    QLineEdit* catalogEdit() const { return catalog_; }
    QComboBox* caTypeBox() const { return caType_; }

private:
    COrdaxisApp& module_;
    KtLangText texts_;
    QLineEdit *host_, *port_, *branch_, *type_, *catalog_;
    QComboBox* caType_;
};

} // namespace ordaxis
