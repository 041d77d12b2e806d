// The data-centre window over the real data-centre control.
#include "platform/classtable.h"
#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/quondactrl_ids.h"
#include "quonda/quondactrl.h"
#include "quonda/quondaregister.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include <algorithm>

#include <vector>

// Checks that the window and the control it creates agree on the handle, then connects to a local
// listener and waits for the link state to come back as an event.
TEST(RealQuonda, TheWindowCreatesTheControlAndHearsItsEvents)
{
    static int argc = 1;
    static char name[] = "tessel_shell_quonda_tests";
    static char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    platform::MessageBoxRecorder boxes;
    quonda::QuondaRegisterClasses(platform::ClassTable::process());

    quonda::CDQuonda window;
    ASSERT_TRUE(window.Create(u"", false, QRect(), nullptr, quonda::CDQuonda::kControlId));
    auto* control = dynamic_cast<quonda::CQuondaCtrl*>(window.control());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(window.GetHandle(), control->GetHandle());
    EXPECT_NE(window.GetHandle(), 0);
    // The same call through the window's dispatch site, as the other controls make it.
    auto* site = reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(window.address()));
    EXPECT_EQ(site->call(quonda::quondactrl::kGetHandle).toInt64(), control->GetHandle());

    // Link states come back as OnQuoteNotice (main type 4097) through the window's sink.
    std::vector<std::int64_t> subTypes;
    window.events().on(1, [&](platform::Args args) {
        // The size check comes first because args[1] is read below.
        if (args.size() >= 2 && args[0].toInt64() == 4097)
            subTypes.push_back(args[1].toInt64());
    });
    QTcpServer server;
    // Port 0 lets the system pick a free port, which serverPort() then reports. The listener sends
    // nothing; an open TCP link is enough for sub type 2.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    EXPECT_TRUE(window.ConnectServer(u"127.0.0.1", server.serverPort()));
    QElapsedTimer timer;
    timer.start();
    // Processes events in slices of up to 20 ms and gives up after 5 seconds, so a missing event
    // fails the check below instead of hanging the run.
    while (std::find(subTypes.begin(), subTypes.end(), 2) == subTypes.end() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(std::find(subTypes.begin(), subTypes.end(), 2), subTypes.end());   // connected
    // Closes the link while server and subTypes still exist; both are destroyed before window,
    // whose handler refers to subTypes.
    window.Disconnect();
}
