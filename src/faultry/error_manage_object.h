#pragma once
// The IErrorManage dispatch object of the error reporter and its class registration.
//
// DISPIDs: 1 Detailed (get and put, VARIANT_BOOL), 2 AddIgnoreErrNumber (ULONG),
// 3 DelIgnoreErrNumber (ULONG, VARIANT_BOOL* found), 4 GetIgnoreErrNumberCount (LONG* count),
// 5 GetIgnoreErrNumber (LONG index, ULONG* number). Out parameters are addresses.

#include "faultry/error_manage.h"
#include "platform/classtable.h"
#include "platform/dispatch.h"

#include <memory>

namespace faultry {

inline constexpr char16_t kErrorManageClsid[] = u"{446DEDA2-D4A2-438C-BCEB-8D96474A67B9}";
inline constexpr char16_t kErrorManageProgId[] = u"Faultry.ErrorManage";

class ErrorManageObject : public platform::Dispatch {
public:
    ErrorManageObject(const ReportPaths& paths, const CrashSettings& settings);

    ErrorManage& reporter() { return reporter_; }

private:
    void addIgnoreErrNumber(std::uint32_t number);
    void delIgnoreErrNumber(std::uint32_t number, std::int16_t* found);
    void getIgnoreErrNumberCount(std::int32_t* count);
    void getIgnoreErrNumber(std::int32_t index, std::uint32_t* number);

    ErrorManage reporter_;
};

// Adds the ErrorManage class; each object created from it reports for this process, with the
// folders and settings of the installation.
void registerFaultryClasses(platform::ClassTable& table);

} // namespace faultry
