#include "tessel/watchwin/watch_lists.h"

#include "basic/ktregistry.h"
#include "platform/bus_record.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/syn_msg.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/layout/layout_files.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/add_user_com.h"
#include "tessel/watchwin/dlg_sock_plus.h"
#include "tessel/watchwin/dlg_user_com.h"

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_USERCOM_EDIT, ID_SCREENER};
constexpr std::int32_t kBusTypes[] = {platform::BUS_QUOTENOTICE, platform::BUS_USERCOMSAVED, platform::BUS_USERCOMUPLOAD,
                                      platform::BUS_USERCOMDOWNLOAD, platform::BUS_CLOUDSYN};

std::u16string currentGroupName(TesselApp& app) { return lastUserIndexName(app.settings().layoutFile); }

} // namespace

WatchLists::WatchLists(FeatureHost& host)
    : host_(host), timers_(&context_, [this](platform::UINT msg, platform::WPARAM id, platform::LPARAM) -> platform::LRESULT {
          if (msg == platform::WM_TIMER && id == TIMER_UPLOAD)
              onUploadTimer();
          return 0;
      })
{
    loadFrameMsgTexts(msgText_);
    if (quonda::CDQuonda* quote = host_.quote())
        records_ = std::make_unique<QuondaRecords>(*quote);
    topReqKeys_.setRecords(records_.get());
    attachCloudSync();
    KtRegistry(u"Tessel\\UserData").ReadInt(currentGroupName(host_.app()), userComIndex_);
    if (host_.app().settings().debug.showSynCmd) {
        synMsg_ = std::make_unique<SynMsg>();
        synMsg_->show();
    }
    host_.app().watchHost = this;
}

// Nothing is written here: a frame that never went (a test's) only lets the windows go.
WatchLists::~WatchLists()
{
    if (!closed_)
        close();
}

std::span<const int> WatchLists::commands() const { return kCommands; }

// The editor opens at any time (it says when nobody is logged in); the screener reads the data
// centre's rankings.
bool WatchLists::available(int id) const { return id != ID_SCREENER || host_.quote() != nullptr; }

void WatchLists::run(int id)
{
    if (id == ID_USERCOM_EDIT) {
        ShowUserComDlg();
        return;
    }
    // Made once, with the frame's bus window as the owner whose quote lists take its results.
    if (!screener_ && host_.quote())
        screener_ = new Dlg_SockPlus(host_.app(), host_.viewContext().topWindow, host_.parentWidget());
    if (screener_) {
        screener_->show();
        screener_->raise();
    }
}

std::span<const std::int32_t> WatchLists::busTypes() const { return kBusTypes; }

void WatchLists::onBusEvent(platform::WPARAM, const platform::BusEvent& event)
{
    switch (event.Type) {
    case platform::BUS_QUOTENOTICE:
        onQuoteNotice(event);
        break;
    case platform::BUS_USERCOMSAVED:
        SaveUserCom(1);
        break;
    case platform::BUS_USERCOMUPLOAD:
        SaveUserCom(0);
        break;
    case platform::BUS_USERCOMDOWNLOAD:
        LoadUserComFromCloud();
        break;
    case platform::BUS_CLOUDSYN:
        if (const auto* r = platform::busRecord<CloudSynRecord>(event)) {
            if ((r->msg == 4097 || r->msg == 4098) && synMsg_)
                synMsg_->AddCommand(r->pData, r->msg == 4097 ? SynMsg::kSent : SynMsg::kReceived,
                                    reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(r->LongPtr)));
            else
                onCloudSync(*r);
        }
        break;
    default:
        break;
    }
}

// The lists follow the quote login: loaded when it is granted, saved under the user who leaves
// and emptied when the link goes. The class tree shows them after this, from the same notice.
void WatchLists::onQuoteNotice(const platform::BusEvent& event)
{
    const auto* r = platform::busRecord<QuoteNoticeRecord>(event);
    if (!r)
        return;
    if (r->MainType == 14 && r->SubType == 25)
        onLogin();
    else if (r->MainType == 4097 && r->SubType == 4)
        onLinkLost();
}

void WatchLists::onLogin()
{
    user_ = host_.quoteUser();
    if (!userCom_.LoadFile(listFile(user_)))
        userCom_.LoadFile(listFile(u"default"));
    userCom_.Complete(msgText_.GetText(MSG_POSITION));
    // Automatic sync of the lists with the cloud.
    std::uint8_t autoSyn = 0;
    KtRegistry(u"Tessel\\CloSyn\\").ReadByte(user_ + u"_AutoSyn", autoSyn);
    autoSync_ = autoSyn != 0;
    if (autoSync_)
        LoadUserComFromCloud();
}

void WatchLists::onLinkLost()
{
    SaveUserCom();
    user_.clear();
    userCom_.DeleteGroup(UserCom::kAllGroups);
    userCom_.ClearChanged();
}

std::u16string WatchLists::listFile(const std::u16string& user) const
{
    return QString::fromStdString(host_.app().paths().dataRoot).toStdU16String() + u"Quote/Config/" + user + u".ucd";
}

std::int64_t WatchLists::watchCurrentCommodity() const { return host_.app().currentCommodity; }

void WatchLists::ShowUserComDlg()
{
    Dlg_UserCom editor(host_.app(), host_.parentWidget());
    editor.exec();
}

void WatchLists::ShowAddUserComDlg(std::int64_t hInfo)
{
    AddUserCom dialog(host_.app(), hInfo, host_.parentWidget());
    dialog.exec();
}

void WatchLists::save() { KtRegistry(u"Tessel\\UserData").WriteInt(currentGroupName(host_.app()), userComIndex_); }

// The screener closes its requests while the data centre still serves them.
void WatchLists::close()
{
    closed_ = true;
    if (host_.app().watchHost == this)
        host_.app().watchHost = nullptr;
    delete screener_.data();
    timers_.killTimer(TIMER_UPLOAD);
    cloudsSyn_.release();
}

} // namespace tessel
