// The foreign futures ticket and its confirmation against the demo servers: a contract from the
// class tree with its live prices, the entry rules' messages, an order confirmed on the printed
// form (one log line, one foreign order at the order server), the one-confirmation guard, a
// price handed over through the COM order object, and the screenshots of both windows.
#include "foreign_fixture.h"
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/tests/sent_orders.h"

#include "ordaxis/core/com_order.h"
#include "ordaxis/core/quick_info.h"
#include "platform/appdata.h"
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/foreign/dlg_fproxy.h"
#include "ordaxis/foreign/register_foreign.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

using namespace foreigntest;


// Reads the state of a freshly opened ticket, then switches it to sell and compares the painted
// background and the side buttons.
TEST_F(ForeignTicket, OpensWithTheForeignAccountTheClassTreeAndTheQuickGroups)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), QString::fromUtf16(u"國際交易"));
    EXPECT_TRUE(t->normalSize());
    EXPECT_EQ(t->ticketFont().pixelSize(), 18);
    EXPECT_EQ(t->ticketFont().weight(), QFont::Medium);
    ASSERT_EQ(t->accounts()->count(), 1);
    // Branch and account joined by a dash; the order log prints the same pair as 2=F000000 and
    // 3=9805678.
    EXPECT_EQ(t->accounts()->itemText(0), QStringLiteral("F000000-9805678"));
    // The overseas root with its three classes; a root chosen changes nothing.
    const auto roots = t->classTree()->findItems(QStringLiteral("Overseas Futures"), Qt::MatchExactly);
    // Must stop the test on a miss, because front() on an empty list is undefined.
    ASSERT_EQ(roots.size(), 1);
    EXPECT_EQ(roots.front()->childCount(), 3);
    t->classTree()->setCurrentItem(roots.front());
    EXPECT_EQ(t->selectedClass(), 0);
    EXPECT_EQ(t->groups()->count(), 6);
    // The default name with the group's number counted from 1, as LoadQuickGroups gives a group
    // without a named record.
    EXPECT_EQ(t->groups()->itemText(0), QString::fromUtf16(u"快捷1"));
    EXPECT_FALSE(t->tradeTypes()->isEnabled());
    EXPECT_EQ(t->edit(DlgForeignOrder::IDC_CHANGE_TITLE)->text(), QString::fromUtf16(u"漲跌"));
    // The buy side's background, in the painted window.
    const QImage image = t->grab().toImage();
    // The second grab is read at the first image's width and height, so this check relies on the
    // window keeping its size when the side changes.
    EXPECT_EQ(QColor(image.pixel(image.width() - 3, image.height() - 3)), QColor(198, 216, 240));
    t->selectSide(false);
    EXPECT_EQ(QColor(t->grab().toImage().pixel(image.width() - 3, image.height() - 3)), QColor(255, 204, 255));
    // The button of the chosen side is off, so a click can only switch to the other side.
    EXPECT_FALSE(t->button(DlgForeignOrder::IDC_SELL)->isEnabled());
    EXPECT_TRUE(t->button(DlgForeignOrder::IDC_BUY)->isEnabled());
}

// The file has to be written before the ticket opens, because opening is what loads the groups.
TEST_F(ForeignTicket, ThirteenQuickRecordsOfAGroupFillItsTwelveCells)
{
    // Thirteen records of group 0 alternating the two contracts, one of group 1.
    ListBase<ordaxis::_KT_QUICKINFO> records;
    // Indexes 0 to 12 belong to group 0, even ones OEI2612 and odd ones OTN2612. Index 13 is the
    // one record of group 1 and, being odd, holds OTN2612.
    for (int i = 0; i < 14; ++i) {
        ordaxis::_KT_QUICKINFO* q = records.Add();
        const std::u16string group = i < 13 ? u"Mine" : u"Other", code = i % 2 ? u"OTN2612" : u"OEI2612";
        std::copy(group.begin(), group.end(), q->GroupName);
        std::copy(code.begin(), code.end(), q->Symbol);
        q->mExch = 30;
        q->sExch = 2;
        q->Group = i < 13 ? 0 : 1;
    }
    const std::string folder = platform::appDataFolder() + "/Haldmere/BRYX/Tessel/Order/QuickSym";
    // The save needs the folder, and LoadQuickGroups would create it only later, when the ticket
    // opens. The path has to match the one built there.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(ordaxis::SaveQuickInfoFile(records, platform::toWide(folder + "/QuickSym.dat")));
    DlgForeignOrder* t = openTicket();
    // The records are in the control's list by now. Removing the file ahead of the first assertion
    // keeps it from naming groups in later tests, even when this one fails.
    std::filesystem::remove(folder + "/QuickSym.dat");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->groups()->itemText(0), QStringLiteral("Mine"));
    EXPECT_EQ(t->groups()->itemText(1), QStringLiteral("Other"));
    EXPECT_EQ(t->groups()->itemText(2), QString::fromUtf16(u"快捷3"));
    // Has to hold before the loop, which indexes all twelve entries.
    ASSERT_EQ(t->quickCommodities().size(), 12u);
    const std::int64_t decimal = quonda::QuoteCtrlGetHInfo(control->quoteSite(), 30, 2, platform::Bstr(u"OEI2612"));
    const std::int64_t fractional = quonda::QuoteCtrlGetHInfo(control->quoteSite(), 30, 2, platform::Bstr(u"OTN2612"));
    for (int cell = 0; cell < 12; ++cell) {
        EXPECT_EQ(t->quickCommodities()[std::size_t(cell)], cell % 2 ? fractional : decimal) << cell;
        // The table has three rows of four: cell 7 is row 7 / 4 = 1, column 7 % 4 = 3.
        const QTableWidgetItem* item = t->quickCells()->item(cell / 4, cell % 4);
        ASSERT_NE(item, nullptr) << cell;
        EXPECT_FALSE(item->text().isEmpty()) << cell;
    }
    // A cell chooses its contract; the other group shows its one record.
    t->chooseQuickCell(2, 3);
    // Row 2, column 3 is cell 2 * 4 + 3 = 11, an odd one, hence the fractional contract.
    EXPECT_EQ(t->commodity(), fractional);
    t->groups()->setCurrentIndex(1);
    // The handler is called directly, so the check does not depend on whether an index set by code
    // reaches it.
    t->OnQuickSymChange();
    EXPECT_EQ(t->quickCommodities(), (std::vector<std::int64_t>{fractional}));
}

// Takes a decimal contract first, for the code and the market's lists, and then a fractional one,
// for the form of its prices.
TEST_F(ForeignTicket, AContractShowsItsCodeNameLivePricesAndTheMarketsLists)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    chooseContract(*t, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    EXPECT_EQ(t->label(DlgForeignOrder::IDC_CODE)->text(), QStringLiteral("OEI2612"));
    EXPECT_NE(t->quoteRegistration(), 0);
    EXPECT_TRUE(t->takePriceBox()->isChecked());
    // Trade types 0, 1, 9 and the six conditions of the market's lists.
    QStringList types, conditions;
    // All rows are collected, so the comparisons below fix the order and the count as well. Trade
    // types are compared by their item data, conditions by the text shown.
    for (int i = 0; i < t->tradeTypes()->count(); ++i)
        types << t->tradeTypes()->itemData(i).toString();
    for (int i = 0; i < t->conditions()->count(); ++i)
        conditions << t->conditions()->itemText(i);
    EXPECT_EQ(types, (QStringList{"0", "1", "9"}));
    EXPECT_EQ(conditions, (QStringList{"ROD", "IOC", "FOK", "OCO", "STI", "FAK"}));
    // OCO enables its button, STI the stop price.
    EXPECT_FALSE(t->button(DlgForeignOrder::IDC_OCO)->isEnabled());
    // Rows 3 and 4 are OCO and STI in the list just compared; a changed order there would break
    // these steps too.
    t->conditions()->setCurrentIndex(3);
    EXPECT_TRUE(t->button(DlgForeignOrder::IDC_OCO)->isEnabled());
    EXPECT_FALSE(t->edit(DlgForeignOrder::IDC_STOP)->isEnabled());
    t->conditions()->setCurrentIndex(4);
    EXPECT_TRUE(t->edit(DlgForeignOrder::IDC_STOP)->isEnabled());
    EXPECT_FALSE(t->button(DlgForeignOrder::IDC_OCO)->isEnabled());
    shoot(t, QStringLiteral("foreign-ticket-329.png"));

    // The fractional contract's prices are whole part, blank and 32nds.
    chooseContract(*t, QStringLiteral("Interest Rate Futures"), QStringLiteral("OTN2612"));
    EXPECT_EQ(t->label(DlgForeignOrder::IDC_CODE)->text(), QStringLiteral("OTN2612"));
    // The fraction may be absent but not partial: "110" and "110 16/32" match, "110 16/64" and
    // "110 16" do not.
    const QRegularExpression fraction(QStringLiteral("^\\d+( \\d+/32)?$"));
    EXPECT_TRUE(fraction.match(t->edit(DlgForeignOrder::IDC_LAST_PRICE)->text()).hasMatch())
        << t->edit(DlgForeignOrder::IDC_LAST_PRICE)->text().toStdString();
}

// Setting a field's text runs its entry check at once, so the boxes can be counted straight after
// each setText.
TEST_F(ForeignTicket, EntryRulesWarnOncePerFlagAndKeepTheWholePrice)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    QLineEdit* limit = t->edit(DlgForeignOrder::IDC_LIMIT);
    QLineEdit* quantity = t->edit(DlgForeignOrder::IDC_QUANTITY);
    limit->setText(QStringLiteral("1-2"));
    limit->setText(QStringLiteral("1..2"));   // the warning flag is set: no second box
    // The whole list is compared, which also shows that opening the ticket raised no box.
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"請您輸入正確的數字!"}));
    EXPECT_TRUE(limit->text().isEmpty());
    limit->setText(QStringLiteral("12 "));   // a rejected layout warns whatever the flag
    EXPECT_EQ(texts().size(), 2u);
    // One above the upper limit. The field falls back to 1, not to the nearest allowed count,
    // 9999.
    quantity->setText(QStringLiteral("10000"));
    EXPECT_EQ(texts().back(), u"數量為1~9999");
    EXPECT_EQ(quantity->text(), QStringLiteral("1"));
    t->stepQuantity(false);   // 0, which the check turns back into 1
    EXPECT_EQ(quantity->text(), QStringLiteral("1"));
    // A non-zero numerator over a zero denominator has no value, so the step reports the format
    // instead of moving the price.
    limit->setText(QStringLiteral("7/0"));
    t->stepLimit(1);
    EXPECT_EQ(texts().back(), u"價格格式不正確!");
    // Each box has the caption of every foreign order box, not the program's name.
    for (const auto& box : boxes.calls())
        EXPECT_EQ(box.caption, std::u16string(ordaxis::COrdaxisApp::instance().Text(0)));
    // A price wider than its field shows three characters; the ticket keeps the whole text.
    const QString wide = QStringLiteral("1234567890123 5/32");
    limit->setText(wide);
    EXPECT_EQ(limit->text(), QStringLiteral("123..."));
    EXPECT_EQ(limit->toolTip(), wide);
    EXPECT_EQ(t->priceText(), wide);
    // The step works on the kept text, not on "123...". The whole part, 1234567890123, does not
    // fit in 32 bits, so it has to be moved in a wider type; 5/32 stays as it is.
    t->stepLimit(1);
    EXPECT_EQ(t->priceText(), QStringLiteral("1234567890124 5/32"));
}

// Follows one order from the price taken, through the printed form and its log line, to the
// request the server receives.
TEST_F(ForeignTicket, AnOrderGoesThroughTheConfirmationToTheOrderServer)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    chooseContract(*t, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    t->takePrice(DlgForeignOrder::IDC_TAKE_BUY);
    // The market price is live, so the number taken is kept here and the expected texts below are
    // built from it.
    const double taken = t->workingPrice();
    ASSERT_FALSE(std::isnan(taken));
    t->edit(DlgForeignOrder::IDC_QUANTITY)->setText(QStringLiteral("2"));
    // Set ahead of OnSend, because a box is answered while the call that raises it is still
    // running.
    boxes.setAnswer(platform::IDOK);
    t->OnSend();
    ASSERT_EQ(control->openConfirmations(), 1u);
    DlgFProxy* form = confirmation();
    ASSERT_NE(form, nullptr);
    t->OnSend();   // one confirmation at a time
    EXPECT_EQ(control->openConfirmations(), 1u);
    ASSERT_FALSE(boxes.calls().empty());
    // The form opens with its OK still off, so the test waits for it before going on.
    ASSERT_TRUE(pump([&] { return form->confirmEnabled(); }));
    form->grab();
    EXPECT_EQ(form->rowValues().value(0), QString::fromUtf16(u"買進"));
    // The code is seven characters long; whatever the row prints after it is not compared.
    EXPECT_EQ(form->rowValues().value(2).left(7), QStringLiteral("OEI2612"));
    EXPECT_EQ(form->rowValues().value(3), QStringLiteral("2"));
    EXPECT_EQ(form->rowValues().value(8), QStringLiteral("ROD"));
    shoot(form, QStringLiteral("foreign-confirmation-333.png"));

    // The clock must be set before the OK, since date and time open the log line: 20261211 and
    // 93005 give 2026121193005, without a leading zero for the hour.
    ASSERT_TRUE(serverClock(20261211, 93005));
    // Drops the codes recorded so far, so the report awaited below must have come after this
    // order.
    window.clear();
    form->OnConfirm();
    form->OnConfirm();   // a second OK sends nothing
    ASSERT_TRUE(pump([&] { return ordersReceived() == 1; }));
    // SetUp removed the day's file, so its single line comes from this test. A second OK that went
    // through would have left two.
    const std::string log = readFile(control->sendDataFolder() + "20261211");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    // Compares the beginning of the line and stops at the price, which differs from run to run.
    EXPECT_EQ(log.rfind("2026121193005 1=S 2=F000000 3=9805678 4=30 5=2 6=OEI2612 7=S 8=0 9=B 10=", 0), 0u) << log;
    // The order carries the price printed from the price taken, as a limit of the 'S' account.
    std::string order;
    // Requests begin with 1=1, and tag 6 tells the action: 'I' here, against 'C' for a change and
    // 'D' for a cancellation. If none matches, the text stays empty and the checks below fail.
    for (const std::string& b : sim->receivedBodies())
        if (b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos)
            order = b;
    char price[64];
    // A price of 4512.75 gives ";16=S4512.75;". The semicolons at both ends make the whole field
    // match, not just a part of a longer number.
    std::snprintf(price, sizeof price, ";16=S%.2f;", taken);
    EXPECT_NE(order.find(price), std::string::npos) << order;
    EXPECT_NE(order.find(";12=S;"), std::string::npos) << order;
    EXPECT_NE(order.find(";181=LMT;"), std::string::npos) << order;
    EXPECT_NE(order.find(";13=OEI2612;"), std::string::npos) << order;
    // The server's report comes back over the link after the request, so it has to be waited for.
    EXPECT_TRUE(pump([&] {
        return std::find(window.codes.begin(), window.codes.end(), ordaxis::BUS_ORD_REPORTSTOCK) != window.codes.end();
    }));
    char takenText[32];
    // The live price is passed with a fixed name, so the comparison with the stored orders does
    // not depend on the market.
    std::snprintf(takenText, sizeof takenText, "%.2f", taken);
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/foreign_ticket.txt", {{takenText, "<price taken>"}}));
}

// Hands orders to the control directly, without a ticket: a buy that is cancelled, a sell that is
// confirmed, and a third whose OK finds no server time.
TEST_F(ForeignTicket, TheConfirmationLogsItsLinePaintsBySideAndWaitsForTheServerClock)
{
    ordaxis::OrderStrRecordEx r;
    r.lType = 'S';
    r.BranchNo.Assign("1234");
    r.Account.Assign("7654321");
    r.mExch = 30;
    r.sExch = 2;
    r.Symbol.Assign("ABC");
    r.Tran = 'S';
    r.oType = '0';
    r.BuySell = 'B';
    r.Price.Assign("1234.5");
    r.Qty = 1;
    r.Fordt.Assign("ROD");
    r.Prcml.Assign("LMT");
    r.DayTrade = 'N';
    r.BuySell2 = r.MtType = ' ';
    // Date and time are arguments, so the line can be checked without a server clock. The blank
    // and the line end after field 18 belong to the line.
    EXPECT_EQ(DlgFProxy::LogLine(r, 20261211, 93005),
              "2026121193005 1=S 2=1234 3=7654321 4=30 5=2 6=ABC 7=S 8=0 9=B 10=1234.5 11=1 12=ROD 13=LMT 14=N "
              "15=-- 16=  17=  18=0 \r\n");

    // Validity: the first exchange entry of the order's kind, "//" without one.
    ordaxis::TradeKernel& k = control->kernel();
    // Counts down so that a removal does not shift the entries still to be looked at.
    for (int i = k.ExchInfoList.GetCount() - 1; i >= 0; --i)
        if (k.ExchInfoList.GetAt(i)->TranType == 'S')
            k.ExchInfoList.RemoveAt(i);
    // A result of 0 means the form has opened; the order itself waits for the form's OK.
    ASSERT_EQ(control->SendForeignOrder(&r), 0);
    DlgFProxy* form = confirmation();
    ASSERT_NE(form, nullptr);
    form->grab();
    EXPECT_EQ(form->validity(), QStringLiteral("//"));
    const QImage buy = form->grab().toImage();
    shoot(form, QStringLiteral("foreign-confirmation-333-buy.png"));
    // The buy sheet must hold pure red and no pure blue; the sell sheet further down is checked
    // the other way round.
    EXPECT_TRUE(hasColour(buy, qRgb(255, 0, 0)));
    EXPECT_FALSE(hasColour(buy, qRgb(0, 0, 255)));
    form->OnReject();   // Cancel: the control closes the form, nothing is logged or sent
    ASSERT_TRUE(pump([&] { return control->openConfirmations() == 0; }));
    // The day's file was removed in SetUp, so its presence would mean the cancelled form had
    // logged.
    EXPECT_FALSE(std::filesystem::exists(control->sendDataFolder() + "20261211"));
    EXPECT_EQ(ordersReceived(), 0);

    sim->sendBody("1=21;2=1;51=30;32=2;12=S;42=1;21=20261211;167=;110=Foreign futures;109=ALL;194=20261211090000;");
    // The form looks the entry up in the kernel's list, so the next order waits until the new one
    // has arrived. The count is tested first, as an empty list would make the index -1.
    ASSERT_TRUE(pump([&] { return k.ExchInfoList.GetCount() > 0 && k.ExchInfoList.GetAt(k.ExchInfoList.GetCount() - 1)->TradeDate == 20261211; }));
    r.BuySell = 'S';
    {
        // The scope ends before the form is examined: the layout is fixed when the form opens, and
        // largeLayout() still holds afterwards.
        ordaxis::ConfirmationScope large(*control, 2);
        ASSERT_EQ(control->SendForeignOrder(&r), 0);
    }
    form = confirmation();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->largeLayout());
    form->grab();
    EXPECT_EQ(form->validity(), QStringLiteral("2026/12/11"));
    const QImage sell = form->grab().toImage();
    EXPECT_TRUE(hasColour(sell, qRgb(0, 0, 255)));
    EXPECT_FALSE(hasColour(sell, qRgb(255, 0, 0)));
    shoot(form, QStringLiteral("foreign-confirmation-343.png"));
    ASSERT_TRUE(serverClock(20261211, 93005));
    ASSERT_TRUE(pump([&] { return form->confirmEnabled(); }));
    // Asked before the OK, because the control closes the form afterwards and the pointer may no
    // longer be used.
    const std::string logFile = form->logFile(20261211);
    form->OnConfirm();
    const std::string line =
        "2026121193005 1=S 2=1234 3=7654321 4=30 5=2 6=ABC 7=S 8=0 9=S 10=1234.5 11=1 12=ROD 13=LMT 14=N "
        "15=-- 16=  17=  18=0 \r\n";
    // Read without pumping, so the line must be written within OnConfirm. It is the file's whole
    // content, which shows again that the buy left nothing.
    EXPECT_EQ(readFile(logFile), line);

    // A heartbeat without a server time: OK does nothing, the form stays open.
    ASSERT_TRUE(pump([&] { return control->openConfirmations() == 0; }));
    ASSERT_TRUE(serverClock(20261211, 0));
    ASSERT_EQ(control->SendForeignOrder(&r), 0);
    form = confirmation();
    ASSERT_NE(form, nullptr);
    // The button is on even without a server time; it is OnConfirm itself that declines.
    ASSERT_TRUE(pump([&] { return form->confirmEnabled(); }));
    form->OnConfirm();
    EXPECT_FALSE(form->handedOver());
    EXPECT_EQ(control->openConfirmations(), 1u);
    // Still the one line of the sell order: the declined OK added nothing.
    EXPECT_EQ(readFile(logFile), line);
}

TEST_F(ForeignTicket, APointValueOnAForeignContractOpensATicketOnItsSide)
{
    // Serves only to show that the demo market holds the contract, so a later failure is not down
    // to a missing symbol.
    const quotesim::USymbol* contract = nullptr;
    for (const quotesim::USymbol& s : market->market.symbols())
        if (s.code == "OEI2612")
            contract = &s;
    ASSERT_NE(contract, nullptr);
    const std::int64_t hInfo =
        quonda::QuoteCtrlGetHInfo(control->quoteSite(), 30, 2, platform::Bstr(u"OEI2612"));
    ASSERT_NE(hInfo, 0);
    // Opens the ticket by itself, without openTicket(). The last argument is the side, and 1 means
    // sell.
    comOrder.PointValue(hInfo, 4512.75, 1);
    auto* t = dynamic_cast<DlgForeignOrder*>(comOrder.foreignTicket());
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->buySide());
    EXPECT_EQ(t->label(DlgForeignOrder::IDC_CODE)->text(), QStringLiteral("OEI2612"));
    // The field groups thousands with a comma, and the working price below must still read back as
    // 4512.75.
    EXPECT_EQ(t->edit(DlgForeignOrder::IDC_LIMIT)->text(), QStringLiteral("4,512.75"));
    EXPECT_EQ(t->edit(DlgForeignOrder::IDC_QUANTITY)->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(t->workingPrice(), 4512.75);

    // The market suspended: the question; No keeps what the ticket showed.
    sim->sendBody("1=21;2=1;51=30;32=2;12=S;42=9;21=20240102;167=;110=Foreign futures;109=ALL;194=20240102090000;");
    // The new state travels over the link. Without this wait the next price could arrive while the
    // market still counts as open, and no question would be asked.
    ASSERT_TRUE(pump([&] { return !control->IsExchOpen(30, 2, "OEI"); }));
    boxes.setAnswer(platform::IDNO);
    t->selectSide(true);
    // Takes the side before the price, the reverse of PointValue. Accepted, it would switch the
    // ticket to sell at 4400; after No the buy side set just above and the old price must remain.
    t->SetPointValue(hInfo, 1, 4400);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().caption, std::u16string(ordaxis::COrdaxisApp::instance().Text(1)));
    EXPECT_TRUE(t->buySide());
    EXPECT_EQ(t->edit(DlgForeignOrder::IDC_LIMIT)->text(), QStringLiteral("4,512.75"));
}

TEST_F(ForeignTicket, TheLargeTicketFollowsTheOrderPanelSwitch)
{
    // Despite the name, 0 is the value that selects the large layout.
    std::uint8_t large = 0;
    platform::BusEvent e{platform::BUS_ORDERPANEL, 1, &large};
    // The message carries the address of a local event, which in turn points to a local byte, so
    // both must live until it has been handled.
    control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    ASSERT_EQ(control->bus().orderPanel(), 0);
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->normalSize());
    EXPECT_EQ(t->ticketFont().pixelSize(), 28);
    shoot(t, QStringLiteral("foreign-ticket-430.png"));
    t->close();
    char stored[16] = {};
    // The size is stored as the window closes, so the read has to follow close().
    EXPECT_TRUE(KtRegistry(u"Order\\DlgSize\\ForeignOrder2").ReadBinary(u"Size", stored, sizeof stored));
}

// A typed limit price of 0, none, or below 0 opens no confirmation, on either side: the ticket
// says what is wrong in the words every order window uses, and the order server gets nothing.
TEST_F(ForeignTicket, APriceOfZeroOrNoneOpensNoConfirmationOnEitherSide)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    chooseContract(*t, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    // A valid count leaves the price as the one thing OnSend can object to.
    t->edit(DlgForeignOrder::IDC_QUANTITY)->setText(QStringLiteral("1"));
    for (const int side : {DlgForeignOrder::IDC_BUY, DlgForeignOrder::IDC_SELL})
        for (const char* typed : {"0", "", "0.00", "-1"}) {
            SCOPED_TRACE(std::string(side == DlgForeignOrder::IDC_BUY ? "buy \"" : "sell \"") + typed + "\"");
            // The button of the side already chosen is off, and a click on a disabled button does
            // nothing, so the side changes once, when the sell rounds begin.
            t->button(side)->click();
            t->edit(DlgForeignOrder::IDC_LIMIT)->setText(QString::fromLatin1(typed));
            // Counted after the text is set, so a box raised by the entry check itself, as "-1"
            // may do, is not taken for the answer of OnSend.
            const std::size_t asked = boxes.calls().size();
            t->OnSend();
            EXPECT_EQ(control->openConfirmations(), 0u);
            ASSERT_GT(boxes.calls().size(), asked);
            EXPECT_EQ(boxes.calls().back().text, u"請輸入大於0的價格。");
        }
    // Requests reach the server through the event loop, so a count of 0 straight after OnSend
    // would prove little. Twenty rounds give a stray order the chance to show up.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ordersReceived(), 0);
}

// Logged out of trading, the ticket holds no account and its Send is off; asked to send anyway
// (its keyboard's E) it says why, before any confirmation. The next login gives both back.
TEST_F(ForeignTicket, LoggedOutTheTicketHasNoAccountNorSendAndSaysWhy)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    // The ticket is filled in completely, so the missing login is the one reason left for refusing
    // the order.
    chooseContract(*t, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    t->takePrice(DlgForeignOrder::IDC_TAKE_BUY);
    t->edit(DlgForeignOrder::IDC_QUANTITY)->setText(QStringLiteral("1"));
    ASSERT_TRUE(t->button(DlgForeignOrder::IDC_SEND)->isEnabled());
    ASSERT_EQ(t->accounts()->count(), 1);

    control->LognOut();
    // The logout reaches the ticket through the event loop; Send going off is the sign that it has
    // arrived.
    ASSERT_TRUE(pump([&] { return !t->button(DlgForeignOrder::IDC_SEND)->isEnabled(); }));
    EXPECT_EQ(t->accounts()->count(), 0);
    EXPECT_FALSE(ordaxis::COrdaxisApp::instance().loggedIn);
    shoot(t, QStringLiteral("foreign-ticket-logged-out.png"));
    const std::size_t asked = boxes.calls().size();
    // Called directly, since a click on the disabled Send button would do nothing.
    t->OnSend();
    EXPECT_EQ(control->openConfirmations(), 0u);
    ASSERT_GT(boxes.calls().size(), asked);
    EXPECT_EQ(boxes.calls().back().text, u"請先登入交易。");
    {
        // The same open ticket must answer in English now, so the text is chosen when the box is
        // raised, not when the ticket opens.
        ScopedUiLanguage english{"1033"};
        t->OnSend();
        EXPECT_EQ(boxes.calls().back().text, u"Please log in to trading first.");
    }

    const std::string id(ordersim::kDemoLoginId);
    // A result of 0 does not yet give the ticket its account back; Send coming on again shows that
    // the login has gone through.
    ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", sim->port()), 0);
    ASSERT_TRUE(pump([&] { return t->button(DlgForeignOrder::IDC_SEND)->isEnabled(); }));
    EXPECT_EQ(t->accounts()->count(), 1);
    // Covers the whole test, both refused sends included.
    EXPECT_EQ(ordersReceived(), 0);
}
