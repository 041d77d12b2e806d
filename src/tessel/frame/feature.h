#pragma once
// A feature of the main window: one object beside the windows it opens. It owns its state,
// declares the frame's commands it carries out (each has its row in frame_commands) and the bus
// records it takes, saves itself when the frame closes and closes its windows when the frame
// goes. It reaches the rest of the program only through FeatureHost, so that a test drives it
// through a stand-in host without a main frame; the frame keeps a list of features and routes
// to them, and keeps none of their state.

#include "platform/message_bus.h"
#include "tessel/frame/menu_table.h"
#include "tessel/shell/layout/seg_layout.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class QDockWidget;
class QMenu;
class QString;
class QWidget;

namespace quonda {
class CDQuonda;
}
namespace platform {
class DispatchDriver;
}
namespace ordaxis {
class CDOrdaxis;
}

namespace tessel {

class TesselApp;

// Where the frame puts a feature's bar: on the side (hidden with the full screen), or at the top
// with the market toolbar (shown and hidden with it).
enum class DockPlace : std::uint8_t { Side, MarketBar };

// What a feature reaches of the program: the application, the controls' drivers, the bus, a
// parent for its windows and the message box, and of the frame's own state only what the
// features' windows are built with: the quote login and its user, the views' context, the skin,
// the toolbar button of a command, the frame's texts and menus its windows repeat, the main
// window's going away and coming back (for a window that stands in for it), a balloon from the
// program's tray icon, a place for its bars, the frame's commands its menus offer and a menu
// dropped under a toolbar button. Nothing else of the frame.
class FeatureHost {
public:
    virtual TesselApp& app() = 0;
    // The data centre's driver once its window is made, else null.
    virtual quonda::CDQuonda* quote() = 0;
    // The trading control's driver once its window is made (trading on), else null.
    virtual ordaxis::CDOrdaxis* order() = 0;
    // The order object's driver (unattached with trading off).
    virtual platform::DispatchDriver& orderObject() = 0;
    // Sends a record on the bus as the frame; toFrame false leaves the frame's own handler out.
    virtual void sendBus(platform::BusEvent& event, bool toFrame = true) = 0;
    // The parent of the feature's windows.
    virtual QWidget* parentWidget() = 0;
    // A message box over the parent (type MB_OK ...); the button chosen (IDOK ...).
    virtual int messageBox(std::u16string_view text, unsigned type, std::u16string_view caption = {}) = 0;
    // Whether the user is logged in to the quote service (the frame keeps the login).
    virtual bool quoteLoggedIn() = 0;
    // The name the user logs in to the quote service with (kept from the login dialog).
    virtual std::u16string quoteUser() = 0;
    // The context the quote windows' views are made in, for a feature's windows built of views.
    virtual ViewContext viewContext() = 0;
    // The skin the user chose (0 light, 1 dark, 2 black).
    virtual int skin() = 0;
    // The toolbar button of command `from` carries command `to` (a feature's button while it works).
    virtual void swapButtonCommand(int from, int to) = 0;
    // Text `number` of one of the frame's tables, as its menus and buttons show it.
    virtual QString text(TextFrom from, int number) = 0;
    // A menu of the frame (null for Bar and Keys), whose entries a feature's window repeats.
    virtual QMenu* menu(MenuPlace place) = 0;
    // The main window away (to the tray or behind a feature's window), or back as it was
    // (maximised when it was); and whether a tray icon can bring it back.
    virtual void showMainWindow(bool show) = 0;
    virtual bool trayAvailable() = 0;
    // A balloon from the program's tray icon (nothing without one); its click runs ID_RADAR.
    virtual void showTrayBalloon(const QString& title, const QString& text) = 0;
    // Places a bar the feature made (the frame as its parent, an object name of its own, by which
    // the frame restores its place), under `below` when given.
    virtual void placeDock(QDockWidget* dock, DockPlace place, QDockWidget* below = nullptr) = 0;
    // Runs a command of the frame as its menus do (an item of a feature's own menu).
    virtual void command(int id) = 0;
    // Drops a menu under the toolbar button of a command (the button a feature's command has).
    virtual void dropMenu(int id, QMenu* menu) = 0;

protected:
    ~FeatureHost() = default;
};

class Feature {
public:
    virtual ~Feature() = default;
    // The frame's commands this feature carries out.
    virtual std::span<const int> commands() const = 0;
    // True when the command can be carried out now: its items and buttons follow this.
    virtual bool available(int id) const = 0;
    // True when the command's item shows checked (the tray's window items).
    virtual bool checked(int) const { return false; }
    // Carries out one of its commands (the account's permission was checked before).
    virtual void run(int id) = 0;
    // Offered every command before the command's owner, in the order the features were added
    // (the quote windows' active view takes the commands it knows); true when taken.
    virtual bool firstLook(int) { return false; }
    // The bus record types it takes, and one of them arriving at the frame.
    virtual std::span<const std::int32_t> busTypes() const { return {}; }
    virtual void onBusEvent(platform::WPARAM, const platform::BusEvent&) {}
    // The user closes the frame: the feature writes what it keeps.
    virtual void save() {}
    // The frame goes: the feature's windows close while the controls still serve them.
    virtual void close() {}
};

// True when the user is logged in to the quote service; else the host tells him he must be first.
bool requireQuoteLogin(FeatureHost& host);

using FeatureMaker = std::function<std::unique_ptr<Feature>(FeatureHost&)>;

} // namespace tessel
