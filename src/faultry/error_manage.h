#pragma once
// The error reporter object: the `Detailed` switch and the list of ignored error numbers
// behind the IErrorManage interface. Constructing one arms the process's fatal-signal handler,
// which from then on reads the settings of the most recently constructed object.

#include "faultry/crash_handler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace faultry {

class ErrorManage {
public:
    ErrorManage(const ReportPaths& paths, const CrashSettings& settings);
    ~ErrorManage();
    ErrorManage(const ErrorManage&) = delete;
    ErrorManage& operator=(const ErrorManage&) = delete;

    bool detailed() const { return detailed_ != 0; }
    void setDetailed(bool detailed);

    // Error numbers are the signal numbers of fatal signals: an ignored one ends the process
    // without a report.
    void addIgnoreErrNumber(std::uint32_t number);
    // Removes the first entry equal to number; false when there is none.
    bool delIgnoreErrNumber(std::uint32_t number);
    std::int32_t ignoreErrNumberCount() const { return static_cast<std::int32_t>(ignored_.size()); }
    // The entry at index, 0xFFFFFFFF outside 0 .. count - 1.
    std::uint32_t ignoreErrNumber(std::int32_t index) const;

    const std::string& programPath() const { return programPath_; }

private:
    void publish() const;

    int detailed_ = 0;
    std::string programPath_;
    std::vector<std::uint32_t> ignored_;
};

} // namespace faultry
