/*
 * Puts the reporter behind dispatch members: the constructor binds each row of error_manage_ids.h
 * to a private method or lambda, which forwards to reporter_. Since reporter_ is built first, the
 * crash handler is armed before any member can be called. Results go out through addresses, and a
 * null address is skipped.
 */
#include "faultry/error_manage_object.h"

#include "faultry/process_setup.h"

namespace faultry {

using platform::Variant;

ErrorManageObject::ErrorManageObject(const ReportPaths& paths, const CrashSettings& settings) : reporter_(paths, settings)
{
    addProperty(
        errormanage::kDetailed, [this] { return Variant(reporter_.detailed()); },
        [this](const Variant& v) {
            // A value that does not convert is refused and leaves the switch as it was. Any
            // non-zero number means on, so VARIANT_TRUE, which is -1, works too.
            bool ok = false;
            const std::int64_t value = v.toInt64(&ok);
            if (!ok)
                return false;
            reporter_.setDetailed(value != 0);
            return true;
        });
    bindMethod(errormanage::kAddIgnoreErrNumber, &ErrorManageObject::addIgnoreErrNumber);
    bindMethod(errormanage::kDelIgnoreErrNumber, &ErrorManageObject::delIgnoreErrNumber);
    bindMethod(errormanage::kGetIgnoreErrNumberCount, &ErrorManageObject::getIgnoreErrNumberCount);
    bindMethod(errormanage::kGetIgnoreErrNumber, &ErrorManageObject::getIgnoreErrNumber);
}

void ErrorManageObject::addIgnoreErrNumber(std::uint32_t number)
{
    reporter_.addIgnoreErrNumber(number);
}

void ErrorManageObject::delIgnoreErrNumber(std::uint32_t number, std::int16_t* found)
{
    // The entry is removed even when the caller passes no address for the answer.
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
    // Paths and settings are read anew on each call of this factory.
    table.add({errormanage::kClsid, errormanage::kProgId,
               [] { return std::make_unique<ErrorManageObject>(processReportPaths(), loadCrashSettings()); }});
}

} // namespace faultry
