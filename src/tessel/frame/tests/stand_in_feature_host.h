#pragma once
// A stand-in for the main frame as its features see it: the application the test gives, a data
// centre and a trading control the test sets or leaves out, a plain widget as parent, and the
// bus records and message boxes kept as they were sent (the box answers what the test says), the
// frame's texts named by table and number, a print and a layout menu the test fills, the parent
// widget standing for the main window when a feature hides it or brings it back, and the bars
// placed, the commands run and the menus dropped under buttons kept as they came.
// An application that was not started has no data root: see the constructor.

#include "platform/message_bus.h"
#include "platform/dispatch_driver.h"
#include "tessel/frame/feature.h"

#include <QDir>
#include <QMenu>
#include <QWidget>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class StandInFeatureHost final : public tessel::FeatureHost {
public:
    struct SentRecord {
        std::int32_t type;
        std::vector<std::uint8_t> data;
        bool toFrame;
    };
    struct Box {
        std::u16string text;
        unsigned type;
        std::u16string caption;
    };

    // An application that was not started has no data root: the files a feature writes under it
    // go to the working folder, which is made the test's scratch folder here.
    explicit StandInFeatureHost(tessel::TesselApp& app) : app_(app)
    {
        const QString scratch = qEnvironmentVariable("TESSEL_TEST_SCRATCH");
        QDir().mkpath(scratch);
        QDir::setCurrent(scratch);
    }

    tessel::TesselApp& app() override { return app_; }
    quonda::CDQuonda* quote() override { return quoteDriver; }
    ordaxis::CDOrdaxis* order() override { return orderDriver; }
    platform::DispatchDriver& orderObject() override { return orderObjectDriver; }
    void sendBus(platform::BusEvent& event, bool toFrame) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(event.Data);
        sent.push_back({event.Type, bytes ? std::vector<std::uint8_t>(bytes, bytes + event.Size) : std::vector<std::uint8_t>{}, toFrame});
    }
    QWidget* parentWidget() override { return &parent; }
    int messageBox(std::u16string_view text, unsigned type, std::u16string_view caption) override
    {
        boxes.push_back({std::u16string(text), type, std::u16string(caption)});
        return answer;
    }
    bool quoteLoggedIn() override { return loggedIn; }
    std::u16string quoteUser() override { return user; }
    tessel::ViewContext viewContext() override
    {
        tessel::ViewContext context;
        context.app = &app_;
        return context;
    }
    int skin() override { return skinType; }
    void swapButtonCommand(int from, int to) override { swaps.emplace_back(from, to); }
    // A text names its table and number, so that a test sees which one a window shows.
    QString text(tessel::TextFrom from, int number) override
    {
        return QStringLiteral("text %1.%2").arg(int(from)).arg(number);
    }
    void dropMenu(int id, QMenu* menu) override { dropped.emplace_back(id, menu); }
    QMenu* menu(tessel::MenuPlace place) override
    {
        return place == tessel::MenuPlace::Print ? &printMenu : place == tessel::MenuPlace::Layout ? &layoutMenu : nullptr;
    }
    // The parent stands for the main window: it goes and comes back, and each call is kept.
    void showMainWindow(bool show) override
    {
        mainWindowShown.push_back(show);
        parent.setVisible(show);
    }
    bool trayAvailable() override { return tray; }
    void showTrayBalloon(const QString& title, const QString& text) override { balloons.emplace_back(title, text); }
    // The bars placed and the frame's commands run are kept as they came.
    void placeDock(QDockWidget* dock, tessel::DockPlace place, QDockWidget* below) override
    {
        docks.push_back({dock, place, below});
    }
    void command(int id) override { commands.push_back(id); }

    quonda::CDQuonda* quoteDriver = nullptr;
    ordaxis::CDOrdaxis* orderDriver = nullptr;
    QWidget parent;
    QMenu printMenu;    // the frame's print menu, empty unless the test fills it
    QMenu layoutMenu;   // the frame's layout menu, likewise
    std::vector<SentRecord> sent;
    std::vector<Box> boxes;
    int answer = 1;   // IDOK
    bool loggedIn = false;
    std::u16string user;   // the quote login's user name
    int skinType = 0;
    std::vector<std::pair<int, int>> swaps;   // toolbar buttons' commands swapped, from -> to
    std::vector<bool> mainWindowShown;         // showMainWindow's calls
    bool tray = false;
    std::vector<std::pair<QString, QString>> balloons;   // tray balloons, title and text
    struct PlacedDock {
        QDockWidget* dock;
        tessel::DockPlace place;
        QDockWidget* below;
    };
    std::vector<PlacedDock> docks;   // the bars placed, in order
    std::vector<int> commands;       // the frame's commands a feature ran
    std::vector<std::pair<int, QMenu*>> dropped;   // menus dropped under a command's button
    platform::DispatchDriver orderObjectDriver;   // the test attaches a recording object

private:
    tessel::TesselApp& app_;
};
