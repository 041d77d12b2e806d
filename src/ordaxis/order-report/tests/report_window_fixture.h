/*
 * Drives the report window without a server: tests fill the control's lists by hand, open the
 * window and then read cells, flags or a screenshot back. Lists filled before open() are there
 * when the window is built; a later change reaches it through broadcast() or when the test has the
 * page shown or reloaded. Time moves only when the clock is advanced, and message boxes are
 * recorded and answered without waiting for a user. Derived fixtures call this SetUp from their
 * own and add what they need around it.
 */
#pragma once
// The order report window over a trading control with the data centre's stand-ins (which know
// the commodity 2330, "Demo Electronics", two decimals): accounts, market states and reports
// are put into the control's lists as its kernel would, and the window's timer runs on a
// manual clock.

#include "ordaxis/core/tests/control_fixture.h"
#include "ordaxis/order-report/order_report_dlg.h"

#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"

#include "platform/messagebox.h"
#include "platform/timerclock.h"

#include <QComboBox>
#include <QDir>
#include <QImage>

#include <memory>
#include <string>

// The test framework looks for PrintTo in the namespace of the printed type, so these stand in
// Qt's own, which may be a named one.
QT_BEGIN_NAMESPACE
// Readable failures: a QString prints as its text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Gives [A0002, A0001] for a list of two keys.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace ordaxistest {

// Holds one control and at most one window on it. The window is not made in SetUp, so that a test
// can prepare accounts, markets, columns and language first.
class ReportWindowTest : public ControlTest {
protected:
    void SetUp() override
    {
        app();
        registerAuxStandIns();
        makeControl();
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        // Removes settings that an earlier test may have stored, before a window is opened.
        KtRegistry(u"Order").DeleteKey(u"Order\\NineDlgConfig");
        control->module().loggedIn = true;
    }
    void TearDown() override
    {
        // The window holds a reference to the control and has to go first.
        window.reset();
        control->module().loggedIn = false;
        ControlTest::TearDown();
    }
    void open()
    {
        // Can be called again in a test; the new window takes the place of the old one. The fixed
        // size below keeps the cell positions the same from run to run.
        window = std::make_unique<ordaxis::COrderReportDlg>(*control, nullptr, &clock);
        window->resize(1100, 420);
    }
    // Adds the entry without looking for a duplicate and returns the stored one, so a caller can
    // change further fields.
    ordaxis::tagSETACCOUNTEVENT& account(char type, const char* branch, const char* number)
    {
        ordaxis::tagSETACCOUNTEVENT* a = control->kernel().AccountList.Add();
        a->AccountType = type;
        a->BranchNo.Assign(branch);
        a->Account.Assign(number);
        a->Id.Assign("A123456789");
        return *a;
    }
    // Market 1 (stock) and 2 (futures) open.
    void marketsOpen()
    {
        for (auto [mExch, kind] : {std::pair<std::uint16_t, char>{1, 'C'}, {2, 'T'}}) {
            ordaxis::tagSETEXCHINFOEVENT* e = control->kernel().ExchInfoList.Add();
            e->mExch = mExch;
            e->TranType = kind;
            e->ExtraType.Assign("ALL");
            e->ExchState = 1;
        }
    }
    // A stock order report of account 0012345 on 2330, as the merge leaves it.
    ordaxis::tagORDERREPORT& report(const char* keyNo, char buySell, std::int32_t status = 528)
    {
        // Only adds to the list and tells nobody. With a window already open, a broadcast has to
        // follow.
        ordaxis::tagORDERREPORT* r = control->kernel().ReportRows.Add();
        r->merged = 1;
        r->KeyNo.Assign(keyNo);
        r->OrderSheet.Assign(keyNo);
        r->OrderNo.Assign(keyNo);
        r->BranchNo.Assign("9A95");
        r->Account.Assign("0012345");
        r->Symbol.Assign("2330");
        r->lType = 'T';
        r->TranType = 'C';
        r->oType = '0';
        r->BuySell = buySell;
        r->mExch = 1;
        r->sExch = 0;
        r->tprice.Assign("590");
        r->Prcml.Assign("LMT");
        r->Fordt.Assign("ROD");
        r->aprice.Assign("--");
        r->statustext.Assign("OK");
        r->scoden.Assign("W");
        r->OrderInfo.Assign("H1");
        // The quantities agree with each other: 10 ordered, 10 remaining, none cancelled and none
        // filled. A test that fills a part should change uqty and mqty together.
        r->tqty = 10;
        r->uqty = 10;
        r->cqty = 0;
        r->mqty = 0;
        r->tqty2 = 0;
        // Read as hour, minute, second and thousandths: 09:30:15 and 123.
        r->ktime = 93015123;
        r->ttime = 0;
        r->bdate = 20261214;
        r->reporttype = status;
        return *r;
    }
    void broadcast(const ordaxis::tagORDERREPORT& r)
    {
        // The bus carries the address as an integer, so pass the reference that report() returned
        // and not a copy; rows are compared with that address.
        control->BroadcastBus(ordaxis::BUS_ORD_REPORT, sizeof r, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&r)));
    }
    void connect(std::int32_t code)
    {
        // The record lives on the stack, so its address is good only until the broadcast returns.
        ordaxis::ConnectRecord record{code, {}};
        control->BroadcastBus(ordaxis::BUS_ORD_CONNECT, sizeof record,
                              static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&record)));
    }
    basic::KtListCtrl& list() { return window->reportList(); }
    QString cell(int row, int type) { return list().GetItemText(row, window->listColumnOf(type)); }
    // Gives 0 both for a cell without flags and for one that has no cell info.
    int flags(int row, int type)
    {
        const basic::_KTLCITEMTYPE* c = list().GetCellInfo(row, window->listColumnOf(type), false);
        return c ? c->flags : 0;
    }
    QStringList comboTexts(const QComboBox& combo)
    {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }
    // Shows the window and moves the clock on by 2000 in all, so whatever waits for a tick has
    // happened afterwards. The picture is saved to the scratch folder, or to the temp folder if
    // none is set.
    QImage shot(const char* name)
    {
        window->show();
        // The list shows at the first tick that finds the report count settled.
        clock.advance(1000);
        clock.advance(1000);
        QImage image = window->grab().toImage();
        image.save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/" + name, "PNG");
        return image;
    }

    // The window is declared last and so destroyed first, while the clock it was given still
    // exists.
    QuoteSiteStandIn site;
    platform::ManualClock clock;
    // Each box is answered Yes until a test sets another answer.
    platform::MessageBoxRecorder boxes{platform::IDYES};
    std::unique_ptr<ordaxis::COrderReportDlg> window;
};

} // namespace ordaxistest
