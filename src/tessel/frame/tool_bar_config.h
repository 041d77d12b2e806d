#pragma once
// ToolBarConfig: the main window's image toolbars. It loads their bitmaps from a folder chosen
// by the UI language, sizes the buttons by language, takes the buttons of the main and edition
// toolbars from the user's registry configuration when it is complete and otherwise from
// built-in tables by edition, and holds the button texts in four languages.
//
// The main, edition, zoom and link toolbars sit side by side in the top toolbar area (movable,
// as the bands of a rebar); the market toolbar is not one of them: the frame places it on a row
// of its own.

#include "basic/controls/image_toolbar.h"
#include "basic/langtext.h"

#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QMainWindow;

namespace tessel {

struct ToolButton {
    std::int32_t commandId;
    std::int32_t image;
    std::int32_t text;   // number of the button text; 23 (a vertical bar) makes a separator
    bool operator==(const ToolButton&) const = default;
};

// The folder of the toolbar bitmaps for a UI language: the program folder (ending with a slash)
// followed by ToolBarBmp/TW/ for 1028, CH/ for 2052, HK/ for 3076 and EM/ for every other one.
std::u16string ToolBarBitmapFolder(const std::u16string& programFolder, std::uint16_t uiLanguage);

class ToolBarConfig {
public:
    enum Bar { Main = 0, Edition = 1, Market = 2, Zoom = 3, Link = 4, kBarCount = 5 };
    static constexpr int kFirstControlId = 20000;   // main toolbar; the others follow in Bar order
    static constexpr int kSeparatorText = 23;
    static constexpr int kTextCount = 52;

    ToolBarConfig();
    ~ToolBarConfig();
    ToolBarConfig(const ToolBarConfig&) = delete;
    ToolBarConfig& operator=(const ToolBarConfig&) = delete;

    // Filled by the frame before Create.
    std::u16string programFolder;   // ends with a slash
    std::uint16_t uiLanguage = 1033;
    std::u16string editionName;     // Config.ini [MenuInfo] Type

    // Creates the five toolbars in the parent: 1, or -1 when one could not be created.
    int Create(QMainWindow* parent);
    // The program folder followed by ToolBarBmp/TW/, CH/, HK/ or EM/ by the UI language.
    std::u16string GetBitmapFolder() const;

    basic::Wn_ImageToolBar* toolBar(Bar bar) const { return bars_[bar]; }
    // Button text n in the UI language (empty when out of range).
    QString text(int n);
    QString text(int n, std::uint16_t language);
    // The button size of a toolbar in the UI language.
    QSize buttonSize(Bar bar) const;

    // The built-in buttons of a toolbar for an edition (compared exactly).
    static std::vector<ToolButton> builtInButtons(Bar bar, const std::u16string& edition);
    // The buttons of the main (prefix "ToolBar1_") or edition ("ToolBar2_") toolbar configured
    // below Tessel\Config; empty unless the count and all three lists are there with their
    // exact sizes.
    static std::vector<ToolButton> configuredButtons(const std::u16string& prefix);

private:
    void fill(Bar bar, const char* normal, const char* hot, const char* disabled,
              const std::vector<ToolButton>& buttons);

    KtLangText texts_;
    std::array<basic::Wn_ImageToolBar*, kBarCount> bars_{};
};

} // namespace tessel
