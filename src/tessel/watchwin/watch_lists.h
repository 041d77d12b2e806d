#pragma once
// The watch lists as a feature of the main window: it owns the user's lists (loaded at the quote
// login, saved and emptied when the link goes), the ranking catalogue, the current watch-list
// group, the cloud sync of the lists (its object, the automatic-sync switch, the upload that
// waits for the server, the download that replaces the lists) and the screener. It is the
// WatchListHost the watch-list windows, the quote lists and the class trees reach through the
// application object while it lives, and it answers the watch-list editor (ID_USERCOM_EDIT) and
// the screener (ID_SCREENER).
// It is a library of its own beside the watch-list windows: the frame's library links those.

#include "basic/langtext.h"
#include "platform/msg_wnd.h"
#include "quonda/drivers/centre_objects.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/feature.h"
#include "tessel/shell/watch_list_host.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/user_com.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace tessel {

class SynMsg;

// The timer of an upload put off after a download that was not taken.
constexpr platform::UINT_PTR TIMER_UPLOAD = 65284;

class WatchLists final : public Feature, public WatchListHost {
public:
    explicit WatchLists(FeatureHost& host);
    ~WatchLists() override;
    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<WatchLists>(host); }

    std::span<const int> commands() const override;
    bool available(int id) const override;
    void run(int id) override;
    std::span<const std::int32_t> busTypes() const override;
    void onBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void save() override;
    void close() override;

    quonda::CDQuonda* watchQuonda() override { return host_.quote(); }
    platform::Dispatch* watchSymbolAux() override { return host_.viewContext().symbolAux; }
    UserCom& watchUserCom() override { return userCom_; }
    TopReqKeyList& watchTopReqKeys() override { return topReqKeys_; }
    std::int32_t watchUserComIndex() const override { return userComIndex_; }
    void setWatchUserComIndex(std::int32_t group) override { userComIndex_ = group; }
    bool watchQuoteLoggedIn() const override { return host_.quoteLoggedIn(); }
    std::u16string watchQuoteUser() const override { return user_; }
    bool watchAutoSync() const override { return autoSync_; }
    void setWatchAutoSync(bool on) override { autoSync_ = on; }
    bool watchDownloadApplied() const override { return syncDownload_; }
    std::int64_t watchCurrentCommodity() const override;
    void ShowAddUserComDlg(std::int64_t hInfo) override;
    void ShowUserComDlg() override;
    void setListsReplaced(std::function<void(bool)> shown) override { listsReplaced_ = std::move(shown); }

    // Writes the lists of the logged-in user when they changed; then, with mode 0 or automatic
    // sync on, exports them as XML and uploads them, waiting for the server's answer.
    void SaveUserCom(int mode = 1);
    // Asks the cloud-sync server for the user's lists.
    void LoadUserComFromCloud();
    bool syncBusy() const { return syncBusy_; }
    // An upload put off after a download that was not taken waits for its timer.
    bool uploadWaiting() const { return timers_.hasTimer(TIMER_UPLOAD); }
    // The screener once its command made it.
    QDialog* screener() const { return screener_; }
    // The cloud-sync monitor (the debug switch ShowSynCmd), else null.
    SynMsg* synMonitor() const { return synMsg_.get(); }

private:
    void onQuoteNotice(const platform::BusEvent& event);
    void onLogin();
    void onLinkLost();
    std::u16string listFile(const std::u16string& user) const;
    // Cloud sync (watch_lists_sync.cpp).
    void attachCloudSync();
    std::u16string syncFile(bool downloaded) const;
    void uploadSyncFile(const std::u16string& xml);
    void onUploadTimer();
    void onCloudSync(const CloudSynRecord& r);
    void onSyncDownloaded();

    FeatureHost& host_;
    // The owner of the feature's own widgets and message window (the screener is the frame's child).
    QObject context_;
    platform::MsgWnd timers_;
    KtLangText msgText_;
    UserCom userCom_;
    std::unique_ptr<QuondaRecords> records_;   // the ranking catalogue's records, over the data centre
    TopReqKeyList topReqKeys_;
    std::int32_t userComIndex_ = -1;
    std::u16string user_;          // whose lists are loaded: the last quote login, empty after a loss
    quonda::CloudsSynDriver cloudsSyn_;   // made when the lists attach the sync, deleted at close
    std::unique_ptr<SynMsg> synMsg_;   // the cloud-sync monitor, only with the debug switch ShowSynCmd
    bool autoSync_ = false;       // the user's <name>_AutoSyn
    bool syncBusy_ = false;       // an upload waits for the server's answer
    bool syncDownload_ = false;   // the download under way is to be applied
    bool closed_ = false;
    QPointer<QDialog> screener_;
    std::function<void(bool)> listsReplaced_;
};

} // namespace tessel
