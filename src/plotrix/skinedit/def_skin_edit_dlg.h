#pragma once
// Dlg_DefSkinEdit: the plain skin editor of the chart panes and most quote panels: one list of
// colours and one of fonts, each changed through the system's chooser. The caller copies a
// panel's colours and font descriptions in, and reads them back after OK.
//
// EditSkinRoundTrip runs it for a panel: after OK the panel takes the edits and its skin goes
// through a private temporary file (saved, loaded back) so the panel makes its pens, brushes
// and fonts again from a checked skin; the file is removed on every path.

#include "plotrix/skinedit/kt_col_list.h"
#include "plotrix/skinedit/skin_choosers.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;

namespace plotrix {

class Dlg_DefSkinEdit : public QDialog {
public:
    explicit Dlg_DefSkinEdit(QWidget* parent = nullptr);

    void SetColorList(const std::vector<platform::COLORREF>& colors);
    void SetFontList(const std::vector<platform::LOGFONTW>& fonts);
    const std::vector<platform::COLORREF>& colors() const { return colors_; }
    const std::vector<platform::LOGFONTW>& fonts() const { return fonts_; }

    // Nothing without a selected item.
    void ChangeColor();
    void ChangeFont();

    KtColList* colorList() const { return colorList_; }
    QListWidget* fontList() const { return fontList_; }
    SkinChoosers choosers;

private:
    // One row per font, face and height, in the interface's language.
    void fillFonts();

    std::vector<platform::COLORREF> colors_;
    std::vector<platform::LOGFONTW> fonts_;
    KtColList* colorList_;
    QListWidget* fontList_;
};

// What the round trip needs of a panel.
struct SkinAccess {
    std::vector<platform::COLORREF> colors;
    std::vector<platform::LOGFONTW> fonts;
    // Takes the edited colours and fonts.
    std::function<void(const std::vector<platform::COLORREF>&, const std::vector<platform::LOGFONTW>&)> apply;
    std::function<bool(const std::u16string& file)> save;
    std::function<bool(const std::u16string& file)> load;
};

// Runs the editor (through `run`, which shows it modally unless replaced); true when the edits
// were taken. Cancel leaves the panel as it was.
bool EditSkinRoundTrip(QWidget* parent, const SkinAccess& panel,
                       const std::function<int(Dlg_DefSkinEdit&)>& run = [](Dlg_DefSkinEdit& d) { return d.exec(); });

} // namespace plotrix
