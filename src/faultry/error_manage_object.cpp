#include "faultry/error_manage_object.h"

#include "faultry/process_setup.h"

namespace faultry {

using platform::Variant;

ErrorManageObject::ErrorManageObject(const ReportPaths& paths, const CrashSettings& settings) : reporter_(paths, settings)
{
    addProperty(
        1, u"Detailed", [this] { return Variant(reporter_.detailed()); },
        [this](const Variant& v) {
            bool ok = false;
            const std::int64_t value = v.toInt64(&ok);
            if (!ok)
                return false;
            reporter_.setDetailed(value != 0);
            return true;
        });
    bindMethod(2, u"AddIgnoreErrNumber", &ErrorManageObject::addIgnoreErrNumber);
    bindMethod(3, u"DelIgnoreErrNumber", &ErrorManageObject::delIgnoreErrNumber);
    bindMethod(4, u"GetIgnoreErrNumberCount", &ErrorManageObject::getIgnoreErrNumberCount);
    bindMethod(5, u"GetIgnoreErrNumber", &ErrorManageObject::getIgnoreErrNumber);
}

void ErrorManageObject::addIgnoreErrNumber(std::uint32_t number)
{
    reporter_.addIgnoreErrNumber(number);
}

void ErrorManageObject::delIgnoreErrNumber(std::uint32_t number, std::int16_t* found)
{
    const bool removed = reporter_.delIgnoreErrNumber(number);
    if (found)
        *found = removed ? platform::VARIANT_TRUE : platform::VARIANT_FALSE;
}

void ErrorManageObject::getIgnoreErrNumberCount(std::int32_t* count)
{
    if (count)
        *count = reporter_.ignoreErrNumberCount();
}

void ErrorManageObject::getIgnoreErrNumber(std::int32_t index, std::uint32_t* number)
{
    if (number)
        *number = reporter_.ignoreErrNumber(index);
}

void registerFaultryClasses(platform::ClassTable& table)
{
    table.add({kErrorManageClsid, kErrorManageProgId,
               [] { return std::make_unique<ErrorManageObject>(processReportPaths(), loadCrashSettings()); }});
}

} // namespace faultry
