// The margin and premium trial of the grid window's futures and options panels against a
// loopback gateway: the query each panel builds and signs, what the answers show, one query per
// press while the button waits, and the time limit.
#include "grid_fixture.h"

#include "../../order-entry/tests/margin_gateway.h"

#include "ordaxis/core/service_helpers.h"
#include "ordaxis/grid/dlg_nine_check_choice.h"
#include "ordaxis/grid/dlg_nine_check_futures.h"
#include "ordaxis/order-entry/class_tree_picker.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QUrl>

using namespace gridtest;

namespace {

// The check text of a query's values as the gateway recomputes it.
QString checkOf(const QStringList& values)
{
    // Adds up the UTF-16 units of all the values, so {"2", "B"} gives 50 + 66 = 116, and
    // multiplies the sum by the factor. Unsigned arithmetic lets the product wrap at 32 bits; it
    // is then written as a signed number, so the text can begin with a minus sign.
    std::uint32_t sum = 0;
    for (const QString& v : values)
        for (QChar c : v)
            sum += c.unicode();
    return QString::number(static_cast<std::int32_t>(sum * static_cast<std::uint32_t>(kLinkChecksumFactor)));
}

// Finds the first option still listed with the given poc. With like, it must also share that
// option's comn and eprc, which is how the straddle test gets a put to match its call. It throws
// when none fits, so a caller never holds an empty reference.
const quotesim::USymbol& trialOption(const char* poc, const quotesim::USymbol* like = nullptr)
{
    for (const quotesim::USymbol& u : market->market.symbols())
        if (u.kind == quotesim::SymbolKind::Option && !u.deleted && u.poc == poc &&
            (!like || (u.comn == like->comn && u.eprc == like->eprc)))
            return u;
    throw std::runtime_error("no such option in the demo market");
}

} // namespace

class GridTrial : public GridWindow {
protected:
    // Presses the trial button and waits for the field to show an answer.
    QString trial(NineCheckPanel& p)
    {
        // The button is disabled while a query is out, so its being enabled again marks the end of
        // the wait, and the result field is read after that.
        click(p, IDC_TRIAL);
        pump([&] { return p.item(IDC_TRIAL)->isEnabled(); });
        return p.itemText(IDC_TRIAL_RESULT);
    }
    ordertest::MarginGateway gateway;
};

TEST_F(GridTrial, TheFuturesPanelAsksForItsOrderAndShowsTheAnswer)
{
    gateway.configure();
    COkCodeDlg& w = open();
    w.OnFuturesTab();
    CDlgNineCheckFutures& f = *w.futuresPanel();
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    enterSymbol(f, future.code);
    f.setItemText(IDC_PRICE, QStringLiteral("950"));
    f.setItemText(IDC_UNITS, QStringLiteral("2"));
    EXPECT_EQ(f.itemText(IDC_TRIAL), QStringLiteral("保證金"));
    struct Case {
        QByteArray answer;
        const char16_t* caption;
        const char* shown;
    };
    // A premium other than 0 is shown under its own caption. With a premium of 0 the margin is
    // shown if the answer has one, as 8000 in the third case. The last answer has neither field
    // and gives "<null>" under the caption the case before it left, so the order of the cases
    // matters.
    for (const Case& c : {Case{"optpremium=3500;", u"權利金", "3500"}, Case{"cogtamt=12000;", u"保證金", "12000"},
                          Case{"optpremium=0;cogtamt=8000;", u"保證金", "8000"}, Case{"optpremium=0;", u"權利金", ""},
                          Case{"nothing", u"權利金", "<null>"}}) {
        gateway.answers = {c.answer};
        EXPECT_EQ(trial(f), QString::fromLatin1(c.shown)) << c.answer.constData();
        EXPECT_EQ(f.itemText(IDC_TRIAL), QString::fromUtf16(c.caption)) << c.answer.constData();
        EXPECT_FALSE(f.item(IDC_TRIAL_RESULT)->isEnabled());
    }
    // Five presses made five queries. The first is compared in full, since the order did not
    // change between them.
    ASSERT_EQ(gateway.targets.size(), 5);
    const QStringList query = ordertest::queryOf(gateway.targets[0]);
    const QString comn = QString::fromLatin1(future.comn);
    // The checksum covers the values in the order of the query, without their names and without
    // GetMargin.
    EXPECT_EQ(query, QStringList({"GetMargin", "ftype=1", "comn=" + comn, "gdtype=0", "price=950", "qty=2", "bs1=B",
                                  "chksum=" + checkOf({"1", comn, "0", "950", "2", "B"})}));
    EXPECT_TRUE(gateway.targets[0].startsWith(QStringLiteral("/gateway/index.phtml?GetMargin&")));
}

TEST_F(GridTrial, TheOptionsPanelSendsBothLegsOfAStraddleAndWaitsForOneAnswer)
{
    gateway.configure();
    COkCodeDlg& w = open();
    w.tab(COkCodeDlg::IDC_OPTIONS)->click();
    CDlgNineCheckChoice& p = *w.optionsPanel();
    const quotesim::USymbol& call = trialOption("C");
    const quotesim::USymbol& put = trialOption("P", &call);
    click(p, CDlgNineCheckChoice::IDC_COMBO);
    p.combo(CDlgNineCheckChoice::IDC_KIND)->setCurrentIndex(2);
    // Changing the index does not emit activated, so the signal is raised by hand.
    p.combo(CDlgNineCheckChoice::IDC_KIND)->activated(2);
    for (const quotesim::USymbol* leg : {&call, &put}) {
        const std::int64_t handle = hInfoOf(*leg);
        // Takes the place of the tree dialog: it fills in what a user would have picked and
        // returns 1 to accept it. leg is captured by reference, which holds because the click
        // below runs the function within the same pass.
        w.runTree = [&, handle](ClassTreePicker& d) {
            d.m_hPicked = handle;
            d.m_PickedSymbol = QString::fromLatin1(leg->code);
            return 1;
        };
        click(p, leg == &call ? IDC_PICK : CDlgNineCheckChoice::IDC_PICK2);
    }
    click(p, IDC_SELL_BIG);
    p.setItemText(IDC_PRICE, QStringLiteral("15.5"));
    p.setItemText(IDC_UNITS, QStringLiteral("3"));

    // One press, one query: the button waits for the answer.
    gateway.hold = true;
    gateway.answers = {"cogtamt=54000;"};
    click(p, IDC_TRIAL);
    EXPECT_FALSE(p.item(IDC_TRIAL)->isEnabled());
    ASSERT_TRUE(pump([&] { return gateway.waiting() == 1; }));
    // A second press while the gateway holds its answer. The count of one target below shows that
    // it sent nothing.
    click(p, IDC_TRIAL);
    gateway.release();
    ASSERT_TRUE(pump([&] { return p.item(IDC_TRIAL)->isEnabled(); }));
    EXPECT_EQ(p.itemText(IDC_TRIAL_RESULT), QStringLiteral("54000"));
    EXPECT_EQ(p.itemText(IDC_TRIAL), QStringLiteral("保證金"));
    ASSERT_EQ(gateway.targets.size(), 1);
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    QDir().mkpath(folder);
    EXPECT_TRUE(host->grab().save(folder + "/grid-options-trial.png"));

    const QString comn = QString::fromLatin1(call.comn);
    // The month is the first six characters as a number, so "20250618" would give 202506.
    const QString month = QString::number(call.setm.left(6).toInt());
    // The demo's strikes have no decimals.
    const QString strike = QString::number(call.eprc.toDouble(), 'f', 0);
    const QStringList values = {"2", comn, "15.5", "3", "C", strike, month, "3", "S", "S", "P", strike, month};
    EXPECT_EQ(ordertest::queryOf(gateway.targets[0]),
              QStringList({"GetMargin", "ftype=2", "comn=" + comn, "price=15.5", "qty=3", "poc1=C", "eprc1=" + strike,
                           "setm1=" + month, "gdtype=3", "bs1=S", "bs2=S", "poc2=P", "eprc2=" + strike, "setm2=" + month,
                           "chksum=" + checkOf(values)}));
}

TEST_F(GridTrial, AGatewayThatDoesNotAnswerGivesNullAfterFiveSeconds)
{
    gateway.configure();
    gateway.hold = true;
    COkCodeDlg& w = open();
    w.OnFuturesTab();
    CDlgNineCheckFutures& f = *w.futuresPanel();
    QElapsedTimer clock;
    clock.start();
    click(f, IDC_TRIAL);
    // The wait of 30 seconds is far longer than the panel's own limit, so it is the panel that
    // ends the query here.
    ASSERT_TRUE(pump([&] { return f.item(IDC_TRIAL)->isEnabled(); }, 30000));
    // The lower bound leaves a second of slack under the five, yet still fails if the panel gives
    // up at once.
    EXPECT_GE(clock.elapsed(), 4000);
    EXPECT_EQ(f.itemText(IDC_TRIAL_RESULT), QStringLiteral("<null>"));
    EXPECT_EQ(f.itemText(IDC_TRIAL), QStringLiteral("保證金"));
}
