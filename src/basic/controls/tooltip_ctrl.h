#pragma once
// ToolTipCtrl: a tooltip control that a window fills with tools (a button and its text) and
// hands to a toolbar (Wn_ImageToolBar::SetToolTips), so that the window, not the toolbar,
// decides what the buttons' tips say. An "always tip" control shows its tips also while the
// window is not the active one.

#include <QObject>
#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace basic {

class ToolTipCtrl : public QObject {
public:
    explicit ToolTipCtrl(bool alwaysTip = true, QObject* parent = nullptr) : QObject(parent), alwaysTip_(alwaysTip) {}

    // Registers the tool with its text; a tool registered again takes the new text.
    void AddTool(QWidget* tool, const QString& text);
    // The text of a registered tool; false (text untouched) for any other widget.
    bool GetText(const QWidget* tool, QString& text) const;
    // The tools still alive.
    int GetToolCount() const;
    bool alwaysTip() const { return alwaysTip_; }

private:
    std::vector<std::pair<QPointer<QWidget>, QString>> tools_;
    bool alwaysTip_;
};

} // namespace basic
