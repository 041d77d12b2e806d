#pragma once
// CSiteControlSite: the site a window hosts its web browser in. Beside the ordinary hosting it
// offers the browser a command target (XCmdTargetObj) that answers the browser's host commands:
// asked whether to report a script error of a page, it says that the page's scripts go on
// running, so hosted pages never raise script-error dialogs or warnings. Every other command
// is left to the browser's own handling.
//
// A site lives as a child object of the CExplorer1 it serves, so it outlives the browser
// control that calls it.

#include "platform/ole_command_target.h"

#include <QObject>

namespace basic {

class CExplorer1;

class CSiteControlSite : public QObject {
public:
    class XCmdTargetObj : public platform::OleCommandTarget {
    public:
        // Fills in nothing: every command keeps the browser's own state.
        platform::HRESULT QueryStatus(const platform::Guid* group, std::uint32_t count, platform::OleCmd* cmds,
                                      platform::OleCmdText* text) override;
        // The document host's group: OLECMDID_SHOWSCRIPTERROR gives `out` = true and S_OK, other
        // commands OLECMDERR_E_NOTSUPPORTED; a null or other group OLECMDERR_E_UNKNOWNGROUP.
        platform::HRESULT Exec(const platform::Guid* group, std::uint32_t id, std::uint32_t option,
                               const platform::Variant* in, platform::Variant* out) override;
    };

    // Hosts the explorer's browser in a new site, owned by the explorer.
    static CSiteControlSite* Host(CExplorer1& explorer);

    platform::OleCommandTarget* commandTarget() { return &cmdTarget_; }

private:
    explicit CSiteControlSite(QObject* owner) : QObject(owner) {}

    XCmdTargetObj cmdTarget_;
};

} // namespace basic
