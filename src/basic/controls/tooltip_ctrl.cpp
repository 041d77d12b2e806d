#include "basic/controls/tooltip_ctrl.h"

#include <QWidget>

#include <algorithm>

namespace basic {

void ToolTipCtrl::AddTool(QWidget* tool, const QString& text)
{
    if (!tool)
        return;
    // A toolbar's buttons are few: a linear search costs less than keeping a map in step with
    // widgets that may go away.
    tools_.erase(std::remove_if(tools_.begin(), tools_.end(), [](const auto& t) { return t.first.isNull(); }),
                 tools_.end());
    for (auto& [widget, tip] : tools_)
        if (widget == tool) {
            tip = text;
            return;
        }
    tools_.emplace_back(tool, text);
}

bool ToolTipCtrl::GetText(const QWidget* tool, QString& text) const
{
    for (const auto& [widget, tip] : tools_)
        if (tool && widget == tool) {
            text = tip;
            return true;
        }
    return false;
}

int ToolTipCtrl::GetToolCount() const
{
    return int(std::count_if(tools_.begin(), tools_.end(), [](const auto& t) { return !t.first.isNull(); }));
}

} // namespace basic
