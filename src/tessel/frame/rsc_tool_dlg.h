#pragma once
// Dlg_RscTool: the information tool window. One browser fills it and shows the partner's
// popular-video menu page, "/video/popular/menu.phtml" on the video service (the registry value
// "VideoHost" under Tessel\Link, scheme, host and port; "NewsHost" when it is absent). The pages
// run scripts as pages of our own services do (PageMode::Service) and never raise script-error
// dialogs. Closing the window only hides it; the frame keeps one for the whole run.

#include "basic/controls/explorer.h"
#include "basic/langtext.h"

#include <QString>
#include <QWidget>

namespace tessel {

class TesselApp;

// The address of the popular-video menu page, or empty when no http(s) base is configured.
QString VideoMenuAddress();

class Dlg_RscTool : public QWidget {
public:
    enum : int { IDD = 234, IDC_BROWSER = 1062 };
    static constexpr int kMinWidth = 1024, kMinHeight = 600;

    // `app` may be null (no placement is kept then).
    explicit Dlg_RscTool(TesselApp* app, QWidget* parent = nullptr);
    ~Dlg_RscTool() override;

    // Makes the browser and opens the menu page; false when no browser could be made (the
    // window is of no use then).
    bool OnInitDialog();

    basic::CExplorer1* explorer() const { return browser_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TesselApp* app_;
    KtLangText texts_;
    basic::CExplorer1* browser_ = nullptr;
    bool initialised_ = false;   // the window was made: its placement is kept
};

} // namespace tessel
