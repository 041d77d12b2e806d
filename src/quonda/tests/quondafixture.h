#pragma once
// Shared set-up of the control's tests: a Qt event loop, a manual clock for the control's
// timers, a recorder for message boxes and a sink that keeps every event.

#include "quonda/quondactrl.h"

#include "platform/dispatch.h"
#include "platform/messagebox.h"
#include "platform/timerclock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quondatest {

QCoreApplication& app();

struct Notice {
    Notice(int32_t m, int32_t s, int64_t h, int32_t f, std::string t = {})
        : main(m), sub(s), handle(h), flag(f), text(std::move(t)) {}
    int32_t main;
    int32_t sub;
    int64_t handle;
    int32_t flag;
    std::string text; // the reply text of a login notice
    bool operator==(const Notice& o) const { return main == o.main && sub == o.sub && handle == o.handle && flag == o.flag; }
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the control's clock by ms in 100 ms steps, running the event loop between.
    void advance(int ms);
    // Whether the control's clock moves while pump() waits. When it follows the wall clock, a
    // slow machine gives the server more real time and the control's time-outs no more than
    // that, so a transfer that is merely slow never looks dead to the control.
    enum class Clock { Still, FollowsWall };
    // Runs the event loop until cond holds; false after the patience deadline of real time.
    bool pump(const std::function<bool()>& cond, Clock clock = Clock::Still);
    bool sawNotice(const Notice& n) const;
    std::vector<Notice> noticesOf(int32_t main) const;

    platform::ManualClock clock;
    std::unique_ptr<platform::MessageBoxRecorder> boxes;
    std::unique_ptr<quonda::CQuondaCtrl> ctrl;
    platform::EventSinkMap sink;
    std::vector<Notice> notices;
    std::vector<std::string> sentFrames;     // OnSendCmd
    std::vector<std::string> serverFrames;   // OnServerCmd
    bool zeroServerCmd = false;
};

} // namespace quondatest
