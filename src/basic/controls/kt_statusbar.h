#pragma once
// KT_StatusBar: the main frame's status bar. Panes sit left to right with their widths; a
// stretched pane takes the room the others leave. Owner-drawn panes are painted with a
// vertical gradient and a text colour chosen per pane, so the link and clock panes can change
// colour with the link state.

#include "basic/listbase.h"
#include "platform/dc.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace basic {

using platform::COLORREF;

struct _KT_PANEITEM {
    COLORREF topColor;
    COLORREF bottomColor;
    COLORREF textColor;
    int32_t paneIndex;
};

// Pane styles.
namespace sbps {
constexpr unsigned Normal = 0x0;
constexpr unsigned OwnerDraw = 0x1000;
constexpr unsigned NoBorders = 0x100;
constexpr unsigned Stretch = 0x08000000;
} // namespace sbps

// What the bar hands to DrawItem for one owner-drawn pane.
struct StatusDrawItem {
    platform::Dc* dc;
    int itemID;     // pane index
    QRect rcItem;   // inside the pane's border
    QString itemData;  // the pane's text
};

class KT_StatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 2;        // between panes
    static constexpr int kBorder = 2;     // around the bar

    explicit KT_StatusBar(QWidget* parent = nullptr);
    ~KT_StatusBar() override;

    // One pane per identifier, plain style, 80 pixels wide.
    bool SetIndicators(const std::vector<unsigned>& ids);
    int GetCount() const { return int(panes_.size()); }
    // Index of the pane with the identifier, or -1.
    int CommandToIndex(unsigned id) const;
    void SetPaneInfo(int index, unsigned id, unsigned style, int width);
    void GetPaneInfo(int index, unsigned& id, unsigned& style, int& width) const;
    bool SetPaneText(int index, const QString& text, bool update = true);
    QString GetPaneText(int index) const;
    // The pane's rectangle in the bar, border included; empty for a bad index.
    QRect GetItemRect(int index) const;

    _KT_PANEITEM* AddPaneColor(int paneIndex, COLORREF top, COLORREF bottom, COLORREF text);
    // Changes the first record of the pane; nothing without one. The caller repaints.
    void SetPaneColor(int paneIndex, COLORREF top, COLORREF bottom, COLORREF text);
    _KT_PANEITEM* FindPaneColor(int paneIndex) const;

    virtual void DrawItem(const StatusDrawItem& item);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Pane {
        unsigned id = 0;
        unsigned style = sbps::Normal;
        int width = 80;
        QString text;
        QRect rect;
    };
    void layoutPanes();

    ListBase<_KT_PANEITEM> paneColors;
    std::vector<Pane> panes_;
};

} // namespace basic
