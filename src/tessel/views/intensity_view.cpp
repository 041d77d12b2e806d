/*
 * Picks one class record of a class set and keeps the panel fed with that class's members.
 * ApplyClass finds the record through groups_ and registers it with the quote control; the members
 * come later, when a notice for that class reaches onNotice, which reads them through groups_ and
 * passes them to aux_. The radio buttons and the context menu both end in OnCommand, and both take
 * their marks from className_. The destructor stores the class name and skin only if start-up was
 * completed.
 */
#include "tessel/views/intensity_view.h"
#include "tessel/views/skin_files.h"

#include "plotrix/drivers/plotrixctrl_ids.h"

#include "basic/controls/control_messages.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/quote_ctrl_calls.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/tessel_app.h"

#include "basic/langtext_rows.h"
#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/gdi.h"
#include "quonda/drivers/quote_event.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>
#include <iterator>

namespace tessel {

namespace {

// The stored class set name: 29 UTF-16 characters and the terminating NUL.
constexpr std::size_t kClassNameChars = 30;
constexpr char16_t kListedSet[] = u"TWTIDX";
constexpr char16_t kOtcSet[] = u"TWOIDX";
constexpr std::int32_t kNoGroup = -1;

} // namespace

Intensity::Intensity(QWidget* parent, const ViewContext& context) : ChartView(parent, context)
{
    // The row order is the text index used below: 0 and 1 are the two class captions, 2 to 5 the
    // menu's moves. Inserting a row in the middle would shift the captions.
    KtFillTexts(texts_, {{u"TWSE", u"上市", u"上市"},
                         {u"OTC", u"上柜", u"上櫃"},
                         {u"Prev line", u"上一行", u"上一行"},
                         {u"Next line", u"下一行", u"下一行"},
                         {u"Prev", u"上一页", u"上一頁"},
                         {u"Next", u"下一页", u"下一頁"}});
}

Intensity::~Intensity()
{
    if (initialised_ && aux_.object()) {
        aux_.SaveColFont(skinFile());
        if (app()) {
            // The buffer starts as zeros and at most 29 characters are copied, so a NUL always
            // follows the name; copy itself adds none. "TWTIDX" fills 6 places and leaves 24
            // zeros.
            char16_t name[kClassNameChars] = {};
            className_.copy(name, kClassNameChars - 1);
            app()->state().saveAuxData(sizeof name, u"ClsName", windowNumber(), segmentNumber(), name);
        }
    }
    // Leaving the bus comes first, so that no record reaches the drivers while they are being let
    // go.
    unregisterFromBus();
    groups_.attach(nullptr);
    aux_.release();
}

void Intensity::OnInitialUpdate()
{
    createChart(kAppType);
    chart()->setGeometry(0, kBand, width(), std::max(height() - kBand, 0));
    bindAux(aux_, plotrix::IntensityAuxDriver::kClsid);
    // The context carries the quote control's dispatch pointer as an integer, hence the two casts.
    groups_.bind(reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow)));
    if (!aux_.object())
        return;
    chart()->events().on(plotrix::plotrixctrl::event::kMouseDown, [this](platform::Args a) {
        // Button 2 is the right one. exec returns null when the menu is closed without a choice,
        // and then no command runs.
        if (!a.empty() && a[0].toInt64() == 2)
            if (QAction* chosen = PrepareContextMenu()->exec(QCursor::pos()))
                OnCommand(chosen->data().toInt());
    });
    // The view joins the bus before ApplyClass registers a class, so it is already listening when
    // the notices for that class arrive.
    registerOnBus(BusQuotes::all);
    std::u16string set = kListedSet;
    char16_t stored[kClassNameChars] = {};
    if (app() && app()->state().loadAuxData(sizeof stored, u"ClsName", windowNumber(), segmentNumber(), stored)) {
        // The last place is forced to NUL, since the assignment below reads up to the first NUL
        // and stored data need not contain one.
        stored[kClassNameChars - 1] = 0;
        set = stored;
    }
    ApplyClass(set);
    if (!LoadSkinOrDefault(aux_, skinFile(), defaultSkinFile()) && app())
        app()->skinFallback = true;
    const auto makeRadio = [this](int text, int id, int left) {
        auto* button = new QRadioButton(QString::fromUtf16(texts_.GetText(text)), this);
        // 45 pixels at the least, wider where the caption needs it.
        button->setGeometry(left, 0, std::max(45, button->sizeHint().width()), kBand);
        button->setProperty(basic::kCommandProperty, id);
        // clicked is sent for user clicks but not for setChecked, so markClass can set the buttons
        // without running a command again.
        connect(button, &QRadioButton::clicked, this, [this, id] { OnCommand(id); });
        button->show();
        return button;
    };
    listed_ = makeRadio(0, ID_INTENSITY_LISTED, 5);
    // right() is the last pixel inside the button: at the least width of 45 the first button
    // covers 5 to 49, the second starts at 52, and two pixels stay free between them.
    otc_ = makeRadio(1, ID_INTENSITY_OTC, listed_->geometry().right() + 3);
    // Called again here because markClass does nothing until both buttons exist.
    markClass();
    maximiseFrame();
    initialised_ = true;
}

void Intensity::ApplyClass(const std::u16string& set)
{
    // An empty name changes nothing: className_ and currentClass_ keep their values.
    if (set.empty())
        return;
    std::int64_t handle = 0;
    // The call with true starts the walk over the set; the handles examined are those of the calls
    // with false in the loop.
    groups_.EnumClassify(true, set, &handle);
    for (;;) {
        handle = 0; // a failed call ends the walk
        groups_.EnumClassify(false, set, &handle);
        if (handle == 0)
            break;
        // Records without a group id are passed over, and the first one that has an id is
        // registered and ends the walk.
        if (groups_.GetGrpID(handle) != kNoGroup) {
            currentClass_ = handle;
            quonda::QuoteCtrlRegClassify(reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow)), handle);
            break;
        }
    }
    // The name is kept even when no record was found, so a later reload notice can ask for the
    // same set again. That notice passes className_ itself as set; substr builds a separate string
    // before the assignment. The cut to 29 characters matches the stored buffer.
    className_ = set.substr(0, kClassNameChars - 1);
}

QRadioButton* Intensity::radio(int id) const
{
    return id == ID_INTENSITY_LISTED ? listed_ : id == ID_INTENSITY_OTC ? otc_ : nullptr;
}

void Intensity::markClass()
{
    // Any name other than the over-the-counter set marks the listed button, an unknown or empty
    // one included.
    const bool otc = className_ == kOtcSet;
    if (listed_ && otc_) {
        listed_->setChecked(!otc);
        otc_->setChecked(otc);
    }
}

QMenu* Intensity::PrepareContextMenu()
{
    // The menu is built once and owned by the view; later calls only renew the two check marks.
    if (!menu_) {
        menu_ = new QMenu(this);
        const auto item = [this](int id, int text) {
            QAction* a = menu_->addAction(QString::fromUtf16(texts_.GetText(text)));
            a->setData(id);
            return a;
        };
        item(ID_INTENSITY_LISTED, 0)->setCheckable(true);
        item(ID_INTENSITY_OTC, 1)->setCheckable(true);
        menu_->addSeparator();
        item(ID_INTENSITY_PREV, 2);
        item(ID_INTENSITY_NEXT, 3);
        item(ID_INTENSITY_PAGE_UP, 4);
        item(ID_INTENSITY_PAGE_DOWN, 5);
    }
    const bool otc = className_ == kOtcSet;
    // The separator carries no data, which reads as 0 and matches neither class command.
    for (QAction* a : menu_->actions()) {
        if (a->data().toInt() == ID_INTENSITY_LISTED)
            a->setChecked(!otc);
        else if (a->data().toInt() == ID_INTENSITY_OTC)
            a->setChecked(otc);
    }
    return menu_;
}

void Intensity::OnCommand(int id)
{
    if (!aux_.object())
        return;
    switch (id) {
    case ID_INTENSITY_LISTED:
        ApplyClass(kListedSet);
        markClass();
        break;
    case ID_INTENSITY_OTC:
        ApplyClass(kOtcSet);
        markClass();
        break;
    case ID_INTENSITY_PREV: aux_.MovePrev(); break;
    case ID_INTENSITY_NEXT: aux_.MoveNext(); break;
    case ID_INTENSITY_PAGE_UP: aux_.MovePageUp(); break;
    case ID_INTENSITY_PAGE_DOWN: aux_.MovePageDown(); break;
    default: break;
    }
}

void Intensity::onNotice(const platform::QuoteNoticeRecord& r)
{
    // The class records were reloaded, or the server took the login again: ask anew.
    if ((r.MainType == 9 && r.SubType == 14) || (r.MainType == 14 && r.SubType == 25)) {
        ApplyClass(className_);
    } else if (r.MainType == 12 && r.SubType == 14 && r.ObjHandle == currentClass_ && currentClass_ != 0) {
        // Reached only for the chosen class, never for handle 0. The handle is put and the group
        // updated before the members are read. An empty list is not handed on, so the panel keeps
        // the members it had.
        groups_.put_Handle(currentClass_);
        groups_.UpDate();
        if (const std::vector<std::int64_t> members = groups_.members(); !members.empty())
            aux_.SetSymList(members.data(), static_cast<std::int32_t>(members.size()));
    }
    // MainType 1 matches none of the branches above, so such a notice leads to this item update
    // alone.
    if (r.MainType == 1)
        aux_.ItemChange(r.ObjHandle);
}

void Intensity::OnBusEvent(platform::WPARAM, const platform::BusEvent& event)
{
    if (!aux_.object())
        return;
    switch (event.Type) {
    case platform::BUS_QUOTENOTICE:
        if (const auto* notice = platform::busRecord<platform::QuoteNoticeRecord>(event))
            onNotice(*notice);
        break;
    case platform::BUS_QUOTE:
        if (const auto* r = quonda::quoteEvent(event); r && r->mType == 1)
            aux_.ItemChange(r->hRegQuote);
        break;
    default:
        PanelRecord(aux_, event.Type, defaultSkinFile());
        break;
    }
}

void Intensity::resizeEvent(QResizeEvent* event)
{
    ChartView::resizeEvent(event);
    // A resize can come before the chart has been created. With a view 20 pixels high the chart
    // height is held at 0 instead of -5.
    if (chart())
        chart()->setGeometry(0, kBand, width(), std::max(height() - kBand, 0));
}

void Intensity::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), kBand), platform::toQColor(platform::sysColor(platform::SysColor::Menu, palette())));
}

} // namespace tessel
