// The grid window's options tab against the demo servers: the single and combination modes with
// their rows and times in force, the legs' sides by combination kind, the combination price that
// follows the legs' quotes, the leg rules of the option tree, and what the panel sends (recorded
// at the confirmation and as order-sim receives it), with screenshots of both modes and sides.
#include "grid_fixture.h"
#include "ordaxis/core/tests/sent_orders.h"

#include "ordaxis/core/com_order.h"
#include "ordaxis/grid/combination_rules.h"
#include "ordaxis/grid/dlg_nine_check_choice.h"
#include "ordaxis/order-entry/class_tree_picker.h"
#include "quonda/quotes/regquote.h"

#include <QComboBox>
#include <QDir>

using namespace gridtest;

namespace {

using C = CDlgNineCheckChoice;

// The folder comes from the environment, with the temporary directory as fallback, and is made on
// demand. A picture that cannot be saved fails the test; what it shows is not compared.
void shootOptions(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(folder + "/" + name));
}

// Options of one month of the demo market: a call, the put of its strike and the call of the
// next strike.
struct OptionChain {
    const quotesim::USymbol* call = nullptr;
    const quotesim::USymbol* put = nullptr;
    const quotesim::USymbol* nextCall = nullptr;
};

// Tries each live call in turn and returns the first that has both partners in its month. The
// pointers lead into the demo market's own symbol list, so they are valid only as long as that
// list is unchanged.
OptionChain chainOf()
{
    OptionChain c;
    const auto& all = market->market.symbols();
    for (const quotesim::USymbol& u : all) {
        if (u.kind != quotesim::SymbolKind::Option || u.deleted || u.poc != "C")
            continue;
        for (const quotesim::USymbol& v : all) {
            if (v.kind != quotesim::SymbolKind::Option || v.deleted || v.comn != u.comn)
                continue;
            if (v.poc == "P" && v.eprc == u.eprc)
                c.put = &v;
            // Strikes are compared as numbers to find the nearest one above. From a call at 100, a
            // 120 met first is replaced by a 110 met later.
            if (v.poc == "C" && v.eprc.toDouble() > u.eprc.toDouble() && (!c.nextCall || v.eprc.toDouble() < c.nextCall->eprc.toDouble()))
                c.nextCall = &v;
        }
        if (c.put && c.nextCall) {
            c.call = &u;
            return c;
        }
        // Forgets the partners found for this call, so that its put cannot be combined with the
        // next call's neighbour.
        c = OptionChain();
    }
    throw std::runtime_error("no option chain in the demo market");
}

// The holders of a quote registration of the data centre.
int holdersOf(std::int64_t registration)
{
    const auto* r = reinterpret_cast<const _REGQUOTE*>(registration);
    return r ? r->Holders0 + r->Holders1 : 0;
}

} // namespace

// Drives the options panel through its own buttons and combos, so the tests run the same handlers
// as a user's input.
class GridOptions : public GridWindow {
protected:
    // Opens the window on first use and reuses it afterwards, then goes to the options tab by its
    // button.
    C& optionsTab()
    {
        COkCodeDlg& w = grid ? *grid : open();
        w.tab(COkCodeDlg::IDC_OPTIONS)->click();
        return *w.optionsPanel();
    }
    // Picks a leg (0 or 1) from the option tree.
    void pickLeg(C& p, int leg, const quotesim::USymbol& option)
    {
        const std::int64_t handle = hInfoOf(option);
        grid->runTree = [&, handle](ClassTreePicker& d) {
            d.m_hPicked = handle;
            d.m_PickedSymbol = QString::fromLatin1(option.code);
            return 1;
        };
        click(p, leg == 0 ? IDC_PICK : C::IDC_PICK2);
    }
    // A change of index from code does not raise activated, which Qt keeps for a user's choice, so
    // the signal is raised by hand after the index is set.
    void selectKind(C& p, int position)
    {
        p.combo(C::IDC_KIND)->setCurrentIndex(position);
        p.combo(C::IDC_KIND)->activated(position);
    }
    void selectTif(C& p, int position)
    {
        p.combo(C::IDC_TIF)->setCurrentIndex(position);
        p.combo(C::IDC_TIF)->activated(position);
    }
    static QStringList itemsOf(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

// Goes through single, combination and back to single, comparing positions on screen rather than
// stored flags, then checks how the market price words and the times in force affect each other.
TEST_F(GridOptions, ModesSwapTheRowsAndChooseTheTimesInForce)
{
    C& p = optionsTab();
    // A smaller top means higher in the panel, so this compares rows without fixing their pixel
    // positions.
    auto above = [&](int upper, int lower) { return p.item(upper)->geometry().top() < p.item(lower)->geometry().top(); };
    EXPECT_TRUE(p.singleArrangement());
    EXPECT_TRUE(above(IDC_BUY, IDC_SYMBOL)) << "single: the side row above the commodity row";
    EXPECT_EQ(itemsOf(p.combo(C::IDC_TIF)), QStringList({"ROD", "IOC", "FOK"}));

    click(p, C::IDC_COMBO);
    EXPECT_TRUE(above(IDC_SYMBOL, C::IDC_SYMBOL2));
    EXPECT_TRUE(above(C::IDC_LEG1_BUY, C::IDC_LEG2_BUY));
    EXPECT_EQ(p.item(IDC_PICK)->geometry().top(), p.item(IDC_SYMBOL)->geometry().top());
    EXPECT_EQ(itemsOf(p.combo(C::IDC_TIF)), QStringList({"IOC", "FOK"}));
    EXPECT_EQ(p.itemText(IDC_PRICE_LABEL), QStringLiteral("價差和"));
    EXPECT_FALSE(p.item(IDC_BUY)->isVisible());
    EXPECT_TRUE(p.item(C::IDC_KIND)->isVisible());
    // Positions are noted after the first press. If the row swap ran again on a second press, at
    // least one of these items would move.
    std::map<int, QRect> rows;
    for (int id : {IDC_SIDE_LABEL, IDC_SYMBOL_LABEL, IDC_SYMBOL, IDC_PICK, IDC_BUY, C::IDC_LEG1_BUY, C::IDC_LEG2_SELL})
        rows[id] = p.item(id)->geometry();
    click(p, C::IDC_COMBO);
    for (const auto& [id, g] : rows)
        EXPECT_EQ(p.item(id)->geometry(), g) << "a second press moves nothing: " << id;
    click(p, C::IDC_SINGLE);
    EXPECT_TRUE(p.singleArrangement());
    EXPECT_TRUE(above(IDC_BUY, IDC_SYMBOL));
    EXPECT_EQ(p.itemText(IDC_SIDE_LABEL), QStringLiteral("買賣別"));

    // 市 needs a commodity, selects FOK; IOC then empties the market word.
    const OptionChain chain = chainOf();
    click(p, C::IDC_MARKET);
    EXPECT_EQ(p.itemText(IDC_PRICE), QString());
    click(p, C::IDC_COMBO);
    pickLeg(p, 0, *chain.call);
    click(p, C::IDC_MARKET);
    EXPECT_EQ(p.itemText(IDC_PRICE), QStringLiteral("市價"));
    EXPECT_EQ(p.combo(C::IDC_TIF)->currentText(), QStringLiteral("FOK"));
    // The combination list is IOC, FOK, so position 0 is IOC and position 1 is FOK. In single mode
    // position 0 would be ROD.
    selectTif(p, 0);
    EXPECT_EQ(p.itemText(IDC_PRICE), QString());
    click(p, C::IDC_RANGE);
    selectTif(p, 1);
    EXPECT_EQ(p.itemText(IDC_PRICE), QStringLiteral("範圍市價")) << "FOK keeps it";
}

TEST_F(GridOptions, InEnglishTheRangeWordIsStillSentAsRangeMarket)
{
    // Set before optionsTab makes the window, so that the panel is built under the English
    // language.
    ScopedUiLanguage english("1033");
    RecordedOrders log;
    recordOrders(log);
    C& p = optionsTab();
    pickLeg(p, 0, *chainOf().call);
    click(p, C::IDC_RANGE);
    // The word on screen is a translation, while the recorded order must carry the fixed codes MTL
    // and T0. This guards against a send path that recognises only the Chinese word.
    EXPECT_EQ(p.itemText(IDC_PRICE), QStringLiteral("Limit Price"));
    EXPECT_EQ(p.combo(C::IDC_TIF)->currentText(), QStringLiteral("FOK"));
    click(p, IDC_SEND);
    ASSERT_EQ(log.orders.size(), 1u);
    EXPECT_EQ(std::string(log.orders[0].Prcml.view()), "MTL");
    EXPECT_EQ(std::string(log.orders[0].Price.view()), "T0");
    EXPECT_EQ(log.orders[0].Tran, 'O');
    EXPECT_EQ(log.orders[0].MtType, ' ');
    EXPECT_EQ(log.orders[0].FTimes, 0);
}

// Leg 1 takes the side of the pressed big button in all ten cases, and the kind decides leg 2:
// positions 2 and 3 give it the same side, positions 0, 1 and 4 the opposite one.
TEST_F(GridOptions, TheLegsFollowTheKindAndTheBigButtons)
{
    C& p = optionsTab();
    click(p, C::IDC_COMBO);
    struct Case {
        int kind;        // position in the kind list
        int button;      // 247 or 248
        bool leg1Buy, leg2Buy;
    };
    for (const Case c : {Case{0, IDC_BUY_BIG, true, false}, Case{0, IDC_SELL_BIG, false, true},
                         Case{1, IDC_BUY_BIG, true, false}, Case{1, IDC_SELL_BIG, false, true},
                         Case{2, IDC_BUY_BIG, true, true}, Case{2, IDC_SELL_BIG, false, false},
                         Case{3, IDC_BUY_BIG, true, true}, Case{3, IDC_SELL_BIG, false, false},
                         Case{4, IDC_BUY_BIG, true, false}, Case{4, IDC_SELL_BIG, false, true}}) {
        selectKind(p, c.kind);
        // Setting both sides in turn brings the panel to the buy side, whatever the previous case
        // left behind.
        p.OnSellSide();
        p.OnBuySide();
        click(p, c.button);
        const std::string where = "kind " + std::to_string(c.kind) + " button " + std::to_string(c.button);
        EXPECT_EQ(p.IsChecked(C::IDC_LEG1_BUY), c.leg1Buy) << where;
        EXPECT_EQ(p.IsChecked(C::IDC_LEG1_SELL), !c.leg1Buy) << where;
        EXPECT_EQ(p.IsChecked(C::IDC_LEG2_BUY), c.leg2Buy) << where;
        EXPECT_EQ(p.IsChecked(C::IDC_LEG2_SELL), !c.leg2Buy) << where;
        // The disabled big button is the active side: leg 1's.
        EXPECT_EQ(p.item(IDC_BUY_BIG)->isEnabled(), !c.leg1Buy) << where;
        // A leg 2 radio moves leg 1 by the kind, and the big buttons follow leg 1.
        click(p, c.leg2Buy ? C::IDC_LEG2_SELL : C::IDC_LEG2_BUY);
        // For kind 2 bought, leg 2 goes from buy to sell and leg 1 must be sold with it. For kind
        // 0 bought, leg 2 goes from sell to buy, so leg 1 must turn to sell.
        const bool sameSide = c.kind == 2 || c.kind == 3;
        EXPECT_EQ(p.IsChecked(C::IDC_LEG1_BUY), sameSide ? !c.leg2Buy : c.leg2Buy) << where;
        EXPECT_EQ(p.item(IDC_SELL_BIG)->isEnabled(), p.IsChecked(C::IDC_LEG1_BUY)) << where;
    }

    // A straddle sold: both legs sold, as one order of kind '3' that order-sim takes.
    sendDirectly();
    const OptionChain chain = chainOf();
    // The kind is chosen before the legs, because a change of kind empties the commodity edit.
    selectKind(p, 2);
    pickLeg(p, 0, *chain.call);
    pickLeg(p, 1, *chain.put);
    ASSERT_EQ(p.itemText(C::IDC_SYMBOL2), QString::fromLatin1(chain.put->code));
    click(p, IDC_SELL_BIG);
    EXPECT_TRUE(p.IsChecked(C::IDC_LEG1_SELL));
    EXPECT_TRUE(p.IsChecked(C::IDC_LEG2_SELL));
    p.setItemText(IDC_PRICE, QStringLiteral("15.5"));
    p.setItemText(IDC_UNITS, QStringLiteral("2"));
    // The order reaches order-sim asynchronously, so the count is taken before the press and
    // events are pumped until it has grown by one; only then is lastOrder the order of this press.
    const int before = ordersReceived();
    click(p, IDC_SEND);
    ASSERT_TRUE(pump([&] { return ordersReceived() == before + 1; }));
    const auto tags = lastOrder();
    EXPECT_EQ(tags.at(12), "O");
    EXPECT_EQ(tags.at(13), std::string(chain.call->code));
    EXPECT_EQ(tags.at(17), "S");
    EXPECT_EQ(tags.at(101), "IOC");
    // The order code carries the kind and the times (position 6 and 7-8), the leg text the second
    // leg with its side and units.
    EXPECT_EQ(tags.at(102).substr(6, 3), "301");
    EXPECT_EQ(tags.at(103), "O_" + std::string(chain.put->code) + "_S_2");
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/grid_options.txt"));
}

TEST_F(GridOptions, TheCombinationPriceFollowsBothLegsUntilAPriceIsTyped)
{
    // Stops the simulator's own quotes, so that only the quotes pushed below can move the price
    // and the sums are exact.
    market->sim.command("quotes stop");
    C& p = optionsTab();
    click(p, C::IDC_COMBO);
    const OptionChain chain = chainOf();
    pickLeg(p, 0, *chain.call);
    pickLeg(p, 1, *chain.nextCall);
    // A price spread bought: leg 1 at its ask, leg 2 sold at its bid.
    click(p, IDC_BUY_BIG);
    ASSERT_TRUE(p.IsChecked(C::IDC_LEG2_SELL));
    auto quote = [&](const quotesim::USymbol& leg, const char* fields) {
        market->sim.command("quotes push 2 " + leg.code + " dec=1 " + fields);
    };
    // This press registers both legs for quotes and turns the automatic price on; the checks after
    // it depend on both.
    click(p, IDC_BIDASK);
    ASSERT_NE(p.legRegistration(0), 0);
    ASSERT_NE(p.legRegistration(1), 0);
    EXPECT_TRUE(p.autoPrice());
    // Looks for the leg in the simulator's report. The space after the code keeps a longer code
    // with the same beginning from matching.
    auto registered = [&](const quotesim::USymbol& leg) {
        for (const QByteArray& line : market->sim.currentLines())
            if (line.startsWith("quotes registered 2 " + leg.code + " "))
                return true;
        return false;
    };
    // The simulator must know both registrations before a quote is pushed, otherwise the push
    // could go out with nobody registered for it.
    ASSERT_TRUE(pump([&] { return registered(*chain.call) && registered(*chain.nextCall); }));
    // With dec=1 the values have one decimal; field 6 is the bid and field 7 the ask. Leg 1's ask
    // of 12.5 less leg 2's bid of 3.0 gives 9.5.
    quote(*chain.call, "6=110 7=125");
    quote(*chain.nextCall, "6=30 7=45");
    // The demo's options have one decimal.
    EXPECT_TRUE(pump([&] { return p.itemText(IDC_PRICE) == QStringLiteral("9.5"); })) << p.itemText(IDC_PRICE).toStdString();
    // Only leg 2's bid changes, from 3.0 to 2.0, so the price becomes 12.5 - 2.0 = 10.5.
    quote(*chain.nextCall, "6=20 7=45");
    EXPECT_TRUE(pump([&] { return p.itemText(IDC_PRICE) == QStringLiteral("10.5"); })) << "a quote of leg 2 moves it";

    // One registration per leg, however often the price is computed.
    const int holders = holdersOf(p.legRegistration(0));
    // Repeated presses must not add holders, since every extra one would need its own release when
    // the mode changes.
    for (int i = 0; i < 3; ++i)
        click(p, IDC_BIDASK);
    EXPECT_EQ(holdersOf(p.legRegistration(0)), holders);

    // A typed price stands against the quotes; 1033 computes again.
    p.setItemText(IDC_PRICE, QStringLiteral("8"));
    // The new ask would make 13.5 - 2.0 = 11.5, so a price that still reads 8 shows that the quote
    // no longer drives it. The next press of the button brings that 11.5.
    quote(*chain.call, "6=110 7=135");
    EXPECT_TRUE(pump([&] { return !p.autoPrice(); }));
    EXPECT_EQ(p.itemText(IDC_PRICE), QStringLiteral("8"));
    click(p, IDC_BIDASK);
    EXPECT_EQ(p.itemText(IDC_PRICE), QStringLiteral("11.5"));

    // A straddle bought adds both asks: 13.5 + 4.0.
    selectKind(p, 2);
    // Both legs are picked again, as the change of kind does not keep the earlier commodity.
    pickLeg(p, 0, *chain.call);
    pickLeg(p, 1, *chain.put);
    click(p, IDC_BUY_BIG);
    click(p, IDC_BIDASK);
    ASSERT_TRUE(pump([&] { return registered(*chain.put); }));
    // The call's ask is still 13.5 from the earlier push, so only the put needs a quote. Its bid
    // of 2.0 plays no part, because both legs are bought.
    quote(*chain.put, "6=20 7=40");
    EXPECT_TRUE(pump([&] { return p.itemText(IDC_PRICE) == QStringLiteral("17.5"); })) << p.itemText(IDC_PRICE).toStdString();

    // A mode change gives the registrations back (nothing else holds these options).
    const std::int64_t leg1 = p.legRegistration(0);
    // Leg 1's registration was copied beforehand, because the panel's own value drops to zero with
    // the mode change and the holder count could no longer be reached through it.
    EXPECT_GT(holdersOf(leg1), 0);
    click(p, C::IDC_SINGLE);
    EXPECT_EQ(p.legRegistration(0), 0);
    EXPECT_EQ(holdersOf(leg1), 0);
    // The market is shared with other tests, so its quote stream is started again.
    market->sim.command("quotes start");
}

// Needs no window or server, as the rules are plain functions. Outcome 0 accepts the leg; a
// refusal gives 4 for kind '1', 5 for '2', 6 for '3' and '5', 7 for '4', and the kind '6', which
// has no rule, gives -1.
TEST(GridLegRules, EachKindChecksItsFieldsWithTheStrikeTolerance)
{
    const OptionLeg call{202701, "C", 100.0, "TXO202701"};
    // Copies the base call and changes it, so that a refusal can be traced to the fields a case
    // names.
    auto with = [&](auto change) {
        OptionLeg l = call;
        change(l);
        return l;
    };
    const OptionLeg put = with([](OptionLeg& l) { l.poc = "P"; });
    const OptionLeg otherMonth = with([](OptionLeg& l) { l.month = 202702; });
    const OptionLeg otherStrike = with([](OptionLeg& l) { l.strike = 110.0; });
    const OptionLeg otherComn = with([](OptionLeg& l) { l.comn = "TEO202701"; });
    // With no decimals the tolerance is 0.01: a difference of 0.009 still counts as the same
    // strike, 0.011 does not.
    const OptionLeg nearStrike = with([](OptionLeg& l) { l.strike = 100.009; });
    const OptionLeg farStrike = with([](OptionLeg& l) { l.strike = 100.011; });
    struct Case {
        char kind;
        OptionLeg picked, other;
        int decimals;
        int outcome;
    };
    // Kind '1' lets the strikes differ and kind '2' the months. Kinds '3' and '5' want the
    // opposite right at the same month and strike, and kind '4' the opposite right in the same
    // month at a free strike.
    const Case cases[] = {
        {'1', otherStrike, call, 0, 0}, {'1', otherMonth, call, 0, 4}, {'1', put, call, 0, 4}, {'1', otherComn, call, 0, 4},
        {'2', otherMonth, call, 0, 0}, {'2', otherStrike, call, 0, 5}, {'2', put, call, 0, 5},
        {'2', nearStrike, call, 0, 0}, {'2', farStrike, call, 0, 5},
        {'3', put, call, 0, 0}, {'3', call, call, 0, 6}, {'3', with([](OptionLeg& l) { l.poc = "P"; l.strike = 110; }), call, 0, 6},
        {'5', put, call, 0, 0}, {'5', with([](OptionLeg& l) { l.poc = "P"; l.month = 202702; }), call, 0, 6},
        {'4', with([](OptionLeg& l) { l.poc = "P"; l.strike = 90; }), call, 0, 0}, {'4', otherStrike, call, 0, 7},
        {'4', with([](OptionLeg& l) { l.poc = "P"; l.month = 202702; }), call, 0, 7},
        // 10^-(d+2): two decimals 0.0001.
        {'2', with([](OptionLeg& l) { l.strike = 100.00009; }), call, 2, 0},
        {'2', with([](OptionLeg& l) { l.strike = 100.0002; }), call, 2, 5},
        {'6', put, call, 0, -1},
        // An empty other leg always passes, whatever the kind.
        {'1', put, OptionLeg(), 0, 0}, {'6', put, OptionLeg(), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckCombinationLeg(c.kind, c.picked, c.other, c.decimals), c.outcome)
            << c.kind << " " << c.picked.poc.toStdString() << " " << c.picked.strike << " " << c.picked.month;
    // Both ends of the formula: 0 decimals give 10^-2 and 8 decimals give 10^-10.
    EXPECT_DOUBLE_EQ(StrikeTolerance(0), 0.01);
    EXPECT_DOUBLE_EQ(StrikeTolerance(8), 1e-10);
}

TEST_F(GridOptions, ARefusedLegFromTheTreeIsNotTaken)
{
    C& p = optionsTab();
    click(p, C::IDC_COMBO);
    const OptionChain chain = chainOf();
    selectKind(p, 2);   // straddle: the other leg must be the put of the strike
    pickLeg(p, 0, *chain.call);
    const OptionLeg leg1 = grid->optionLegs[0];
    EXPECT_EQ(leg1.poc, QStringLiteral("C"));
    // The next call has the same right as leg 1 and another strike, so it breaks the straddle's
    // rule in two ways.
    pickLeg(p, 1, *chain.nextCall);
    // Asserted rather than expected, because the next line reads the first box.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, std::u16string(u"商品類型，履約日期和履約價格必須相同，買賣權必須相反！"));
    EXPECT_EQ(p.itemText(C::IDC_SYMBOL2), QString());
    EXPECT_EQ(p.symbol.hInfo2, 0);
    EXPECT_EQ(grid->optionLegs[1].poc, QString()) << "the refused leg's values stay as they were";
    pickLeg(p, 1, *chain.put);
    // The count is still the one from the refusal, so the put was taken without a second message.
    EXPECT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(p.itemText(C::IDC_SYMBOL2), QString::fromLatin1(chain.put->code));
    EXPECT_EQ(p.symbol.hInfo2, hInfoOf(*chain.put));
    EXPECT_TRUE(grid->skipNextPick);
}

// Starts from open() without pressing the options tab, because SetPointValue itself has to bring
// up that tab and its single mode.
TEST_F(GridOptions, AClickedOptionOpensTheSingleModeWithoutAPriceForNoPrice)
{
    COkCodeDlg& w = open();
    const OptionChain chain = chainOf();
    w.SetPointValue(hInfoOf(*chain.put), 2, kNoPrice);
    C& p = *w.optionsPanel();
    EXPECT_EQ(w.marketKind(), COkCodeDlg::kOptions);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.comboFlag, 0);
    EXPECT_EQ(p.itemText(IDC_SYMBOL), QString::fromLatin1(chain.put->code));
    EXPECT_EQ(p.itemText(IDC_PRICE), QString());
    EXPECT_TRUE(p.IsChecked(IDC_SELL));
    EXPECT_EQ(w.optionLegs[0].poc, QStringLiteral("P"));
    // A second leg picked next meets the rules against the clicked one: a straddle's call.
    click(p, C::IDC_COMBO);
    p.combo(C::IDC_KIND)->setCurrentIndex(2);
    p.combo(C::IDC_KIND)->activated(2);
    const std::int64_t call = hInfoOf(*chain.call);
    // The put from SetPointValue stands as leg 1 here, so the call of the same month and strike
    // has the opposite right and passes the straddle's rule.
    w.runTree = [&](ClassTreePicker& d) {
        d.m_hPicked = call;
        d.m_PickedSymbol = QString::fromLatin1(chain.call->code);
        return 1;
    };
    p.setItemText(IDC_SYMBOL, QString::fromLatin1(chain.put->code));   // the kind change emptied it
    click(p, C::IDC_PICK2);
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_EQ(p.symbol.hInfo2, call);
    // The window's market state must be the one of the option market, found with the exchange, sub
    // exchange and Comn that the panel's symbol now holds.
    EXPECT_EQ(w.GetMarketState(), GetExchState(control->kernel(), p.symbol.Exch, p.symbol.sExch, 'O',
                                               QString(p.symbol.Comn).toStdString().c_str()));
}

// Takes one picture for each mode and side. Only the last state is also checked by colour, so the
// others need a look at the saved files.
TEST_F(GridOptions, ScreenshotsOfBothModesAndSides)
{
    C& p = optionsTab();
    const OptionChain chain = chainOf();
    pickLeg(p, 0, *chain.call);
    shootOptions(host.get(), "grid-options-single-buy.png");
    click(p, IDC_SELL_BIG);
    shootOptions(host.get(), "grid-options-single-sell.png");
    click(p, C::IDC_COMBO);
    selectKind(p, 0);
    pickLeg(p, 0, *chain.call);
    pickLeg(p, 1, *chain.nextCall);
    click(p, IDC_BUY_BIG);
    shootOptions(host.get(), "grid-options-combination-buy.png");
    // A price spread sold: leg 1 sold, leg 2 bought, the leg rows in their sides' colours.
    click(p, IDC_SELL_BIG);
    // Band 3 is leg 1's row and band 4 is leg 2's: the sold leg is pale blue and the bought leg
    // pink.
    EXPECT_EQ(p.BandColor(3), QColor(235, 244, 255));
    EXPECT_EQ(p.BandColor(4), QColor(247, 191, 205));
    shootOptions(host.get(), "grid-options-combination-sell.png");
}
