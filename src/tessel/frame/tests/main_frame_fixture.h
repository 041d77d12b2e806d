#pragma once
// A main frame under a started application object, its data centre pointed at a demo quote
// server of its own. Window timers run on a manual clock that pump() moves on.

#include "frame_fixture.h"

#include "platform/messagebox.h"
#include "platform/tests/wait.h"
#include "platform/timerclock.h"
#include "simprocess.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/classtree/class_tree_bars.h"
#include "tessel/watchwin/watch_lists.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MainFrameTest : public FrameTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The demo server's arguments (a generated market, for tests that need symbols).
    virtual QStringList simArguments() const { return {}; }

    // Starts the application and its frame; false when the frame could not be made.
    bool startFrame();
    // Processes events and moves the clock on, 20 ms a turn or the wall time the turn took if
    // longer, until cond() holds (the tests' patience at most, of real time, or timeoutMs for the
    // slower steps of a loaded machine, such as a whole market's basics).
    bool pump(const std::function<bool()>& cond, int timeoutMs = platform::testing::kPatienceMs);
    // Moves the clock on by ms, processing events between the steps.
    void advance(int ms);
    // Logs in through the login dialog; true once the frame is logged in (or, for a refused
    // login, once the answer came).
    void typeLogin(const char* user, const char* password);
    bool login(const char* user = "demo", const char* password = "demo");
    // Closes the frame without asking.
    void closeFrame();
    // Waits for the option bar's months (of a market with options). As they come, the bar hands
    // its first month's chain to the active quote window: a test's own groups go after that.
    bool optionMonthsShown();
    // Switches trading on and sets the trading control's server 0 to a demo order server on this
    // machine's port, with the login ID remembered.
    static void pointTradingAt(const std::string& port);

    platform::ManualClock clock;
    quotesim::SimProcess sim;
    platform::MessageBoxRecorder boxes{platform::IDYES};
    // The class tree and list bar feature, kept where the test reads it (see classTreeBars()).
    tessel::ClassTreeBars* bars = nullptr;
    // Makes the class tree and list bar feature and keeps it in `bars`.
    tessel::FeatureMaker classTreeBars()
    {
        return [this](tessel::FeatureHost& host) -> std::unique_ptr<tessel::Feature> {
            auto feature = std::make_unique<tessel::ClassTreeBars>(host);
            bars = feature.get();
            return feature;
        };
    }
    // The features the frame is built with (the program's own are named in src/tessel/main.cpp):
    // the watch lists and the class tree that shows them unless the test says otherwise.
    std::vector<tessel::FeatureMaker> features{tessel::WatchLists::make, classTreeBars()};
    // The watch-list feature on the application (null without it).
    tessel::WatchLists* watchLists() const { return app ? dynamic_cast<tessel::WatchLists*>(app->watchHost) : nullptr; }
    // Adds a feature of class F to them, kept where the test reads it: the frame lends none.
    template <class F>
    void plugKept(F*& kept)
    {
        features.push_back([&kept](tessel::FeatureHost& host) -> std::unique_ptr<tessel::Feature> {
            auto feature = std::make_unique<F>(host);
            kept = feature.get();
            return feature;
        });
    }
    std::unique_ptr<tessel::TesselApp> app;
    QPointer<tessel::CMainFrame> frame;
};
