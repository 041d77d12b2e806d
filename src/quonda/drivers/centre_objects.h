#pragma once
// The drivers of the data centre's service objects. Each object works on the data centre it is
// given at its OcxHandle row (the control's GetHandle), and a window makes its own object from
// the class table once; one base binds them. The message object (NMessage) gives the server's
// last message field by field; the cloud-sync object (CloudsSyn) moves a user's files to and
// from the log server, each transfer named by company, software and user, its answers coming
// back as the object's events on the caller's thread.

#include "quonda/drivers/cloudssyn_ids.h"
#include "platform/dispatch_driver.h"
#include "quonda/drivers/nmessage_ids.h"

#include <cstdint>

namespace quonda {

// A service object of the data centre.
class CentreObjectDriver : public platform::DispatchDriver {
public:
    CentreObjectDriver(const platform::DispMember& ocxHandle, platform::Dispatch* object)
        : DispatchDriver(object), ocxHandle_(ocxHandle)
    {
    }
    // Creates the object when the driver holds none and points it at the data centre; false
    // without the class (the driver then holds nothing).
    bool bind(const char16_t* clsid, std::int64_t quoteCtrlHandle);
    void put_OcxHandle(std::int64_t quoteCtrlHandle) const;

private:
    platform::DispMember ocxHandle_;
};

// The server's last message.
class NMessageDriver : public CentreObjectDriver {
public:
    explicit NMessageDriver(platform::Dispatch* object = nullptr) : CentreObjectDriver(nmessage::kOcxHandle, object) {}
    static constexpr const char16_t* kClsid = nmessage::kClsid;
    // A field of the last message as text; `ok` false when the message has no such field (or
    // there is no object).
    platform::Bstr GetValue(std::int32_t field, bool* ok = nullptr) const;
};

// The cloud sync of the user's files and logs.
class CloudsSynDriver : public CentreObjectDriver {
public:
    explicit CloudsSynDriver(platform::Dispatch* object = nullptr) : CentreObjectDriver(cloudssyn::kOcxHandle, object) {}
    static constexpr const char16_t* kClsid = cloudssyn::kClsid;
    void put_HostAddress(const platform::Bstr& host) const;
    void put_HostPort(std::uint16_t port) const;
    void UpLoadFile(const platform::Bstr& company, const platform::Bstr& software, const platform::Bstr& user,
                    const platform::Bstr& file) const;
    void UpLoadLogFile(const platform::Bstr& company, const platform::Bstr& software, const platform::Bstr& user,
                       const platform::Bstr& file) const;
    void DownFile(const platform::Bstr& company, const platform::Bstr& software, const platform::Bstr& user,
                  const platform::Bstr& file) const;

private:
    void transfer(platform::DISPID id, const platform::Bstr& company, const platform::Bstr& software,
                  const platform::Bstr& user, const platform::Bstr& file) const;
};

} // namespace quonda
