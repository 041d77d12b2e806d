// The grid order window's container against the demo servers: size steps, wheel, skins and the
// stored configuration, the Enter and arrow walk, and the commodity entry (symbol list, tree
// dialogs, wrong markets, clicked prices through the COM order object, closed markets and the
// trading-unit label), with screenshots of every tab, skin and size.
#include "grid_fixture.h"

#include "basic/tests/caption_check.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/stored_zoom.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/grid/dlg_nine_check_choice.h"
#include "../../foreign/tests/caption_room.h"
#include "ordaxis/order-entry/class_tree_picker.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "reference_feed.h"

#include "platform/codepage.h"
#include "platform/msg_wnd.h"
#include "platform/skin_record.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace gridtest;

namespace {

QColor pixelAt(QWidget* w, QPoint p)
{
    return w->grab().toImage().pixelColor(p);
}

void shootAs(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(folder + "/" + name));
}

void wheel(QWidget* w, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent e(QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    // As a wheel over the window reaches it: through its viewport.
    QApplication::sendEvent(static_cast<QAbstractScrollArea*>(w)->viewport(), &e);
}

// The labels and list items of a panel that hold a Chinese character (the buttons have their
// shared check).
std::vector<std::string> chineseTexts(const QWidget& panel)
{
    const auto chinese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF; });
    };
    std::vector<std::string> found;
    for (const QLabel* l : panel.findChildren<QLabel*>())
        if (!l->isHidden() && chinese(l->text()))
            found.push_back(l->text().toStdString());
    for (const QComboBox* c : panel.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            if (chinese(c->itemText(i)))
                found.push_back(c->itemText(i).toStdString());
    return found;
}

// The controls shown in the window's content that lie past the visible part of the window (under
// its edge until scrolled).
std::vector<std::string> pastTheEdge(const COkCodeDlg& w)
{
    std::vector<std::string> found;
    const QRect visible = w.viewport()->rect();
    for (const QWidget* c : w.content()->findChildren<QWidget*>()) {
        const QRect at(c->mapTo(w.viewport(), QPoint(0, 0)), c->size());
        if (c->isVisibleTo(w.content()) && !c->isWindow() && !visible.contains(at))
            found.push_back(std::string(c->metaObject()->className()) + " " + std::to_string(at.right()) + "," +
                            std::to_string(at.bottom()) + " past " + std::to_string(visible.right()) + "," +
                            std::to_string(visible.bottom()));
    }
    return found;
}

std::u16string tw(const char16_t* text)
{
    return text;
}

} // namespace

TEST_F(GridWindow, EveryButtonHasACaptionInEnglishAndInChinese)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        COkCodeDlg& w = open();
        EXPECT_EQ(uncaptionedButtons(w), std::vector<std::string>()) << language;
        if (std::string(language) == "1033")
            shootAs(host.get(), QStringLiteral("grid_english.png"));
        close();
    }
}

TEST_F(GridWindow, EveryCaptionIsWholeInEachLanguageAndEnglishShowsNoChinese)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        COkCodeDlg& w = open();
        const bool english = std::string(language) == "1033";
        // Each tab with its panel as it opens, the securities panel in odd shares (its labels
        // change) and the options panel in both modes.
        const std::pair<const char*, std::function<void()>> views[] = {
            {"securities", [&] { w.OnSecuritiesTab(); }},
            {"odd", [&] { click(*w.securitiesPanel(), CDlgNineCheckBond::IDC_ODD); }},
            {"emerging", [&] { w.OnEmergingTab(); }},
            {"futures", [&] { w.OnFuturesTab(); }},
            {"spread", [&] { click(*w.futuresPanel(), CDlgNineCheckFutures::IDC_SPREAD); }},
            {"options", [&] { w.OnOptionsTab(); }},
            {"combination", [&] { click(*w.optionsPanel(), CDlgNineCheckChoice::IDC_COMBO); }},
        };
        for (const auto& [name, show] : views) {
            show();
            const std::string where = std::string(language) + " " + name;
            NineCheckPanel& panel = *w.currentPanel();
            EXPECT_GE(foreigntest::expectCaptionsWhole(panel, where), 15) << where;
            EXPECT_EQ(captioncheck::offRowControls(panel), std::vector<std::string>()) << where;
            foreigntest::expectCaptionsWhole(*w.widget(), where + " tabs");
            EXPECT_LE(panel.geometry().right(), w.widget()->width()) << where;
            if (english) {
                EXPECT_EQ(chineseCaptionedButtons(*w.widget()), std::vector<std::string>()) << where;
                EXPECT_EQ(chineseTexts(panel), std::vector<std::string>()) << where;
            }
            shootAs(w.widget(), QStringLiteral("grid-captions-%1-%2.png").arg(language, name));
        }
        close();
    }
}

// The futures account of the futures and options tabs is named for its market, in the language of
// the interface; an English name stands apart from the account number.
TEST_F(GridWindow, AFuturesAccountIsNamedForItsMarketInEveryLanguage)
{
    const struct {
        const char* language;
        QString futures, options;
    } cases[] = {
        {"1033", QStringLiteral("Futures "), QStringLiteral("Futures ")},
        {"2052", QStringLiteral("期货"), QStringLiteral("期货")},
        {"1028", QStringLiteral("期貨"), QStringLiteral("期貨")},
    };
    for (const auto& c : cases) {
        ScopedUiLanguage ui(c.language);
        COkCodeDlg& w = open();
        for (const auto& [panel, prefix] : {std::pair<NineCheckPanel*, QString>{w.futuresPanel(), c.futures}, {w.optionsPanel(), c.options}}) {
            QComboBox* accounts = panel->combo(IDC_ACCOUNT);
            ASSERT_NE(accounts, nullptr);
            ASSERT_TRUE(pump([accounts] { return accounts->count() > 0; })) << c.language;
            for (int i = 0; i < accounts->count(); ++i)
                EXPECT_EQ(accounts->itemText(i).toStdString(), (prefix + QStringLiteral("F000000-9801234")).toStdString()) << c.language;
        }
        close();
    }
}

TEST_F(GridWindow, OnItsOwnTheWindowShowsEveryControlWithoutScrollingAndInAPaneKeepsThePanesSize)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        COkCodeDlg own(*control, nullptr);
        own.show();
        const std::pair<const char*, std::function<void()>> views[] = {
            {"securities", [&] { own.OnSecuritiesTab(); }},
            {"futures", [&] { own.OnFuturesTab(); }},
            {"options", [&] { own.OnOptionsTab(); }},
            {"combination", [&] { click(*own.optionsPanel(), CDlgNineCheckChoice::IDC_COMBO); }},
        };
        for (const auto& [name, show] : views) {
            show();
            QCoreApplication::processEvents();   // the scroll bars settle as the window shows
            EXPECT_EQ(pastTheEdge(own), std::vector<std::string>{}) << language << " " << name;
        }
        shootAs(&own, QStringLiteral("grid-own-%1.png").arg(language));
        COkCodeDlg& pane = open();
        EXPECT_EQ(pane.size(), host->size()) << language;
        close();
    }
}

TEST_F(GridWindow, StoredSizeStepsZoomAndTheWheel)
{
    struct Case {
        std::int32_t stored, applied;
    };
    // A damaged level (INT_MAX) opens at the largest stored level instead of overflowing sizes.
    for (const Case c : {Case{-3, 0}, Case{-4, -2}, Case{3, 3}, Case{0, 0}, Case{INT32_MAX, kLargestStoredZoom},
                         Case{INT32_MIN, -2}}) {
        KtRegistry(u"Order\\NineDlgConfig").WriteInt(u"DlgSizeIndex", c.stored);
        COkCodeDlg& w = open();
        EXPECT_EQ(w.sizeIndex(), c.applied) << c.stored;
        EXPECT_EQ(w.securitiesPanel()->sizeIndex(), c.applied) << c.stored;
        close();
    }
    KtRegistry(u"Order\\NineDlgConfig").WriteInt(u"DlgSizeIndex", -4);
    COkCodeDlg& w = open();
    const QSize small = w.securitiesPanel()->size();
    toGrid(platform::BUS_ZOOMOUT, 0, nullptr);
    EXPECT_EQ(w.sizeIndex(), -2) << "zooming out at -2 does nothing";
    EXPECT_EQ(w.securitiesPanel()->size(), small);
    const auto expectRowsKept = [&](const char* where) {
        for (const NineCheckPanel* panel : std::initializer_list<const NineCheckPanel*>{w.securitiesPanel(), w.futuresPanel(), w.optionsPanel()})
            EXPECT_EQ(captioncheck::offRowControls(*panel), std::vector<std::string>()) << where;
    };
    expectRowsKept("smallest");
    shootAs(host.get(), "grid-size-minus2.png");
    toGrid(platform::BUS_CMD33000, 0, nullptr);
    EXPECT_EQ(w.sizeIndex(), 0);
    // The template's size, wider only where a caption needs more than its cell (the margin
    // trial's caption).
    EXPECT_EQ(w.securitiesPanel()->height(), NineCheckPanel::kHeight);
    EXPECT_GE(w.securitiesPanel()->width(), NineCheckPanel::kWidth);
    EXPECT_LT(w.securitiesPanel()->width(), NineCheckPanel::kWidth + 24);
    EXPECT_EQ(w.futuresPanel()->size(), w.securitiesPanel()->size());

    wheel(&w, 119, Qt::ControlModifier);
    EXPECT_EQ(w.sizeIndex(), 0) << "a wheel step below 120 does nothing";
    wheel(&w, 120, Qt::NoModifier);
    EXPECT_EQ(w.sizeIndex(), 0) << "without Ctrl the wheel scrolls";
    wheel(&w, 120, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.sizeIndex(), 0) << "only Ctrl alone sizes";
    wheel(&w, 240, Qt::ControlModifier);
    EXPECT_EQ(w.sizeIndex(), 1);
    wheel(&w, -120, Qt::ControlModifier);
    EXPECT_EQ(w.sizeIndex(), 0);
    toGrid(platform::BUS_ZOOMIN, 0, nullptr);
    toGrid(platform::BUS_ZOOMIN, 0, nullptr);
    EXPECT_EQ(w.sizeIndex(), 2);
    EXPECT_EQ(w.securitiesPanel()->height(), NineCheckPanel::kHeight + 36);
    // Larger, the trial's caption and the row titles need a few pixels more than their cells, and
    // every column after them moves over by as much.
    EXPECT_GE(w.securitiesPanel()->width(), NineCheckPanel::kWidth + 48);
    EXPECT_LT(w.securitiesPanel()->width(), NineCheckPanel::kWidth + 48 + 32);
    EXPECT_EQ(w.securitiesPanel()->fontHeight(), 18);
    expectRowsKept("larger");
    shootAs(host.get(), "grid-size-plus2.png");
}

TEST_F(GridWindow, SkinsPaintTheBackgroundAndTheStoredValuesRoundTrip)
{
    COkCodeDlg& w = open();
    const QPoint below(5, w.content()->height() - 3);   // under the panel, on the window's own background
    struct Case {
        std::int32_t skin;
        QColor background;
        int tabBitmap;
    };
    for (const Case c : {Case{1, QColor(6, 31, 52), 371}, Case{2, QColor(0, 0, 0), 373}, Case{0, QColor(255, 255, 255), 371}}) {
        platform::SkinRecord record{c.skin};   // as the main frame sends it
        toGrid(platform::BUS_SKIN, sizeof record, &record);
        EXPECT_EQ(w.skinType(), c.skin);
        EXPECT_EQ(pixelAt(w.content(), below), c.background) << c.skin;
        EXPECT_EQ(w.tabBitmap(), c.tabBitmap) << c.skin;
        shootAs(host.get(), QStringLiteral("grid-skin-%1.png").arg(c.skin));
    }
    platform::SkinRecord black{2};
    toGrid(platform::BUS_SKIN, sizeof black, &black);
    EXPECT_EQ(w.backgroundColor(), QColor(0, 0, 0));
    toGrid(platform::BUS_SKIN, 0, reinterpret_cast<void*>(std::intptr_t(1)));   // no record: nothing to follow
    EXPECT_EQ(w.skinType(), 2);
    toGrid(platform::BUS_ZOOMIN, 0, nullptr);
    platform::SkinRecord unknown{7};
    toGrid(platform::BUS_SKIN, sizeof unknown, &unknown);
    EXPECT_EQ(w.skinType(), 7);
    EXPECT_EQ(w.backgroundColor(), QColor(0, 0, 0)) << "another index changes only the skin type";
    close();
    KtRegistry config(u"Order\\NineDlgConfig");
    std::int32_t value = 0;
    ASSERT_TRUE(config.ReadInt(u"BkColorRGB", value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(config.ReadInt(u"DlgSizeIndex", value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(config.ReadInt(u"SkinType", value));
    EXPECT_EQ(value, 7);

    // Values that are not 4 bytes long read as the defaults.
    config.WriteWord(u"BkColorRGB", 0);
    config.WriteWord(u"DlgSizeIndex", 2);
    config.WriteWord(u"SkinType", 2);
    COkCodeDlg& again = open();
    EXPECT_EQ(again.sizeIndex(), 0);
    EXPECT_EQ(again.skinType(), 0);
    EXPECT_EQ(again.backgroundColor(), QColor(255, 255, 255));
}

TEST_F(GridWindow, EnterAndArrowsWalkThePanelsRing)
{
    COkCodeDlg& w = open();
    CDlgNineCheckBond& p = *w.securitiesPanel();
    p.item(IDC_SYMBOL)->setFocus();
    ASSERT_TRUE(pump([&] { return QApplication::focusWidget() == p.item(IDC_SYMBOL); }));
    for (int next : {IDC_UNITS, IDC_PRICE, IDC_SEND}) {
        w.OnEnter();
        EXPECT_EQ(QApplication::focusWidget(), p.item(next)) << next;
    }
    w.OnArrow(true);
    EXPECT_EQ(QApplication::focusWidget(), p.item(IDC_SYMBOL)) << "Down on the send button wraps";
    w.OnArrow(false);
    EXPECT_EQ(QApplication::focusWidget(), p.item(IDC_SEND));
    // Enter on the send button presses it: with nothing filled in, the commodity is missing.
    w.OnEnter();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, tw(u"請選擇商品。"));
    EXPECT_EQ(boxes.calls()[0].caption, tw(u"提示(AP)"));

    // Enter while the symbol list shows takes its highlighted symbol.
    const quotesim::USymbol& stock = stockOf(false);
    p.item(IDC_SYMBOL)->setFocus();
    type(p, stock.code.left(2));
    ASSERT_TRUE(w.symbolList()->isVisible());
    w.OnEnter();
    EXPECT_FALSE(w.symbolList()->isVisible());
    EXPECT_FALSE(p.itemText(IDC_SYMBOL).isEmpty());
    EXPECT_EQ(p.symbol.Symbol, p.itemText(IDC_SYMBOL));
    EXPECT_EQ(QApplication::focusWidget(), p.item(IDC_SYMBOL));
}

// A refusal's box taken away with Enter: the box takes the key's press, and the release reaches
// the grid through the keyboard hook with the focus where the box left it. It presses nothing a
// second time (the send button that asked, by Enter or by a click) and moves nothing (the units
// field a range message sends the focus to); the next Enter presses again.
TEST_F(GridWindow, TheEnterThatDismissesARefusalAsksNoSecondTime)
{
    COkCodeDlg& w = open();
    const auto release = [&] { QTest::keyRelease(host->windowHandle(), Qt::Key_Return); };
    const auto enter = [&] {
        QTest::keyPress(host->windowHandle(), Qt::Key_Return);
        release();
    };
    CDlgNineCheckBond& bond = *w.securitiesPanel();
    CDlgNineCheckFutures& futures = *w.futuresPanel();
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    struct Case {
        const char* name;
        NineCheckPanel* panel;
        std::function<void()> fill;
        bool byMouse;
        std::u16string text;
        int focusAfter;
    };
    const Case cases[] = {
        {"Enter on send, no commodity", &bond, [&] { w.OnSecuritiesTab(); }, false, tw(u"請選擇商品。"), IDC_SEND},
        {"click on send, no commodity", &bond, [&] { w.OnSecuritiesTab(); }, true, tw(u"請選擇商品。"), IDC_SEND},
        {"Enter on send, units out of range", &futures,
         [&] {
             w.OnFuturesTab();
             enterSymbol(futures, future.code);
             futures.setItemText(IDC_PRICE, QStringLiteral("100"));
             futures.setItemText(IDC_UNITS, QStringLiteral("101"));
         },
         false, u"口數必須在設定範圍內1~100", IDC_UNITS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        QComboBox* accounts = c.panel->combo(IDC_ACCOUNT);
        ASSERT_TRUE(pump([accounts] { return accounts->currentIndex() >= 0; })) << "an account to send for";
        host->activateWindow();   // the symbol list a code was typed into may have had it
        ASSERT_TRUE(pump([&] { return host->isActiveWindow(); })) << "host->isActiveWindow()";
        QWidget* send = c.panel->item(IDC_SEND);
        send->setFocus();
        ASSERT_TRUE(pump([&] { return QApplication::focusWidget() == send; }));
        ASSERT_EQ(COrdaxisApp::keyboardTarget, w.messageWindow());
        const std::size_t asked = boxes.calls().size();
        if (c.byMouse)
            QTest::mouseClick(send, Qt::LeftButton);
        else
            enter();
        ASSERT_EQ(boxes.calls().size(), asked + 1);
        EXPECT_EQ(boxes.calls().back().text, c.text);
        ASSERT_EQ(QApplication::focusWidget(), c.panel->item(c.focusAfter));
        release();   // the Enter that took the box away
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.calls().size(), asked + 1) << "asked again";
        EXPECT_EQ(QApplication::focusWidget(), c.panel->item(c.focusAfter)) << "the focus moved on";
        if (c.focusAfter == IDC_SEND) {
            enter();
            EXPECT_EQ(boxes.calls().size(), asked + 2) << "the next Enter presses the button";
            release();   // and the Enter that took that box away
            EXPECT_EQ(boxes.calls().size(), asked + 2);
        }
    }
    shootAs(host.get(), "grid-enter-after-refusal.png");
}

TEST_F(GridWindow, EmergingPicksAskOnTheSecuritiesTabAndTreePicksNever)
{
    COkCodeDlg& w = open();
    CDlgNineCheckBond& p = *w.securitiesPanel();
    const quotesim::USymbol& board = stockOf(true);
    auto pick = [&](const QByteArray& code) {
        enterSymbol(p, code);
    };
    boxes.setAnswer(platform::IDCANCEL);
    pick(board.code);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, COkCodeDlg::text(COkCodeDlg::kToEmerging).toStdU16String());
    EXPECT_EQ(w.marketKind(), COkCodeDlg::kSecurities) << "Cancel stays on the tab";
    EXPECT_TRUE(p.itemText(IDC_SYMBOL).isEmpty());

    boxes.setAnswer(platform::IDOK);
    pick(board.code);
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(w.marketKind(), COkCodeDlg::kEmerging) << "OK switches to the emerging tab";
    EXPECT_EQ(p.itemText(IDC_SYMBOL), QString::fromLatin1(board.code));
    EXPECT_FALSE(p.item(CDlgNineCheckBond::IDC_MARKET)->isVisible());
    shootAs(host.get(), "grid-tab-emerging.png");

    // The tree dialog's pick goes in without a question, and the first list notice after the
    // dialog closed is swallowed.
    w.OnSecuritiesTab();
    const std::int64_t handle = hInfoOf(board);
    w.runTree = [&](ClassTreePicker& d) {
        d.m_hPicked = handle;
        d.m_PickedSymbol = QString::fromLatin1(board.code);
        d.m_PickedExch = 1;
        d.m_PickedsExch = 4;
        d.m_PickedName = QStringLiteral("board");
        return 1;
    };
    click(p, IDC_PICK);
    EXPECT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(p.symbol.hInfo, handle);
    EXPECT_EQ(p.itemText(IDC_SYMBOL), QString::fromLatin1(board.code));
    EXPECT_TRUE(w.skipNextPick);
    const QString before = p.itemText(IDC_SYMBOL);
    platform::sendMessage(w.messageWindow(), WM_SYM_PICKED);
    EXPECT_FALSE(w.skipNextPick);
    EXPECT_EQ(p.itemText(IDC_SYMBOL), before);
    EXPECT_EQ(boxes.calls().size(), 2u);
    EXPECT_TRUE(p.item(CDlgNineCheckBond::IDC_ODD)->isEnabled());

    // The emerging board's gold, a code beginning "AU", trades regular lots only.
    click(p, CDlgNineCheckBond::IDC_ODD);
    const quotesim::USymbol& gold = symbolCoded("AU01");
    w.runTree = [&](ClassTreePicker& d) {
        d.m_hPicked = hInfoOf(gold);
        d.m_PickedSymbol = QString::fromLatin1(gold.code);
        d.m_PickedExch = 1;
        d.m_PickedsExch = 4;
        return 1;
    };
    click(p, IDC_PICK);
    EXPECT_TRUE(p.IsChecked(CDlgNineCheckBond::IDC_REGULAR));
    EXPECT_FALSE(p.IsChecked(CDlgNineCheckBond::IDC_ODD));
    EXPECT_FALSE(p.item(CDlgNineCheckBond::IDC_ODD)->isEnabled());
}

TEST_F(GridWindow, TheFuturesTabRefusesAnotherMarket)
{
    COkCodeDlg& w = open();
    w.OnFuturesTab();
    shootAs(host.get(), "grid-tab-futures.png");
    CDlgNineCheckFutures& f = *w.futuresPanel();
    // The futures tab lists only futures; a stock can still reach its pick through the list.
    std::u16string code = QString::fromLatin1(stockOf(false).code).toStdU16String();
    w.symbolList()->FindSymbols(code, 'S');
    if (boxes.calls().empty())
        platform::sendMessage(w.messageWindow(), WM_SYM_PICKED);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, tw(u"此商品不是期貨商品"));
    EXPECT_EQ(f.symbol.hInfo, 0);
    EXPECT_EQ(COrdaxisApp::instance().sendMessageFlag, 1);

    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    enterSymbol(f, future.code);
    EXPECT_EQ(f.itemText(IDC_SYMBOL), QString::fromLatin1(future.code));
    EXPECT_EQ(f.symbol.Exch, 2);
}

TEST_F(GridWindow, AClickedPriceOpensItsTabThroughTheComObject)
{
    CCOMOrder com;
    com.put_OcxHandle(control->GetHandle());
    auto paneWidget = std::make_unique<QWidget>();
    paneWidget->resize(480, 380);
    platform::MsgWnd paneWnd(paneWidget.get(), [](platform::UINT, platform::WPARAM, platform::LPARAM) { return 0; });
    std::int64_t handle = 0;
    com.DlgNOrder(platform::handleToInt(paneWnd.handle()), &handle);
    ASSERT_NE(handle, 0);
    auto* w = dynamic_cast<COkCodeDlg*>(com.gridWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), paneWidget.get());
    EXPECT_EQ(platform::handleToInt(w->messageWindow()), handle);
    EXPECT_EQ(control->windowFactories().gridOrderWindow(*control), static_cast<GridOrderPanels*>(w))
        << "the report window finds the grid window through the control";
    paneWidget->show();

    const quotesim::USymbol& stock = stockOf(false);
    com.PointValue(hInfoOf(stock), kNoPrice, 0x11);
    EXPECT_EQ(w->marketKind(), COkCodeDlg::kSecurities);
    CDlgNineCheckBond& p = *w->securitiesPanel();
    EXPECT_EQ(p.itemText(IDC_SYMBOL), QString::fromLatin1(stock.code));
    EXPECT_TRUE(p.IsChecked(IDC_BUY));
    EXPECT_EQ(p.itemText(IDC_UNITS), QStringLiteral("1"));
    EXPECT_EQ(p.itemText(IDC_PRICE), QString::fromUtf16(u"市價"));
    EXPECT_EQ(paneWidget->focusWidget(), p.item(IDC_SEND));
    EXPECT_TRUE(boxes.calls().empty());
    shootAs(paneWidget.get(), "grid-tab-securities.png");

    // A future on the sell side with no price: the price field stays empty.
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    com.PointValue(hInfoOf(future), kNoPrice, 0x12);
    EXPECT_EQ(w->marketKind(), COkCodeDlg::kFutures);
    EXPECT_TRUE(w->futuresPanel()->IsChecked(IDC_SELL));
    EXPECT_EQ(w->futuresPanel()->itemText(IDC_PRICE), QString());

    // The report window hands a position to the futures panel.
    GridOrderPanels& panels = *w;
    PanelCommodity commodity{hInfoOf(future), 2, 0, QString::fromLatin1(future.code), QStringLiteral("near month")};
    panels.PutCommodity(PanelKind::Futures, commodity, false);
    panels.SetCheck(PanelKind::Futures, CDlgNineCheckFutures::IDC_CLOSE, true);
    panels.SetLots(PanelKind::Futures, QStringLiteral("4"));
    panels.SetSide(PanelKind::Futures, 'B');
    EXPECT_EQ(w->futuresPanel()->symbol.hInfo, commodity.handle);
    EXPECT_EQ(w->futuresPanel()->itemText(CDlgNineCheckFutures::IDC_NAME), QStringLiteral("near month"));
    EXPECT_TRUE(w->futuresPanel()->IsChecked(CDlgNineCheckFutures::IDC_CLOSE));
    EXPECT_EQ(w->futuresPanel()->itemText(IDC_UNITS), QStringLiteral("4"));
    EXPECT_TRUE(w->futuresPanel()->IsChecked(IDC_BUY));

    // A closed market asks first; No keeps the window as it was.
    sim->sendBody(ordersim::exchangeStateBody(1, 1, 'C', 9, "ALL"));
    ASSERT_TRUE(pump([&] { return !control->IsExchOpen(1, 0xFFFF, ""); }));
    boxes.setAnswer(platform::IDNO);
    com.PointValue(hInfoOf(stock), 12.5, 0x11);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, COkCodeDlg::text(COkCodeDlg::kClosedMarket).toStdU16String());
    EXPECT_EQ(w->marketKind(), COkCodeDlg::kFutures);
}

TEST_F(GridWindow, TheRiskAnswerOfTheCommodityWritesTheTradingUnit)
{
    COkCodeDlg& w = open();
    CDlgNineCheckBond& p = *w.securitiesPanel();
    p.symbol.Symbol = QStringLiteral("2330");
    p.symbol.Exch = 1;
    p.symbol.sExch = 0;
    // The notice is 8-bit text in the system code page; the unit word is the fifth character of a
    // unit type that is not empty, none when it is shorter.
    struct Case {
        const char16_t* json;
        const char16_t* label;
    };
    const Case cases[] = {
        {uR"({"Symbol":"2330","mExch":"1","sExch":"0","UType":"P000張","Unit":"1000"})", u"交易單位：1000張"},
        {uR"({"Symbol":"2330","mExch":"1","sExch":"0","UType":"","Unit":"500"})", u"交易單位：500股"},
        {uR"({"Symbol":"2330","mExch":"1","sExch":"0","UType":"ab","Unit":"9"})", u"交易單位：9"},
        {uR"({"Symbol":"2317","mExch":"1","sExch":"0","UType":"P000股","Unit":"77"})", u"交易單位：9"},
        {uR"({"Symbol":"2330","mExch":"1","sExch":"4","UType":"P000股","Unit":"77"})", u"交易單位：9"},
        {uR"({"Symbol":"2330","mExch":"1","sExch":"0","UType":"P000股"})", u"交易單位：9"},
        {uR"(not json)", u"交易單位：9"},
    };
    for (const Case& c : cases) {
        ActiveEventRecord active;
        active.Type = 520;
        active.Msg.Assign(platform::toNarrow(c.json).c_str());
        toGrid(BUS_ORD_ACTIVE, sizeof active, &active);
        EXPECT_EQ(p.itemText(IDC_UNIT_LABEL).toStdU16String(), tw(c.label)) << QString::fromStdU16String(c.json).toStdString();
    }
}
