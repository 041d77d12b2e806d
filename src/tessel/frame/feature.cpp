/*
 * Guards commands that need a quote login: the caller goes on only on true, and on false the user
 * has already seen the warning.
 */
#include "tessel/frame/feature.h"

#include "basic/langtext.h"
#include "platform/messagebox.h"
#include "tessel/frame/frame_texts.h"

namespace tessel {

bool requireQuoteLogin(FeatureHost& host)
{
    if (host.quoteLoggedIn())
        return true;
    KtLangText funcText;
    loadFrameFuncTexts(funcText);
    host.messageBox(funcText.GetText(FUNC_NOT_LOGGED_IN), platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

} // namespace tessel
