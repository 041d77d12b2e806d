/*
 * Tries out the components the program depends on, one after another, and decides whether the
 * start may go on. exec shows the small window, runs CheckComponents and copies its report to the
 * program log. Success returns at once without an event loop; after a failure the dialog's own
 * loop runs only while the launched diagnosis program is given its time.
 */
#include "tessel/frame/system_init.h"

#include "faultry/drivers/error_manage_ids.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "penlet/drivers/linora_tool_ids.h"
#include "platform/classtable.h"
#include "platform/control_wrapper.h"
#include "platform/messagebox.h"
#include "plotrix/drivers/plotrixctrl_ids.h"
#include "quonda/drivers/quondactrl_ids.h"
#include "tessel/shell/program_log.h"

#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

namespace tessel {

const std::array<StartupComponent, 5> kStartupComponents = {{
    {u"drawing-line tool", penlet::linoratool::kClsid, 0, true},
    {u"error reporter", faultry::errormanage::kClsid, 0, true},
    {u"data-centre control", quonda::quondactrl::kClsid, 61441, true},
    {u"trading control", ordaxis::ctrl::kClsid, 61697, true},
    {u"chart control", plotrix::plotrixctrl::kClsid, 61442, true},
}};

namespace {

constexpr char16_t kReinstall[] = u"I'm sorry system appear serious mistakes, please reinstall.";

// A window hosting any control by class id, as the program's own wrappers do.
class CheckedControl : public platform::ControlWrapper {
public:
    CheckedControl(std::u16string clsid, QWidget* parent) : platform::ControlWrapper(std::move(clsid), parent) {}
};

// With id 0 the object lives only in a temporary and is gone when the return statement ends; with
// another id a real child window is made, as these controls need one.
bool createAndRelease(const StartupComponent& c, QWidget* parent)
{
    if (c.controlId == 0)
        return platform::ClassTable::process().create(c.clsid) != nullptr;
    auto* window = new CheckedControl(c.clsid, parent);
    const bool created = window->Create(u"", false, QRect(0, 0, 10, 10), parent, c.controlId);
    // Deleted at once, whether or not Create succeeded, instead of being left to the parent, so
    // one component is gone before the next is tried.
    delete window;
    return created;
}

} // namespace

// The span only views the caller's array, which must outlive the dialog.
SystemInit::SystemInit(std::string programFolder, QWidget* parent, std::span<const StartupComponent> components)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), programFolder_(std::move(programFolder)), components_(components)
{
    auto* text = new QLabel(QStringLiteral("System Start..."), this);
    text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    setMinimumSize(180, 60);
}

bool SystemInit::CheckComponents()
{
    for (const StartupComponent& c : components_) {
        const QString name = QString::fromUtf16(c.name);
        if (!c.inProgram) {
            report_ << name + QStringLiteral(": not part of this program yet; not checked");
            continue;
        }
        if (!createAndRelease(c, this)) {
            report_ << name + QStringLiteral(": cannot be created");
            return false;
        }
        report_ << name + QStringLiteral(": created and released");
    }
    return true;
}

int SystemInit::exec()
{
    show();
    const bool complete = CheckComponents();
    // One level serves the whole report: after a failure the components that passed are logged as
    // warnings too. Lines added to the report further down are not covered by this loop.
    for (const QString& line : report_)
        programlog::write(complete ? QtInfoMsg : QtWarningMsg, QStringLiteral("Start-up check: ") + line);
    if (complete) {
        // QDialog::exec has not run on this path, so the result is set by hand to agree with the
        // return value.
        setResult(Accepted);
        hide();
        return Accepted;
    }
    const QString folder = QString::fromStdString(programFolder_);
    const QString program = folder + QLatin1String(kDiagnoseProgram);
    // True means only that the process was launched; it runs detached and its outcome is not
    // looked at.
    if (QProcess::startDetached(program, {QStringLiteral("reg")}, folder)) {
        report_ << QStringLiteral("started ") + program + QStringLiteral(" reg");
        // Armed before exec, which blocks until the dialog ends; accept then makes it return
        // Accepted although the failed component is not tried again.
        QTimer::singleShot(kDiagnoseWaitMs, Qt::PreciseTimer, this, &QDialog::accept);
        return QDialog::exec();
    }
    report_ << QStringLiteral("cannot start ") + program;
    programlog::write(QtCriticalMsg, QStringLiteral("Start-up check: cannot start ") + program);
    platform::messageBox(this, kReinstall, {}, platform::MB_OK | platform::MB_ICONERROR);
    hide();
    setResult(Rejected);
    return Rejected;
}

} // namespace tessel
