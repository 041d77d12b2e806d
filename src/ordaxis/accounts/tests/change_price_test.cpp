// The change dialog of a working order against the demo order server: the quantity it shows, a
// lowered quantity, a cancellation by quantity 0 or by the whole-cancel button, price changes
// and the market change refused outside the call-auction states, the checks that keep it open,
// and an order dropped from the control's lists while the dialog is open.
#include "../../order-entry/tests/live_windows_fixture.h"
#include "stock_orders.h"

#include "ordaxis/accounts/dlg_change_price.h"
#include "ordaxis/accounts/notice_popup_dlg.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/order-entry/dlg_sym_bid_ask.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/order_send.h"

#include "basic/ktregistry.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace ordaxis;
using namespace ordertest;

namespace {

class ChangePrice : public LiveWindows {
protected:
    void SetUp() override
    {
        LiveWindows::SetUp();
        COrdaxisApp::instance().loggedIn = true;
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // orders go without a confirmation
        control->sendMessage(WM_ORDER_PRESETCHANGED);
    }
    // A limit buy of 3000 shares of a listed stock at 10 (below the market: it stays working at
    // the server); its report.
    tagORDERREPORT placeThreeLots()
    {
        const int before = control->kernel().ReportRows.GetCount();
        accountstest::sendStockLimit(*control, symbolOf(quotesim::SymbolKind::Stock, 1), 'B', "10", 3000);
        const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
        EXPECT_TRUE(pump([&] {
            return rows.GetCount() > before && rows.GetAt(before)->merged == 1 && control->CanChangeOrder(*rows.GetAt(before));
        }, 5000));
        // The pop-ups show the order's notices on their own one-second tick, and offscreen every
        // window shown takes the activation: a dialog opened before that tick loses it.
        for (NoticePopup* popup : {control->reportPopup(), control->dealPopup()})
            if (auto* dlg = dynamic_cast<NoticePopupDlg*>(popup)) {
                EXPECT_TRUE(pump([&] { return dlg->queued() == 0 || dlg->isVisible(); }));
            }
        return *rows.GetAt(before);
    }
    std::vector<std::map<int, std::string>> bodiesOfAction(char action) const
    {
        std::vector<std::map<int, std::string>> found;
        for (const std::string& b : sim->receivedBodies())
            if (b.rfind("1=1;", 0) == 0 && b.find(std::string(";6=") + action + ";") != std::string::npos)
                found.push_back(tagsOf(b));
        return found;
    }
    std::size_t changesReceived() const { return bodiesOfAction('C').size(); }
    std::size_t cancelsAtServer() const { return bodiesOfAction('D').size(); }
    // Waits until anything sent so far has arrived.
    void drain()
    {
        EXPECT_TRUE(sentSoFarArrived());
    }
    // The text of the last message box, or empty when there were no more than `seen` boxes.
    std::u16string boxAfter(std::size_t seen) const
    {
        const auto calls = boxes.calls();
        return calls.size() > seen ? calls.back().text : std::u16string();
    }
};

TEST_F(ChangePrice, AQuantityChangeShowsLotsAndSendsSharesOrCancelsAtZero)
{
    const tagORDERREPORT order = placeThreeLots();
    DlgChangePrice dialog(*control, order, DlgChangePrice::IDD);
    dialog.show();
    EXPECT_EQ(dialog.shownQuantity(), 3) << "3000 shares of a unit of 1000";
    EXPECT_TRUE(dialog.radio(DlgChangePrice::IDC_QUANTITY_MODE)->isChecked());
    EXPECT_FALSE(dialog.field(DlgChangePrice::IDC_PRICE)->isEnabled());
    EXPECT_EQ(dialog.field(DlgChangePrice::IDC_PRICE)->text(), QStringLiteral("10"));
    shoot(&dialog, "change_price_standard.png");

    // The shown quantity itself is not a lowering: a warning, the dialog stays, nothing sent.
    dialog.quantity()->setValue(3);
    std::size_t seen = boxes.calls().size();
    EXPECT_FALSE(dialog.OnConfirm());
    EXPECT_EQ(boxAfter(seen), dialog.text(DlgChangePrice::kOnlyLower).toStdU16String());
    // A question answered Cancel sends nothing.
    dialog.quantity()->setValue(2);
    boxes.setAnswer(platform::IDCANCEL);
    EXPECT_TRUE(dialog.OnConfirm());
    drain();
    EXPECT_EQ(changesReceived(), 0u);

    boxes.setAnswer(platform::IDOK);
    EXPECT_TRUE(dialog.OnConfirm());
    ASSERT_TRUE(pump([&] { return changesReceived() == 1; }, 5000));
    const auto change = bodiesOfAction('C').back();
    EXPECT_EQ(change.at(14), "2000") << "shares";
    EXPECT_EQ(change.at(16), "S10") << "the unchanged price, as the library writes it";
    EXPECT_EQ(change.at(192), "N");

    // 0 asks the cancellation question and cancels.
    dialog.quantity()->setValue(0);
    seen = boxes.calls().size();
    EXPECT_TRUE(dialog.OnConfirm());
    EXPECT_EQ(boxAfter(seen), dialog.text(DlgChangePrice::kCancelWhole).toStdU16String());
    ASSERT_TRUE(pump([&] { return cancelsAtServer() == 1; }, 5000));
    EXPECT_EQ(changesReceived(), 1u);
}

// What the demo order server makes of each change, read back from the order's report: a new
// price for all that remains, still working; a quantity lowered to the one asked for, at its price.
TEST_F(ChangePrice, EachChangeLeavesTheOrderWorkingAsAskedAndItsReportSaysSo)
{
    const tagORDERREPORT placed = placeThreeLots();
    const auto current = [&]() -> const tagORDERREPORT* {
        const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
        for (int i = 0; i < rows.GetCount(); ++i)
            if (rows.GetAt(i)->merged == 1 && rows.GetAt(i)->KeyNo.view() == placed.KeyNo.view())
                return rows.GetAt(i);
        return nullptr;
    };
    const auto priceOf = [](const tagORDERREPORT& r) { return std::atof(std::string(r.tprice.view()).c_str()); };
    boxes.setAnswer(platform::IDOK);
    const struct {
        const char* what;
        bool priceMode;
        const char* typed;   // the new price, or the new number of lots
        double price;        // what the report then says
        std::int32_t working;
    } changes[] = {
        {"10 -> 11", true, "11", 11, 3000},
        {"3 lots -> 1", false, "1", 11, 1000},
        {"11 -> 12", true, "12", 12, 1000},
    };
    for (const auto& c : changes) {
        const tagORDERREPORT* before = current();
        ASSERT_NE(before, nullptr) << c.what;
        DlgChangePrice dialog(*control, *before, DlgChangePrice::IDD);
        dialog.show();
        if (c.priceMode) {
            dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
            dialog.field(DlgChangePrice::IDC_PRICE)->setText(QString::fromLatin1(c.typed));
        } else {
            dialog.quantity()->setValue(std::atoi(c.typed));
        }
        EXPECT_TRUE(dialog.OnConfirm()) << c.what;
        ASSERT_TRUE(pump([&] {
            const tagORDERREPORT* r = current();
            return r && r->uqty == c.working && priceOf(*r) == c.price;
        }, 5000)) << c.what << ": the report says " << current()->tprice.view() << " with " << current()->uqty << " working";
        const tagORDERREPORT* r = current();
        EXPECT_EQ(r->valid, 'Y') << c.what;
        EXPECT_TRUE(control->CanChangeOrder(*r)) << c.what << ": still changeable and cancellable";
        EXPECT_EQ(r->statustext.view(), platform::toNarrow(u"改單成功")) << c.what;
    }
    EXPECT_EQ(cancelsAtServer(), 0u);
}

TEST_F(ChangePrice, PriceChangesGoAsTypedOrClassifiedAndAMarketChangeIsRefusedOutsideTheAuction)
{
    tagORDERREPORT order = placeThreeLots();
    {   // The price words and numbers a typed text stands for.
        DlgChangePrice dialog(*control, order, DlgChangePrice::IDD);
        const std::pair<QString, std::string> cases[] = {
            {dialog.text(DlgChangePrice::kLimitUp), "M0"}, {dialog.text(DlgChangePrice::kLimitDown), "D0"},
            {dialog.text(DlgChangePrice::kMarket), "S0"},  {QStringLiteral("25.5"), "25.5"},
            {QStringLiteral("2a"), ""},                    {QStringLiteral("1,234.5"), ""},
        };
        for (const auto& [typed, sent] : cases)
            EXPECT_EQ(dialog.ClassifyPrice(typed), sent) << typed.toStdString();
    }
    // A market order changed to 25.5 goes as a limit order at 25.5.
    order.Prcml.Assign("MKT");
    DlgChangePrice dialog(*control, order, DlgChangePrice::IDD_LARGE);
    dialog.show();
    dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
    QLineEdit* price = dialog.field(DlgChangePrice::IDC_PRICE);
    ASSERT_TRUE(price->isEnabled());
    shoot(&dialog, "change_price_large.png");

    // Checks that keep the dialog open and send nothing.
    struct Stop {
        QString typed;
        int message;   // -1: no message, the field becomes "1"
    };
    for (const Stop& s : {Stop{QString(), DlgChangePrice::kEmptyPrice}, Stop{QStringLiteral("12x"), DlgChangePrice::kNotANumber},
                          Stop{QStringLiteral("10"), DlgChangePrice::kUnchanged}, Stop{QStringLiteral("12345678901"), -1}}) {
        const std::size_t seen = boxes.calls().size();
        price->setText(s.typed);
        EXPECT_FALSE(dialog.OnConfirm()) << s.typed.toStdString();
        if (s.message >= 0) {
            EXPECT_EQ(boxAfter(seen), dialog.text(s.message).toStdU16String()) << s.typed.toStdString();
        } else {
            EXPECT_EQ(boxes.calls().size(), seen);
            EXPECT_EQ(price->text(), QStringLiteral("1"));
            EXPECT_EQ(price->selectedText(), QStringLiteral("1"));
        }
    }
    boxes.setAnswer(platform::IDOK);
    price->setText(QStringLiteral("25.5"));
    EXPECT_TRUE(dialog.OnConfirm());
    ASSERT_TRUE(pump([&] { return changesReceived() == 1; }, 5000));
    const auto change = bodiesOfAction('C').back();
    EXPECT_EQ(change.at(16), "S25.5");
    EXPECT_EQ(change.at(181), "LMT");
    EXPECT_EQ(change.at(192), "Y");
    EXPECT_EQ(change.at(14), "3000");

    // "/" typed becomes the market word; the market is open (state 1), so the change to the
    // market is refused and nothing goes out.
    order.Prcml.Assign("LMT");
    DlgChangePrice limit(*control, order, DlgChangePrice::IDD);
    limit.show();
    limit.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
    QLineEdit* limitPrice = limit.field(DlgChangePrice::IDC_PRICE);
    limitPrice->clear();
    QTest::keyClicks(limitPrice, QStringLiteral("/"));
    EXPECT_EQ(limitPrice->text(), limit.text(DlgChangePrice::kMarket));
    const std::size_t seen = boxes.calls().size();
    EXPECT_TRUE(limit.OnConfirm()) << "the refusal closes the dialog";
    EXPECT_EQ(boxAfter(seen), limit.text(DlgChangePrice::kNoMarketChange).toStdU16String());
    drain();
    EXPECT_EQ(changesReceived(), 1u);
}

// A new price not above 0 is refused with the words every order window uses, before the question;
// a change the order library does not take says so, in each language.
TEST_F(ChangePrice, ANewPriceNotAboveZeroIsRefusedBeforeTheQuestionAndARefusedChangeIsShown)
{
    const tagORDERREPORT order = placeThreeLots();
    boxes.setAnswer(platform::IDOK);
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        DlgChangePrice dialog(*control, order, DlgChangePrice::IDD);
        dialog.show();
        dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
        QLineEdit* price = dialog.field(DlgChangePrice::IDC_PRICE);
        for (const char* typed : {"0", "00", "0.0", ".00"}) {
            const std::size_t seen = boxes.calls().size();
            price->setText(QString::fromLatin1(typed));
            EXPECT_FALSE(dialog.OnConfirm()) << typed << ": the dialog stays";
            ASSERT_EQ(boxes.calls().size(), seen + 1) << typed << ": one box, no question";
            EXPECT_EQ(boxes.calls().back().text, OrderCheckText(OrderCheck::PriceNotAboveZero)) << language << " " << typed;
        }
        const auto box = platform::makeMessageBox(&dialog, boxes.calls().back().text, boxes.calls().back().caption,
                                                  boxes.calls().back().type);
        box->show();
        shoot(box.get(), QStringLiteral("change_price_not_above_zero_%1.png").arg(QLatin1String(language)));
    }

    // The order as the order library no longer holds it (another account's): the change is not
    // taken, and the dialog says so after the question.
    const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
    for (int i = 0; i < rows.GetCount(); ++i)
        if (rows.GetAt(i)->KeyNo.view() == order.KeyNo.view())
            const_cast<tagORDERREPORT*>(rows.GetAt(i))->Account.Assign("0099999");
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        DlgChangePrice dialog(*control, order, DlgChangePrice::IDD);
        dialog.show();
        dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
        dialog.field(DlgChangePrice::IDC_PRICE)->setText(QStringLiteral("11"));
        const std::size_t seen = boxes.calls().size();
        EXPECT_TRUE(dialog.OnConfirm());
        ASSERT_EQ(boxes.calls().size(), seen + 2) << "the question, then the refusal";
        EXPECT_EQ(boxes.calls().back().text, dialog.text(DlgChangePrice::kChangeNotSent).arg(-1).toStdU16String());
        const auto box = platform::makeMessageBox(&dialog, boxes.calls().back().text, boxes.calls().back().caption,
                                                  boxes.calls().back().type);
        box->show();
        shoot(box.get(), QStringLiteral("change_price_not_sent_%1.png").arg(QLatin1String(language)));
    }
    for (int i = 0; i < rows.GetCount(); ++i)
        if (rows.GetAt(i)->KeyNo.view() == order.KeyNo.view())
            const_cast<tagORDERREPORT*>(rows.GetAt(i))->Account.Assign(order.Account.text());

    // Nothing of the refused changes went out: the first change the server receives is this one.
    DlgChangePrice dialog(*control, order, DlgChangePrice::IDD);
    dialog.show();
    dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
    dialog.field(DlgChangePrice::IDC_PRICE)->setText(QStringLiteral("12"));
    EXPECT_TRUE(dialog.OnConfirm());
    ASSERT_TRUE(pump([&] { return changesReceived() == 1; }, 5000));
    EXPECT_EQ(bodiesOfAction('C').back().at(16), "S12");
}

TEST_F(ChangePrice, EveryButtonHasACaptionInEnglishAndInChinese)
{
    const tagORDERREPORT order = placeThreeLots();
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        for (const int layout : {int(DlgChangePrice::IDD), int(DlgChangePrice::IDD_LARGE)}) {
            DlgChangePrice dialog(*control, order, layout);
            EXPECT_EQ(uncaptionedButtons(dialog), std::vector<std::string>()) << language << " " << layout;
            if (std::string(language) == "1033") {
                EXPECT_EQ(chineseCaptionedButtons(dialog), std::vector<std::string>()) << layout;
            }
        }
    }
}

// The English questions read as sentences with their numbers apart, the exchange's prices by the
// words the order windows use, and the title is one the dialog's frame shows whole.
TEST_F(ChangePrice, TheEnglishQuestionsAndTitleReadAsWords)
{
    ScopedUiLanguage ui("1033");
    const tagORDERREPORT order = placeThreeLots();
    boxes.setAnswer(platform::IDCANCEL);
    DlgChangePrice dialog(*control, order, DlgChangePrice::IDD);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Delete/Chg"));
    EXPECT_EQ(dialog.text(DlgChangePrice::kLimitUp), QStringLiteral("Limit+"));
    EXPECT_EQ(dialog.text(DlgChangePrice::kLimitDown), QStringLiteral("Limit-"));
    struct Case {
        bool priceMode;
        const char* typed;
        std::u16string question;
    };
    for (const Case& c : {Case{true, "11", u"Change the price from 10 to 11\nClick OK to send"},
                          Case{true, "Limit-", u"Change the price from 10 to Limit-\nClick OK to send"},
                          Case{false, "2", u"Change the quantity from 3 to 2\nClick OK to send"}}) {
        SCOPED_TRACE(c.typed);
        if (c.priceMode) {
            dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
            dialog.field(DlgChangePrice::IDC_PRICE)->setText(QString::fromLatin1(c.typed));
        } else {
            dialog.radio(DlgChangePrice::IDC_QUANTITY_MODE)->click();
            dialog.quantity()->setValue(std::atoi(c.typed));
        }
        const std::size_t seen = boxes.calls().size();
        EXPECT_TRUE(dialog.OnConfirm());
        EXPECT_EQ(boxAfter(seen), c.question);
    }
    shoot(&dialog, "change_price_english.png");
    drain();
    EXPECT_EQ(changesReceived(), 0u);
}

TEST_F(ChangePrice, DownOnThePriceOpensTheBidAskAndAPickedPriceArrivesWithoutSeparators)
{
    const tagORDERREPORT order = placeThreeLots();
    DlgChangePrice dialog(*control, order, DlgChangePrice::IDD);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(pump([&] { return dialog.isActiveWindow(); }))
        << "the active window: " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
    QLineEdit* price = dialog.field(DlgChangePrice::IDC_PRICE);
    ASSERT_TRUE(pump([&] { return price->hasFocus(); })) << "price->hasFocus()";
    EXPECT_EQ(COrdaxisApp::keyboardTarget, dialog.messageWindow()) << "the hook's Down goes to the dialog";
    platform::sendMessage(dialog.messageWindow(), WM_COMMAND, COrdaxisApp::kCmdDown, 0);
    Dlg_SymBidAsk* popup = dialog.bidAsk();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_NE(popup->m_hInfo, 0);
    // The user picks a row whose price carries a thousands separator.
    QTableWidgetItem* row = popup->list()->item(2, 1);
    ASSERT_NE(row, nullptr);
    row->setText(QStringLiteral("1,234.5"));
    popup->list()->clearSelection();
    row->setSelected(true);
    popup->Pick();
    EXPECT_EQ(price->text(), QStringLiteral("1234.5"));
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ChangePrice, TheWholeCancelButtonAsksAtOnceAndSendsOnlyWhileTheOrderIsChangeable)
{
    const tagORDERREPORT order = placeThreeLots();
    DlgChangePrice dialog(*control, order, DlgChangePrice::IDD);
    dialog.show();
    boxes.setAnswer(platform::IDCANCEL);
    dialog.button(DlgChangePrice::IDC_CANCEL_ALL)->click();
    EXPECT_EQ(boxAfter(0), dialog.text(DlgChangePrice::kCancelWhole).toStdU16String());
    drain();
    EXPECT_EQ(cancelsAtServer(), 0u);

    boxes.setAnswer(platform::IDOK);
    DlgChangePrice again(*control, order, DlgChangePrice::IDD);
    again.show();
    again.button(DlgChangePrice::IDC_CANCEL_ALL)->click();
    ASSERT_TRUE(pump([&] { return cancelsAtServer() == 1; }, 5000));
    ASSERT_TRUE(pump([&] {
        for (int i = 0; i < control->kernel().ReportRows.GetCount(); ++i)
            if (control->kernel().ReportRows.GetAt(i)->KeyNo.view() == order.KeyNo.view() &&
                control->kernel().ReportRows.GetAt(i)->merged == 1)
                return !control->CanChangeOrder(*control->kernel().ReportRows.GetAt(i));
        return false;
    }, 5000));

    // Cancelled: the control refuses, nothing is sent and no message follows the question.
    DlgChangePrice late(*control, order, DlgChangePrice::IDD);
    late.show();
    const std::size_t seen = boxes.calls().size();
    late.button(DlgChangePrice::IDC_CANCEL_ALL)->click();
    EXPECT_EQ(boxes.calls().size(), seen + 1) << "the question only";
    drain();
    EXPECT_EQ(cancelsAtServer(), 1u);
}

TEST_F(ChangePrice, AConfirmAfterALostLinkAndANewLoginSaysTheOrderIsGoneAndSendsNothing)
{
    const tagORDERREPORT order = placeThreeLots();
    DlgChangePrice dialog(*control, order, DlgChangePrice::IDD);
    dialog.show();
    sim->dropLinks();
    ASSERT_TRUE(pump([&] { return control->kernel().ReportRows.GetCount() == 0; }, 10000))
        << "the control empties its lists when the link drops";
    boxes.setAnswer(platform::IDOK);
    dialog.quantity()->setValue(2);
    const std::size_t seen = boxes.calls().size();
    EXPECT_TRUE(dialog.OnConfirm());
    EXPECT_EQ(boxAfter(seen), dialog.text(DlgChangePrice::kOrderGone).toStdU16String());
    EXPECT_EQ(changesReceived(), 0u);

    // A new login refills the lists; the demo server does not list the earlier session's
    // orders again, so the dialog still finds nothing to act on.
    const std::string id(ordersim::kDemoLoginId);
    ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", sim->port()), 0);
    ASSERT_TRUE(pump([&] { return control->kernel().AccountList.GetCount() == 3; }));
    const std::size_t again = boxes.calls().size();
    EXPECT_TRUE(dialog.OnConfirm());
    EXPECT_EQ(boxAfter(again), dialog.text(DlgChangePrice::kOrderGone).toStdU16String());
    drain();
    EXPECT_EQ(changesReceived(), 0u);
}

} // namespace
