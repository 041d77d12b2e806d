#pragma once
// SystemInit: the start-up component check. Before any window of the program is built it
// creates and releases every component the program loads, in a fixed order, and stops at the
// first that cannot be created. Then the diagnosis and repair program beside the program is
// started with "reg" and the start goes on two seconds later; when even that program cannot be
// started, the user is told to reinstall and the start ends.
//
// The diagnosis program is started by its full path in the program folder with an argument
// list, never through a shell.

#include <QDialog>
#include <QStringList>

#include <array>
#include <span>
#include <string>

namespace tessel {

struct StartupComponent {
    const char16_t* name;   // for the log
    const char16_t* clsid;
    int controlId;          // 0: a dispatch object; otherwise a control created as a child window
    bool inProgram;         // false: not part of this program yet, named in the log and passed over
};

// The components in the order of the check.
extern const std::array<StartupComponent, 5> kStartupComponents;

class SystemInit : public QDialog {
public:
    enum { IDD = 143 };
    static constexpr char kDiagnoseProgram[] = "TesselDiagnose";
    static constexpr int kDiagnoseWaitMs = 2000;

    // programFolder ends with '/'. The components are the program's own unless a test gives others.
    explicit SystemInit(std::string programFolder, QWidget* parent = nullptr,
                        std::span<const StartupComponent> components = kStartupComponents);

    // Runs the check: Accepted when the start goes on, Rejected when it ends.
    int exec() override;
    // Creates and releases each component in turn; false at the first that cannot be created.
    bool CheckComponents();

    // What the check did, one line per component, for the log and the tests.
    const QStringList& report() const { return report_; }

private:
    std::string programFolder_;
    std::span<const StartupComponent> components_;
    QStringList report_;
};

} // namespace tessel
