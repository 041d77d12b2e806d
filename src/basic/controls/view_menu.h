#pragma once
// ViewMenu: the window menu. It lists the program's open windows under command identifiers
// it hands out and brings a window to the front when its item is chosen.

#include "basic/controls/fmenu.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace basic {

class ViewMenu : public FMenu {
    Q_OBJECT
public:
    static constexpr unsigned kFirstCommandId = 0xC00000;
    static constexpr unsigned kPlaceholderId = 0xFFFFFF;

    explicit ViewMenu(QWidget* parent = nullptr);

    // The next identifier; after 0xFFFFFFFE the count starts again at 0xC00000.
    unsigned NextCommandId();
    // Adds an item with the window's title (at most 100 characters); false without a window.
    bool AddWindowItem(QWidget* window, unsigned commandId, int imageIndex = -1);
    // A caption of "-" appends a separator. Otherwise false when the window is listed already,
    // the identifier is 0xFFFFFFFF, or the window or the caption is missing.
    bool AddItem(const QString& caption, unsigned commandId, QWidget* window, int imageIndex = -1);
    bool RemoveItem(unsigned commandId);
    // Brings a listed window that still exists to the front.
    void ActivateWindow(unsigned commandId);
    // Removes items of windows that were closed or hidden; an empty menu then shows a greyed
    // "<NULL>" item.
    void RemoveClosedWindows();
    // Image list of 20 x 20 pictures from a strip bitmap file; false when it cannot be read.
    bool LoadImages(const QString& bitmapFile);

    QWidget* windowOf(unsigned commandId) const;
    unsigned commandOf(const QWidget* window) const;

private:
    struct WindowEntry {
        QPointer<QWidget> window;
        QString caption;
    };
    std::map<unsigned, WindowEntry> windowItems_;
    std::map<const QWidget*, unsigned> windowIds_;
    unsigned nextId_ = kFirstCommandId;
};

} // namespace basic
