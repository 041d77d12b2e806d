/*
 * Turns a portfolio file into the XML form of the watch lists and back, each way through a local
 * UserCom. Export looks up each stored reference and writes what the lookup reads back, one sheet
 * column per commodity. Import walks the list numbers from 1 to GroupCount, finds each list by its
 * ID and saves the portfolio only after the whole document has been taken in. Both directions
 * build the IDs with groupId, so a change there affects documents already written.
 */
#include "tessel/watchlist/user_com_xml.h"

#include "basic/xmldocument.h"
#include "tessel/watchlist/user_com.h"

#include <QString>

#include <algorithm>

namespace tessel {

namespace {

std::u16string number(long long n)
{
    return QString::number(n).toStdU16String();
}

// Pads the one-based list number to at least two digits: 1 gives Group01, 12 gives Group12, 100
// gives Group100. findGroup compares the whole string, so an ID of Group1 is not found.
std::u16string groupId(int n)
{
    return QStringLiteral("Group%1").arg(n, 2, 10, QLatin1Char('0')).toStdU16String();
}

// A missing attribute reads as an empty string, which the number conversions of the import turn
// into 0.
std::u16string text(const KTXMLSheet& sheet, int column, const char16_t* attribute)
{
    const char16_t* value = sheet.GetAttribute(column, attribute);
    return value ? std::u16string(value) : std::u16string();
}

// False for a null sheet or one without a name, so callers can pass the result of GetElement
// unchecked.
bool named(const KTXMLSheet* sheet, std::u16string_view name)
{
    const char16_t* n = sheet ? sheet->name.GetText(false) : nullptr;
    return n && name == n;
}

void writeGroup(KtXmlDocument& doc, KTXMLSheet* profile, int n, const UserCom& lists, WatchListCommodities& commodities)
{
    KTXMLSheet* group = doc.AddElement(profile);
    group->name.SetValue(u"Group");
    const int column = group->SetAttribute(u"ID", -1, groupId(n));
    group->SetAttribute(u"Name", column, lists.GroupName(n - 1));
    int written = 0;
    KTXMLSheet* stocks = nullptr;
    for (const quonda::SymBaseW& ref : lists.Symbols(n - 1)) {
        // A reference with handle 0 or a failed description is skipped. The attributes below come
        // from known, the data centre's answer, not from the stored ref.
        const std::int64_t handle = commodities.find(ref);
        quonda::SymBaseW known;
        if (handle == 0 || !commodities.describe(handle, known))
            continue;
        // Made only with the first commodity written, so a list with none left has no Stock child;
        // the import still adds such a list, empty.
        if (!stocks) {
            stocks = doc.AddElement(group);
            stocks->name.SetValue(u"Stock");
        }
        // Column -1 starts a new column and returns its number; the commodity's other attributes
        // must use that number to land in the same element.
        const int c = stocks->SetAttribute(u"mExch", -1, number(known.mExch));
        stocks->SetAttribute(u"sExch", c, number(known.sExch));
        stocks->SetAttribute(u"Symbol", c, known.symbol());
        stocks->SetAttribute(u"=", c, commodities.name(handle));
        ++written;
    }
    // Set after the loop because skipped commodities do not count: five references, two of them
    // unknown, give 3.
    group->SetAttribute(u"Count", column, number(written));
}

// Finds list n among the Group elements (same-named groups without stocks share one sheet,
// one column each).
bool findGroup(KtXmlDocument& doc, KTXMLSheet* profile, int n, KTXMLSheet*& sheet, int& column)
{
    const std::u16string id = groupId(n);
    for (int i = 0; KTXMLSheet* child = doc.GetElement(profile, i); ++i) {
        if (!named(child, u"Group"))
            continue;
        for (int c = 0; c < child->GetColumnCount(); ++c) {
            if (text(*child, c, u"ID") == id) {
                sheet = child;
                column = c;
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool ExportUserComXml(const std::u16string& portfolioPath, const std::u16string& xmlPath,
                      WatchListCommodities& commodities, const UserComXmlOrigin& origin, const QDateTime& now)
{
    UserCom lists;
    if (!lists.LoadFile(portfolioPath))
        return false;
    KtXmlDocument doc;
    KTXMLSheet* root = doc.AddElement(nullptr);
    root->name.SetValue(u"Morvanta");
    KTXMLSheet* profile = doc.AddElement(root);
    profile->name.SetValue(u"Profile");
    const int p = profile->SetAttribute(u"Version", -1, now.toString(QStringLiteral("yyyyMMddHHmmss")).toStdU16String());
    profile->SetAttribute(u"GroupCount", p, number(lists.GroupCount()));

    KTXMLSheet* from = doc.AddElement(profile);
    from->name.SetValue(u"UploadFrom");
    const int f = from->SetAttribute(u"Software", -1, origin.software);
    from->SetAttribute(u"Company", f, origin.company);
    from->SetAttribute(u"Account", f, origin.account);
    from->SetAttribute(u"LocaleID", f, number(origin.localeId));
    from->SetAttribute(u"=", f, u"Tessel");

    for (int n = 1; n <= lists.GroupCount(); ++n)
        writeGroup(doc, profile, n, lists, commodities);
    return doc.SaveFile(xmlPath);
}

bool ImportUserComXml(const std::u16string& xmlPath, const std::u16string& portfolioPath)
{
    KtXmlDocument doc;
    // A damaged document (a cut download) loads in part: it is refused as a whole.
    if (!doc.LoadFile(xmlPath) || !doc.LastError().empty())
        return false;
    KTXMLSheet* root = doc.GetElement(nullptr, 0);
    KTXMLSheet* profile = root ? doc.GetElement(root, 0) : nullptr;
    if (!named(root, u"Morvanta") || !named(profile, u"Profile"))
        return false;
    // A damaged count must not keep the program busy: list ids have two digits in practice.
    constexpr int kMostGroups = 9999;
    const int count = std::min(QString::fromStdU16String(text(*profile, 0, u"GroupCount")).toInt(), kMostGroups);

    UserCom lists;
    for (int n = 1; n <= count; ++n) {
        KTXMLSheet* group = nullptr;
        int column = 0;
        // A number without a Group element is passed over and later lists move up, so Group01 and
        // Group03 become neighbours. That is why the commodities below go to the last list added,
        // not to list n - 1.
        if (!findGroup(doc, profile, n, group, column))
            continue;
        lists.AddGroup(text(*group, column, u"Name").c_str());
        // Later childless groups of the same name join a sheet as further columns; the
        // children belong to its first column only.
        if (column != 0)
            continue;
        KTXMLSheet* stocks = doc.GetElement(group, 0);
        if (!named(stocks, u"Stock"))
            continue;
        for (int c = 0; c < stocks->GetColumnCount(); ++c) {
            quonda::SymBaseW ref;
            if (!ref.setSymbol(text(*stocks, c, u"Symbol")))
                continue;
            ref.mExch = static_cast<std::uint16_t>(QString::fromStdU16String(text(*stocks, c, u"mExch")).toUInt());
            ref.sExch = static_cast<std::uint16_t>(QString::fromStdU16String(text(*stocks, c, u"sExch")).toUInt());
            lists.AddSymbol(&ref, static_cast<std::uint16_t>(lists.GroupCount() - 1), true);
        }
    }
    return lists.SaveFile(portfolioPath);
}

} // namespace tessel
