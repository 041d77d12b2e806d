/*
 * Answers the commands a hosted browser sends to its host, and ties the answering object to the
 * explorer's lifetime.
 */
#include "basic/controls/site_control_site.h"

#include "basic/controls/explorer.h"

namespace basic {

platform::HRESULT CSiteControlSite::XCmdTargetObj::QueryStatus(const platform::Guid*, std::uint32_t, platform::OleCmd*,
                                                                platform::OleCmdText*)
{
    return platform::S_OK;
}

platform::HRESULT CSiteControlSite::XCmdTargetObj::Exec(const platform::Guid* group, std::uint32_t id, std::uint32_t,
                                                         const platform::Variant*, platform::Variant* out)
{
    // The group is tested first because an id has meaning only within its group; the null test
    // must precede the dereference.
    if (!group || *group != platform::CGID_DocHostCommandHandler)
        return platform::OLECMDERR_E_UNKNOWNGROUP;
    if (id != platform::OLECMDID_SHOWSCRIPTERROR)
        return platform::OLECMDERR_E_NOTSUPPORTED;
    // Go on running the page's scripts.
    if (out)
        *out = platform::Variant(true);
    return platform::S_OK;
}

CSiteControlSite* CSiteControlSite::Host(CExplorer1& explorer)
{
    auto* site = new CSiteControlSite(&explorer);
    // The target is a member of the site, so this pointer is valid only as long as the site lives.
    explorer.setHostCommandTarget(site->commandTarget());
    return site;
}

} // namespace basic
