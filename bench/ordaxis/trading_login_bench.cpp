// Logging in to trading: the login dialog (as F3 opens it through the COM order object) to the
// accounts listed, beside the order library's own login to the same point; and one tick of the
// automatic-order window on a command file of 1 MB.
#include "../gui_bench_main.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "ordaxis/core/auto_send_order_dlg.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "sim_server.h"

#include <QDir>
#include <QElapsedTimer>

#include <fstream>
#include <string>

namespace {

bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

// One login per iteration, each with a control of its own; dialog: through the login dialog,
// else the library's login called directly.
void loginToAccounts(benchmark::State& state, bool dialog)
{
    ordersim::SimOptions options;
    options.heartbeatMs = 0;
    ordersim::OrderSimServer sim(options);
    const std::uint16_t port = sim.start();
    const std::string folder = QDir::tempPath().toStdString() + "/bench-ordaxis-login/work";
    QDir().mkpath(QString::fromStdString(folder));
    for (auto _ : state) {
        state.PauseTiming();
        auto control = std::make_unique<ordaxis::COrdaxisCtrl>();
        control->SetOrderPath(folder.c_str());
        control->Init();
        ordaxis::COrdaxisApp& module = control->module();
        module.loggedIn = false;
        module.Host = u"127.0.0.1";
        module.Port = QString::number(port).toStdU16String();
        module.Type = u"0";
        ordaxis::CCOMOrder com;
        com.put_OcxHandle(control->GetHandle());
        state.ResumeTiming();
        if (dialog) {
            std::int64_t address = 0;
            com.Login(0, u"A123456789", u"demo1234", platform::Variant(true), &address);
        } else {
            control->PraLogIn(0, "", "A123456789", "demo1234", "127.0.0.1", port);
        }
        if (!pumpUntil([&] { return control->kernel().AccountList.GetCount() == 3; })) {
            state.SkipWithError("no login to the demo order server");
            break;
        }
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
}

void BM_LoginDialogToAccountsListed(benchmark::State& state)
{
    loginToAccounts(state, true);
}
BENCHMARK(BM_LoginDialogToAccountsListed)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_LibraryLoginToAccountsListed(benchmark::State& state)
{
    loginToAccounts(state, false);
}
BENCHMARK(BM_LibraryLoginToAccountsListed)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Takes the first of the file's commands (about 1 MB of them) off the file and writes its result.
void BM_AutoOrderTickOn1MBFile(benchmark::State& state)
{
    const std::string folder = QDir::tempPath().toStdString() + "/bench-ordaxis-auto";
    QDir().mkpath(QString::fromStdString(folder));
    const std::string file = folder + "/orders.txt";
    const std::string command =
        "BranchNo@9A95;Account@0012345;lType@T;Tran@X;mExch@1;sExch@0;Symbol@2330;oType@0;BuySell@B;Price@100;Qty@1#";
    std::string content;
    while (content.size() < (1u << 20))
        content += command;
    ordaxis::CAutoSendOrderDlg dialog(nullptr);
    dialog.setCommandPath(file);
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        QFile::remove(QString::fromStdString(dialog.resultPath()));
        state.ResumeTiming();
        dialog.Tick();
    }
}
BENCHMARK(BM_AutoOrderTickOn1MBFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const QByteArray scratch = (QDir::tempPath() + "/bench-ordaxis-login").toUtf8();
    qputenv("XDG_DATA_HOME", scratch + "/data");
    qputenv("XDG_CONFIG_HOME", scratch + "/config");
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
