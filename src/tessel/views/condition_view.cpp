/*
 * Drives a market-board panel from a drop-down list: the chosen row becomes a sub type through
 * SubTypeOfEntry, and applySelection hands it to the panel. OnInitialUpdate builds the chart, the
 * panel and the list and restores the saved row; the destructor stores it again under window and
 * segment 0. In between, bus events pass quote changes and panel settings on to aux_, which
 * commands and the list also write to.
 */
#include "tessel/views/condition_view.h"
#include "tessel/views/skin_files.h"


#include "tessel/frame/bus_records.h"
#include "tessel/shell/tessel_app.h"

#include "platform/bus_record.h"
#include "platform/gdi.h"
#include "platform/language.h"
#include "quonda/drivers/quote_event.h"

#include <QComboBox>
#include <QPainter>
#include <QResizeEvent>

namespace tessel {

namespace {

// The list's entries in English, simplified and traditional Chinese; headings stand at 0 and 6.
struct Entry {
    const char16_t* english;
    const char16_t* simplified;
    const char16_t* traditional;
    std::int32_t subType; // -1: a heading
};
// Row order matters: the saved list index and SubTypeOfEntry both count these rows, and a heading
// must be directly followed by the entry whose sub type it borrows.
constexpr Entry kEntries[] = {
    {u"-----Listed-----", u"-----上市-----", u"-----上市-----", -1}, {u"Listed-All", u"上市-整体", u"上市-整體", 0},
    {u"Listed-Funds", u"上市-基金", u"上市-基金", 1},                  {u"Listed-Stocks", u"上市-股票", u"上市-股票", 2},
    {u"Listed-Calls", u"上市-认购", u"上市-認購", 3},                  {u"Listed-Puts", u"上市-认售", u"上市-認售", 4},
    {u"-----OTC-----", u"-----柜买-----", u"-----櫃買-----", -1},     {u"OTC-All", u"柜买-整体", u"櫃買-整體", 5},
    {u"OTC-Funds", u"柜买-基金", u"櫃買-基金", 6},                     {u"OTC-Stocks", u"柜买-股票", u"櫃買-股票", 7},
    {u"OTC-Calls", u"柜买-认购", u"櫃買-認購", 8},                     {u"OTC-Puts", u"柜买-认售", u"櫃買-認售", 9},
};
// Row 3 is Listed-Stocks, sub type 2.
constexpr int kDefaultEntry = 3;
// The board of each command 500 to 503.
constexpr std::uint16_t kBoards[] = {0x240, 0x840, 0x440, 0x40};

} // namespace

ConditionView::ConditionView(QWidget* parent, const ViewContext& context) : ChartView(parent, context) {}

ConditionView::~ConditionView()
{
    // A view that never finished OnInitialUpdate saves nothing; the flag also guarantees that
    // list_, used below, has been created.
    if (initialised_ && aux_.object()) {
        aux_.SaveColFont(skinFile());
        if (app()) {
            const std::uint16_t type = aux_.get_IType();
            // DetailQuoteSubType holds the list row, not the sub type; OnInitialUpdate reads it
            // back as a row.
            const std::int32_t index = list_->currentIndex();
            app()->state().saveAuxData(2, u"DetailQuoteType", 0, 0, &type);
            app()->state().saveAuxData(4, u"DetailQuoteSubType", 0, 0, &index);
        }
    }
    unregisterFromBus();
    aux_.release();
}

std::u16string ConditionView::skinFile() const
{
    return PositionFile(app() ? app()->paths().dataRoot : std::string(), u"DQSkin", windowNumber(), segmentNumber(),
                        u"7.dat");
}

std::int32_t ConditionView::SubTypeOfEntry(int index)
{
    if (index < 0 || index >= int(std::size(kEntries)))
        return -1;
    // The heading at index 0 yields 0 from row 1, and the one at index 6 yields 5 from row 7.
    if (kEntries[index].subType < 0 && index + 1 < int(std::size(kEntries)))
        return kEntries[index + 1].subType;
    return kEntries[index].subType;
}

void ConditionView::OnInitialUpdate()
{
    registerOnBus(BusQuotes::all);
    createChart(kAppType);
    bindAux(aux_, plotrix::DetailQuoteAuxDriver::kClsid);
    if (aux_.object()) {
        aux_.put_IType(kGroupBoard);
        if (!LoadSkinOrDefault(aux_, skinFile(), configFile(u"DQSkinDef7.dat")) && app())
            app()->skinFallback = true;
    }
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("500"));
    list_->setGeometry(0, 0, 150, kBandHeight - 2);
    // Every language but Chinese gets English.
    const std::uint16_t language = platform::userUiLanguage();
    for (const Entry& e : kEntries)
        list_->addItem(QString::fromUtf16(language == 2052   ? e.simplified
                                          : language == 1028 ? e.traditional
                                                             : e.english));
    std::int32_t index = kDefaultEntry;
    if (app() && !app()->state().loadAuxData(4, u"DetailQuoteSubType", 0, 0, &index))
        index = kDefaultEntry;
    // A saved row outside the present list falls back to row 3 as well.
    if (index < 0 || index >= list_->count())
        index = kDefaultEntry;
    // Set before the connect below, so restoring the row does not yet run applySelection; the
    // explicit call afterwards does that once, also when the row has not changed.
    list_->setCurrentIndex(index);
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int) { applySelection(); });
    list_->show();
    applySelection();
    // The null event skips the base class and just places the chart below the band.
    resizeEvent(nullptr);
    initialised_ = true;
}

void ConditionView::applySelection()
{
    const std::int32_t sub = SubTypeOfEntry(list_->currentIndex());
    if (sub >= 0 && aux_.object())
        aux_.put_SubType(sub);
}

void ConditionView::OnCommand(int id)
{
    if (id < kListId || id > kListId + 3 || !aux_.object())
        return;
    // Command 500 picks index 0 and 503 index 3, so 502 sets board 0x440.
    aux_.put_IType(kBoards[id - kListId]);
    if (chart())
        chart()->update();
}

void ConditionView::OnBusEvent(platform::WPARAM, const platform::BusEvent& event)
{
    if (!aux_.object())
        return;
    switch (event.Type) {
    case platform::BUS_QUOTENOTICE:
        // The symbol table was loaded, or the server took the login again: a statistics symbol
        // the data centre did not know when the board was set up is registered now.
        if (const auto* r = platform::busRecord<platform::QuoteNoticeRecord>(event);
            r && ((r->MainType == 9 && r->SubType == 16) || (r->MainType == 14 && r->SubType == 25)))
            aux_.put_IType(aux_.get_IType());
        break;
    case platform::BUS_QUOTE:
        if (const auto* r = quonda::quoteEvent(event); r && r->mType == 1)
            aux_.ItemChange(r->hRegQuote);
        break;
    default: PanelRecord(aux_, event.Type, configFile(u"DQSkinDef7.dat")); break;
    }
}

void ConditionView::resizeEvent(QResizeEvent* event)
{
    if (event)
        ChartView::resizeEvent(event);
    // In a view shorter than the 25-pixel band the chart gets height 0, not a negative one.
    if (chart())
        chart()->setGeometry(0, kBandHeight, width(), std::max(height() - kBandHeight, 0));
}

// Paints just the band behind the list; resizeEvent gives the rest of the view to the chart.
void ConditionView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), kBandHeight), platform::toQColor(platform::sysColor(platform::SysColor::Menu, palette())));
}

} // namespace tessel
