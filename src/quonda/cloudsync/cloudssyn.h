#pragma once
// CloudsSyn: copies one file at a time between this machine and the cloud-sync server:
// UpLoadFile a configuration file, UpLoadLogFile a log file, DownFile the configuration file
// stored for a company, software and user. Every step is reported as the control's OnCloudsSyn
// event (msg, pData, LongPtr):
//
//   1/2 upload file opened / not opened      3 download written and its MD5 matched
//   4 download file not written              5/6/7 connecting / connected / failed (also a
//   8/9/10 upload replies (first, data, last)      send that failed during an upload)
//   11/12/13 download frames (first, data, last)   14 server error (code, its text)
//   15 busy: a transfer is running           26 last frame's time
//   27 download refused: MD5 missing or different, or fewer bytes than its size
//   4097 frame sent (bytes, address)         4098 bytes parsed (count, address)
//
// A download is written only to the file name the caller gave, through a temporary file that
// replaces it once the data is complete and its MD5 matches; otherwise the old file stays.
//
// The link is opened for each transfer; its receive thread hands what arrives to the control's
// window thread, where the frames are parsed and the events fired.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/drivers/cloudssyn_ids.h"

#include <memory>

namespace quonda {

class CloudSync;

class CCloudsSyn : public AuxObject {
public:
    static constexpr const char16_t* kClsid = cloudssyn::kClsid;

    CCloudsSyn();
    ~CCloudsSyn() override;

    void UpLoadFile(const Bstr& compid, const Bstr& softn, const Bstr& user, const Bstr& fileName);
    void UpLoadLogFile(const Bstr& compid, const Bstr& softn, const Bstr& user, const Bstr& fileName);
    void DownFile(const Bstr& compid, const Bstr& softn, const Bstr& user, const Bstr& fileName);

    // Running: 0 upload, 1 download; 255 idle.
    uint8_t State() const;

private:
    std::shared_ptr<CloudSync> sync_;
};

} // namespace quonda
