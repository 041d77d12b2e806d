// The click-order bar over the stored defaults of its owner, its side and size rules, its
// fonts and layout.
#include "tessel/watchwin/dlg_det.h"

#include "basic/ktregistry.h"
#include "basic/tests/caption_check.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/wait.h"
#include "quonda/drivers/dispids.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tessel;

namespace {

struct BarMessage {
    platform::UINT msg;
    platform::WPARAM wParam;
};

// A bar over a key of its own, its owner's messages recorded.
class ClickBarTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureGuiApp(); }

    std::unique_ptr<Dlg_Det> makeBar(const std::u16string& suffix)
    {
        auto bar = std::make_unique<Dlg_Det>();
        bar->setOwner(owner.handle());
        bar->setSuffix(suffix);
        bar->create();
        return bar;
    }
    // The room a host gives the bar: as high and as wide as its controls reach. The bar scales its
    // rows with the font and leaves its own size to the host.
    static QSize roomFor(const Dlg_Det& bar)
    {
        const QRect controls = bar.childrenRect();
        return bar.size().expandedTo(QSize(controls.right() + 1, controls.bottom() + 1));
    }
    static KtRegistry keyOf(const std::u16string& suffix) { return KtRegistry(u"Tessel\\UserData\\Detail" + suffix); }
    // A fresh, empty key per call, so cases never see each other's values (or an earlier run's).
    static std::u16string freshSuffix()
    {
        static int n = 0;
        const std::u16string suffix = u"\\Case" + QString::number(++n).toStdU16String();
        KtRegistry().DeleteKey(u"Tessel\\UserData\\Detail" + suffix);
        return suffix;
    }
    void click(Dlg_Det& bar, int id) { static_cast<QAbstractButton*>(bar.control(id))->click(); }
    static void type(Dlg_Det& bar, const QString& text)
    {
        bar.sizeEdit()->clear();
        QTest::keyClicks(bar.sizeEdit(), text);
    }
    static void saveShot(QWidget& w, const QString& name)
    {
        w.grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/" + name);
    }

    std::vector<BarMessage> messages;
    platform::MsgWnd owner{nullptr, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM) {
                               messages.push_back({msg, w});
                               return platform::LRESULT(0);
                           }};
};

TEST_F(ClickBarTest, StartsFromTheStoredValuesOfItsOwnKey)
{
    struct Case {
        const char* what;
        std::function<void(KtRegistry&)> store;
        bool securities, buy;
        int size, maximum;
        QString type;
        int entries;
    };
    const std::vector<Case> cases = {
        {"nothing stored", [](KtRegistry&) {}, true, true, 1, 499, "Stock", 3},
        {"sell stored", [](KtRegistry& k) { k.WriteInt(u"DlgDetRSell", 1); }, true, false, 1, 499, "Stock", 4},
        {"futures type 5 of three", [](KtRegistry& k) { k.WriteByte(u"DlgDetTypeSec", 0); k.WriteInt(u"DlgDetTypeFUT", 5); },
         false, true, 1, 100, "ROD", 3},
        {"options", [](KtRegistry& k) {
             k.WriteByte(u"DlgDetTypeSec", 0);
             k.WriteByte(u"DlgDetTypeOpt", 1);
             k.WriteInt(u"DlgDetSizeFUT", 150);
             k.WriteInt(u"DlgDetTypeFUT", 2);
         }, false, true, 150, 200, "FOK", 3},
        {"securities size and type", [](KtRegistry& k) { k.WriteInt(u"DlgDetSize", 0x00010007); k.WriteInt(u"DlgDetType", 2); },
         true, true, 7, 499, "Short sales", 3},
        {"values of another size", [](KtRegistry& k) {
             k.WriteInt(u"DlgDetTypeSec", 0);
             k.WriteByte(u"DlgDetSize", 9);
             k.WriteByte(u"DlgDetRSell", 1);
         }, true, true, 1, 499, "Stock", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string suffix = freshSuffix();
        {
            KtRegistry key = keyOf(suffix);
            c.store(key);
        }
        messages.clear();
        auto bar = makeBar(suffix);
        EXPECT_EQ(bar->stockLayout(), c.securities);
        const ClickOrderBar::Defaults d = bar->GetOrderDefaults();
        EXPECT_EQ(d.buy, c.buy);
        EXPECT_EQ(d.futuresLayout, !c.securities);
        EXPECT_EQ(int(d.size), c.size);
        EXPECT_EQ(bar->sizeMaximum(), c.maximum);
        EXPECT_EQ(bar->typeBox()->currentText(), c.type);
        EXPECT_EQ(bar->typeBox()->count(), c.entries);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().msg, Dlg_Det::WM_DETSIDE);
        EXPECT_EQ(messages.back().wParam, c.buy ? 1u : 0u);
    }
}

TEST_F(ClickBarTest, SellAddsTheDayTradeEntryAndPaintsTheSide)
{
    auto bar = makeBar(freshSuffix());
    bar->show();
    const auto pixel = [&] { return bar->grab().toImage().pixelColor(2, 2); };
    EXPECT_EQ(pixel(), QColor(246, 164, 164));
    saveShot(*bar, "click_bar_buy.png");

    messages.clear();
    click(*bar, Dlg_Det::IDC_SELL);
    ASSERT_EQ(bar->typeBox()->count(), 4);
    EXPECT_EQ(bar->orderTypeData(3), "7");
    EXPECT_EQ(bar->typeBox()->itemText(3), "Sell");
    EXPECT_EQ(pixel(), QColor(136, 216, 108));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].msg, Dlg_Det::WM_DETSIDE);
    EXPECT_EQ(messages[0].wParam, 0u);
    saveShot(*bar, "click_bar_sell.png");

    bar->typeBox()->setCurrentIndex(3);
    click(*bar, Dlg_Det::IDC_BUY);
    EXPECT_EQ(bar->typeBox()->count(), 3);
    EXPECT_EQ(bar->typeBox()->currentText(), "Stock");
    EXPECT_EQ(bar->orderTypeData(bar->GetOrderDefaults().typeIndex), "0");
    EXPECT_EQ(messages.back().wParam, 1u);

    // The futures layout has no day-trade entry, whichever side.
    bar->SaveSettings(false, false, 0);
    click(*bar, Dlg_Det::IDC_SELL);
    EXPECT_EQ(bar->typeBox()->count(), 3);
    EXPECT_EQ(bar->orderTypeData(0), "ROD");
}

TEST_F(ClickBarTest, TypedSizesOutsideTheRangeAreRefusedAndClamped)
{
    struct Case {
        bool securities, options;
        QString typed;
        int size;
        bool error;
    };
    const Case cases[] = {
        {true, false, "600", 499, true},  {true, false, "499", 499, false}, {false, false, "150", 100, true},
        {false, true, "150", 150, false}, {false, true, "250", 200, true},  {true, false, "0", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto bar = makeBar(freshSuffix());
        bar->SaveSettings(c.securities, c.options, 0);
        platform::MessageBoxRecorder boxes;
        messages.clear();
        type(*bar, c.typed);
        EXPECT_EQ(int(bar->GetOrderDefaults().size), c.size);
        EXPECT_EQ(bar->sizeEdit()->text(), QString::number(c.size));
        EXPECT_EQ(boxes.sawText(u"Input Error"), c.error);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().msg, Dlg_Det::WM_DETSIZE);
        // A size outside the range never reaches the owner.
        for (const BarMessage& m : messages) {
            if (m.msg == Dlg_Det::WM_DETSIZE) {
                EXPECT_LE(int(m.wParam), bar->sizeMaximum());
            }
        }
        EXPECT_EQ(int(messages.back().wParam), c.size);
    }
}

TEST_F(ClickBarTest, StepButtonsStopAtTheEndsOfTheRange)
{
    auto bar = makeBar(freshSuffix());
    platform::MessageBoxRecorder boxes;
    type(*bar, "480");
    click(*bar, Dlg_Det::IDC_PLUS50);
    EXPECT_EQ(bar->GetOrderDefaults().size, 499u);
    EXPECT_EQ(bar->sizeEdit()->text(), "499");
    type(*bar, "10");
    click(*bar, Dlg_Det::IDC_MINUS50);
    EXPECT_EQ(bar->GetOrderDefaults().size, 1u);
    click(*bar, Dlg_Det::IDC_PLUS20);
    click(*bar, Dlg_Det::IDC_MINUS5);
    EXPECT_EQ(bar->GetOrderDefaults().size, 16u);
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(ClickBarTest, FontStepsStopAtTheirLimitsAndScaleTheLayout)
{
    auto bar = makeBar(freshSuffix());
    const int base = bar->fontHeight();
    for (int i = 0; i < 40; ++i)
        bar->FontLarger();
    EXPECT_EQ(bar->fontHeight(), 31);
    for (int i = 0; i < 40; ++i)
        bar->FontSmaller();
    EXPECT_EQ(bar->fontHeight(), 12);

    bar->ApplyLayout();
    EXPECT_EQ(bar->fontHeight(), base);
    bar->FontLarger();
    bar->FontLarger();
    // Each recorded rectangle grows by 16 px of width (or as the font grows, when that is more)
    // and 5 px of height per font step, in proportion to where it lies in the bar.
    const QSize c0 = bar->size();
    const auto grown = [&](int v, int total, int add) { return int(std::lround(double(v) * (total + add) / total)); };
    const int wider = std::max(32, int(std::lround(double(c0.width()) * (base + 2) / base)) - c0.width());
    for (int id : {int(Dlg_Det::IDC_BUY), int(Dlg_Det::IDC_TYPE), int(Dlg_Det::IDC_MINUS50), int(Dlg_Det::IDC_SPIN)}) {
        SCOPED_TRACE(id);
        const QRect r = bar->recordedRect(id);
        const QRect now = bar->control(id)->geometry();
        EXPECT_EQ(now.left(), grown(r.left(), c0.width(), wider));
        EXPECT_EQ(now.top(), grown(r.top(), c0.height(), 10));
        EXPECT_EQ(now.right() + 1, grown(r.right() + 1, c0.width(), wider));
        EXPECT_EQ(now.bottom() + 1, grown(r.bottom() + 1, c0.height(), 10));
    }
    // "+5" stands over "-5"; the icon sits 5 px right of "+50", one below its top.
    const QRect plus5 = bar->control(Dlg_Det::IDC_PLUS5)->geometry(), minus5 = bar->control(Dlg_Det::IDC_MINUS5)->geometry();
    EXPECT_EQ(plus5.left(), minus5.left());
    EXPECT_EQ(plus5.width(), minus5.width());
    EXPECT_EQ(plus5.top(), grown(bar->recordedRect(Dlg_Det::IDC_PLUS5).top(), c0.height(), 10));
    const QRect plus50 = bar->control(Dlg_Det::IDC_PLUS50)->geometry();
    EXPECT_EQ(bar->control(Dlg_Det::IDC_ICON)->geometry(), QRect(plus50.right() + 6, plus50.top() + 1, 20, 20));

    // The compact bar hides its step buttons and places the icon by the order-type box.
    bar->setCompact(true);
    bar->LayoutItems();
    EXPECT_TRUE(bar->control(Dlg_Det::IDC_PLUS50)->isHidden());
    const QRect combo = bar->control(Dlg_Det::IDC_TYPE)->geometry();
    EXPECT_EQ(bar->control(Dlg_Det::IDC_ICON)->pos(), QPoint(combo.right() + 6, combo.top() + 1));
    EXPECT_EQ(bar->control(Dlg_Det::IDC_PLUS5)->x(), bar->control(Dlg_Det::IDC_MINUS10)->x());
}

// A pane narrower than the whole bar gets the bar without its step buttons, as the compact
// window's; a wide enough pane gets them back, at every font step. Nothing runs past the pane.
TEST_F(ClickBarTest, InAPaneNarrowerThanTheBarTheStepButtonsGiveWayAndComeBackWhenItFits)
{
    auto bar = makeBar(freshSuffix());
    bar->setFitToWidth(true);
    bar->show();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        const int whole = bar->fullWidth();
        for (const auto& [width, steps] : {std::pair{whole, true}, std::pair{whole - 1, false}, std::pair{whole * 2 / 3, false}}) {
            SCOPED_TRACE(width);
            bar->resize(width, roomFor(*bar).height());
            EXPECT_EQ(bar->control(Dlg_Det::IDC_PLUS50)->isVisibleTo(bar.get()), steps);
            EXPECT_EQ(bar->control(Dlg_Det::IDC_MINUS5)->isVisibleTo(bar.get()), steps);
            EXPECT_LE(bar->control(Dlg_Det::IDC_ICON)->geometry().right(), width);
            EXPECT_EQ(captioncheck::cutCaptions(*bar), std::vector<std::string>{});
        }
        bar->FontLarger();
    }
}

// The places of the template were drawn for a narrower face than the program's: every caption
// still shows whole, in each language, at the base font and a few steps larger.
TEST_F(ClickBarTest, EveryCaptionShowsWholeInEachLanguageAndFontStep)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        SCOPED_TRACE(language);
        setenv("TESSEL_UI_LANGUAGE", language, 1);
        auto bar = makeBar(freshSuffix());
        saveShot(*bar, QStringLiteral("click_bar_%1.png").arg(QLatin1String(language)));
        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE(step);
            bar->resize(roomFor(*bar));
            EXPECT_EQ(captioncheck::cutCaptions(*bar), std::vector<std::string>{});
            EXPECT_EQ(captioncheck::uncaptionedButtons(*bar), std::vector<std::string>{});
            bar->FontLarger();
        }
        // Its host gives the grown bar its room: the picture shows every control.
        bar->resize(roomFor(*bar) + QSize(4, 4));
        saveShot(*bar, QStringLiteral("click_bar_%1_large.png").arg(QLatin1String(language)));
    }
    unsetenv("TESSEL_UI_LANGUAGE");
}

TEST_F(ClickBarTest, EachOwnerKeepsItsOwnDefaults)
{
    const std::u16string detail = u"\\Detail:1:4", compact = u"\\ZoomOut";
    KtRegistry().DeleteKey(u"Tessel\\UserData\\Detail" + detail);
    KtRegistry().DeleteKey(u"Tessel\\UserData\\Detail" + compact);
    {
        auto a = makeBar(detail);
        auto b = makeBar(compact);
        click(*a, Dlg_Det::IDC_SELL);
        type(*a, "25");
        a->typeBox()->setCurrentIndex(2);
        b->SaveSettings(false, true, 0);
        type(*b, "120");
        b->typeBox()->setCurrentIndex(1);
    }
    auto a = makeBar(detail);
    auto b = makeBar(compact);
    EXPECT_FALSE(a->GetOrderDefaults().buy);
    EXPECT_EQ(a->GetOrderDefaults().size, 25u);
    EXPECT_EQ(a->typeBox()->currentText(), "Short sales");
    EXPECT_TRUE(b->GetOrderDefaults().buy);
    EXPECT_FALSE(b->stockLayout());
    EXPECT_TRUE(b->optionsMode());
    EXPECT_EQ(b->GetOrderDefaults().size, 120u);
    EXPECT_EQ(b->typeBox()->currentText(), "IOC");
    // Each mode keeps its own size and type: back to securities finds that mode's values.
    b->SaveSettings(true, false, 0);
    EXPECT_EQ(b->GetOrderDefaults().size, 1u);
    b->SaveSettings(false, true, 0);
    EXPECT_EQ(b->GetOrderDefaults().size, 120u);
    // A locked order type leaves the securities box disabled.
    a->SaveSettings(true, false, 1);
    EXPECT_FALSE(a->typeBox()->isEnabled());
}

// The data centre's keyboard search, as the bar sees it.
class PauseRecorder : public platform::Dispatch {
public:
    PauseRecorder()
    {
        addMethod(quonda::quondactrl::kPauseHook, 1, [this](platform::Args a) {
            calls.push_back(a[0].toBool());
            return platform::Variant(true);
        });
    }
    std::vector<bool> calls;
};

TEST_F(ClickBarTest, TypingTheSizePausesTheKeyboardSearch)
{
    PauseRecorder dataCentre;
    auto bar = std::make_unique<Dlg_Det>();
    bar->setDataCentre(&dataCentre);
    bar->setSuffix(freshSuffix());
    bar->create();
    bar->show();
    QApplication::setActiveWindow(bar.get());
    bar->sizeEdit()->setFocus();
    ASSERT_TRUE(platform::testing::pumpUntil([&] { return !dataCentre.calls.empty(); }));
    EXPECT_EQ(dataCentre.calls, std::vector<bool>{true});
    bar->typeBox()->setFocus();
    ASSERT_TRUE(platform::testing::pumpUntil([&] { return dataCentre.calls.size() == 2; }));
    EXPECT_EQ(dataCentre.calls.back(), false);
}

} // namespace
