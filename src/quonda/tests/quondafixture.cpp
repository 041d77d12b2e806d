#include "quondafixture.h"

#include "platform/tests/wait.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <filesystem>

namespace quondatest {

QCoreApplication& app()
{
    // A program whose tests open windows has made its QApplication already.
    if (QCoreApplication* existing = QCoreApplication::instance()) return *existing;
    static int argc = 1;
    static char name[] = "quonda_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return *instance;
}

void ControlTest::SetUp()
{
    app();
    // Each test starts from an empty registry of its own (the last link is kept there).
    const std::string scratch = std::getenv("TESSEL_TEST_SCRATCH");
    std::filesystem::create_directories(scratch);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string registry = scratch + "/registry-" + info->test_suite_name() + "-" + info->name() + ".dat";
    std::filesystem::remove(registry);
    setenv("TESSEL_REGISTRY_FILE", registry.c_str(), 1);
    boxes = std::make_unique<platform::MessageBoxRecorder>();
    ctrl = std::make_unique<quonda::CQuondaCtrl>(&clock);
    sink.on(quonda::quondactrl::kOnQuoteNotice, [this](platform::Args a) {
        Notice n{static_cast<int32_t>(a[0].toInt64()), static_cast<int32_t>(a[1].toInt64()), a[2].toInt64(),
                 static_cast<int32_t>(a[3].toInt64()), {}};
        if (n.main == quonda::kNoticeLogin && n.handle != 0) n.text = reinterpret_cast<const char*>(n.handle);
        notices.push_back(n);
    });
    sink.on(quonda::quondactrl::kOnSendCmd, [this](platform::Args a) {
        sentFrames.emplace_back(static_cast<const char*>(a[0].toPointer()), static_cast<size_t>(a[1].toInt64()));
    });
    sink.on(quonda::quondactrl::kOnServerCmd, [this](platform::Args a) {
        auto* bytes = static_cast<char*>(a[0].toPointer());
        serverFrames.emplace_back(bytes, static_cast<size_t>(a[1].toInt64()));
        if (zeroServerCmd) bytes[0] = 0;
    });
    ctrl->advise(&sink);
}

void ControlTest::TearDown()
{
    ctrl.reset();
    boxes.reset();
}

void ControlTest::advance(int ms)
{
    for (int done = 0; done < ms; done += 100) {
        clock.advance(100);
        QCoreApplication::processEvents();
    }
}

bool ControlTest::pump(const std::function<bool()>& cond, Clock moves)
{
    return platform::testing::pumpUntil(cond, platform::testing::kPatienceMs, [this, moves](int ms) {
        if (moves == Clock::Still)
            return;
        // Commands and sends the control holds run at its next queue tick, which need not wait
        // for the wall clock; otherwise the clock follows the wall, so the control's time-outs
        // give a slow server the real time they name.
        if (ctrl && (ctrl->commandQueueCount() > 0 || ctrl->sendQueueCount() > 0))
            clock.advance(quonda::kQueueTickMs);
        else if (ms > 0)
            clock.advance(ms);
    });
}

bool ControlTest::sawNotice(const Notice& n) const
{
    for (const Notice& seen : notices) {
        if (seen == n) return true;
    }
    return false;
}

std::vector<Notice> ControlTest::noticesOf(int32_t main) const
{
    std::vector<Notice> out;
    for (const Notice& n : notices) {
        if (n.main == main) out.push_back(n);
    }
    return out;
}

} // namespace quondatest
