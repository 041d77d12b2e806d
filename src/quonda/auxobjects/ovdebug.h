#pragma once
// OVDebug: the log of the user's trading scripts. A script writes lines with a picture number
// into the script log window, appends lines to a log file and clears the window. It works on
// the control of the process (the one that exists when it is created), whose host window owns
// the log window.
//
// Log files are plain file names inside the user's script-log folder below the data root
// (<data root>ScriptLog/): a script cannot name a path, so it cannot write anywhere else.
//
// An icon number that no 32-bit integer holds (NaN, an infinity, 1e10) fails the call with
// DISP_E_OVERFLOW and writes nothing.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/drivers/ovdebug_ids.h"
#include "quonda/windows/ovshowlog.h"

#include <QPointer>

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

    OVShowLog* window() const { return window_.data(); }
    // The folder of the log files, ending with '/'; empty without a control.
    std::string logFolder() const;

private:
    void addLine(const QString& line, int icon);

    CQuondaCtrl* ctrl_;
    QPointer<OVShowLog> window_; // owned; its owner window may delete it first
};

} // namespace quonda
