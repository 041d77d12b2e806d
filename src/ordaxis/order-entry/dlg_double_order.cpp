// The multi-leg window: its layout, texts, product list, option chain, combination kinds and
// the bus events it listens to. Quotes, sends and the margin trial: dlg_double_order_send.cpp.
#include "ordaxis/order-entry/dlg_double_order.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "ordaxis/core/choice_code.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-entry/margin_trial.h"
#include "ordaxis/windows/caption_fit.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/bus_record.h"
#include "platform/language.h"
#include "platform/msg_wnd.h"
#include "platform/quote_notice_record.h"
#include "quonda/drivers/quote_event.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace ordaxis {

namespace {

// Row numbers into texts(), in the same order. The first five double as the combination kinds,
// whose codes OnInitDialog() computes from them, and kUnused17 holds an empty row so that the
// later numbers stay in place.
enum Text : int { kPriceSpread, kTimeSpread, kStraddles, kStrangles, kConversion, kIoc, kFok, kAuto, kFlatten, kBuy,
                  kSell, kStandard, kNotFound, kNoDiff, kPriceError, kOpen, kOutOfRange, kUnused17, kPremium, kMargin,
                  kDiff, kSend, kMarket, kRangeMarket, kUpdate, kClear, kCalc, kTitle, kIndexOptions, kStockOptions,
                  kCall, kPut };

constexpr char16_t kOptionSets[] = u"TWFX_TG_QOPT|TWFX_TG_SOPT";
// One of the two sets above, asked for separately to tell the index groups from the stock groups.
constexpr char16_t kIndexOptionSet[] = u"TWFX_TG_QOPT";

// The table is built on the first call and kept until the program ends. Each row gives the
// English, simplified and traditional Chinese text, and its position is its Text value.
const KtLangText& texts()
{
    static const KtLangText* table = [] {
        auto* t = new KtLangText;
        KtFillTexts(*t, {
            {u"Price Spread", u"价格价差", u"價格價差"},
            {u"Time Spread", u"时间价差", u"時間價差"},
            {u"Straddles", u"跨式组合", u"跨式組合"},
            {u"Strangles", u"勒式组合", u"勒式組合"},
            {u"Conversion/Reversals", u"逆转转换", u"逆轉轉換"},
            {u"IOC", u"IOC立刻成交否则取消", u"IOC立刻成交否則取消"},
            {u"FOK", u"FOK全部成交否则取消", u"FOK全部成交否則取消"},
            {u"Auto", u"自动", u"自動"},
            {u"Flatten", u"平仓", u"平倉"},
            {u"Buy", u"买", u"買"},
            {u"Sell", u"卖", u"賣"},
            {u"Standard", u"自设模式", u"自設模式"},
            {u"We can’t find the commodity", u"查无此商品", u"查無此商品"},
            {u"Please insert Diff", u"请输入和/差", u"請輸入和/差"},
            {u"Price Error", u"价格错误请重新输入!", u"價格錯誤請重新輸入!"},
            {u"Open", u"新仓", u"新倉"},
            {u"Out of range", u"张数必须在设定范围内", u"張數必須在設定範圍內"},
            {u"", u"", u""},
            // English has no text of its own for 18 and 19: the label shows the nearest English.
            {u"Premium", u"权利金试算", u"權利金試算"},
            {u"Margin", u"保证金试算", u"保證金試算"},
            // The captions of the window's labels and buttons, and its title.
            {u"Diff", u"和/差", u"和/差"},
            {u"Confirm", u"下单", u"下單"},
            {u"Mkt", u"市价", u"市價"},
            {u"Range", u"范围市价", u"範圍市價"},
            {u"Update", u"更新", u"更新"},
            {u"Clear", u"清除", u"清除"},
            {u"Calc", u"算", u"算"},
            {u"Multi-Leg", u"复式交易", u"複式交易"},
            // The English names of the two option sets' group lines; a Chinese interface shows
            // the data centre's own name of the group.
            {u"Index Options", u"", u""},
            {u"Stock Options", u"", u""},
            // A leg's call or put, in the words of the interface's language.
            {u"CALL", u"买权", u"買權"},
            {u"PUT", u"卖权", u"賣權"},
        });
        return t;
    }();
    return *table;
}

QComboBox* addList(QWidget* parent, int id, QRect r, bool editable = false)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    list->setEditable(editable);
    // By default Qt adds typed text as a new row on Enter. Such a row would have no class handle
    // or strike row as its data.
    if (editable)
        list->setInsertPolicy(QComboBox::NoInsert);
    list->setGeometry(r);
    return list;
}

QPushButton* addButton(QWidget* parent, int id, const QString& caption, QRect r)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in an edit field
    // could press one of them, the send button included.
    button->setAutoDefault(false);
    button->setGeometry(r);
    return button;
}

} // namespace

QString DlgDoubleOrder::text(int n) const
{
    const KtLangText& t = texts();
    const std::uint16_t language = platform::userUiLanguage();
    // 3076 writes the price error without its exclamation mark.
    if (n == kPriceError && language == 3076)
        return QString::fromUtf16(u"價格錯誤請重新輸入");
    // A language without a text of its own falls back to the English one.
    const char16_t* found = t.GetTextOf(language, n);
    return QString::fromUtf16(found ? found : t.GetTextOf(platform::kLangEnglish, n));
}

DlgDoubleOrder::DlgDoubleOrder(COrdaxisCtrl& control, const AccountHost* host, int templateId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      control_(control),
      host_(host),
      large_(templateId == kTemplateLarge)
{
    wnd_ = new platform::MsgWnd(this, [this](platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
        return onMessage(msg, wParam, lParam);
    });
    setWindowTitle(text(kTitle));
    applyLogoIcon(this);
    // The order is fixed: OnInitDialog() fills the widgets that layOut() creates, and the captions
    // are fitted once both are done.
    layOut(large_);
    OnInitDialog();
    FitCaptions(*this);   // the template's places suit the Chinese captions ("算" where English says Calc)
}

void DlgDoubleOrder::watchLegQuotes()
{
    // Both registrations are passed together, as OnBusEvent() reacts to a quote of either leg.
    control_.WatchQuotes(platform::handleToInt(wnd_->handle()), {legs_[0].registration, legs_[1].registration});
}

DlgDoubleOrder::~DlgDoubleOrder()
{
    // The legs are released while the window is still registered; taking its handle off the
    // control is the last step.
    releaseLeg(0);
    releaseLeg(1);
    closeDeferred();
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

platform::HWND DlgDoubleOrder::messageWindow() const
{
    return wnd_->handle();
}

// Template 235 in dialog units; the large-print template 308 is the same at one and a half
// times the size, with a font as much larger.
void DlgDoubleOrder::layOut(bool large)
{
    if (large) {
        QFont bigger = font();
        bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
        setFont(bigger);
    }
    // The enlargement is done in whole numbers and drops the half: a width of 41 becomes 61.
    const auto at = [large](int x, int y, int w, int h) {
        const QRect r = dialogUnits(x, y, w, h);
        return large ? QRect(r.x() * 3 / 2, r.y() * 3 / 2, r.width() * 3 / 2, r.height() * 3 / 2) : r;
    };
    addList(this, IDC_MODE, at(6, 6, 62, 14));
    addList(this, IDC_KIND, at(72, 6, 92, 14));
    // This list and the two strike lists are editable, so the user can type in them as well as
    // choose.
    addList(this, IDC_PRODUCT, at(168, 6, 126, 14), true);
    addList(this, IDC_TIME_IN_FORCE, at(6, 24, 112, 14));
    addList(this, IDC_OPEN_CLOSE, at(122, 24, 46, 14));
    lotsEdit_ = new QLineEdit(this);
    lotsEdit_->setObjectName(QString::number(IDC_LOTS));
    lotsEdit_->setGeometry(at(172, 24, 40, 14));
    // The stepper works on the edit field, which therefore has to be created first.
    lots_ = new LotStepper(lotsEdit_, this);
    lots_->setObjectName(QString::number(IDC_LOTS_SPIN));
    lots_->setGeometry(at(212, 24, 10, 14));

    // Leg 1 in the upper row, leg 2 in the lower: side, month, strike, call or put.
    const int legIds[2][4] = {{IDC_SIDE1, IDC_MONTH1, IDC_STRIKE1, IDC_CALLPUT1},
                              {IDC_SIDE2, IDC_MONTH2, IDC_STRIKE2, IDC_CALLPUT2}};
    for (int leg = 0; leg < 2; ++leg) {
        // The rows start at 46 and 64 dialog units, and their height of 14 leaves a gap of 4.
        const int y = 46 + leg * 18;
        addList(this, legIds[leg][0], at(6, y, 40, 14));
        addList(this, legIds[leg][1], at(50, y, 74, 14));
        addList(this, legIds[leg][2], at(128, y, 70, 14), true);
        addList(this, legIds[leg][3], at(202, y, 44, 14));
    }

    auto* diff = new QLabel(text(kDiff), this);
    diff->setObjectName(QString::number(IDC_PRICE_LABEL));
    diff->setGeometry(at(6, 88, 30, 14));
    price_ = new QLineEdit(this);
    price_->setObjectName(QString::number(IDC_PRICE));
    price_->setGeometry(at(38, 88, 60, 14));
    auto* trialLabel = new QLabel(text(kMargin), this);
    trialLabel->setObjectName(QString::number(IDC_TRIAL_LABEL));
    trialLabel->setGeometry(at(108, 88, 66, 14));
    auto* trial = addButton(this, IDC_TRIAL, text(kCalc), at(176, 88, 18, 14));
    auto* trialResult = new QLineEdit(this);
    trialResult->setObjectName(QString::number(IDC_TRIAL_RESULT));
    trialResult->setReadOnly(true);
    trialResult->setFocusPolicy(Qt::NoFocus);
    trialResult->setGeometry(at(196, 88, 98, 14));
    trial_ = std::make_unique<MarginTrial>(trialLabel, trialResult, text(kPremium), text(kMargin));

    auto* send = addButton(this, IDC_SEND, text(kSend), at(6, 108, 54, 16));
    auto* market = addButton(this, IDC_MARKET, text(kMarket), at(64, 108, 54, 16));
    auto* range = addButton(this, IDC_RANGE_MARKET, text(kRangeMarket), at(122, 108, 56, 16));
    auto* update = addButton(this, IDC_UPDATE, text(kUpdate), at(182, 108, 54, 16));
    auto* clear = addButton(this, IDC_CLEAR, text(kClear), at(240, 108, 54, 16));
    setFixedSize(at(0, 0, 300, 130).size());

    // activated is emitted for a choice by the user only, not for setCurrentIndex(). The handlers
    // can therefore set each other's lists without calling each other in circles, but code that
    // sets an index has to call the matching handler itself.
    connect(list(IDC_PRODUCT), &QComboBox::activated, this, [this] { OnProductChange(); });
    connect(list(IDC_MONTH1), &QComboBox::activated, this, [this] { OnMonthChange(); });
    connect(list(IDC_KIND), &QComboBox::activated, this, [this] { OnKindChange(); });
    connect(list(IDC_SIDE1), &QComboBox::activated, this, [this] { OnSide1Change(); });
    connect(list(IDC_SIDE2), &QComboBox::activated, this, [this] { OnSide2Change(); });
    connect(list(IDC_CALLPUT1), &QComboBox::activated, this, [this] { OnCallPut1Change(); });
    // Unlike activated, textChanged is also emitted when code sets the text, so OnPriceEdit() runs
    // then too.
    connect(price_, &QLineEdit::textChanged, this, [this] { OnPriceEdit(); });
    connect(send, &QPushButton::clicked, this, [this] { OnSend(); });
    connect(market, &QPushButton::clicked, this, [this] { OnMarketSend(false); });
    connect(range, &QPushButton::clicked, this, [this] { OnMarketSend(true); });
    connect(update, &QPushButton::clicked, this, [this] { OnUpdate(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(trial, &QPushButton::clicked, this, [this] { OnMargin(); });
}

// Fills the fixed lists first, then binds the drivers, and only then asks for the products. The
// strikes and months are still empty at the end; they come with the notice for the class
// registered here.
void DlgDoubleOrder::OnInitDialog()
{
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    list(IDC_MODE)->addItem(text(kStandard));
    // The item's data is the kind's code as a character: n runs from 0 to 4 and gives '1' to '5',
    // which kind() reads back.
    for (int n = kPriceSpread; n <= kConversion; ++n)
        list(IDC_KIND)->addItem(text(n), int('1' + n));
    list(IDC_TIME_IN_FORCE)->addItem(text(kIoc), QStringLiteral("IOC"));
    list(IDC_TIME_IN_FORCE)->addItem(text(kFok), QStringLiteral("FOK"));
    // Auto comes first because index 0 is selected below, which makes it the default.
    for (auto [n, data] : {std::pair{kAuto, '9'}, {kFlatten, '1'}, {kOpen, '0'}})
        list(IDC_OPEN_CLOSE)->addItem(text(n), int(data));
    for (int id : {IDC_SIDE1, IDC_SIDE2}) {
        list(id)->addItem(text(kBuy), int('B'));
        list(id)->addItem(text(kSell), int('S'));
    }
    for (int id : {IDC_CALLPUT1, IDC_CALLPUT2}) {
        list(id)->addItem(text(kCall), 0);
        list(id)->addItem(text(kPut), 1);
    }
    for (int id : {IDC_MODE, IDC_KIND, IDC_TIME_IN_FORCE, IDC_OPEN_CLOSE, IDC_SIDE1, IDC_SIDE2, IDC_CALLPUT1,
                   IDC_CALLPUT2})
        list(id)->setCurrentIndex(0);
    lots_->setRange(1, 200);
    lots_->setPosition(1);

    // FillProducts() queries qtegrpAux_, so the drivers have to be bound before it.
    qtegrpAux_.bind(control_.quoteSite());
    symbolAux_.bind(control_.quoteSite());
    quoteAux_.bind(control_.quoteSite());

    FillProducts();
    // With no products the index is -1 and OnProductChange() returns without registering anything.
    list(IDC_PRODUCT)->setCurrentIndex(list(IDC_PRODUCT)->count() > 0 ? 0 : -1);
    // Setting an index from code emits no activated signal, so both handlers are called by hand to
    // bring the window into its first state.
    OnProductChange();
    OnKindChange();
    colourBySide();
    // Replaces the 1 set above with the lower end of the preset range for options.
    lots_->setPosition(PresetLotRange(LotMarket::Options).low);
    // The user doesn't choose this one; OnCallPut1Change() derives it from leg 1.
    list(IDC_CALLPUT2)->setEnabled(false);
}

platform::LRESULT DlgDoubleOrder::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg == WM_ORDER_PRESETCHANGED) {
        // A changed preset moves the lots to its lower end, whatever number was set before.
        lots_->setPosition(PresetLotRange(LotMarket::Options).low);
    } else if (msg == platform::WM_BUSEVENT && lParam) {
        OnBusEvent(*reinterpret_cast<const platform::BusEvent*>(lParam));
    }
    return 0;
}

// Handles two kinds of event: the notice that the registered product's class has its data, which
// builds the chain, and a quote of either leg, which refreshes the window while it is armed.
void DlgDoubleOrder::OnBusEvent(const platform::BusEvent& record)
{
    const auto* noticeRecord =
        record.Type == platform::BUS_QUOTENOTICE ? platform::busRecord<platform::QuoteNoticeRecord>(record) : nullptr;
    if (noticeRecord) {
        const auto& notice = *noticeRecord;
        // Only the class registered last is accepted, so a late notice for a product chosen
        // earlier can't replace the chain. The test against 0 keeps a notice with handle 0 from
        // matching while nothing is registered.
        if (notice.MainType == 12 && notice.SubType == 14 && productRegistration_ != 0 &&
            notice.ObjHandle == productRegistration_)
            BuildChain(productRegistration_);
        return;
    }
    const auto* quote = quonda::quoteEvent(record);
    if (!quote)
        return;
    const std::int64_t registration = quote->hRegQuote;
    // A registration of 0 is refused first, as it would otherwise match a leg that has none.
    if (quote->mType != 1 || registration == 0 ||
        (registration != legs_[0].registration && registration != legs_[1].registration))
        return;
    if (armed_) {
        // The flag is set just for the length of the call and tells a refresh caused by a quote
        // from a press of the update button.
        refreshing_ = true;
        OnUpdate();
        refreshing_ = false;
    }
}

// Every listed product of the option sets: the classes of the top level directly, then each
// group as a "-------name-------" line followed by its members. A line's data is its class
// handle (0 for a group's line). The data centre names the groups in Chinese: an English
// interface names a group's line by its set, as the class tree titles the sets.
void DlgDoubleOrder::FillProducts()
{
    QComboBox* products = list(IDC_PRODUCT);
    products->clear();
    using Class = quonda::QtegrpAuxDriver::ClassEntry;
    // The classes are fetched once and walked several times; groups below keeps pointers into this
    // vector, so it must not change while they are in use.
    const std::vector<Class> all = qtegrpAux_.classesOf(kOptionSets);
    const std::uint16_t language = platform::userUiLanguage();
    const bool chinese = language == platform::kLangSimplifiedChinese || platform::isTraditionalChinese(language);
    std::vector<std::int64_t> indexOptions;
    if (!chinese)
        for (const Class& c : qtegrpAux_.classesOf(kIndexOptionSet))
            indexOptions.push_back(c.handle);
    const auto groupName = [&](const Class& c) {
        if (chinese)
            return QString::fromStdU16String(c.name);
        // Only two sets are listed, so a group that isn't among the index options belongs to the
        // stock options.
        const bool index = std::find(indexOptions.begin(), indexOptions.end(), c.handle) != indexOptions.end();
        return text(index ? kIndexOptions : kStockOptions);
    };
    const auto name = [](const Class& c) { return QString::fromStdU16String(c.name); };
    std::vector<const Class*> groups;
    for (const Class& c : all) {
        // A group id of -1 marks a group's own entry. It is kept for the second pass, which puts
        // the groups after the products of the top level.
        if (qtegrpAux_.GetGrpID(c.handle) == -1)
            groups.push_back(&c);
        else if (qtegrpAux_.sameBranch(c.handle, 0))
            products->addItem(name(c), QVariant::fromValue<qlonglong>(c.handle));
    }
    for (const Class* group : groups) {
        products->addItem(QStringLiteral("-------") + groupName(*group) + QStringLiteral("-------"),
                          QVariant::fromValue<qlonglong>(0));
        // A group without members still gets its line, with nothing below it.
        for (const Class& c : all)
            if (qtegrpAux_.GetGrpID(c.handle) != -1 && qtegrpAux_.sameBranch(c.handle, group->handle))
                products->addItem(name(c), QVariant::fromValue<qlonglong>(c.handle));
    }
}

void DlgDoubleOrder::OnProductChange()
{
    QComboBox* products = list(IDC_PRODUCT);
    if (products->currentIndex() < 0)
        return;
    const std::int64_t classHandle = products->currentData().toLongLong();
    // On a group's line nothing is registered: productRegistration_ stays as it was, and so does
    // the chain on show. Otherwise the chain follows later, when the notice for this registration
    // arrives.
    if (classHandle != 0)
        productRegistration_ = control_.RegClassify(classHandle);
}

// Replaces the months and strikes with those of the class. Items in the month and strike lists
// hold indexes into chain_ as their data, so the lists are emptied before the chain they refer to
// is rebuilt.
void DlgDoubleOrder::BuildChain(std::int64_t classHandle)
{
    for (int id : {IDC_MONTH1, IDC_MONTH2, IDC_STRIKE1, IDC_STRIKE2})
        list(id)->clear();
    // members() is read after the handle has been set and the driver updated, so that it answers
    // for this class.
    qtegrpAux_.put_Handle(classHandle);
    qtegrpAux_.UpDate();
    std::vector<ChainOption> options;
    for (const std::int64_t h : qtegrpAux_.members()) {
        symbolAux_.put_Handle(h);
        // Only a text that starts with 'P' makes a put; anything else, an empty text included,
        // goes into the chain as a call.
        options.push_back({h, symbolAux_.get_Eprc(), symbolAux_.get_Setm(), symbolAux_.get_SetmAux(),
                           symbolAux_.get_Poc().starts_with(u'P')});
    }
    chain_.build(options);
    for (int id : {IDC_MONTH1, IDC_MONTH2}) {
        for (std::size_t m = 0; m < chain_.months().size(); ++m)
            list(id)->addItem(OptionChain::monthText(chain_.months()[m]), int(m));
        list(id)->setCurrentIndex(list(id)->count() > 0 ? 0 : -1);
    }
    // Setting the month's index above emits no signal, so the strikes are filled by this call.
    OnMonthChange();
}

// Both strike lists show the strikes that have a call in leg 1's month.
void DlgDoubleOrder::OnMonthChange()
{
    QComboBox* strike1 = list(IDC_STRIKE1);
    QComboBox* strike2 = list(IDC_STRIKE2);
    strike1->clear();
    strike2->clear();
    const QComboBox* month = list(IDC_MONTH1);
    if (month->currentIndex() < 0)
        return;
    // The index into the chain's months, not the month itself.
    const int m = month->currentData().toInt();
    for (int row = 0; row < int(chain_.strikes().size()); ++row) {
        const std::int64_t call = chain_.at(row, m, false);
        // Strikes without a call are left out, so a position in the list need not be the chain's
        // row. With no call in row 1 of three, the two items hold 0 and 2 as their data.
        if (call == 0)
            continue;
        // The number of decimals comes from the call's own record, which has to be selected before
        // the strike is formatted.
        symbolAux_.put_Handle(call);
        const QString strike = QString::number(chain_.strikes()[std::size_t(row)], 'f', symbolAux_.get_fpDeciamlPoint());
        strike1->addItem(strike, row);
        strike2->addItem(strike, row);
    }
    strike1->setCurrentIndex(strike1->count() > 0 ? 0 : -1);
    strike2->setCurrentIndex(strike2->count() > 0 ? 0 : -1);
}

char DlgDoubleOrder::kind() const
{
    const QComboBox* kinds = list(IDC_KIND);
    // With nothing selected the window behaves as for a price spread.
    return kinds->currentIndex() < 0 ? '1' : dataOf(kinds);
}

// Which leg-2 lists a kind shows, and how leg 2 follows leg 1.
void DlgDoubleOrder::OnKindChange()
{
    const char k = kind();
    list(IDC_SIDE2)->setVisible(true);
    // A time spread differs in the month, a price spread in the strike, a strangle in strike and
    // call or put, and straddles and conversions in call or put alone. What is hidden is the part
    // leg 2 shares with leg 1.
    list(IDC_MONTH2)->setVisible(k == '2');
    list(IDC_STRIKE2)->setVisible(k == '1' || k == '4');
    list(IDC_CALLPUT2)->setVisible(k == '3' || k == '4' || k == '5');
    // Straddles and strangles take one side for both legs: leg 2's side follows leg 1's.
    list(IDC_SIDE2)->setEnabled(k != '3' && k != '4');
    // A new kind starts again from a call in leg 1, bought except in a time spread, where it is
    // sold. Both are set before the calls below, which derive leg 2 and the colour from them.
    list(IDC_CALLPUT1)->setCurrentIndex(0);
    list(IDC_SIDE1)->setCurrentIndex(k == '2' ? 1 : 0);
    OnCallPut1Change();
    deriveSide2();
    colourBySide();
}

void DlgDoubleOrder::deriveSide2()
{
    const char k = kind();
    // Index 0 is buy and 1 is sell, so 1 - side1 gives the opposite. Without the lower bound an
    // empty selection of -1 would give 2, a row that doesn't exist.
    const int side1 = std::max(0, list(IDC_SIDE1)->currentIndex());
    list(IDC_SIDE2)->setCurrentIndex(k == '3' || k == '4' ? side1 : 1 - side1);
}

void DlgDoubleOrder::OnSide1Change()
{
    deriveSide2();
    colourBySide();
}

void DlgDoubleOrder::OnSide2Change()
{
    const char k = kind();
    // The reverse of deriveSide2(): in these kinds the sides are opposite, so changing leg 2 turns
    // leg 1 around. Straddles and strangles need no case, their leg 2 list being disabled.
    if (k == '1' || k == '2' || k == '5')
        list(IDC_SIDE1)->setCurrentIndex(1 - std::max(0, list(IDC_SIDE2)->currentIndex()));
    colourBySide();
}

// In kinds 3 to 5 leg 2 is always the other of call and put.
void DlgDoubleOrder::OnCallPut1Change()
{
    const char k = kind();
    // In kinds 1 and 2 the list is hidden and its index stays as it was, so it says nothing about
    // leg 2 there.
    if (k == '3' || k == '4' || k == '5')
        list(IDC_CALLPUT2)->setCurrentIndex(1 - std::max(0, list(IDC_CALLPUT1)->currentIndex()));
}

void DlgDoubleOrder::colourBySide()
{
    // Leg 1's side alone sets the background: green for selling, light red otherwise. update()
    // then asks for the repaint in which paintEvent() uses the new colour.
    surface_ = QColor(dataOf(list(IDC_SIDE1)) == 'S' ? qRgb(136, 216, 108) : qRgb(246, 164, 164));
    update();
}

void DlgDoubleOrder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), surface_);
}

} // namespace ordaxis
