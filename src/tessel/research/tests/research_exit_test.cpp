// The program ends while a research feed download hangs: its event loop ends, and the
// application is gone long before the download's time-out. A program of its own, as it ends
// its application.
#include "tessel/research/research_request.h"

#include "stand_in_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace tessel::research;

TEST(ResearchRequestsAtExit, AHangingDownloadDoesNotHoldTheProgramsEnd)
{
    int argc = 1;
    char name[] = "research_exit";
    char* argv[] = {name, nullptr};
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    // Held for good: the download would wait for its whole time-out.
    auto server = std::make_unique<researchtest::StandInServer>();
    server->held = true;
    QTemporaryDir folder;
    {
        QObject window;
        ResearchRequests requests(&window, nullptr, folder.path(), researchtest::baseOf(*server));
        ResearchFeed feed;
        ASSERT_TRUE(requests.StartRequest(feed, u"1101"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->events.size() == 1; }, 30000));
    }
    QElapsedTimer ending;
    ending.start();
    QTimer::singleShot(0, app.get(), &QCoreApplication::quit);
    app->exec();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty()) << "the download ended with the event loop";
    app.reset();
    EXPECT_LT(ending.elapsed(), ResearchRequests::kTimeoutMs / 3);
    server.reset();
}
