/*
 * Shows a commodity with its related ones in a quote list, a tick chart, a detail quote and a
 * small information list. Refresh resolves the commodity, reads the related ones through the
 * SymbolAux and fills the list; a choice in the list comes back through OnSymbolChange, which
 * points the two charts and the information rows at it. Bus messages arrive through the hidden
 * message window and feed quotes, ticks, commodity changes and skin changes to the same objects.
 * Hiding empties the list, and the next show fills it again.
 */
#include "tessel/views/dlg_goods_related.h"

#include "basic/qtext.h"
#include "plotrix/drivers/plotrixctrl_ids.h"
#include "quonda/drivers/dispids.h"

#include "tessel/child/quote_documents.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/book_order.h"
#include "tessel/views/click_order.h"
#include "tessel/views/list_skin.h"
#include "tessel/views/related_goods.h"

#include "basic/langtext_rows.h"
#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/messagebox.h"
#include "quonda/drivers/symbol_row.h"
#include "quonda/drivers/quote_event.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>

#include <cmath>

namespace tessel {

namespace {

// The charts' application types.
constexpr std::int32_t kListAppType = 0x2, kTickAppType = 0xFFC08, kDetailAppType = 0x4;

// These values index kTexts, so both must keep the same order: T_INDUSTRY is 2 and picks the third
// row.
enum Text : int { T_COLUMN, T_CONTENT, T_INDUSTRY, T_MARGIN, T_UNIT, T_UNTRADEABLE, T_NOT_FOR_TRADE };
constexpr KtTextRow kTexts[] = {
    {u"Column", u"项目", u"欄位"},
    {u"Content", u"内容", u"內容"},
    {u"Industry", u"所属产业", u"所屬產業"},
    {u"Margin", u"融资券", u"融資券"},
    {u"Unit", u"单位交易数", u"單位交易數"},
    {u"Untradeable", u"不可交易", u"不可交易"},
    {u"Not for trade", u"此商品不可交易", u"此商品不可交易"},
};

// The window's own skin files and the defaults, in the user's configuration folder.
constexpr char16_t kListSkin[] = u"QLSkinGR.dat", kListSkinDefault[] = u"QLSkinDefGR.dat";
constexpr char16_t kDetailSkin[] = u"DQSkinGR.dat", kDetailSkinDefault[] = u"DQSkinDefGR.dat";
constexpr char16_t kTickSkinDefault[] = u"TkSkinDef.dat";

using basic::q;

} // namespace

// The order matters here: the charts come first because each Aux object attaches to a chart's
// handle, and the skins load only after the Aux objects exist.
Dlg_GoodsRelated::Dlg_GoodsRelated(const ViewContext& context)
    : QDialog(nullptr, Qt::Window), context_(context),
      wnd_(this, [this](platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
          return onMessage(msg, wParam, lParam);
      })
{
    setObjectName(QStringLiteral("Dlg_GoodsRelated"));
    KtFillTexts(texts_, kTexts);
    static constexpr KtTextRow kTitle = {u"Summary", u"商品相关资讯", u"相關權證及交易資訊"};
    KtLangText title;
    KtFillTexts(title, {kTitle});
    setWindowTitle(q(title.GetText(0)));
    font_ = QFont(QStringLiteral("arial"));
    font_.setPixelSize(16);
    font_.setWeight(QFont::Normal);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);

    list_ = makeChart(u"A0001", IDC_LIST, kListAppType);
    tick_ = makeChart(u"A0002", IDC_TICK, kTickAppType);
    detail_ = makeChart(u"A0003", IDC_DETAIL, kDetailAppType);
    listAux_ = makeAux(plotrix::QuoteListAuxDriver::kClsid, list_);
    tickAux_.bind(plotrix::DrawTickAuxDriver::kClsid, tick_->GetHandle());
    detailAux_.bind(plotrix::DetailQuoteAuxDriver::kClsid, detail_->GetHandle());
    // Made without a data centre too: the list then shows the commodity alone.
    if (symbolAux_.create(quonda::SymbolAuxDriver::kClsid))
        symbolAux_.put_OcxHandle(quonda::QuoteCtrlGetHandle(reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow))));
    // The driver works on the object that listAux_ owns, so it has to be detached before listAux_
    // is reset, as the destructor does.
    listDriver_.attach(listAux_.get());
    tickAux_.SetLineType(1);
    tickAux_.put_DrawTickType(1);
    listDriver_.SetFieldFile(configFile(u"FieldGR.dat"), configFile(u"FieldTGR.dat"));

    list_->events().on(plotrix::plotrixctrl::event::kSymbolChange, [this](platform::Args a) {
        if (!a.empty())
            OnSymbolChange(a[0].toInt64());
    });
    list_->events().on(plotrix::plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
        // Events with fewer than three arguments are dropped, since handle, price and field are
        // all needed for an order.
        if (a.size() >= 3)
            OnListDoubleClick(a[0].toInt64(), a[1].toDouble(), static_cast<std::int16_t>(a[2].toInt64()));
    });
    detail_->events().on(plotrix::plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
        if (a.size() >= 3)
            OnDetailDoubleClick(a[0].toInt64(), a[1].toDouble(), static_cast<std::int16_t>(a[2].toInt64()));
    });

    info_ = new QTreeWidget(this);
    info_->setObjectName(QString::number(IDC_INFO));
    info_->setRootIsDecorated(false);
    info_->setSelectionBehavior(QAbstractItemView::SelectRows);
    info_->setHeaderLabels({q(texts_.GetText(T_COLUMN)), q(texts_.GetText(T_CONTENT))});
    // OnSymbolChange addresses these rows by position, 0 for industry, 1 for margin and 2 for
    // unit, so the order here must match it.
    for (int row : {T_INDUSTRY, T_MARGIN, T_UNIT})
        info_->addTopLevelItem(new QTreeWidgetItem(QStringList{q(texts_.GetText(row)), QString()}));
    info_->setFont(font_);
    info_->header()->resizeSections(QHeaderView::ResizeToContents);

    if (context_.app) {
        context_.app->addHWnd(wnd_.handle());
        context_.app->watchAllQuotes(wnd_.handle());   // its list and detail controls hold the registrations
    }
    layOut();
    // Both names must be set before loadSkins, which leaves the detail quote without a skin while
    // detailSkin_ is empty.
    detailSkin_ = kDetailSkin;
    detailSkinDefault_ = kDetailSkinDefault;
    loadSkins(false);
    if (context_.app)
        context_.app->state().loadDlgSize(this, u"GoodsRelated");
    colourInfo();
}

Dlg_GoodsRelated::~Dlg_GoodsRelated()
{
    // The skins are saved while the Aux objects are still bound; after the releases below there
    // would be nothing left to save from.
    listDriver_.SaveColFont(configFile(kListSkin));
    if (context_.app) {
        context_.app->state().saveDlgSize(u"GoodsRelated", this, false);
        context_.app->delHWnd(wnd_.handle());
    }
    if (!detailSkin_.empty())
        detailAux_.SaveColFont(configFile(detailSkin_));
    // Detached first, so that the driver does not keep pointing at the object the next line
    // destroys.
    listDriver_.attach(nullptr);
    listAux_.reset();
    tickAux_.release();
    detailAux_.release();
    symbolAux_.release();
}

plotrix::CDPlotrix* Dlg_GoodsRelated::makeChart(std::u16string_view name, int id, std::int32_t appType)
{
    auto* chart = new plotrix::CDPlotrix(this);
    chart->Create(name, true, QRect(0, 0, 100, 100), this, id);
    chart->SetAppType(appType);
    chart->SetQuoteOcxHandle(context_.quondaWindow);
    chart->show();
    return chart;
}

// The caller owns the returned object; the chart is only told of it by a plain pointer.
std::unique_ptr<platform::Dispatch> Dlg_GoodsRelated::makeAux(std::u16string_view clsid, plotrix::CDPlotrix* chart) const
{
    std::unique_ptr<platform::Dispatch> aux = platform::ClassTable::process().create(clsid);
    plotrix::AttachToChart(aux.get(), chart->GetHandle());
    return aux;
}

plotrix::CDPlotrix* Dlg_GoodsRelated::chart(int id) const
{
    return id == IDC_LIST ? list_ : id == IDC_TICK ? tick_ : id == IDC_DETAIL ? detail_ : nullptr;
}

platform::Bstr Dlg_GoodsRelated::configFile(std::u16string_view name) const
{
    // The root is joined without a separator, so dataRoot has to end in one. Without an
    // application the root is empty and the path is relative to the working directory.
    const std::u16string root =
        context_.app ? QString::fromStdString(context_.app->paths().dataRoot).toStdU16String() : std::u16string();
    return root + u"Quote/Config/" + std::u16string(name);
}

// The window's own skins, each falling back to its default; with `defaults` the defaults only
// (a skin change).
void Dlg_GoodsRelated::loadSkins(bool defaults)
{
    if (defaults || !listDriver_.LoadColFont(configFile(kListSkin)))
        listDriver_.LoadColFont(configFile(kListSkinDefault));
    // The tick chart has no skin file of its own in this window: the default loads in either case,
    // and the destructor saves none for it.
    tickAux_.LoadColFont(configFile(kTickSkinDefault));
    if (!detailAux_.object() || detailSkin_.empty())
        return;
    if (defaults || !detailAux_.LoadColFont(configFile(detailSkin_)))
        detailAux_.LoadColFont(configFile(detailSkinDefault_));
}

int Dlg_GoodsRelated::skinType() const
{
    const auto* frame = context_.app ? dynamic_cast<const CMainFrame*>(context_.app->mainWindow()) : nullptr;
    // Type 0 is used when there is no application or its main window is not a CMainFrame.
    return frame ? frame->skinType() : 0;
}

void Dlg_GoodsRelated::colourInfo()
{
    ColourListBySkin(*info_, skinType());
}

// The quote list takes the top half; below it the tick chart on the left, the detail quote and
// under it the information list on the right, in twentieths of the height.
void Dlg_GoodsRelated::layOut()
{
    // A resize can arrive while the constructor has not yet made all four children.
    if (!list_ || !tick_ || !detail_ || !info_)
        return;
    const int w = width();
    // At the minimum height of 768 one unit is 38.4: the list and the tick chart get 384 pixels
    // each, the detail quote 268 (down to 652), and the information list starts at 652 with 115.
    // Truncation leaves the last pixel row uncovered.
    const double u = height() / 20.0;
    const int h = static_cast<int>(10 * u);
    list_->setGeometry(0, 0, w, h);
    tick_->setGeometry(0, h, w / 2, h);
    detail_->setGeometry(w / 2, h, w / 2, static_cast<int>(7 * u));
    info_->setGeometry(w / 2, static_cast<int>(17 * u), w / 2, static_cast<int>(3 * u));
}

void Dlg_GoodsRelated::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void Dlg_GoodsRelated::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Refresh();
}

// Hidden, the list lets its quotes go.
void Dlg_GoodsRelated::hideEvent(QHideEvent* event)
{
    listDriver_.SetSymList(nullptr, 0, false, false);
    // Kept in step with the emptied list, so listed() returns nothing until showEvent refills both
    // through Refresh.
    listed_.clear();
    QDialog::hideEvent(event);
}

void Dlg_GoodsRelated::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window object and its bus registration; hide() then leads to
    // hideEvent, which empties the list.
    event->ignore();
    hide();
}

void Dlg_GoodsRelated::Refresh()
{
    // The placeholder -1 is resolved into a local and commodity_ stays as it is, so each refresh
    // looks up the application's current commodity again until a symbol change stores a real
    // handle.
    std::int64_t hInfo = commodity_;
    if (hInfo == kCurrentCommodity && context_.app)
        hInfo = context_.app->currentCommodity;
    // With no usable commodity, the handle being 0 or still -1, the earlier contents stay on
    // screen.
    if (hInfo == 0 || hInfo == kCurrentCommodity || !symbolAux_.object())
        return;
    // The commodity first, then its related ones in the data centre's order; the Aux objects
    // copy what they keep.
    listed_.assign(1, hInfo);
    const std::vector<std::int64_t> related = quonda::RelatedCommodities(symbolAux_, hInfo);
    listed_.insert(listed_.end(), related.begin(), related.end());
    // Zero serves as a marker: if SetSymList fires the symbol-change event while it runs,
    // OnSymbolChange sets chosen_ and the fallback below is skipped, which avoids doing the work
    // twice.
    chosen_ = 0;
    listDriver_.SetSymList(listed_.data(), static_cast<std::int32_t>(listed_.size()), false, true);
    // The list announces its first commodity only when its quotes are registered already: the
    // charts and the information list would go on showing the commodity before.
    if (chosen_ == 0)
        OnSymbolChange(hInfo);
    // Follows the one-entry call in OnSymbolChange with the whole list: a commodity with two
    // related ones gives a count of 3.
    detailAux_.SetSymList(listed_.data(), static_cast<std::int32_t>(listed_.size()));
}

void Dlg_GoodsRelated::OnSymbolChange(std::int64_t hInfo)
{
    chosen_ = hInfo;
    tickAux_.SetSymList(&chosen_, 1);
    detailAux_.SetSymList(&chosen_, 1);
    // The charts are switched before this test, so they follow the choice even when no SymbolAux
    // exists to fill the information rows.
    if (!symbolAux_.object())
        return;
    const quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, hInfo);
    const auto text = [](const platform::Bstr& value) {
        return value.empty() ? QStringLiteral("--") : QString::fromStdU16String(value);
    };
    info_->topLevelItem(0)->setText(1, text(row.sector));
    info_->topLevelItem(1)->setText(1, text(row.info));
    // A unit of 1000 shows as "1000", while 0 shows the untradeable text instead of a number.
    info_->topLevelItem(2)->setText(1, row.unit != 0 ? QString::number(row.unit) : q(texts_.GetText(T_UNTRADEABLE)));
    for (int c = 0; c < 2; ++c)
        info_->resizeColumnToContents(c);
}

bool Dlg_GoodsRelated::mayOrder(double price) const
{
    // Both double-click handlers pass through here: without an order object nothing can be
    // ordered, and NaN means that the clicked field carried no price.
    return context_.comOrder && !std::isnan(price);
}

// The field travels as a signed 16-bit value and is turned back to unsigned here, so 40000 arrives
// as -25536 and is passed on as 40000 again.
void Dlg_GoodsRelated::OnListDoubleClick(std::int64_t hInfo, double price, std::int16_t field)
{
    if (mayOrder(price))
        OrderAtListField(this, context_, hInfo, price, static_cast<std::uint16_t>(field), texts_.GetText(T_NOT_FOR_TRADE));
}

void Dlg_GoodsRelated::OnDetailDoubleClick(std::int64_t hInfo, double price, std::int16_t field)
{
    if (mayOrder(price))
        OrderAtBookPrice(this, context_, hInfo, price, static_cast<std::uint16_t>(field), texts_.GetText(T_NOT_FOR_TRADE));
}

platform::LRESULT Dlg_GoodsRelated::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    // The message carries the event's address in lParam; a null address is skipped, and the result
    // is 0 for every message.
    if (msg == platform::WM_BUSEVENT)
        if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            OnBusEvent(*event);
    return 0;
}

void Dlg_GoodsRelated::OnBusEvent(const platform::BusEvent& event)
{
    // The skin case reads no record, so it is the one type that may come without data.
    if (!event.Data && event.Type != platform::BUS_SKIN)
        return;
    switch (event.Type) {
    case platform::BUS_QUOTE:
        if (const auto* r = quonda::quoteEvent(event)) {
            // Neither object is asked first whether it shows this commodity; both get the
            // registration handle of each quote.
            listDriver_.ItemChange(static_cast<std::uint64_t>(r->hRegQuote));
            detailAux_.ItemChange(r->hRegQuote);
        }
        break;
    case platform::BUS_TICK: {
        const auto* record = platform::busRecord<HisRecord>(event);
        if (!record)
            break;
        const auto& r = *record;
        tickAux_.TickChange(r.hRegHis, r.pData);
        break;
    }
    case platform::BUS_SYMBOLCHANGE: {
        const auto* change = platform::busRecord<SymbolChangeRecord>(event);
        if (!change)
            break;
        const std::int64_t hInfo = change->firstHandle;
        // Changes are taken from any window, and both the application's commodity and this
        // window's are set before the visibility test, so a hidden window is up to date at its
        // next show. A handle of 0 is stored too, and Refresh then returns early.
        if (context_.app)
            context_.app->currentCommodity = hInfo;
        commodity_ = hInfo;
        // A hidden window registers nothing: its next show refreshes it.
        if (isVisible())
            Refresh();
        break;
    }
    case platform::BUS_SKIN:
        // A skin change passes true so that the window's own saved colours are not loaded over the
        // new defaults.
        loadSkins(true);
        colourInfo();
        info_->viewport()->update();
        break;
    default:
        break;
    }
}

void InstallRelatedGoods(TesselApp& app, CMainFrame& frame, QuoteDocuments& documents)
{
    // The guarded pointer turns null if the documents are destroyed before the command is used;
    // then no window is made. Once the window exists they are no longer needed here.
    app.showRelatedGoods = [docs = QPointer<QuoteDocuments>(&documents)](TesselApp& owner) {
        if (!owner.relatedGoods) {
            if (!docs)
                return;
            owner.relatedGoods = std::make_unique<Dlg_GoodsRelated>(docs->viewContext());
        }
        // The cast is unchecked, so relatedGoods must hold nothing but a Dlg_GoodsRelated.
        auto* window = static_cast<Dlg_GoodsRelated*>(owner.relatedGoods.get());
        // An earlier symbol change may have left a real handle in the window; resetting it makes
        // the command show the application's current commodity. This has to precede Refresh and
        // show(), which both read it.
        window->setCommodity(Dlg_GoodsRelated::kCurrentCommodity);
        // A window showing already gets no show event: it refreshes here.
        if (window->isVisible())
            window->Refresh();
        window->show();
        window->raise();
        window->activateWindow();
        owner.EnterWindowMenu(window);
    };
    frame.plugFeature(RelatedGoods::make);
}

} // namespace tessel
