#pragma once
// EditSkinDlg: the quote list's skin editor. Fonts, base colours and gradient pairs of the
// list are listed; a font change goes into the list's font description at once, colour changes
// stay in the editor until OK (or "save as") writes them into the list and rebuilds its fonts.
// "Save as" stores the skin beside the program under a name the user gives (name.ktsk); an
// existing name is refused.

#include "plotrix/skinedit/kt_col_list.h"
#include "plotrix/skinedit/skin_choosers.h"

#include "basic/langtext.h"

#include <QDialog>

#include <functional>
#include <string>

class QListWidget;
class QPushButton;

namespace plotrix {

class QuoteListEngine;

class EditSkinDlg : public QDialog {
public:
    explicit EditSkinDlg(QWidget* parent = nullptr);

    // The list whose skin is edited, and whether saving under a name is offered.
    void SetEngine(QuoteListEngine* engine, bool offerSaveAs);

    void ChangeFont();
    void ChangeColor();
    // which: 0 the first colour of the selected pair, 1 the second.
    void ChangePairColor(int which);
    void SaveAs();
    void accept() override;

    // A skin name is one plain file name: not empty, no separators, no "..", no control
    // characters.
    static bool IsSkinName(const std::u16string& name);

    QListWidget* fonts() const { return fonts_; }
    KtColList* baseColors() const { return base_; }
    KtColList* pairColors() const { return pairs_; }
    QPushButton* saveAsButton() const { return saveAs_; }
    KtLangText& texts() { return texts_; }

    SkinChoosers choosers;
    // Asks for the skin name; false when cancelled. Runs InputDlg unless replaced.
    std::function<bool(QWidget* parent, std::u16string& name)> askName;
    // Where named skins are kept (the program's folder, ending with '/').
    std::u16string skinFolder;

private:
    void fillFonts();
    // Writes the edits into the list while holding its busy flag; false when it stayed busy.
    bool applyToEngine();

    QuoteListEngine* engine_ = nullptr;
    KtLangText texts_;
    QListWidget* fonts_;
    KtColList* base_;
    KtColList* pairs_;
    QPushButton* saveAs_;
};

} // namespace plotrix
