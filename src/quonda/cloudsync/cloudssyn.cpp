/*
 * Registers the methods and properties of the helper object and passes the work to a CloudSync.
 * Each transfer method first hands over the current control, which receives the events, and then
 * starts the transfer. Host and port are read when a link is opened, so a change takes effect with
 * the next transfer.
 */
#include "quonda/cloudsync/cloudssyn.h"

#include "quonda/cloudsync/cloudsync.h"

namespace quonda {

using platform::Variant;

// A shared pointer is required: CloudSync calls shared_from_this when it starts its receive
// thread.
CCloudsSyn::CCloudsSyn() : sync_(std::make_shared<CloudSync>())
{
    bindOcxHandle(cloudssyn::kOcxHandle);
    bindMethod(cloudssyn::kUpLoadFile, &CCloudsSyn::UpLoadFile);
    bindMethod(cloudssyn::kDownFile, &CCloudsSyn::DownFile);
    addProperty(cloudssyn::kHostAddress, [this] { return Variant(sync_->host); }, [this](const Variant& v) {
        bool ok = false;
        Bstr text = v.toBstr(&ok);
        // A value that does not convert leaves the host as it was and makes the setter return
        // false.
        if (ok) sync_->host = text.substr(0, 254);
        return ok;
    });
    addProperty(cloudssyn::kHostPort, [this] { return Variant(sync_->port); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t port = v.toInt64(&ok);
        if (ok) sync_->port = static_cast<uint16_t>(port);
        return ok;
    });
    bindMethod(cloudssyn::kUpLoadLogFile, &CCloudsSyn::UpLoadLogFile);
}

CCloudsSyn::~CCloudsSyn()
{
    // The receive thread holds its own reference to the object, so releasing sync_ alone would not
    // end it.
    sync_->Stop();
}

uint8_t CCloudsSyn::State() const
{
    return sync_->State();
}

void CCloudsSyn::UpLoadFile(const Bstr& compid, const Bstr& softn, const Bstr& user, const Bstr& fileName)
{
    sync_->SetControl(control());
    sync_->Upload(compid, softn, user, fileName, false);
}

void CCloudsSyn::UpLoadLogFile(const Bstr& compid, const Bstr& softn, const Bstr& user, const Bstr& fileName)
{
    sync_->SetControl(control());
    sync_->Upload(compid, softn, user, fileName, true);
}

void CCloudsSyn::DownFile(const Bstr& compid, const Bstr& softn, const Bstr& user, const Bstr& fileName)
{
    sync_->SetControl(control());
    sync_->Download(compid, softn, user, fileName);
}

} // namespace quonda
