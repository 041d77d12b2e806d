#include "windowsfixture.h"

#include "platform/tests/gui_test_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QKeyEvent>
#include <QWindow>

#include <cstdlib>
#include <filesystem>

namespace quondatest {

void WindowsTest::SetUp()
{
    platform::testing::ensureGuiApp();
    ControlTest::SetUp();
}

void WindowsTest::loginToMarket()
{
    // A control without a basics cache, so that the symbol table arrives whole and announced.
    const std::string cache = ctrl->paths().dataRoot + "Quote/Basics/";
    ctrl.reset(); // saves its cache on the way out
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    ctrl = std::make_unique<quonda::CQuondaCtrl>(&clock);
    ctrl->advise(&sink);
    ASSERT_TRUE(sim.start({"--stocks", QString::number(kStocks), "--seed", "3"}));
    advance(4100); // a process sends at most one login per 4 s
    ASSERT_EQ(ctrl->put(quonda::quondactrl::kHostAddress, platform::Variant(u"127.0.0.1")), platform::S_OK);
    ASSERT_EQ(ctrl->put(quonda::quondactrl::kHostPort, platform::Variant(static_cast<uint32_t>(sim.port()))), platform::S_OK);
    ctrl->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
    ASSERT_TRUE(waitLong([&] { return sawNotice({quonda::kNoticeLogin, 25, 0, -1}); }));
    // The symbols are complete when the server's closing notice of the symbol table came.
    const auto symbolsComplete = [&] {
        for (const Notice& n : noticesOf(9))
            if (n.sub == 16) return true;
        return false;
    };
    ASSERT_TRUE(waitLong([&] { return symbolsComplete() && ctrl->basicsTables().sinfo.GetCount() >= kStocks; }))
        << ctrl->basicsTables().sinfo.GetCount() << " symbols, " << noticesOf(9).size() << " basics notices";
}

bool WindowsTest::waitLong(const std::function<bool()>& cond)
{
    // The login and the basics download: queued work runs at once, otherwise the control's
    // clock keeps to the wall clock, so a loaded machine slows the download without its
    // watchdog (10 s without frames) or reconnect ever running ahead of the server.
    return pump(cond, Clock::FollowsWall);
}

void WindowsTest::press(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods)
{
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w->window()->windowHandle(), &e);
}

void WindowsTest::release(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent e(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(w->window()->windowHandle(), &e);
}

void WindowsTest::type(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods)
{
    press(w, key, text, mods);
    release(w, key, mods);
}

QImage WindowsTest::screenshot(QWidget* w, const char* name)
{
    const QImage image = w->grab().toImage();
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    if (scratch != nullptr)
        image.save(QString::fromUtf8(scratch) + "/" + name + ".png");
    return image;
}

} // namespace quondatest
