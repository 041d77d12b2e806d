#include "tessel/shell/purview.h"

#include "platform/messagebox.h"

namespace tessel {

Purview::Purview()
{
    for (std::uint16_t lang : {1033, 2052, 1028, 3076})
        texts_.AddLanguage(lang);
    texts_.AddText(1033, u"---");
    texts_.AddText(2052, u"请联系您的服务人员/客户经理，来处理开放此功能权限使用。");
    texts_.AddText(1028, u"請通知您的服務人員、營業員來處理開放此功能權限使用。");
    texts_.AddText(3076, u"請通知您的服務人員、營業員來處理開放此功能權限使用。");
}

void Purview::SetLevel(const std::optional<std::u16string>& level)
{
    blocked_.clear();
    if (level == u"2")
        return;
    blocked_.insert(ID_QUOTE_INTERFACE);
    if (level == u"1")
        return;
    blocked_.insert(ID_ORDER_INTERFACE);
    blocked_.insert(ID_PROGRAM_ORDER);
}

bool Purview::CheckCommand(int command, QWidget* owner)
{
    if (!IsBlocked(command))
        return false;
    platform::messageBox(owner, texts_.GetText(0), {}, platform::MB_OK);
    return true;
}

} // namespace tessel
