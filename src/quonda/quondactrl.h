#pragma once
// The quote data-centre control: one hidden instance per process keeps the only link to the
// quote server, logs in, keeps the link alive and hands every server frame to its resolvers.
// Hosts reach it through its dispatch interface (_DQuonda) and receive its events
// (_DQuondaEvents) through advised sinks, on the control's window thread.

#include "quonda/basics/basicsresolver.h"
#include "quonda/basics/classify.h"
#include "quonda/basics/exchangeinfo.h"
#include "quonda/drivers/quondactrl_ids.h"
#include "quonda/filetransfer.h"
#include "quonda/frame.h"
#include "quonda/framereassembler.h"
#include "quonda/libraries.h"
#include "quonda/lockedqueue.h"
#include "quonda/orvaledatamanage.h"
#include "quonda/pendingquoteframes.h"
#include "quonda/quondaconfig.h"
#include "quonda/quondamsg.h"
#include "quonda/quotetcpclient.h"
#include "quonda/receivering.h"
#include "quonda/resolvertable.h"
#include "quonda/servercmdlog.h"
#include "quonda/basics/basicstables.h"
#include "quonda/history/dailystats.h"
#include "quonda/history/historycentre.h"
#include "quonda/history/historyresolver.h"
#include "quonda/quotes/quoteregistry.h"
#include "quonda/quotes/quoteresolver.h"
#include "quonda/json/jsonioservice.h"
#include "quonda/options/hivdata.h"
#include "quonda/options/optauxlist.h"

#include "platform/dispatch.h"
#include "platform/timerclock.h"
#include "platform/wnd.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class KeyboardHook;
class PowerInhibit;
struct KBDLLHOOKSTRUCT;
}

class KtRegistry;

namespace quonda {

class Dlg_FindSymbol;
class DlgSurveillance;

using platform::Bstr;

class CQuondaCtrl : public platform::Dispatch {
public:
    static constexpr const char16_t* kClsid = quondactrl::kClsid;
    static constexpr const char16_t* kProgId = quondactrl::kProgId;

    // clock: where the control window's timers take their time (null: the process default).
    explicit CQuondaCtrl(platform::TimerClock* clock = nullptr);
    ~CQuondaCtrl() override;

    // The control of this process (the last one constructed), or null.
    static CQuondaCtrl* instance();

    // _DQuonda methods.
    bool ConnectServer(const Bstr& hostAddress, uint32_t hostPort);
    void Disconnect();
    void LogServer(const std::optional<Bstr>& username, const std::optional<Bstr>& password,
                   const std::optional<Bstr>& software, const std::optional<Bstr>& ver,
                   const std::optional<Bstr>& company, const std::optional<Bstr>& branch);
    void OpenServerCmd() { echo_ = true; }
    void CloseServerCmd() { echo_ = false; }
    uint64_t GetNetworkFlow() const { return link_.receivedBytes(); }
    int64_t GetServerTime();
    int64_t GetServerTime64() const;
    int32_t SendCmd(const uint8_t* cmd, int16_t length);
    int64_t GetData(int64_t signPtr, int32_t dataType, int32_t subDataType);
    int64_t GetHandle() const;
    void ShowErrMsgBox(bool show) { link_.setErrorBoxes(show); }
    // The screen saver may run (true) or is held off (false), through the desktop's service.
    void SetScreenActive(bool isRun);
    // The system may sleep (true) or is kept awake (false).
    void SetSleepActive(bool isRun);
    void AboutBox();
    // The control's visible window, made on first use and owned by the control.
    QWidget* faceWindow();
    // "Lan", "Modem", "Proxy" or "NoNetWork", as found at construction.
    const std::u16string& networkType() const { return networkType_; }
    // The connections (by name) of the screen-saver and sleep requests; empty names select the
    // session and the system bus.
    void setPowerBuses(const QString& session, const QString& system);
    bool OpenServerCmdToFile(const Bstr& fileName, bool append, uint32_t type);
    bool CloseServerCmdToFile();
    void SetServerTmZone(int8_t zone) { timeZone_ = zone; }
    int8_t GetServerTmZone() const { return timeZone_; }
    int64_t GetGreenwichTime64() const;
    void SetEvent(int32_t isOpen) { eventsOn_ = isOpen == -1; }
    int32_t ResolveSerCmdUser(const uint8_t* cmd, int16_t length);
    void ReUpdateBasicsData();
    void SaveDataToTXT(int16_t mt, int16_t st, const Bstr& fileName);
    int64_t RegClassify(int64_t hClassify);
    int64_t GetAppDate(int64_t hInfo);
    int64_t GetLastDate(int64_t hInfo);
    Bstr GetDataInfo(const Bstr& fmtKey, const Bstr& field, int32_t terminator, int32_t separator);
    Bstr FindKey(const Bstr& fmtKey);

    // Symbol lookup and real-time quote registration (handles are record addresses).
    int64_t GetBasicsData(int32_t dataId, int32_t index);
    int64_t GetHInfo(uint16_t mExc, uint16_t sExc, const Bstr& symbol, int32_t* index);
    int64_t RegSymbol(uint16_t mExc, uint16_t sExc, const Bstr& symbol, uint16_t rType);
    int64_t RegSymbol2(int64_t hInfo, uint16_t rType);
    int32_t RegSymbolS(int64_t hInfoPtr, int32_t count, uint16_t rType, int64_t hSymPtr);
    bool CloseSymbol(int64_t hSym, uint16_t rType);
    int32_t CloseSymbolAll();

    // The local JSON service (loopback only unless QuondaOCX\\JsonService\\Address names
    // another address; QuondaOCX\\JsonService\\MaxClients clients at once, 3 by default).
    bool OpenJsonService(int32_t port);
    bool CloseJsonService();
    jsonsvc::JsonIOService& jsonService() { return *json_; }
    // Registers (subscribe) or closes (not subscribe) both quote kinds of a symbol for the JSON
    // service; the registration, or 0.
    int64_t JsonQuoteCallback(int exc, int sExc, const std::string& symbol, bool subscribe);

    // The value of a registration's field by code; the option codes 2006 to 2016 come from the
    // option analytics (an option enters them on its first such request, with its underlying).
    double GetFieldValue(_REGQUOTE* reg, uint16_t code, uint8_t* isInteger = nullptr);
    KtOPTAux::OPTAuxInfoList& optionLists() { return options_; }
    KtHivData& hivData() { return hiv_; }

    // Fires OnCloudsSyn at once, whatever the event switch says (not while being destroyed).
    void FireCloudsSyn(uint16_t msg, int64_t pData, uint64_t longPtr);

    // Symbol search by the beginning of a code, then of a name (the array stays valid until the
    // next call), and the search pop-up that registered host windows open by typing.
    int32_t FindCommoditySym(const Bstr& symbol, int32_t expected, int64_t hInfoPtr);
    int32_t AddFindSymbolDlg(const Bstr& valueName, int64_t hWnd);
    int32_t DelFindSymbolDlg(int64_t hWnd);
    bool PauseHook(bool pause);
    void KtPreTranslateMessage(uint64_t pMsg);
    // Fires OnSymbolChange at once, whatever the event switch says (not while being destroyed).
    void FireSymbolChange(int64_t hInfoPtr, int32_t count, int64_t hWnd);
    Dlg_FindSymbol* findSymbolDlg() const { return findDlg_.get(); }

    // The server-command monitor window: created (shown with this show code) or destroyed.
    void ShowSurveillance(uint32_t nShow);
    DlgSurveillance* surveillance() const { return surveillance_.get(); }

    // Ranking requests: registration frames from the keyed store's records, and the symbols of
    // the ranking lists the server sent (the array stays valid until the next such call).
    uint32_t RegTopReq(const Bstr& key, uint32_t hid);
    uint32_t CloseTopReq(const Bstr& key, uint32_t hid);
    int32_t GetNexcTop(uint32_t hid, uint64_t hInfoList);
    // History and tick registrations (handles are record addresses).
    int64_t RegHistoryData(const Bstr& symbol, int16_t mExc, int16_t sExc, int16_t period, int16_t gap, int16_t rType);
    int64_t RegHistoryData2(int64_t hInfo, int16_t period, int16_t gap, int16_t rType);
    int64_t RegTick(const Bstr& symbol, int16_t mExc, int16_t sExc);
    int64_t RegTick2(int64_t hInfo);
    void CloseHistoryData(int64_t hRegHis);
    void SetTickBuffer(bool isBuffer) { history_.SetTickBuffer(isBuffer); }
    void SetHisUpDateMode(uint16_t mode) { history_.SetHisUpDateMode(mode); }
    uint16_t GetHisUpDateMode() const { return history_.GetHisUpDateMode(); }

    // Properties (persisted by the host as "m_mHostAddress" and "m_mHostPort").
    const Bstr& HostAddress() const { return hostAddress_; }
    uint32_t HostPort() const { return port_; }

    // The control window (posted records, timers) and the parts the resolvers build on.
    platform::Wnd& window();
    ResolverTable& resolvers() { return resolvers_; }
    OrvaleDataManage& store() { return store_; }
    basics::BasicsTables& basicsTables() { return basics_; }
    basics::ExchangeInfo& exchangeInfo() { return *exchangeInfo_; }
    basics::Classify& classify() { return *classify_; }
    quotes::QuoteRegistry& quoteRegistry() { return quotes_; }
    quotes::QuoteResolver& quoteResolver() { return quoteResolver_; }
    history::HistoryCentre& historyCentre() { return history_; }
    history::HistoryResolver& historyResolver() { return historyResolver_; }
    history::DailyStats& dailyStats() { return daily_; }
    const QuondaPaths& paths() const { return paths_; }
    const CodecLibrary& codec() const { return codec_; }
    const LogLibrary& logLibrary() const { return log_; }
    // Writes a formatted line to the log library; 0 and nothing written when it is unbound.
    int WriteLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Link state, for the host's status and for tests.
    bool connected() const { return link_.connected(); }
    bool loggedIn() const { return loggedIn_; }
    // The frames waiting to be sent (the slots of cancelled frames are none).
    int sendQueueCount() const
    {
        return sendQueue_.count() + laterQueue_.count() - pendingQuoteFrames_.emptiedSlots();
    }
    int commandQueueCount() const { return commandQueue_.count(); }
    bool slowMode() const { return slowMode_; }
    uint64_t damagedFrames() const { return damagedFrames_ + reassembler_.droppedPieces(); }
    // The received bytes waiting for the window thread (bounded: a full queue stops reading).
    const ReceiveRing& receiveQueue() const { return receiveQueue_; }
    // The ports tried in turn when a connect times out or is refused (1660, 80, 443).
    void setFailoverPorts(std::vector<uint16_t> ports) { failoverPorts_ = std::move(ports); }
    void setConnectTimeoutMs(int ms) { link_.setConnectTimeoutMs(ms); }

    // The host window the control is placed in; its top-level window owns the control's
    // windows (the script log).
    void SetClientSite(QWidget* container) override { site_ = container; }
    QWidget* ownerWindow() const { return site_ ? site_->window() : nullptr; }

    // Entry points of the window.
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    // Every whole frame, from reassembly, a whole piece, a download or ResolveSerCmdUser.
    int HandleFrame(const uint8_t* frame, int length);
    // Shown the frames of a received piece before HandleFrame takes them: starts fetching the
    // registrations their quote frames are for.
    void LookAhead(const FrameSpan* frames, int count);

private:
    class ControlWnd;
    uint32_t useLastLink(KtRegistry& reg, uint32_t hostPort);

    void bindInterface();
    void bindQuotes();
    void bindJson();
    void bindRanking();
    void bindFindSymbol();
    void bindMonitor();
    // A key seen by the keyboard hook: closes or steers the search pop-up, or opens it for a
    // registered host window. True when the key opened the pop-up (it then goes into its edit).
    bool onFindKey(const platform::KBDLLHOOKSTRUCT& key);
    // Status text of the monitor window, when it is open.
    void monitorStatus(const char16_t* text);
    void sendTopFrame(const Bstr& key, uint32_t hid, bool registering);
    // Option work of a kind-0 quote: recomputes the options of an underlying (announcing them)
    // or the option itself.
    void recomputeOptions(_REGQUOTE* reg);
    void setOptionVolatility(const _REGQUOTE* underlying);
    // Gives the options of an underlying its historical volatility (NaN: none), recomputes
    // them and announces them.
    void refreshOptions(const std::vector<_REGQUOTE*>& options, double historical);
    // A daily history asked for an underlying's volatility is complete.
    void dailyHistoryComplete(_REGHIS* reg, const HisTable& table);
    void bindHistory();
    void fireNotice(int32_t mainType, int32_t subType, int64_t objHandle, int32_t flag);
    bool firing() const { return eventsOn_ && !destroying_; }

    // Commands and timers.
    void runCommand(const QueueRecord& record);
    void commandConnect(bool reconnect);
    void commandLogin(const _LOGININFO& login);
    void commandLinkOff(uint8_t closedByWatchdog);
    void sendTick();
    // Queues a registration or closing frame of the quote registry, unless it cancels the
    // opposite frame of the same quotes that still waits.
    void queueQuoteFrame(const uint8_t* frame, int length, quotes::QuoteRegistry::FrameOrder order);
    // Quotes registered by one more holder: their registration still waiting in the later
    // queue goes to the send queue.
    void hastenQuoteFrame(const uint8_t* frame, int length);
    void moveLaterQueueAhead();
    void clearSendQueue();
    void watchdogTick();
    void reconnectTick();
    void pumpReceiveQueue();
    // Asks the window thread to pump the receive queue, unless a request is already waiting.
    void schedulePump();
    void clearReceiveQueue();
    void receiveThread(int handle);
    void closeLink();
    void queueLinkOff(uint8_t closedByWatchdog);

    // Frames the control handles itself.
    void loginReply(const uint8_t* frame, int type, int length);
    void fileTransfer(const uint8_t* frame, int type, int length);
    void serverTime(const uint8_t* frame, int type, int length);
    void storeFrame(const uint8_t* frame, int type, int length);
    void deleteDownloads();
    void shutdown();
    // The basics: loaded and bound at construction, saved at shut-down (quondabasics.cpp).
    void initBasics();
    void saveBasics();

    std::unique_ptr<ControlWnd> wnd_;
    KtLangText lang_; // locale values, and Big5 texts shown to the host
    QuondaPaths paths_;
    CodecLibrary codec_;
    LogLibrary log_;
    ResolverTable resolvers_;
    basics::BasicsTables basics_;
    quotes::QuoteRegistry quotes_{
        basics_,
        [this](const uint8_t* frame, int length, quotes::QuoteRegistry::FrameOrder order) { queueQuoteFrame(frame, length, order); },
        [this](const uint8_t* frame, int length) { hastenQuoteFrame(frame, length); }};
    quotes::QuoteResolver quoteResolver_{quotes_, nullptr};
    history::HistoryCentre history_{basics_, quotes_, [this](const uint8_t* frame, int length) {
        SendCmd(frame, static_cast<int16_t>(length));
    }};
    history::HistoryResolver historyResolver_{history_};
    history::DailyStats daily_{history_.Files(), historyResolver_};
    OrvaleDataManage store_;
    std::unique_ptr<basics::BasicsResolver> basicsResolver_;
    std::unique_ptr<basics::ExchangeInfo> exchangeInfo_;
    std::unique_ptr<basics::Classify> classify_;
    ServerCmdLog cmdLog_;
    QuoteTcpClient link_;
    FrameReassembler reassembler_;
    FileTransfer download_;
    ReceiveRing receiveQueue_;
    LockedQueue commandQueue_, sendQueue_;
    LockedQueue laterQueue_; // batch registrations: sent when sendQueue_ is empty
    PendingQuoteFrames pendingQuoteFrames_; // the registry's frames in sendQueue_ and laterQueue_
    size_t pieceAt_ = 0;          // bytes of the oldest received chunk already cut into pieces
    uint64_t receiveClears_ = 0;  // times the receive queue was emptied (a pump in progress stops)
    bool pumping_ = false;
    std::atomic<bool> pumpPosted_{false};
    std::unique_ptr<jsonsvc::JsonIOService> json_;
    std::atomic<bool> jsonWakePosted_{false};
    KtOPTAux::OPTAuxInfoList options_;
    KtHivData hiv_;
    std::vector<int64_t> topResult_;

    // The symbol search: the last result array, the registered host windows (value name and
    // window), the pop-up and the keyboard hook that opens it, and the hook's pause switch.
    struct FindSymbolHost {
        std::u16string valueName;
        int64_t window;
    };
    std::vector<int64_t> findResult_;
    std::vector<FindSymbolHost> findHosts_;
    std::unique_ptr<Dlg_FindSymbol> findDlg_;
    std::unique_ptr<platform::KeyboardHook> keyHook_;
    bool hookPaused_ = false;
    std::unique_ptr<DlgSurveillance> surveillance_;
    QPointer<QWidget> site_;

    std::thread receiver_;
    std::atomic<bool> receiving_{false};
    std::atomic<bool> linkClosed_{false};
    std::atomic<int32_t> receivedFrames_{0};

    _LOGININFO login_{};
    Bstr hostAddress_;
    Bstr altAddress_;
    bool altInUse_ = false;
    uint32_t port_ = 80;
    bool lastConnectOk_ = true;
    // Connections made so far, and the one on which this control last sent a login: a login
    // held back by the pacing on a newer connection is sent once the pacing allows it.
    uint64_t connections_ = 0;
    uint64_t loginConnection_ = 0;
    std::vector<uint16_t> failoverPorts_{1660, 80, 443};

    uint8_t lastSent_[kMaxClientFrame] = {};
    int lastSentLength_ = 0;
    bool slowMode_ = false;
    UINT sendPeriod_ = kQueueTickMs; // the send timer's period now
    int64_t lastHeardMs_ = 0;        // the window clock when the server was last heard from
    uint64_t lastSeenReceived_ = 0;

    bool echo_ = false;
    bool eventsOn_ = true;
    bool destroying_ = false;
    bool loggedIn_ = false;
    int64_t serverTimeOffset_ = 0;
    int serverTimeFrames_ = 0;
    int8_t timeZone_ = 8;
    uint64_t downloadCounter_ = 0;
    uint64_t damagedFrames_ = 0;

    QString sessionBus_, systemBus_;
    std::unique_ptr<platform::PowerInhibit> screenSaver_, sleep_;
    std::unique_ptr<QWidget> face_;
    std::u16string networkType_;
};

} // namespace quonda
