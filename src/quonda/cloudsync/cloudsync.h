#pragma once
// The working part of CloudsSyn: the link, the receive thread, the parser and the transfer
// record. Shared with the posted parse requests, which find it gone when the object was
// released meanwhile.

#include "quonda/cloudsync/cloudframe.h"
#include "quonda/lockedqueue.h"

#include "logrell/ktsocketclient.h"
#include "platform/dispatch.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quonda {

class CQuondaCtrl;

class CloudSync : public std::enable_shared_from_this<CloudSync> {
public:
    static constexpr uint8_t kIdle = 255;
    static constexpr size_t kBufferSize = 524288;

    ~CloudSync();

    void SetControl(CQuondaCtrl* ctrl) { ctrl_ = ctrl; }
    std::u16string host;
    uint16_t port = 0;

    // log: a log file (mt logsys) rather than the configuration.
    void Upload(const std::u16string& compid, const std::u16string& softn, const std::u16string& user,
                const std::u16string& fileName, bool log);
    void Download(const std::u16string& compid, const std::u16string& softn, const std::u16string& user,
                  const std::u16string& fileName);
    uint8_t State() const { return state_.load(); }

    // Runs on the control's window thread: parses what the receive thread queued.
    void ParseStep();
    // Ends the link and its thread.
    void Stop();

private:
    struct Transfer {
        std::string compid, softn, user, fileName;
        std::string data;      // accumulated download
        std::string chunk;     // current data chunk
        int mt = 0, st = 0;
        int32_t fsize = 0, code = 0, scnt = 0, dln = 0, total = 0, lastScnt = 0;
        int64_t xtime = 0;
        std::string md5, msg;
    };

    void fire(uint16_t msg, int64_t pData = 0, uint64_t longPtr = 0);
    bool connect();
    bool send(const std::string& frame);
    void receiveLoop();
    void closeLink();
    void applyField(const cloudsync::FrameField& f);
    void frameEnd();
    void finishDownload();

    CQuondaCtrl* ctrl_ = nullptr;
    KtSocketClient link_;
    std::atomic<uint8_t> state_{kIdle};
    std::thread receiver_;
    LockedQueue queue_;
    std::string buffer_; // bytes not yet parsed
    Transfer t_;
};

} // namespace quonda
