// The stock input bar: its lot range label, the completeness check before it asks its host to
// send, the side colour and the sell-only order kind, the one focus frame, Clear, and a commodity box
// as wide as the entries chosen into it.
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/tests/control_fixture.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/dlg_simple_order.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/lot_stepper.h"

#include "basic/ktregistry.h"
#include "basic/tests/caption_check.h"
#include "platform/chinese.h"
#include "platform/codepage.h"
#include "universe.h"

#include "platform/messagebox.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// The host window: every bar message it got, in order.
class StockHost : public platform::Wnd {
public:
    // Kept for the whole test, so a test clears it just before the act it checks.
    std::vector<platform::UINT> got;
    int count(platform::UINT msg) const { return int(std::count(got.begin(), got.end(), msg)); }

protected:
    // Records every message whose number lies between the two bar messages, ends included, and
    // drops the rest, so ordinary window messages never reach the counts. Its answer is 0 in
    // either case.
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM) override
    {
        if (msg >= WM_BAR_SYMTREE && msg <= WM_BAR_PRICEFOCUS)
            got.push_back(msg);
        return 0;
    }
};

// Gives a file path in the shots folder under TESSEL_TEST_SCRATCH, or under the temporary folder
// when that is unset. The folder is made first, because saving an image does not create it.
QString shotPath(const QString& name)
{
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    QDir().mkpath(folder);
    return folder + "/" + name;
}

class StockBar : public ::testing::Test {
protected:
    // The lot settings outlive a bar, so they are deleted before each test; a range stored by an
    // earlier one would otherwise replace the 1~499 default.
    void SetUp() override
    {
        app();
        KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
        ordaxis::COrdaxisApp::instance().loggedIn = true;   // as the login dialog leaves it
    }
    // The application object is shared by the whole process, so the login is taken back here and
    // cannot leak into other tests.
    void TearDown() override { ordaxis::COrdaxisApp::instance().loggedIn = false; }

    // A bar in a shown, active top-level window, bound to the host; the host fills the lists
    // as the simple-order window does.
    std::unique_ptr<DlgSOStock> makeBar(int templateId = DlgSOStock::kTemplate)
    {
        // The fixture owns the window and the caller owns the bar inside it. A caller must let its
        // bar go before calling makeBar again, since that replaces the window; the loops do so by
        // keeping the bar local to one round.
        window = std::make_unique<QWidget>();
        auto bar = std::make_unique<DlgSOStock>(window.get(), templateId);
        window->resize(bar->size());
        bar->setHostWindow(host.handle());
        DlgSimpleOrder::FillStockLists(*bar);
        // Added after the standard kinds, of which there are three, so it stands at index 3, where
        // the side test picks it.
        bar->orderKindList()->addItem(QString::fromUtf16(u"券賣"), int('7'));   // a sell-only kind
        bar->symbolCombo()->addItem(QString::fromUtf16(u"2330 台積電"));
        bar->symbolCombo()->addItem(QString::fromUtf16(u"2317 鴻海"));
        window->show();
        window->activateWindow();
        // Keyboard focus needs an active window, so the focus and frame checks would mean nothing
        // before this holds.
        EXPECT_TRUE(pumpUntil([this] { return window->isActiveWindow(); }));
        return bar;
    }

    // Fills every field the check looks at.
    static void fillIn(DlgSOStock& bar)
    {
        // The code alone is enough: the completeness check looks for an entry that starts with the
        // typed text, and 2317 starts the second one.
        bar.symbolCombo()->setEditText(QStringLiteral("2317"));
        bar.priceEdit()->setText(QStringLiteral("105.5"));
    }

    // Renders the bar and reads one pixel, so a check sees what was painted and not a stored
    // colour.
    static QColor at(DlgSOStock& bar, QPoint p) { return bar.grab().toImage().pixelColor(p); }

    ScopedUiLanguage traditional{"1028"};
    platform::MessageBoxRecorder boxes;
    StockHost host;
    // Declared last and so destroyed first: the window goes while the host is still there.
    std::unique_ptr<QWidget> window;
};

TEST_F(StockBar, TheLotRangeComesFromTheSettingsWithDefaultsForMissingOrMisSizedValues)
{
    struct Case {
        const char* language;
        std::function<void(KtRegistry&)> store;
        const char16_t* label;
        std::int32_t min, max;
    };
    // m_SNumUp is the low end and m_SNumDown the high end: 5 and 300 give 5~300. In the last row
    // m_SNumUp is stored as a word where an integer is expected, so it falls back to 1 while the
    // well-formed 300 still counts. Each end has its own default.
    const Case cases[] = {
        {"1028", [](KtRegistry&) {}, u"張數1~499", 1, 499},
        {"1033", [](KtRegistry&) {}, u"Lots1~499", 1, 499},
        {"2052", [](KtRegistry& k) { k.WriteInt(u"m_SNumUp", 5); k.WriteInt(u"m_SNumDown", 300); }, u"张数5~300", 5, 300},
        {"1028", [](KtRegistry& k) { k.WriteWord(u"m_SNumUp", 5); k.WriteInt(u"m_SNumDown", 300); }, u"張數1~300", 1, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Each row starts with nothing stored, so a missing value is truly missing and not left
        // over from the row before.
        KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
        KtRegistry key(u"Order\\PreSet");
        c.store(key);
        // The language and the stored values must both be in place before the bar is made, because
        // the label and range are checked straight after construction.
        ScopedUiLanguage language(c.language);
        DlgSOStock bar;
        EXPECT_EQ(bar.lotLabel()->text(), QString::fromUtf16(c.label));
        EXPECT_EQ(bar.quantityEdit()->text(), QString::number(c.min));
        EXPECT_EQ(bar.stepper()->low(), c.min);
        EXPECT_EQ(bar.stepper()->high(), c.max);
        // A position past the end is held at the end: with a high end of 499, asking for 509 shows
        // 499.
        bar.stepper()->setPosition(c.max + 10);
        EXPECT_EQ(bar.quantityEdit()->text(), QString::number(c.max));
    }
}

TEST_F(StockBar, ConfirmPostsTheSendOnlyForAReadyAndCompleteOrder)
{
    auto bar = makeBar();
    // What is missing is said in the words every order window uses where it has them.
    const char16_t* incomplete = u"送單條件不全,請檢查";
    struct Case {
        const char* what;
        std::uint8_t ready;
        std::function<void(DlgSOStock&)> change;
        const char16_t* words;   // none: it sends
        bool loggedIn = true;
    };
    // The first two rows are both not ready and differ in the login alone, yet the second gets the
    // login words: a missing login is reported before an incomplete order. The price rows show
    // that a single space passes and an empty field does not.
    const Case cases[] = {
        {"not ready", 0, [](DlgSOStock&) {}, incomplete},
        {"logged out", 0, [](DlgSOStock&) {}, u"請先登入交易。", false},
        {"complete", 1, [](DlgSOStock&) {}, nullptr},
        {"a blank price counts as filled", 1, [](DlgSOStock& b) { b.priceEdit()->setText(" "); }, nullptr},
        {"no price", 1, [](DlgSOStock& b) { b.priceEdit()->clear(); }, u"請輸入大於0的價格。"},
        {"no quantity", 1, [](DlgSOStock& b) { b.quantityEdit()->clear(); }, incomplete},
        {"a symbol no item starts with", 1, [](DlgSOStock& b) { b.symbolCombo()->setEditText("9999"); }, u"請選擇商品。"},
        {"no side", 1, [](DlgSOStock& b) { b.sideList()->setCurrentIndex(-1); }, incomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->ClearInput();
        // Clearing can take an entry out of the symbol list, and the code typed by fillIn must
        // start some entry, so 2317 is put back for each row.
        bar->symbolCombo()->addItem(QString::fromUtf16(u"2317 鴻海"));
        fillIn(*bar);
        bar->setReady(c.ready);
        ordaxis::COrdaxisApp::instance().loggedIn = c.loggedIn;
        // Applied last, so the row's change acts on an order that is otherwise filled in.
        c.change(*bar);
        const bool sends = c.words == nullptr;
        // The recorder keeps the boxes of earlier rows, so the row is judged by the increase and
        // not by the total.
        const std::size_t boxesBefore = boxes.calls().size();
        // Two rows running send an order; without this the second would count the first one's
        // message as well.
        host.got.clear();
        bar->confirmButton()->click();
        // The send is posted: it arrives once the event loop runs.
        EXPECT_EQ(host.count(WM_BAR_SEND), 0);
        // A row that sends stops waiting as soon as the message arrives. A row that is refused
        // waits out the 200 milliseconds, which gives an unwanted send time to show up.
        pumpUntil([this] { return host.count(WM_BAR_SEND) > 0; }, sends ? platform::testing::kPatienceMs : 200);
        EXPECT_EQ(host.count(WM_BAR_SEND), sends ? 1 : 0);
        // Fatal on a mismatch, because the checks below read the last recorded box, which must
        // belong to this row.
        ASSERT_EQ(boxes.calls().size(), boxesBefore + (sends ? 0 : 1));
        if (!sends) {
            EXPECT_EQ(boxes.calls().back().text, c.words);
            EXPECT_EQ(boxes.calls().back().caption, u"提示(AP)");
        }
    }
}

TEST_F(StockBar, TheSidePaintsTheSurfaceAndTheSellOnlyKindTakesTheSellSide)
{
    auto bar = makeBar();
    // One pixel in from the left and bottom edges, where the bar's own surface shows and no field
    // covers it.
    const QPoint surface(1, bar->height() - 2);
    EXPECT_EQ(at(*bar, surface), QColor(246, 164, 164));

    // The sell-only kind while buying: the side turns to sell, green.
    bar->orderKindList()->setCurrentIndex(3);
    // Setting an index from code does not emit activated, the signal of a user's choice, so the
    // test calls the handler itself. This one settles a clash by changing the side;
    // UpdateSideColor settles the same clash by changing the kind, so the latest choice wins.
    bar->CheckSideForKind();
    EXPECT_EQ(bar->sideList()->currentIndex(), 1);
    EXPECT_EQ(bar->orderKindList()->currentIndex(), 3);
    EXPECT_EQ(at(*bar, surface), QColor(136, 216, 108));

    // Buying again while that kind is chosen puts the first kind back.
    bar->sideList()->setCurrentIndex(0);
    bar->UpdateSideColor();
    EXPECT_EQ(bar->orderKindList()->currentIndex(), 0);
    EXPECT_EQ(at(*bar, surface), QColor(246, 164, 164));

    // Any other kind keeps its side.
    bar->orderKindList()->setCurrentIndex(1);
    bar->CheckSideForKind();
    EXPECT_EQ(bar->sideList()->currentIndex(), 0);
}

TEST_F(StockBar, AFullRepaintShowsOneInvertedFrameAroundTheFocusedField)
{
    auto bar = makeBar();
    // Pixels of the ring drawn 2 pixels around each field: which fields are framed.
    auto framed = [&] {
        const QImage image = bar->grab().toImage();
        const QColor s = bar->surfaceColor();
        // Each channel is taken from 255: the buying surface 246, 164, 164 gives a frame of 9, 91,
        // 91. The surface is read on every call because the side changes it.
        const QColor inverted(255 - s.red(), 255 - s.green(), 255 - s.blue());
        std::vector<int> ids;
        // The fields are found by object name, which is their number as text. The order matters
        // too: focusIndex counts along it, with 221 at 0 and 225, the price, at 4.
        for (int id : {221, 222, 711, 223, 225, 205, 229, 230, 231}) {
            const QRect g = bar->findChild<QWidget*>(QString::number(id))->geometry();
            // One sample per field, just above the middle of its top edge, which falls inside the
            // ring.
            if (image.pixelColor(g.left() + g.width() / 2, g.top() - 1) == inverted)
                ids.push_back(id);
        }
        return ids;
    };
    EXPECT_TRUE(pumpUntil([&] { return framed() == std::vector<int>{221}; }));
    EXPECT_EQ(bar->focusIndex(), 0);

    const std::pair<QWidget*, int> walk[] = {{bar->priceEdit(), 225}, {bar->symbolCombo(), 223},
                                             {bar->quantityEdit(), 205}, {bar->confirmButton(), 230},
                                             {bar->clearButton(), 231}};
    for (auto [field, id] : walk) {
        SCOPED_TRACE(id);
        field->setFocus();
        // The whole list is compared, so a frame left behind on the previous field fails as surely
        // as a missing one. The id is copied into the lambda because C++17 does not let a lambda
        // capture a structured binding directly.
        EXPECT_TRUE(pumpUntil([&, id = id] { return framed() == std::vector<int>{id}; }));
    }
    // A side change repaints the whole bar: still one frame, around the side list that took the
    // focus.
    bar->sideList()->setCurrentIndex(1);
    bar->UpdateSideColor();
    EXPECT_TRUE(pumpUntil([&] { return framed() == std::vector<int>{229}; }));
    bar->grab().save(shotPath("stock-bar-sell-framed.png"));
}

TEST_F(StockBar, ClearEmptiesTheOrderAndStartsAgainAtTheTradeMode)
{
    // Stored before the bar is made, so that the quantity Clear restores is the low end of the
    // range, 2, and cannot be mistaken for the default 1.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SNumUp", 2);
    auto bar = makeBar();
    // Chooses 2317, the entry that is gone from the list after Clear, while 2330 stays.
    bar->symbolCombo()->setCurrentIndex(1);
    bar->priceEdit()->setText("105.5");
    bar->quantityEdit()->setText("30");
    bar->tradeModeList()->setCurrentIndex(2);
    bar->sideList()->setCurrentIndex(1);
    bar->UpdateSideColor();
    host.got.clear();

    bar->clearButton()->click();
    EXPECT_EQ(bar->symbolCombo()->count(), 1);
    EXPECT_EQ(bar->symbolCombo()->itemText(0), QString::fromUtf16(u"2330 台積電"));
    EXPECT_EQ(bar->symbolCombo()->currentText(), QString());
    EXPECT_EQ(bar->priceEdit()->text(), QString());
    EXPECT_EQ(bar->quantityEdit()->text(), "2");
    EXPECT_EQ(bar->tradeModeList()->currentIndex(), 0);
    EXPECT_EQ(bar->sideList()->currentIndex(), 0);
    EXPECT_EQ(bar->surfaceColor(), QColor(246, 164, 164));
    EXPECT_TRUE(pumpUntil([&] { return bar->tradeModeList()->hasFocus(); }));
    EXPECT_EQ(host.count(WM_BAR_SEND), 0);
}

TEST_F(StockBar, ASymbolWiderThanItsBoxShowsFromItsFirstCharacter)
{
    auto bar = makeBar();
    // A code and name that no font fits into the box.
    const QString gold = QString::fromUtf16(u"AU01 黃金現貨 ") + QString(40, QLatin1Char('W'));
    QLineEdit* edit = bar->symbolCombo()->lineEdit();
    // Makes sure the text really overflows the box; if it fitted, its first character would show
    // whatever the bar did.
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(gold), edit->width());
    struct Case {
        const char* what;
        std::function<void(DlgSOStock&)> act;
    };
    const Case cases[] = {
        {"put in while the focus is elsewhere", [&](DlgSOStock& b) { b.symbolCombo()->setEditText(gold); }},
        {"typed, then left for the price",
         [&](DlgSOStock& b) {
             b.symbolCombo()->setFocus();
             EXPECT_TRUE(pumpUntil([&] { return b.symbolCombo()->hasFocus(); }));
             // Setting the text of a line edit leaves the cursor at its end, which would show the
             // tail of a long entry; the cursor has to be back at 0 once the focus has left.
             b.symbolCombo()->setEditText(gold);
             b.priceEdit()->setFocus();
             EXPECT_TRUE(pumpUntil([&] { return b.priceEdit()->hasFocus(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->ClearInput();
        // Takes the focus off the symbol box, so the first case really puts its text in from
        // elsewhere.
        bar->tradeModeList()->setFocus();
        c.act(*bar);
        EXPECT_EQ(edit->text(), gold);
        EXPECT_EQ(edit->cursorPosition(), 0);
        edit->grab();   // a paint settles the scroll of the edit line
        EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), edit->width() / 4);
    }
}

// Every stock of the demo's securities market (the stocks the bar takes), its code and name in
// either script: the widest of them as the bar's font draws it.
QString widestDemoStock(const QFontMetrics& metrics)
{
    // Starts empty with a width of 0, so the first stock replaces it, and on a tie the earlier
    // entry stays. With no matching stock it is returned empty, which the caller must check.
    QString widest;
    const quotesim::Universe market;
    for (const quotesim::USymbol& u : market.symbols()) {
        if (u.kind != quotesim::SymbolKind::Stock || u.exch != 1)
            continue;
        // The market keeps its names as bytes in code page 950, so they are converted before the
        // simplified form is derived and the width measured.
        const std::u16string name = platform::toWide(u.name.toStdString(), 950);
        for (const std::u16string& shown : {name, platform::toSimplifiedChinese(name)}) {
            const QString entry = QString::fromLatin1(u.code) + QLatin1Char(' ') + QString::fromStdU16String(shown);
            if (metrics.horizontalAdvance(entry) > metrics.horizontalAdvance(widest))
                widest = entry;
        }
    }
    return widest;
}

TEST_F(StockBar, ACommodityChosenIntoTheBoxShowsWholeAndNothingMoves)
{
    for (auto [language, templateId] : {std::pair{"1033", int(DlgSOStock::kTemplate)}, {"2052", int(DlgSOStock::kTemplate)},
                                        {"1028", int(DlgSOStock::kTemplate)}, {"1033", int(DlgSOStock::kTemplateLarge)}}) {
        SCOPED_TRACE(std::string(language) + (templateId == DlgSOStock::kTemplate ? " standard" : " large"));
        ScopedUiLanguage ui(language);
        auto bar = makeBar(templateId);
        QComboBox* box = bar->symbolCombo();
        // Taken before any entry is added, as the reference for every later position.
        const QRect boxBefore = box->geometry(), priceBefore = bar->priceEdit()->geometry();
        const int clearBefore = bar->clearButton()->x();
        // The right edge of a QRect is its last column, left plus width minus 1, so the limit is
        // the bar's width minus 1.
        EXPECT_LE(bar->clearButton()->geometry().right(), bar->width() - 1);
        // Measured with the box's own font, since the widest entry can differ between layouts.
        const QString widest = widestDemoStock(box->fontMetrics());
        ASSERT_FALSE(widest.isEmpty());
        // The short entry follows the widest one, so a box that grew for the first or shrank for
        // the second would be caught.
        for (const QString& entry : {widest, QString::fromUtf16(u"2317 鴻海")}) {
            // Inserting at the top pushes a current entry down, so choosing index 0 afterwards is
            // a real change of choice.
            box->insertItem(0, entry);
            box->setCurrentIndex(0);
            EXPECT_EQ(captioncheck::cutChoices(*window), std::vector<std::string>{}) << entry.toStdString();
            EXPECT_EQ(box->geometry(), boxBefore) << entry.toStdString();
            EXPECT_EQ(bar->priceEdit()->geometry(), priceBefore) << entry.toStdString();
            EXPECT_EQ(bar->clearButton()->x(), clearBefore) << entry.toStdString();
        }
    }
}

TEST_F(StockBar, ButtonsAndFieldsTellTheHost)
{
    auto bar = makeBar();
    struct Case {
        const char* what;
        std::function<void(DlgSOStock&)> act;
        platform::UINT msg;
    };
    // The rows share one bar and their order counts: "price let go" needs the focus that "price
    // focused" left on the price. The last two rows emit activated themselves, standing in for a
    // user's pick.
    const Case cases[] = {
        {"query", [](DlgSOStock& b) { b.queryButton()->click(); }, WM_BAR_SYMTREE},
        {"detail", [](DlgSOStock& b) { b.detailButton()->click(); }, WM_BAR_DETAIL},
        {"price typed", [](DlgSOStock& b) { b.priceEdit()->setText("99"); }, WM_BAR_PRICEEDIT},
        {"price focused", [](DlgSOStock& b) { b.priceEdit()->setFocus(); }, WM_BAR_PRICEFOCUS},
        {"price let go", [](DlgSOStock& b) { b.sideList()->setFocus(); }, WM_BAR_ENDFIND},
        {"quantity let go", [](DlgSOStock& b) { b.quantityEdit()->setFocus(); b.sideList()->setFocus(); },
         WM_BAR_STOCKMODE2},
        {"trade mode chosen", [](DlgSOStock& b) { emit b.tradeModeList()->activated(1); }, WM_BAR_KINDCHANGE},
        {"symbol chosen", [](DlgSOStock& b) { emit b.symbolCombo()->activated(0); }, WM_BAR_STOCKMODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.got.clear();
        c.act(*bar);
        // Only the row's own message is counted, so others that the same act brings do not matter.
        EXPECT_TRUE(pumpUntil([&] { return host.count(c.msg) == 1; }));
    }
}

TEST_F(StockBar, Screenshots)
{
    for (auto [language, templateId, name] : {std::tuple{"1028", int(DlgSOStock::kTemplate), "stock-bar-standard.png"},
                                              {"1033", int(DlgSOStock::kTemplate), "stock-bar-english.png"},
                                              {"1028", int(DlgSOStock::kTemplateLarge), "stock-bar-large.png"}}) {
        ScopedUiLanguage ui(language);
        auto bar = makeBar(templateId);
        fillIn(*bar);
        bar->symbolCombo()->setCurrentIndex(0);
        bar->priceEdit()->setFocus();
        // Waits for the frame to reach the price, index 4 in the field order, so that the picture
        // shows it there.
        pumpUntil([&] { return !bar->focusFrame().isEmpty() && bar->focusIndex() == 4; });
        EXPECT_TRUE(bar->grab().save(shotPath(name)));
    }
}

} // namespace
