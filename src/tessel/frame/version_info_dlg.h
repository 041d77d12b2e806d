#pragma once
// CVersionInfoDlg: the program's version and date from Config.ini beside the program, an
// explanation chosen by the system's language, and the trading component's version from the
// trading configuration in the data root ("<NULL>" without one). Everything is read-only.

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tessel {

class CVersionInfoDlg : public QDialog {
public:
    enum { IDD = 123 };
    enum Control : int {
        IDC_VERSION = 1086,
        IDC_DATE = 1087,
        IDC_EXPLAIN = 1088,
        IDC_ORDER_VERSION = 1089,
    };

    // configIni: Config.ini beside the program; dataRoot ends with '/'.
    CVersionInfoDlg(const std::string& configIni, const std::string& dataRoot, std::uint16_t language,
                    QWidget* parent = nullptr);

    QString version() const;
    QString date() const;
    QString explanation() const;
    QString orderVersion() const;

private:
    void OnInitDialog(const std::string& configIni, const std::string& dataRoot, std::uint16_t language);

    QLineEdit* version_ = nullptr;
    QLineEdit* date_ = nullptr;
    QPlainTextEdit* explain_ = nullptr;
    QLineEdit* orderVersion_ = nullptr;
};

} // namespace tessel
