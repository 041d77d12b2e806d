/*
 * Turns the account's level into a set of blocked command ids, and answers a blocked command with
 * a message box.
 */
#include "tessel/shell/purview.h"

#include "basic/langtext_rows.h"
#include "platform/messagebox.h"

namespace tessel {

Purview::Purview()
{
    static const KtTextRow rows[] = {
        {u"Please contact your service representative or account manager to open this function for you.", u"请联系您的服务人员/客户经理，来处理开放此功能权限使用。", u"請通知您的服務人員、營業員來處理開放此功能權限使用。"},
    };
    KtFillTexts(texts_, rows);
}

void Purview::SetLevel(const std::optional<std::u16string>& level)
{
    blocked_.clear();
    // A missing level compares unequal to both texts, so std::nullopt passes both tests and ends
    // with all three ids blocked, as does "3".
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
