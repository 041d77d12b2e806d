/*
 * Lists windows as menu items and brings the chosen one to the front. Two maps are kept in step,
 * from command to window and from window to command; AddItem fills both and RemoveItem clears both
 * along with the menu item. Windows are held weakly, so one may be destroyed while listed: its
 * item then does nothing when chosen and goes at the next RemoveClosedWindows.
 */
#include "basic/controls/view_menu.h"

#include <QAction>
#include <QApplication>

namespace basic {

ViewMenu::ViewMenu(QWidget* parent) : FMenu(parent)
{
    connect(this, &FMenu::commandTriggered, this, &ViewMenu::ActivateWindow);
}

// The counter is raised before it is returned, so the first identifier is 0xC00001. 0xFFFFFFFF is
// skipped because AddItem refuses it: after 0xFFFFFFFE comes 0xC00000.
unsigned ViewMenu::NextCommandId()
{
    ++nextId_;
    if (nextId_ == 0xFFFFFFFFu)
        nextId_ = kFirstCommandId;
    return nextId_;
}

bool ViewMenu::AddWindowItem(QWidget* window, unsigned commandId, int imageIndex)
{
    if (!window)
        return false;
    return AddItem(window->windowTitle().left(100), commandId, window, imageIndex);
}

bool ViewMenu::AddItem(const QString& caption, unsigned commandId, QWidget* window, int imageIndex)
{
    if (caption == QLatin1String("-"))
        return AppendMenu(mf::Separator, 0);
    if (!window || caption.isEmpty() || commandId == 0xFFFFFFFFu)
        return false;
    const auto listed = windowIds_.find(window);
    if (listed != windowIds_.end()) {
        // A window that died keeps its address in the map until the next clean-up; a new
        // window may have been made at that address.
        if (windowOf(listed->second))
            return false;
        RemoveItem(listed->second);
    }
    windowItems_[commandId] = WindowEntry{window, caption.left(100)};
    windowIds_[window] = commandId;
    AppendMenu(mf::String, commandId, caption.left(100));
    SetItemImage(commandId, imageIndex);
    return true;
}

// The menu decides: if it has no such item, the result is false and the maps stay as they are.
bool ViewMenu::RemoveItem(unsigned commandId)
{
    if (!DeleteMenu(commandId))
        return false;
    const auto found = windowItems_.find(commandId);
    if (found != windowItems_.end()) {
        // Searched by identifier, not by window, because the entry's window pointer is null once
        // the window has been destroyed and could not serve as the key.
        for (auto it = windowIds_.begin(); it != windowIds_.end();) {
            if (it->second == commandId)
                it = windowIds_.erase(it);
            else
                ++it;
        }
        windowItems_.erase(found);
    }
    return true;
}

void ViewMenu::ActivateWindow(unsigned commandId)
{
    QWidget* window = windowOf(commandId);
    if (!window)
        return;
    // showNormal brings back a minimized window but would shrink a maximized one, so that one is
    // left as it is.
    if (!window->isMaximized())
        window->showNormal();
    window->hide();
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::alert(window, 500);  // one short flash of the caption
}

void ViewMenu::RemoveClosedWindows()
{
    // A copy of the list, since the loop deletes items from the menu as it goes.
    const auto items = actions();
    for (QAction* item : items) {
        const unsigned id = commandIdOf(item);
        if (item->isSeparator())
            continue;
        // The placeholder goes first and is put back below if the menu is still empty, so it never
        // stands beside a window.
        if (id == kPlaceholderId) {
            DeleteMenu(id);
            continue;
        }
        const auto found = windowItems_.find(id);
        // Items without a window entry were not added through AddItem with a window and are left
        // alone.
        if (found == windowItems_.end())
            continue;
        const QWidget* window = found->second.window;
        if (!window || !window->isVisible())
            RemoveItem(id);
    }
    if (GetMenuItemCount() == 0)
        AppendMenu(mf::Grayed, kPlaceholderId, QStringLiteral("<NULL>"));
}

// The new list replaces the old one even when loading fails, so the earlier pictures do not
// survive a false result.
bool ViewMenu::LoadImages(const QString& bitmapFile)
{
    platform::ImageList images;
    const bool loaded = images.load(bitmapFile, QSize(20, 20), platform::CLR_NONE);
    setImageList(std::move(images));
    return loaded;
}

// Null both for an unknown identifier and for a window that has been destroyed; AddItem relies on
// the second to spot a stale entry.
QWidget* ViewMenu::windowOf(unsigned commandId) const
{
    const auto found = windowItems_.find(commandId);
    return found == windowItems_.end() ? nullptr : found->second.window.data();
}

unsigned ViewMenu::commandOf(const QWidget* window) const
{
    const auto found = windowIds_.find(window);
    return found == windowIds_.end() ? 0 : found->second;
}

} // namespace basic
