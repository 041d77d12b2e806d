/*
 * Shows one web page for one commodity and opens a new address whenever the commodity or the skin
 * changes. Every opening goes through openPage, which turns the commodity handle into a code,
 * builds the address and navigates the browser control. Bus events drive the view after
 * OnInitialUpdate has registered it. The zoom lives in the browser; zoom_ holds only the value
 * last sent there, and 0 means none was sent yet. The destructor writes commodity and zoom back to
 * the application's state, which works only while the browser still exists.
 */
#include "tessel/views/news_html_view.h"

#include "quonda/drivers/symbol_row.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/dispids.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/main_frame.h"
#include "tessel/frame/service_address.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/shell/tessel_app.h"

#include "basic/controls/site_control_site.h"
#include "basic/langtext_rows.h"
#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/skin_record.h"

#include <QLoggingCategory>
#include <QResizeEvent>
#include <QUrl>

#include <cstring>

namespace tessel {

namespace {

Q_LOGGING_CATEGORY(lcNews, "tessel.news")

constexpr char16_t kViewZoom[] = u"ViewZoom";

} // namespace

QString NewsPageAddress(const QString& host, const QString& code, int skin, const QString& language)
{
    // An empty base is passed on as an empty address, which openPage takes as the sign not to
    // navigate.
    const QString base = InfoBase(host);
    if (base.isEmpty())
        return QString();
    const QString background = skin == 1 ? QStringLiteral("deep") : skin == 2 ? QStringLiteral("black") : QStringLiteral("white");
    return base + QStringLiteral("/info/stk_rel_file.phtml?sno=") +
           QString::fromLatin1(QUrl::toPercentEncoding(code)) + QStringLiteral("&no_search=Y&bgcolor=") + background +
           language;
}

QString NewsHtmlView::NewsHost(TesselApp* app)
{
    return ConfiguredNewsHost(app);
}

NewsHtmlView::NewsHtmlView(QWidget* parent, const ViewContext& context) : ChartView(parent, context)
{
    // The language's addition to the page address.
    KtFillTexts(texts_, {{u" ", u"&lang=cn", u"&lang=tw"}});
    // The page covers the view only once an engine shows it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    symbolAux_ = platform::ClassTable::process().create(quonda::symbolaux::kClsid);
    // The window value of the context is used as a pointer to the quote control; when it is 0 the
    // symbol object gets no handle.
    if (auto* dataCentre = reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow)))
        quonda::SymbolAuxDriver(symbolAux_.get()).put_OcxHandle(quonda::QuoteCtrlGetHandle(dataCentre));
    browser_ = new basic::CExplorer1(this);
    browser_->setKeysBlocked(true);
    // Script errors of the page stay quiet: the site's command target lets its scripts go on.
    basic::CSiteControlSite::Host(*browser_);
    browser_->events().on(platform::DISPID_WB_NAVIGATECOMPLETE2, [this](platform::Args) { onNavigateComplete(); });
}

NewsHtmlView::~NewsHtmlView()
{
    // Leaving the bus comes first, so that no event arrives while the members are being taken
    // down. A view that never finished OnInitialUpdate saves nothing, so the stored commodity and
    // zoom stay as they were.
    unregisterFromBus();
    if (initialised_ && app()) {
        const CMainFrame* frame = mainFrame();
        app()->state().saveHInfo(windowNumber(), segmentNumber(), u"", frame ? frame->currentCommodity() : commodity_);
        // The zoom is asked from the browser, not taken from zoom_, so a change made with
        // Ctrl+wheel is kept too. If it cannot be read, the stored value is left alone.
        if (std::int32_t zoom = 0; readZoom(zoom))
            app()->state().saveAuxData(sizeof zoom, kViewZoom, windowNumber(), segmentNumber(), &zoom);
    }
    // The browser goes first: no event of it may reach a half-destroyed view.
    delete browser_;
    browser_ = nullptr;
}

void NewsHtmlView::OnInitialUpdate()
{
    locate();
    browser_->setGeometry(rect());
    browser_->show();
    openPage(startCommodity(), skinType());
    registerOnBus();
    // Set last, because the destructor takes it as proof that there is a state worth saving.
    initialised_ = true;
}

CMainFrame* NewsHtmlView::mainFrame() const
{
    return app() ? dynamic_cast<CMainFrame*>(app()->mainWindow()) : nullptr;
}

int NewsHtmlView::skinType() const
{
    const CMainFrame* frame = mainFrame();
    return frame ? frame->skinType() : 0;
}

void NewsHtmlView::openPage(std::int64_t commodity, int skin)
{
    // Remembered before the address is known, since OnBusEvent compares later symbol changes with
    // it even when no page could be opened.
    commodity_ = commodity;
    QString code;
    if (commodity != 0 && symbolAux_) {
        code = QString::fromStdU16String(quonda::ReadSymbolRow(quonda::SymbolAuxDriver(symbolAux_.get()), commodity).symbol).trimmed();
    }
    // Commodity 0, a missing symbol object and a blank symbol all end here with the same
    // substitute code.
    if (code.isEmpty())
        code = QString::fromUtf16(kNoCommodity);
    const QString host = NewsHost(app());
    const QString address = NewsPageAddress(host, code, skin, QString::fromUtf16(texts_.GetText(0)));
    if (address.isEmpty()) {
        qCWarning(lcNews, "no news page: the news host \"%s\" is no http(s) address", qPrintable(host.left(200)));
        return;
    }
    browser_->Navigate(address);
}

void NewsHtmlView::onNavigateComplete()
{
    std::int32_t saved = 0;
    // The stored zoom is put back once: applyZoom makes zoom_ non-zero, so later pages return
    // here, as they do after the user has zoomed. A stored value of 0 or less is ignored.
    if (zoom_ != 0 || !app() ||
        !app()->state().loadAuxData(sizeof saved, kViewZoom, windowNumber(), segmentNumber(), &saved) || saved <= 0)
        return;
    applyZoom(saved);
}

bool NewsHtmlView::readZoom(std::int32_t& percent) const
{
    // A view that never opened a page starts no browser to ask it.
    if (!browser_->hasBrowser())
        return false;
    // The browser writes its zoom into this variant; percent is changed only if the value converts
    // to a number, so callers keep their own value on failure.
    platform::Variant current;
    browser_->ExecWB(platform::OLECMDID_OPTICAL_ZOOM, platform::OLECMDEXECOPT_DODEFAULT, nullptr, &current);
    bool ok = false;
    const std::int64_t value = current.toInt64(&ok);
    if (ok)
        percent = static_cast<std::int32_t>(value);
    return ok;
}

void NewsHtmlView::applyZoom(std::int32_t percent)
{
    zoom_ = percent;
    const platform::Variant value(percent);
    browser_->ExecWB(platform::OLECMDID_OPTICAL_ZOOM, platform::OLECMDEXECOPT_DODEFAULT, &value, nullptr);
}

void NewsHtmlView::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    switch (event.Type) {
    case platform::BUS_SYMBOLCHANGE:
        // The main frame takes the commodity as the application's current one; the page
        // follows only its own window, and never opens the same commodity twice in a row.
        if (const auto* change = platform::busRecord<SymbolChangeRecord>(event); change && fromOwnWindow(wParam)) {
            if (change->firstHandle != commodity_)
                openPage(change->firstHandle, skinType());
        }
        break;
    case platform::BUS_ZOOMIN:
    case platform::BUS_ZOOMOUT: {
        const bool in = event.Type == platform::BUS_ZOOMIN;
        // A view that never zoomed knows no zoom yet: it asks the browser.
        std::int32_t known = zoom_, current = 0;
        if (known == 0 && !readZoom(known))
            break;
        // The limit is tested on the last known zoom, before the step is added to the one the
        // browser reports now. From 396 a zoom in gives 404, and the next is refused because 404
        // is not below 400.
        if ((in ? known < kZoomMax : known > kZoomMin) && readZoom(current))
            applyZoom(current + (in ? kZoomStep : -kZoomStep));
        break;
    }
    case platform::BUS_CMD33000:
        // The value read is not used; the call only tells whether a browser is there to be reset.
        if (std::int32_t current = 0; readZoom(current))
            applyZoom(kZoomReset);
        break;
    case platform::BUS_SKIN: {
        int skin = skinType();
        // The skin carried by the event wins over the frame's. The page is opened again even for
        // the same commodity, because the background is part of its address.
        if (const auto* chosen = platform::busRecord<platform::SkinRecord>(event))
            skin = chosen->skin;
        const CMainFrame* frame = mainFrame();
        openPage(frame ? frame->currentCommodity() : commodity_, skin);
        break;
    }
    default:
        break;
    }
}

void NewsHtmlView::resizeEvent(QResizeEvent* event)
{
    ChartView::resizeEvent(event);
    browser_->setGeometry(rect());
}

} // namespace tessel
