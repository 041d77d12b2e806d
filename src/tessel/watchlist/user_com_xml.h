#pragma once
// The watch lists as an XML document, the form in which they travel through the cloud-sync
// server:
//
//   <Morvanta>
//     <Profile Version="yyyyMMddHHmmss" GroupCount="N">
//       <UploadFrom Software=".." Company=".." Account=".." LocaleID="2052">Tessel</UploadFrom>
//       <Group ID="Group01" Name=".." Count="M">
//         <Stock mExch="1" sExch="0" Symbol="2330">name</Stock> ...
//
// Both directions work on a portfolio file and a local store, never on the main frame's own
// lists. A commodity the data centre no longer knows is left out of an export. An import takes
// the lists in the order of their IDs, within the store's limits; a document that cannot be
// read or is not a watch-list document leaves the portfolio file as it was, so a bad download
// never wipes the user's lists.

#include "quonda/drivers/symbase.h"

#include <QDateTime>

#include <cstdint>
#include <string>

namespace tessel {

struct UserComXmlOrigin {
    std::u16string software;   // the link setting Soft
    std::u16string company;    // Comp
    std::u16string account;    // the user's UserSn
    std::uint16_t localeId = 0;
};

// The data centre's view of a commodity: its handle, then its reference and name read back.
class WatchListCommodities : public quonda::CommodityLookup {
public:
    virtual std::u16string name(std::int64_t handle) = 0;
};

// False when the portfolio file cannot be loaded or the XML file cannot be written.
bool ExportUserComXml(const std::u16string& portfolioPath, const std::u16string& xmlPath,
                      WatchListCommodities& commodities, const UserComXmlOrigin& origin,
                      const QDateTime& now = QDateTime::currentDateTime());
// False when the XML file cannot be read, is not a watch-list document, or the portfolio file
// cannot be written.
bool ImportUserComXml(const std::u16string& xmlPath, const std::u16string& portfolioPath);

} // namespace tessel
