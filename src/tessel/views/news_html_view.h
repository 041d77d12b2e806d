#pragma once
// NewsHtmlView: the news view (view type 13). A web page with the related files (news) of the
// commodity the user looks at, from the information web server of the quote service. It
// follows the commodity chosen in its own window, reloads the page in the colours of a new
// skin, and keeps the commodity and its zoom per position. The page takes no keys, no mouse
// moves, no double clicks and no right button; Ctrl+wheel and the zoom commands zoom it.

#include "tessel/views/chart_view.h"

#include "basic/controls/explorer.h"
#include "basic/langtext.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel {

class CMainFrame;

// The address of the news page of `code` on `host` (the scheme, host and port of the setting
// are kept, anything else in it is dropped): the skin chooses the page's background word
// ("deep" for skin 1, "black" for 2, "white" otherwise) and `language` is appended as it stands.
// The code is percent-encoded. Empty when the host is no http(s) address.
QString NewsPageAddress(const QString& host, const QString& code, int skin, const QString& language);

class NewsHtmlView : public ChartView {
public:
    // The code whose page is shown when no commodity is known.
    static constexpr char16_t kNoCommodity[] = u"999999";
    // The stored zoom's bounds for the zoom commands, and their step.
    static constexpr int kZoomMax = 400, kZoomMin = 50, kZoomStep = 8, kZoomReset = 100;

    NewsHtmlView(QWidget* parent, const ViewContext& context);
    ~NewsHtmlView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new NewsHtmlView(parent, context); }

    void OnInitialUpdate() override;

    basic::CExplorer1* browser() const { return browser_; }
    std::int64_t commodity() const { return commodity_; }
    // The zoom last applied or read back; 0 until then.
    std::int32_t zoom() const { return zoom_; }
    // The news host: the registry value "NewsHost" under Tessel\Link (scheme, host and port),
    // else http on the quote server's host.
    static QString NewsHost(TesselApp* app);

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the news page of the commodity (0: the page of kNoCommodity) in the skin's colours.
    void openPage(std::int64_t commodity, int skin);
    void onNavigateComplete();
    // The browser's optical zoom; false when no browser runs.
    bool readZoom(std::int32_t& percent) const;
    void applyZoom(std::int32_t percent);
    CMainFrame* mainFrame() const;
    int skinType() const;

    basic::CExplorer1* browser_ = nullptr;
    std::unique_ptr<platform::Dispatch> symbolAux_;
    std::int64_t commodity_ = 0;
    std::int32_t zoom_ = 0;
    KtLangText texts_;
    bool initialised_ = false;
};

} // namespace tessel
