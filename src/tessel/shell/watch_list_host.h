#pragma once
// What the watch-list feature shares with the watch-list windows (the editors, the add dialog,
// the screener), the quote list views and the class trees: the data-centre control, the
// application's SymbolAux object, the user's watch lists, the ranking catalogue, the current
// watch-list group, the quote login and the cloud-sync flags. The feature implements it and
// hands itself to the application object while it lives; the windows reach it there. It hands
// out values and setters, never a field of its own, and the lists and the catalogue as objects.

#include "platform/dispatch.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quonda {
class CDQuonda;
}

namespace tessel {

class TopReqKeyList;
class UserCom;

class WatchListHost {
public:
    virtual ~WatchListHost() = default;

    // Null while the data centre does not exist.
    virtual quonda::CDQuonda* watchQuonda() = 0;
    virtual platform::Dispatch* watchSymbolAux() = 0;
    virtual UserCom& watchUserCom() = 0;
    virtual TopReqKeyList& watchTopReqKeys() = 0;
    // The current watch-list group; -1: none (a screen's result, a market group).
    virtual std::int32_t watchUserComIndex() const = 0;
    virtual void setWatchUserComIndex(std::int32_t group) = 0;
    virtual bool watchQuoteLoggedIn() const = 0;
    // The quote login user name (empty when nobody is logged in).
    virtual std::u16string watchQuoteUser() const = 0;
    // The user's automatic cloud sync of the watch lists.
    virtual bool watchAutoSync() const = 0;
    virtual void setWatchAutoSync(bool on) = 0;
    // Whether the last watch-list download was taken over the user's lists.
    virtual bool watchDownloadApplied() const = 0;
    // The commodity the user looks at (0: none).
    virtual std::int64_t watchCurrentCommodity() const = 0;
    // Runs the add-to-watch-list dialog for the commodity (0: none proposed).
    virtual void ShowAddUserComDlg(std::int64_t hInfo) = 0;
    // Runs the watch-list editor.
    virtual void ShowUserComDlg() = 0;
    // The class tree that shows the lists hears when a download replaced them (true) or a bad
    // one left them empty (false), so that it shows them anew.
    virtual void setListsReplaced(std::function<void(bool)> shown) = 0;
};

} // namespace tessel
