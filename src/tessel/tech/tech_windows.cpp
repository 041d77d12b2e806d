#include "tessel/tech/tech_windows.h"

#include "tessel/frame/main_frame.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/tech/tech_frame.h"

#include <QPointer>

namespace tessel {

void InstallTechFrames(TesselApp& app, CMainFrame* mainFrame)
{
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
        mainFrame->updateCommandStates();
}

} // namespace tessel
