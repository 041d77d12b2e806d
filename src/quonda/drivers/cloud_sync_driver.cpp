/*
 * Sets the cloud-sync object's server address and port and starts its file transfers. Binding is
 * inherited from CentreObjectDriver and has to come first.
 */
#include "quonda/drivers/cloud_sync_driver.h"

namespace quonda {

using platform::Bstr;
using platform::Variant;

void CloudsSynDriver::put_HostAddress(const Bstr& host) const
{
    put(cloudssyn::kHostAddress, Variant(host));
}

void CloudsSynDriver::put_HostPort(std::uint16_t port) const
{
    put(cloudssyn::kHostPort, Variant(port));
}

void CloudsSynDriver::transfer(platform::DISPID id, const Bstr& company, const Bstr& software, const Bstr& user,
                               const Bstr& file) const
{
    // The three transfers differ only in id and share this argument order. The call's answer is
    // dropped, so returning from here does not mean that the file has been moved.
    method(id, {Variant(company), Variant(software), Variant(user), Variant(file)});
}

void CloudsSynDriver::UpLoadFile(const Bstr& company, const Bstr& software, const Bstr& user, const Bstr& file) const
{
    transfer(cloudssyn::kUpLoadFile, company, software, user, file);
}

void CloudsSynDriver::UpLoadLogFile(const Bstr& company, const Bstr& software, const Bstr& user, const Bstr& file) const
{
    transfer(cloudssyn::kUpLoadLogFile, company, software, user, file);
}

void CloudsSynDriver::DownFile(const Bstr& company, const Bstr& software, const Bstr& user, const Bstr& file) const
{
    transfer(cloudssyn::kDownFile, company, software, user, file);
}

} // namespace quonda
