/*
 * Moves the user's settings between the registry and AppSettings. The members start with their
 * defaults and load() overwrites those for which a value is stored, so it is meant for a freshly
 * built object. saveAtExit() writes back the layout file name and the drawing defaults only; the
 * link, debug and field table values are read here but not written. Both directions need the same
 * data root, ending in '/', because the layout file is stored relative to it.
 */
#include "tessel/shell/app_settings.h"

#include "basic/ktregistry.h"
#include "basic/path_below.h"
#include "tessel/shell/app_paths.h"

#include <QString>

namespace tessel {

namespace {

constexpr std::size_t kTextChars = 260;   // REG_SZ values of at most 520 bytes
constexpr char16_t kDefaultLayout[] = u"Quote\\Config\\UserSeg1.dat";

// A failed read and a stored empty text both come back as an empty string, so callers cannot tell
// them apart.
std::u16string readText(KtRegistry& key, std::u16string_view name)
{
    char16_t buffer[kTextChars] = {};
    if (!key.ReadString(name, buffer, kTextChars))
        return {};
    return buffer;
}

} // namespace

LogFontW DrawingDefaults::defaultFont()
{
    LogFontW font;
    font.lfHeight = 16;
    font.lfWeight = 400;
    font.lfCharSet = 100;
    const char16_t face[] = u"arial";
    // The range includes the terminating zero, so six characters are copied for "arial".
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return font;
}

FieldBsTable defaultFieldBs()
{
    // Must hold at least as many pairs as FieldBsTable has entries, since the loop below runs over
    // the table's size. A field may occur more than once: 4 stands here three times.
    const std::pair<std::int32_t, std::int16_t> defaults[] = {{4, 1}, {6, 1}, {7, 2}, {1, 1}, {2, 2},
                                                               {3, 1}, {5, 1}, {4, 1}, {4, 2}};
    FieldBsTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].field = defaults[i].first;
        table[i].side = defaults[i].second;
    }
    return table;
}

void AppSettings::load(const std::string& dataRoot)
{
    KtRegistry linkKey(u"Tessel\\Link");
    link.host = readText(linkKey, u"Host");
    link.port = readText(linkKey, u"Port");
    link.soft = readText(linkKey, u"Soft");
    link.comp = readText(linkKey, u"Comp");
    link.bran = readText(linkKey, u"Bran");
    link.ver = readText(linkKey, u"Ver");

    KtRegistry user(u"Tessel\\UserData");
    link.userSn = readText(user, u"UserSn");
    user.ReadInt(u"IsAutoLink", isAutoLink);
    user.ReadDedIndex(dedIndex);
    std::u16string segFile = readText(user, u"SegFileName");
    // pathBelow gives an empty result for a name it refuses, so a missing name and a refused one
    // both reach the default layout below.
    layoutFile = segFile.empty() ? std::string() : basic::pathBelow(dataRoot, segFile);
    if (layoutFile.empty())
        layoutFile = basic::pathBelow(dataRoot, kDefaultLayout);

    KtRegistry debugKey(u"Tessel\\Debug");
    debugKey.ReadByte(u"ShowServerCmd", debug.showServerCmd);
    debugKey.ReadByte(u"ServerCmdToFile", debug.serverCmdToFile);
    debugKey.ReadByte(u"ShowSynCmd", debug.showSynCmd);

    user.ReadInt(u"LineWidth", drawing.lineWidth);
    std::int32_t colour = 0;
    // The test matters because colour is shared by both reads: without it a missing TextColor
    // would take over the LineColor value just read.
    if (user.ReadInt(u"LineColor", colour))
        drawing.lineColor = static_cast<platform::COLORREF>(colour);
    if (user.ReadInt(u"TextColor", colour))
        drawing.textColor = static_cast<platform::COLORREF>(colour);
    user.ReadBinary(u"TextFont", &drawing.textFont, sizeof drawing.textFont);
    // Fills the whole table as raw bytes, so the packed 8-byte layout of FieldSide is also the
    // stored format: nine entries, 72 bytes. Changing the struct would make stored tables
    // unreadable.
    user.ReadBinary(u"FieldBS", fieldBs.data(), sizeof fieldBs);
}

void AppSettings::saveLayoutFile(const std::string& dataRoot) const
{
    // With no layout file the name stored earlier stays as it is.
    if (layoutFile.empty())
        return;
    // Stored relative to the data root, with '\' as the stored files always had it.
    std::string rel = layoutFile.compare(0, dataRoot.size(), dataRoot) == 0 ? layoutFile.substr(dataRoot.size()) : layoutFile;
    // With the root "/d/", "/d/Quote/Config/a.dat" is stored as "Quote\Config\a.dat". A path that
    // does not begin with the root keeps its full length.
    for (char& c : rel)
        if (c == '/')
            c = '\\';
    KtRegistry user(u"Tessel\\UserData");
    user.WriteString(u"SegFileName", QString::fromStdString(rel).toStdU16String());
}

void AppSettings::saveAtExit(const std::string& dataRoot) const
{
    saveLayoutFile(dataRoot);
    KtRegistry user(u"Tessel\\UserData");
    user.WriteInt(u"LineWidth", drawing.lineWidth);
    // The registry value is a signed 32-bit integer; load() casts it back, so the colour's bits
    // survive the round trip.
    user.WriteInt(u"LineColor", static_cast<std::int32_t>(drawing.lineColor));
    user.WriteInt(u"TextColor", static_cast<std::int32_t>(drawing.textColor));
    user.WriteBinary(u"TextFont", &drawing.textFont, sizeof drawing.textFont);
}

} // namespace tessel
