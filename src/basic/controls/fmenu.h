#pragma once
// FMenu: an owner-drawn menu with an icon column, gradient backgrounds and per-item colours
// kept by command identifier. Keyboard and mouse handling are the QMenu's; measuring and
// drawing of every item are this class's.

#include "platform/dc.h"
#include "platform/image_list.h"

#include <QMenu>

#include <cstdint>
#include <map>
#include <memory>

class QProxyStyle;

namespace basic {

using platform::COLORREF;

// Colours and image of one menu item; -1 in a field means the system default.
struct _FMENUINFO {
    int32_t imageIndex;
    int32_t backFrom;
    int32_t backTo;
    int32_t textColor;
    int32_t selectFrom;
    int32_t selectTo;
    int32_t selectTextColor;
    int32_t separatorFrom;
    int32_t separatorTo;
};
static_assert(sizeof(_FMENUINFO) == 36, "nine 32-bit values");

// Menu item flags of AppendMenu.
namespace mf {
constexpr unsigned String = 0x0;
constexpr unsigned Grayed = 0x1;
constexpr unsigned Separator = 0x800;
} // namespace mf

class FMenu : public QMenu {
    Q_OBJECT
public:
    explicit FMenu(QWidget* parent = nullptr);
    ~FMenu() override;

    // Appends an item (or a separator) under the command identifier.
    bool AppendMenu(unsigned flags, unsigned commandId, const QString& text = QString());
    // Deletes the first item with the identifier; false when there is none.
    bool DeleteMenu(unsigned commandId);
    // Deletes the item (or separator) at a position; false out of range.
    bool DeleteMenuAt(int position);
    int GetMenuItemCount() const { return int(actions().size()); }
    // Identifier of the item at a position; 0 for a separator, 0xFFFFFFFF out of range.
    unsigned GetMenuItemID(int position) const;
    QAction* itemOf(unsigned commandId) const;

    void SetItemInfo(unsigned commandId, const _FMENUINFO& info);
    // The stored record, or one with every field -1.
    _FMENUINFO GetItemInfo(unsigned commandId) const;
    void SetItemImage(unsigned commandId, int imageIndex);

    // Size of one item: a separator is 4 pixels high; others are itemHeight high and their
    // text width plus twice itemHeight wide (itemHeight wide without text).
    QSize MeasureItem(bool separator, const QString& text) const;
    // Draws one item into r.
    void DrawItem(platform::Dc& dc, const QRect& r, const QAction* item, bool selected) const;

    void setImageList(platform::ImageList images) { images_ = std::move(images); }
    const platform::ImageList& imageList() const { return images_; }

    COLORREF iconColumnFrom = platform::rgb(255, 255, 255);
    COLORREF iconColumnTo = platform::rgb(204, 204, 204);
    int itemHeight = 26;  // also the width of the icon column

signals:
    void commandTriggered(unsigned commandId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::map<unsigned, _FMENUINFO> infos_;
    platform::ImageList images_;
    std::unique_ptr<QProxyStyle> style_;
};

unsigned commandIdOf(const QAction* item);

} // namespace basic
