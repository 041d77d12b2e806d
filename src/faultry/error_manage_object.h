#pragma once
// The IErrorManage dispatch object of the error reporter and its class registration; its members
// are in faultry/drivers/error_manage_ids.h.

#include "faultry/drivers/error_manage_ids.h"
#include "faultry/error_manage.h"
#include "platform/classtable.h"
#include "platform/dispatch.h"

#include <memory>

namespace faultry {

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
