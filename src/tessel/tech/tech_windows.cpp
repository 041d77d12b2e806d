/*
 * Turns the window commands into slot numbers and gives the application the function that builds a
 * window for a slot. A command runs only while that function is installed, and InstallTechFrames
 * installs it before plugging the feature into the main frame.
 */
#include "tessel/tech/tech_windows.h"

#include "tessel/frame/main_frame.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/tech/tech_frame.h"

#include <QPointer>

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_TECH_WINDOW_1, ID_TECH_WINDOW_1 + 1, ID_TECH_WINDOW_1 + 2, ID_TECH_WINDOW_1 + 3,
                             ID_TECH_WINDOW_5};

} // namespace

std::span<const int> TechWindows::commands() const { return kCommands; }

bool TechWindows::available(int) const { return host_.app().techFrames().createFrame != nullptr; }

void TechWindows::run(int id)
{
    if (available(id))
        host_.app().OpenTechFrame(id - ID_TECH_WINDOW_1);
}

void InstallTechFrames(TesselApp& app, CMainFrame* mainFrame)
{
    // QPointer turns null if the main frame is destroyed first, so a later call passes null
    // instead of a dangling pointer.
    app.techFrames().createFrame = [frame = QPointer<CMainFrame>(mainFrame)](TesselApp& owner, int index) -> QWidget* {
        auto* window = new TechnicalAnalysisFrm(owner, frame, index);
        if (!window->OnCreate()) {
            delete window;
            return nullptr;
        }
        window->show();
        return window;
    };
    // The technical-analysis items can be chosen from now on.
    if (mainFrame)
        mainFrame->plugFeature(TechWindows::make);
}

} // namespace tessel
