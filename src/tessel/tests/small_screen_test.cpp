// The windows a trader opens on a 1366 x 768 screen (a laptop's), in English and both Chinese
// interfaces: each opens within the screen, its title bar and its edges on it, sized down to it
// where it would be larger; a place kept from before that no longer fits comes back onto it.
#include "ways_in_fixture.h"

#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/core/com_order.h"
#include "tessel/shell/frame_commands.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace tessel;

namespace {

class SmallScreenTest : public WaysInTest {
protected:
    QRect area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The shown windows that reach off the screen, each with where it stands.
    std::vector<std::string> offScreen() const
    {
        std::vector<std::string> off;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (!w->isVisible() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
                continue;
            const QRect r = w->frameGeometry();
            if (!area().contains(r))
                off.push_back(std::string(typeid(*w).name()) + " " + std::to_string(r.width()) + "x" +
                              std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()));
        }
        return off;
    }
    // Opens the window of the order object's order-and-account member, as a host opens it.
    void openOrderAndAccount()
    {
        std::int64_t window = 0;
        trading()->comOrder()->DlgMQuery(&window);
    }
    // Runs open() and keeps a picture of the screen with the windows it showed where they stand,
    // over a dark desktop.
    void open(const std::function<void()>& opener, const std::string& language, const std::string& name)
    {
        std::vector<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.push_back(w);
        opener();
        advance(300);
        QImage screen(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
        screen.fill(QColor(0x30, 0x40, 0x50));
        {
            QPainter painter(&screen);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isWindow() && std::find(before.begin(), before.end(), w) == before.end())
                    painter.drawImage(w->geometry().topLeft(), w->grab().toImage());
        }
        const QString file = QStringLiteral("small_screen_%1_%2.png").arg(QString::fromStdString(language), QString::fromStdString(name));
        EXPECT_TRUE(screen.save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + file, "PNG"));
    }
};

} // namespace

TEST_F(SmallScreenTest, EveryWindowOpensWithinA1366x768ScreenAndAKeptPlaceComesBackOntoIt)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    for (const char* language : {"1033", "2052", "1028"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(startInLanguage(language));
        const auto command = [this](int id) { return [this, id] { frame->OnCommand(id); }; };
        const std::pair<const char*, std::function<void()>> openers[] = {
            {"order-and-account", [this] { openOrderAndAccount(); }},
            {"quick-order", command(ID_QUICK_STANDARD)},
            {"strategy", command(ID_STRATEGY_ORDER)},
            {"commodity-news", command(ID_STOCK_NEWS)},
            {"related-goods", command(ID_RELATED_GOODS)},
            {"stock-pick", command(ID_RESEARCH)},
            {"information-tool", command(ID_RSC_TOOL)},
        };
        for (const auto& [name, opener] : openers) {
            open(opener, language, name);
            EXPECT_EQ(offScreen(), std::vector<std::string>{}) << name;
        }
        // The order-and-account window left partly past the bottom right corner keeps that place
        // when closed; opened again, it is back within the screen.
        ordaxis::DlgMoneyQuery* money = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<ordaxis::DlgMoneyQuery*>(w); found && found->isVisible())
                money = found;
        ASSERT_NE(money, nullptr);
        money->move(area().bottomRight() - QPoint(300, 200));
        ASSERT_FALSE(area().contains(money->frameGeometry()));
        money->close();
        open([this] { openOrderAndAccount(); }, language, "order-and-account-again");
        EXPECT_EQ(offScreen(), std::vector<std::string>{});
        stopFrame();
    }
    ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
}
