#pragma once
// The research, news, information and web windows as a feature of the main window. Each window
// is made at its first command and kept for the run:
//  - 50009 the research window and 50010 the information tool window, both after the quote login;
//  - 33160 (the installation's announcements) and 40011 (the news of the commodity in view) in
//    the one two-pane news window;
//  - the company pages in the information web window on the commodity in view, and the market,
//    news and ranking pages in it or, after the quote login, in the second web window.
// After a skin change a shown web window's market page is opened again in the new colours (the
// company pages follow the skin by themselves). The windows close with the frame while the data
// centre still serves them.

#include "basic/langtext.h"
#include "tessel/frame/feature.h"

#include <QString>

#include <memory>
#include <vector>

namespace tessel {

class CWebDlg;
class Dlg_NewWeb;
class Dlg_RscTool;

class InfoWindows final : public Feature {
public:
    explicit InfoWindows(FeatureHost& host);
    ~InfoWindows() override;

    std::span<const int> commands() const override { return commands_; }
    bool available(int) const override { return true; }
    void run(int id) override;
    std::span<const std::int32_t> busTypes() const override;
    void onBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void close() override;

    // The windows once their commands made them: the information web window (1) and the second
    // web window (2), the news window, the information tool window, the research window.
    CWebDlg* webWindow(int window) const { return (window == 2 ? web2_ : web_).get(); }
    Dlg_NewWeb* newsWindow() const { return news_.get(); }
    Dlg_RscTool* toolWindow() const { return tool_.get(); }
    QWidget* researchWindow() const { return research_.get(); }

    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<InfoWindows>(host); }

private:
    CWebDlg& webDialog(int window);
    bool openPage(int id);
    void openNews(int id);
    void showToolWindow();
    void showResearchWindow();
    void reloadWebWindows();

    FeatureHost& host_;
    std::vector<int> commands_;
    KtLangText msgText_, menuText_;
    QString language_;   // the pages' language suffix ("", "&lang=cn" or "&lang=tw")
    std::unique_ptr<CWebDlg> web_, web2_;
    std::unique_ptr<Dlg_NewWeb> news_;
    std::unique_ptr<Dlg_RscTool> tool_;
    std::unique_ptr<QWidget> research_;
};

} // namespace tessel
