#pragma once
// The symbol search pop-up: a small captioned window with an edit field and a list of the
// symbols whose code or name begins with what was typed. Host windows registered with the
// control open it by typing into them; Enter (through the host's message filter) or a double
// click reports the chosen symbol with the control's OnSymbolChange event.
//
// It is a top-level window of its own (no parent), shown and hidden many times; each time it
// is hidden its place is saved under the value name of the host window that opened it.

#include "quonda/windows/symbolresultmodel.h"

#include "platform/gdi.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QKeyEvent;
class QLineEdit;
class QTreeView;

namespace quonda {

class CQuondaCtrl;

class Dlg_FindSymbol : public QWidget {
public:
    static constexpr int kEditId = 505;
    static constexpr int kListId = 506;
    static constexpr int kResultLimit = 100;
    static constexpr platform::COLORREF kFewColour = platform::rgb(0, 0, 255);  // fewer than the limit
    static constexpr platform::COLORREF kManyColour = platform::rgb(255, 0, 0); // the limit reached

    explicit Dlg_FindSymbol(CQuondaCtrl& ctrl);

    // Opens for a host window: its value name and window become the pop-up's; a typed key,
    // when given, goes into the edit field.
    void ShowFor(const std::u16string& valueName, int64_t target, const QKeyEvent* typed = nullptr);
    // Reports the row at the selection mark (row 0 when none) when there are rows; hides.
    void ChooseSelected();
    // Down: the list takes the focus when it has rows and does not have it.
    void FocusList();
    // Up released on the first row: the edit takes the focus with its text selected.
    void FocusEditTop();

    const std::u16string& valueName() const { return valueName_; }
    int64_t target() const { return target_; }
    QLineEdit* edit() const { return edit_; }
    QTreeView* list() const { return list_; }
    const SymbolResultModel& results() const { return model_; }

    // The registry value of the place for a value name.
    static std::u16string placeValueName(const std::u16string& valueName);

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void search(const QString& text);
    void report(int row);
    void activated();
    void restorePlace();
    void savePlace() const;

    CQuondaCtrl& ctrl_;
    QLineEdit* edit_;
    QTreeView* list_;
    SymbolResultModel model_;
    std::u16string valueName_;
    int64_t target_ = 0;
    bool active_ = false; // has had the activation since it was shown
};

} // namespace quonda
