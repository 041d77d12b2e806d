/*
 * Drives the data centre's message and cloud-sync objects by automation calls. A shared base
 * creates the object and binds it to the data centre, and the two subclasses add their own
 * members. Binding comes first, since the other calls need an object to work on.
 */
#include "quonda/drivers/centre_objects.h"

namespace quonda {

using platform::Bstr;
using platform::Variant;

bool CentreObjectDriver::bind(const char16_t* clsid, std::int64_t quoteCtrlHandle)
{
    // An object already held skips create, so binding again just rewrites OcxHandle on the same
    // object.
    if (!object() && !create(clsid))
        return false;
    put_OcxHandle(quoteCtrlHandle);
    return true;
}

void CentreObjectDriver::put_OcxHandle(std::int64_t quoteCtrlHandle) const
{
    put(ocxHandle_, Variant(quoteCtrlHandle));
}

platform::Bstr NMessageDriver::GetValue(std::int32_t field, bool* ok) const
{
    // ok is filled by the conversion to text, not by the call itself.
    return method(nmessage::kGetValue, {Variant(field)}).toBstr(ok);
}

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
