/*
 * Holds one object's switch and ignore list and pushes both to CrashHandler after each change.
 * g_latest marks the object whose settings count, and publish() returns early for the others. An
 * older object can still be edited, but the handler doesn't see it.
 */
#include "faultry/error_manage.h"

namespace faultry {

namespace {
const ErrorManage* g_latest = nullptr;
}

ErrorManage::ErrorManage(const ReportPaths& paths, const CrashSettings& settings) : programPath_(paths.programPath)
{
    // Must come before publish(), which does nothing unless this object is the latest.
    g_latest = this;
    CrashHandler::arm(paths, settings);
    publish();
}

ErrorManage::~ErrorManage()
{
    if (g_latest == this) {
        // The handler stays armed but forgets this object's switches.
        g_latest = nullptr;
        CrashHandler::setDetailed(false);
        CrashHandler::setIgnoredCodes({});
    }
}

void ErrorManage::setDetailed(bool detailed)
{
    detailed_ = detailed ? 1 : 0;
    publish();
}

void ErrorManage::addIgnoreErrNumber(std::uint32_t number)
{
    ignored_.push_back(number);
    publish();
}

bool ErrorManage::delIgnoreErrNumber(std::uint32_t number)
{
    // Duplicates are kept on adding, so a number added twice needs two removals. Returning right
    // after erase avoids the invalidated iterator.
    for (auto it = ignored_.begin(); it != ignored_.end(); ++it) {
        if (*it == number) {
            ignored_.erase(it);
            publish();
            return true;
        }
    }
    return false;
}

std::uint32_t ErrorManage::ignoreErrNumber(std::int32_t index) const
{
    if (index < 0 || index >= ignoreErrNumberCount())
        return 0xFFFFFFFFu;
    return ignored_[static_cast<std::size_t>(index)];
}

void ErrorManage::publish() const
{
    if (g_latest != this)
        return;
    CrashHandler::setDetailed(detailed_ != 0);
    CrashHandler::setIgnoredCodes(ignored_);
}

} // namespace faultry
