// The order report window as a whole: login state, account and market choice, its saved
// settings, zoom and skin.
#include "report_window_fixture.h"

#include "basic/controls/wn_button.h"
#include "basic/tests/caption_check.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/core/trading_bus.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// Drives the order report window through its fixture and checks what a user would see: whether it
// is enabled, what its two combos hold, whether captions fit, and what it stores. The tests first
// set up accounts, login state, language or stored settings, because open() builds the window from
// them. Later changes come in as connect notices, bus records or direct calls to the window's
// handlers. Expected texts are in Traditional Chinese unless a test sets another language for its
// own scope. Screenshots are saved along the way, and the red notice is checked by its pixels.
bool hasRedText(const QImage& image, const QRect& area)
{
    // QRect's right() and bottom() lie inside the rectangle, so both loops run with <=. A pure red
    // of (255, 0, 0) passes the test below, while a pale (255, 120, 120) does not.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

class ReportWindowStart : public ReportWindowTest {
protected:
    // Built with the fixture and kept until the test ends, so windows opened in these tests find
    // this language, which expected strings such as 證券 rely on. A ScopedUiLanguage inside a test
    // takes over for its own block.
    ScopedUiLanguage traditional{"1028"};
};

} // namespace

TEST_F(ReportWindowStart, LoggedOutItIsDisabledWithTheRedNoticeAndFollowsTheConnectNotices)
{
    account('T', "9A95", "0012345");
    // The account is already in the list at this point, so the empty combo checked below comes
    // from the missing login and not from a lack of accounts.
    control->module().loggedIn = false;
    open();
    EXPECT_FALSE(window->isEnabled());
    auto* notice = static_cast<QLabel*>(window->control(COrderReportDlg::IDC_LOGIN_NOTICE));
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(), QStringLiteral("登入交易後可使用該功能"));
    EXPECT_EQ(window->accountCombo().count(), 0);
    EXPECT_TRUE(hasRedText(shot("report_window_logged_out.png"), notice->geometry()));

    connect(0);
    EXPECT_TRUE(control->module().loggedIn);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(notice->isHidden());
    EXPECT_EQ(window->accountCombo().count(), 0) << "the combos wait for the account refresh";
    // The connect notice enabled the window but left the combos empty. This record is what fills
    // them, so a change to the connect handling must not expect accounts to be there yet.
    control->BroadcastBus(BUS_ORD_REFRESH, 0, 0);
    EXPECT_EQ(comboTexts(window->accountCombo()), QStringList{QStringLiteral("證券9A95-0012345")});

    // One report is put in the list first, so that the count of 0 at the end shows the disconnect
    // cleared it.
    report("A0001", 'B');
    window->ShowReportsPage();
    EXPECT_EQ(list().GetItemCount(), 1);
    // A disconnect undoes the login in one step: the window is disabled, the notice returns, and
    // both combos and the list are emptied without a further refresh record.
    connect(-1);
    EXPECT_FALSE(control->module().loggedIn);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(window->accountCombo().count(), 0);
    EXPECT_EQ(window->marketCombo().count(), 0);
    EXPECT_EQ(list().GetItemCount(), 0);
}

TEST_F(ReportWindowTest, EveryButtonHasACaptionInEnglishAndInChinese)
{
    account('T', "9A95", "0012345");
    for (const char* language : {"1033", "2052", "1028"}) {
        // Set before open(), because the window takes its captions while it is built.
        ScopedUiLanguage ui(language);
        open();
        EXPECT_EQ(uncaptionedButtons(*window), std::vector<std::string>()) << language;
        EXPECT_EQ(cutCaptions(*window), std::vector<std::string>()) << language;
        // The check for Chinese captions makes sense for English alone. The other two languages
        // are held to the checks above: no button without a caption and none cut off.
        if (std::string(language) == "1033") {
            EXPECT_EQ(chineseCaptionedButtons(*window), std::vector<std::string>());
            EXPECT_EQ(static_cast<QPushButton*>(window->control(COrderReportDlg::IDC_EXPORT))->text(), QStringLiteral("Export"));
            shot("report_window_english.png");
        } else {
            shot((std::string("report_window_") + language + ".png").c_str());
        }
    }
}

TEST_F(ReportWindowStart, EachAccountKindGivesItsTextAndMarkets)
{
    struct Case {
        // One letter for each account to add, in this order. The first account becomes the
        // selected one, so the order decides the rest of the row.
        std::string kinds;
        QStringList accounts, markets;
        bool profitRadio;
    };
    // The accounts' order carries through to the markets: "FT" lists the two futures markets
    // before the two stock ones, and since the futures account is selected the profit page is
    // hidden. "M" is a single account that brings all four markets and shows the profit page.
    const Case cases[] = {
        {"T", {"證券9A95-0012345"}, {"證券", "興櫃"}, true},
        {"F", {"期貨/選擇權F000000-9801234"}, {"期貨", "選擇權"}, false},
        {"M", {"證期9A95-0077777"}, {"證券", "興櫃", "期貨", "選擇權"}, true},
        {"FT", {"期貨/選擇權F000000-9801234", "證券9A95-0012345"}, {"期貨", "選擇權", "證券", "興櫃"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        // The kernel's list outlives the window, so the accounts of the previous case have to go
        // before this case adds its own.
        control->kernel().AccountList.RemoveAll(true);
        for (char kind : c.kinds) {
            if (kind == 'T')
                account('T', "9A95", "0012345");
            else if (kind == 'F')
                account('F', "F000000", "9801234");
            else
                account('M', "9A95", "0077777");
        }
        open();
        EXPECT_EQ(comboTexts(window->accountCombo()), c.accounts);
        EXPECT_EQ(comboTexts(window->marketCombo()), c.markets);
        EXPECT_EQ(window->accountCombo().currentIndex(), 0);
        // isHidden() tells whether the control itself was hidden, so it answers correctly even
        // when the window is not on screen. isVisible() would be false for every control of a
        // window that was not shown.
        EXPECT_EQ(!window->control(COrderReportDlg::IDC_PAGE_PROFIT)->isHidden(), c.profitRadio);
        window.reset();
    }
}

TEST_F(ReportWindowStart, ChoosingFuturesKeepsABothMarketsAccountAndMovesAStockOne)
{
    account('M', "9A95", "0077777");
    open();
    // The letter 'T' has two meanings here. As market data it picks a futures market, while as an
    // account kind, a few lines below, it is a stock account.
    window->marketCombo().setCurrentIndex(window->marketCombo().findData(QVariant(int('T'))));
    // This account covers both kinds of market, so the selection stays at index 0 and only the
    // profit page goes away.
    window->OnMarketSelect();
    EXPECT_EQ(window->accountCombo().currentIndex(), 0);
    EXPECT_TRUE(window->control(COrderReportDlg::IDC_PAGE_PROFIT)->isHidden());
    window.reset();

    control->kernel().AccountList.RemoveAll(true);
    account('T', "9A95", "0012345");
    account('F', "F000000", "9801234");
    open();
    // The stock account must come first and be the selected one, or ending at index 1 would not
    // prove that the market choice moved the selection.
    ASSERT_EQ(window->accounts()[0].kind, 'T');
    window->marketCombo().setCurrentIndex(window->marketCombo().findData(QVariant(int('T'))));
    window->OnMarketSelect();
    EXPECT_EQ(window->accountCombo().currentIndex(), 1) << "a futures market takes the first futures account";
}

// A futures account ("Futures/Options" and its number) is the longest choice: each account and
// each market shows whole in its closed list, in every language.
TEST_F(ReportWindowStart, EveryAccountAndMarketShowsWholeInItsListInEveryLanguage)
{
    account('F', "F000000", "9801234");
    account('M', "9A95", "0077777");
    for (const char* language : {"1033", "2052", "1028"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui{language};
        open();
        window->show();
        // Both counts are read again on every turn, and the account is set again before each
        // market, so the pairs stay valid even if a choice refills a combo.
        for (int a = 0; a < window->accountCombo().count(); ++a)
            for (int m = 0; m < window->marketCombo().count(); ++m) {
                window->accountCombo().setCurrentIndex(a);
                window->marketCombo().setCurrentIndex(m);
                EXPECT_EQ(captioncheck::cutChoices(*window), std::vector<std::string>{}) << a << " " << m;
            }
        window.reset();
    }
}

// A screen layout's pane gives the window no more than its minimum size hint before it scrolls
// it: there every caption shows whole (the loading notice over the list too), on each page, in
// every language and zoomed in.
TEST_F(ReportWindowStart, AtItsMinimumSizeEveryCaptionShowsWholeInEveryLanguageAndZoomedIn)
{
    account('F', "F000000", "9801234");
    account('T', "9A95", "0012345");
    for (const char* language : {"1033", "2052", "1028"})
        for (int zoom : {0, 2}) {
            SCOPED_TRACE(std::string(language) + " zoom " + std::to_string(zoom));
            ScopedUiLanguage ui{language};
            open();
            window->show();
            if (zoom)
                window->ZoomLayout(zoom);
            // The hint is read after the zoom, so the window is squeezed to the least size it asks
            // for at that level. Read earlier, it would be the size for level 0.
            window->resize(window->minimumSizeHint());
            // Shown by hand, since no load is under way here and a hidden notice would not put its
            // caption to the test.
            window->control(COrderReportDlg::IDC_LOADING)->show();
            for (int page : {COrderReportDlg::IDC_PAGE_REPORTS, COrderReportDlg::IDC_PAGE_POSITIONS}) {
                static_cast<QPushButton*>(window->control(page))->click();
                EXPECT_EQ(captioncheck::cutCaptions(*window), std::vector<std::string>{}) << page;
            }
            // The file name carries only the language, so a picture at zoom 2 would overwrite the
            // one at zoom 0.
            if (zoom == 0)
                shot((std::string("report_window_minimum_") + language + ".png").c_str());
            window.reset();
        }
}

// A screen layout's pane narrower than the window scrolls it: the loading notice shows whole in
// the part the pane shows, wherever the pane is scrolled to and as the pane resizes, and in a pane
// wide enough for the window it keeps its place.
TEST_F(ReportWindowStart, InAPaneNarrowerThanTheWindowTheLoadingNoticeShowsWholeWhereverItScrolls)
{
    account('T', "9A95", "0012345");
    for (const char* language : {"1033", "1028"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui{language};
        open();
        const QSize least = window->minimumSizeHint();
        window->resize(least);
        window->show();
        window->ShowReportsPage();   // the notice shows while the reports load
        auto* notice = static_cast<QLabel*>(window->control(COrderReportDlg::IDC_LOADING));
        ASSERT_TRUE(notice->isVisible());
        // The notice's place before the window goes into a pane. The vertical check and the final
        // check in the wide pane both compare with it.
        const QRect home = notice->geometry();

        QScrollArea pane;
        pane.setFrameShape(QFrame::NoFrame);
        pane.setWidgetResizable(true);
        pane.setWidget(window.get());
        // Three quarters of the least width forces sideways scrolling: a window of 800 gets a pane
        // of 600 and leaves 200 to scroll. The scroll bar's own height is added so that the view
        // keeps the full height and needs no vertical bar.
        pane.resize(least.width() * 3 / 4, least.height() + pane.horizontalScrollBar()->sizeHint().height());
        pane.show();
        QCoreApplication::processEvents();
        QScrollBar& across = *pane.horizontalScrollBar();
        ASSERT_GT(across.maximum(), 0) << "the pane scrolls the window";
        // Maps the notice into the viewport's coordinates afresh on each call, because both
        // scrolling and resizing move it relative to what the pane shows.
        const auto inView = [&] { return QRect(notice->mapTo(pane.viewport(), QPoint(0, 0)), notice->size()); };
        for (int at : {0, across.maximum() / 2, across.maximum()}) {
            across.setValue(at);
            EXPECT_TRUE(pane.viewport()->rect().contains(inView())) << "scrolled to " << at << ": " << inView().x()
                                                                    << " + " << inView().width();
            // One pixel of slack, since the centre of a rectangle is rounded when its height
            // changes.
            EXPECT_NEAR(notice->geometry().center().y(), home.center().y(), 1) << "on the same middle line";
            if (at == 0)
                pane.grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) +
                                 QStringLiteral("/report_window_notice_in_pane_%1.png").arg(language));
        }
        across.setValue(0);
        // At two thirds, a window of 800 has about 533 in view. The notice now has to wrap into
        // two lines and still stay clear of the filters.
        pane.resize(least.width() * 2 / 3, pane.height());   // narrower still, unscrolled
        // The resize reaches the window through events, so they are run before the geometry is
        // read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(pane.viewport()->rect().contains(inView())) << inView().x() << " + " << inView().width();
        EXPECT_EQ(captioncheck::cutCaptions(*notice), std::vector<std::string>{}) << "two lines, both whole";
        EXPECT_FALSE(notice->geometry().intersects(window->control(COrderReportDlg::IDC_UNFILLED)->geometry()))
            << "clear of the filters left of the list";
        pane.grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) +
                         QStringLiteral("/report_window_notice_in_narrow_pane_%1.png").arg(language));

        pane.resize(least.width() + 40, pane.height());
        QCoreApplication::processEvents();
        EXPECT_EQ(across.maximum(), 0);
        EXPECT_EQ(notice->geometry(), home) << "wide enough, the notice keeps its place";
        // A QScrollArea owns the widget it was given and deletes it. Taking the window back leaves
        // the test's own pointer as its one owner before reset() destroys it.
        pane.takeWidget();
        window.reset();
    }
}

TEST_F(ReportWindowStart, SavedSettingsAreTakenOnlyWhenFourBytesLongAndWrittenBackAtTheEnd)
{
    struct Case {
        const char* name;
        std::uint32_t size;
        platform::COLORREF background;
        int skin;
    };
    // Only a value of exactly four bytes is accepted. The two-byte and eight-byte rows expect the
    // defaults instead, a white background and skin 0, even though the eight-byte value holds the
    // same number.
    const Case cases[] = {
        {"four bytes", 4, 0x341F06, 1},
        {"two bytes", 2, 0xFFFFFF, 0},
        {"eight bytes", 8, 0xFFFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtRegistry key(u"Order\\NineDlgConfig");
        // Held in 64 bits so that the longest case, eight bytes, still reads inside the variable.
        const std::int64_t background = 0x341F06, skin = 1;
        key.WriteBinary(u"BkColorRGB", &background, c.size);
        key.WriteBinary(u"SkinType", &skin, c.size);
        open();
        EXPECT_EQ(window->background(), c.background);
        EXPECT_EQ(window->skin(), c.skin);
        window->ApplySkin(2);
        // Destroying the window is what writes the settings. Skin 2 has a black background, so the
        // stored colour is 0, and the zoom was never changed, so its index is 0 too. Reading them
        // as integers also shows that wrongly sized values have been replaced.
        window.reset();
        std::int32_t value = -1;
        EXPECT_TRUE(key.ReadInt(u"BkColorRGB", value));
        EXPECT_EQ(value, 0);
        EXPECT_TRUE(key.ReadInt(u"SkinType", value));
        EXPECT_EQ(value, 2);
        EXPECT_TRUE(key.ReadInt(u"DlgSizeIndex", value));
        EXPECT_EQ(value, 0);
    }
}
