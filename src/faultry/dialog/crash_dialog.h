#pragma once
// The crash dialog: apologises, shows the report text (the full text when the reporter is
// detailed, else only its module lines) and offers to close or to restart the program.

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace faultry {

// The text of a gzip report file, without its terminating NUL; empty when it cannot be read.
std::string readReport(const std::string& reportFile);
// The module lines ("PathName:" and "Version:") of a full report text.
std::string briefOf(const std::string& fullText);

class CrashDialog : public QDialog {
public:
    enum { IdText = 201, IdRestart = 202 };

    // languageId picks the texts: traditional Chinese for 1028, 3076 and 5124, simplified
    // Chinese for 2052, English otherwise.
    CrashDialog(const std::string& reportText, bool detailed, const std::string& programPath, unsigned languageId);

    QPlainTextEdit* textBox() const { return text_; }
    QPushButton* restartButton() const { return restart_; }
    QPushButton* closeButton() const { return close_; }

private:
    void restartProgram();

    std::string programPath_;
    QPlainTextEdit* text_;
    QPushButton* restart_;
    QPushButton* close_;
};

} // namespace faultry
