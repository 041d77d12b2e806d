#pragma once
// Dlg_Config: the quote-server link settings (host, port, software, company, branch, version)
// and the automatic-reconnect switch. OK stores them in the application and the registry; they
// take effect at the next connect.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace tessel {

class TesselApp;

class Dlg_Config : public QDialog {
public:
    enum { IDD = 131, IDC_HOST = 1005, IDC_PORT = 1006, IDC_SOFT = 1007, IDC_COMP = 1008, IDC_BRAN = 1011,
           IDC_VER = 1012, IDC_AUTOLINK = 1013 };

    explicit Dlg_Config(TesselApp& app, QWidget* parent = nullptr);

    void accept() override;

    QLineEdit* edit(int id) const;
    QCheckBox* autoLinkBox() const { return autoLink_; }

private:
    TesselApp& app_;
    QLineEdit* host_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* soft_ = nullptr;
    QLineEdit* comp_ = nullptr;
    QLineEdit* bran_ = nullptr;
    QLineEdit* ver_ = nullptr;
    QCheckBox* autoLink_ = nullptr;
};

} // namespace tessel
