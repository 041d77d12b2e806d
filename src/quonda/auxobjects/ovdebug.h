#pragma once
// OVDebug: the log of the user's trading scripts. A script writes lines with a picture number
// into the script log window, appends lines to a log file and clears the window. It works on
// the control of the process (the one that exists when it is created), whose host window owns
// the log window.
//
// Log files are plain file names inside the user's script-log folder below the data root
// (<data root>ScriptLog/): a script cannot name a path, so it cannot write anywhere else.
//
// What a script logs is bounded: a line longer than 4,000 characters is cut there and says how
// long it was (in the window and in a file); a log file that holds 100 MB takes no more lines,
// nor does any file once the object has written 1 GB; the first line refused so says why in the
// log window. The window keeps what ovshowlog.h says.
//
// An icon number that no 32-bit integer holds (NaN, an infinity, 1e10) fails the call with
// DISP_E_OVERFLOW and writes nothing.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/drivers/ovdebug_ids.h"
#include "quonda/windows/ovshowlog.h"

#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace quonda {

class COVDebug : public AuxObject {
public:
    static constexpr const char16_t* kClsid = ovdebug::kClsid;

    COVDebug();
    ~COVDebug() override;

    // Adds the line to the log window, made on first use and shown unless its owner is
    // minimised.
    void ShowLog(const platform::Variant& sLog, const platform::Variant& iIcon);
    // Appends "<text> <icon>\r\n" to the file; a name that is not a plain file name writes
    // nothing (and is logged).
    void SaveLog(const platform::Variant& iFileName, const platform::Variant& sLog, const platform::Variant& iIcon);
    void ClearLog();

    // What the script objects tell the script about its own mistakes (a handle that is no
    // registration, ...): a line with the warning picture in the log window of the newest
    // OVDebug object, or, when there is none, in the control's log.
    static void Notice(CQuondaCtrl* ctrl, const std::u16string& line);
    static constexpr int kWarningIcon = 1;

    static constexpr std::size_t kMaxLineLength = 4000;   // characters
    // The line as it is logged: past kMaxLineLength characters, its start and how long it was.
    static std::u16string logLine(std::u16string text);

    // What SaveLog writes: at most `fileBytes` in one file, `writtenBytes` in all in the object's
    // life (tests give smaller ones).
    struct FileBounds {
        std::int64_t fileBytes = std::int64_t{100} << 20;
        std::int64_t writtenBytes = std::int64_t{1} << 30;
    };
    void setFileBounds(FileBounds bounds) { bounds_ = bounds; }

    OVShowLog* window() const { return window_.data(); }
    // The folder of the log files, ending with '/'; empty without a control.
    std::string logFolder() const;

private:
    void addLine(const QString& line, int icon);
    // Whether `bytes` more go into the file that holds `size`; the first refusal of each kind
    // says so in the log window.
    bool roomFor(const std::u16string& name, std::int64_t size, std::int64_t bytes);

    CQuondaCtrl* ctrl_;
    FileBounds bounds_;
    std::int64_t written_ = 0;               // bytes SaveLog wrote
    std::set<std::u16string> fullFiles_;     // files said to be full
    bool saidAllWritten_ = false;
    QPointer<OVShowLog> window_; // owned; its owner window may delete it first
};

} // namespace quonda
