#pragma once
// The typed calls on the data centre's cloud-sync object (CloudsSyn): where its server is, and
// the three transfers, each named by company, software and user. The answers come back as the
// object's events on the caller's thread.

#include "quonda/drivers/cloudssyn_ids.h"
#include "quonda/drivers/centre_object_driver.h"

#include <cstdint>

namespace quonda {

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
