#pragma once
// Dlg_SegMen: the screen-layout editor. It edits the standard screen (three bands of three
// panes) of one of the user's layout files as a 3 x 3 grid of buttons showing each pane's
// view type, assigns a view type to the selected pane from a popup menu or two toolbars (each
// type at most once per screen), and applies every change at once: it writes the layout
// file and rebuilds the active quote window from it. It also switches between user layouts 1
// to 3 and restores a layout from its default copy.

#include "basic/langtext.h"
#include "tessel/child/quote_documents.h"
#include "tessel/shell/layout/seg_layout.h"

#include <QDialog>

#include <vector>

class QMenu;
class QToolBar;

namespace tessel {

class TesselApp;

class Dlg_SegMen : public QDialog {
public:
    enum { IDD = 134 };
    // View-type commands: 1537 + title index, and 1551 to unset the selected pane.
    static constexpr int kFirstViewCommand = 1537;
    static constexpr int kUnsetCommand = 1551;
    // Layout commands of the editor: the frame's layout commands.
    static constexpr int kSwitch1 = ID_LAYOUT_USER1, kSwitch2 = ID_LAYOUT_USER2, kSwitch3 = ID_LAYOUT_USER3,
                         kRestore = ID_LAYOUT_RESTORE;

    struct _IDPOINT {
        std::int32_t column;
        std::int32_t row;
        std::int32_t id;
    };
    static_assert(sizeof(_IDPOINT) == 12);

    Dlg_SegMen(TesselApp& app, const DocumentHost& host, QWidget* parent = nullptr);
    ~Dlg_SegMen() override;

    // Runs a view-type or layout command, as the menu and the toolbars do.
    void OnCommand(int id);

    // The grid: cell rectangles and the cell under a point (column, row), or (-1, -1).
    static QRect cellRect(int column, int row);
    static QPoint cellAt(QPoint p);

    QPoint selected() const { return {selCol_, selRow_}; }
    bool dirty() const { return dirty_; }
    SegLayout& layout() { return layout_; }
    QMenu* popup() const { return popup_; }
    QToolBar* toolBar(int n) const { return n == 1 ? bar1_ : bar2_; }
    // The view type shown for a grid cell; -2 when unset or missing.
    int cellType(int column, int row) const;
    // Whether the command of a view type can be chosen now.
    bool commandEnabled(int id) const;
    const QString& rememberedPath() const { return rememberedPath_; }

    // The view type that command `id` sets.
    static int typeOfCommand(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnInitDialog();
    void loadOrStandard();
    void refreshEnabling();
    void apply();
    void switchLayout(int n);
    void restoreDefault();
    std::int32_t selectedSegment() const;
    QString title(int viewType);
    QPixmap icon(int viewType) const;

    TesselApp& app_;
    DocumentHost host_;
    QString rememberedPath_;
    bool notReady_ = true;
    QMenu* popup_ = nullptr;
    SegLayout layout_;
    KtLangText texts_;
    int selCol_ = 0, selRow_ = 0;
    Qt::MouseButtons keys_;
    std::vector<_IDPOINT> grid_;
    bool dirty_ = false;
    QToolBar* bar1_ = nullptr;
    QToolBar* bar2_ = nullptr;
    std::vector<QPixmap> icons1_, icons2_;
};

} // namespace tessel
