#pragma once
// CAboutDlg: the program's name, its version and date as the version dialog reads them
// (Config.ini beside the program, [versionInfo]), and an OK button. Modal, read-only.

#include <QDialog>

#include <string>

class QLabel;

namespace tessel {

class CAboutDlg : public QDialog {
public:
    enum { IDD = 100 };

    explicit CAboutDlg(const std::string& configIni, QWidget* parent = nullptr);

    QString versionLine() const;

private:
    QLabel* version_ = nullptr;
};

} // namespace tessel
