#pragma once
// A view's skin: its own skin file, else the default skin file of its kind. The program ships no
// skin files, so a default file that does not exist yet is first written from the chart's built-in
// skin: the default-font command and a skin change load that file to go back to the built-in look,
// which they could not do while it was missing.

#include <QFileInfo>
#include <QString>

#include <string>

namespace tessel {

// Writes the chart's present skin as the default file when there is none yet.
template <class Driver>
void KeepDefaultSkin(const Driver& driver, const std::u16string& defaultFile)
{
    if (!defaultFile.empty() && !QFileInfo::exists(QString::fromStdU16String(defaultFile)))
        driver.SaveColFont(defaultFile);
}

// The own skin, else the default one (kept first, see above); false when the own file did not load.
template <class Driver>
bool LoadSkinOrDefault(const Driver& driver, const std::u16string& ownFile, const std::u16string& defaultFile)
{
    KeepDefaultSkin(driver, defaultFile);
    if (driver.LoadColFont(ownFile))
        return true;
    driver.LoadColFont(defaultFile);
    return false;
}

} // namespace tessel
