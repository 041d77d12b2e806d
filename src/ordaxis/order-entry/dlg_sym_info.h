#pragma once
// Dlg_SymInfo: the symbol list pop-up an order window opens under its symbol field. While the
// user types, it lists the data centre's matches of one market kind (code and name), at most
// 100 until the list takes the focus, and tells its owner (WM_SYM_PICKED) when a row is chosen
// by double click or Enter, or at once when the search found exactly one row. A frameless
// tool window placed under its anchor on the screen's available area.

#include "ordaxis/order-entry/sym_info.h"

#include "basic/langtext.h"
#include "quonda/drivers/symbol_row.h"

#include "platform/wnd.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;

class Dlg_SymInfo : public QWidget {
public:
    enum : int { IDD = 271, IDD_LARGE = 310, IDC_LIST = 404 };
    static constexpr std::int32_t kSearchLimit = 100;
    static constexpr std::int32_t kGrownLimit = 1000000;

    Dlg_SymInfo(COrdaxisCtrl& control, bool largePrint, QWidget* owner);
    ~Dlg_SymInfo() override;

    // Upper-cases the text in place, lists the matches of the kind ('S' securities, 'T'
    // futures, 'O' options, ' ' other); an empty text hides the pop-up.
    void FindSymbols(std::u16string& text, char kind);
    // Under the anchor (none: m_pAnchor), or above it when there is no room below.
    void PlaceUnder(QWidget* anchor = nullptr);
    // Fills the record from the selected row; false (record untouched) without one.
    bool GetSelSymbol(_SYMINFO& out);
    std::int64_t GetSelHandle() const;
    // 'S' market 1; market 2: 'O' with a Poc, else 'T'; ' ' otherwise.
    char GetMarketKind(std::int64_t hInfo);

    platform::HWND messageWindow() const;
    QTreeWidget* list() const { return list_; }
    std::int32_t searchLimit() const { return limit_; }

    // The window told of a choice; the field the Up key leads back to.
    platform::HWND notifyWindow = nullptr;
    QPointer<QWidget> m_pAnchor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void notifyPicked();
    void growTruncatedList();

    COrdaxisCtrl& control_;
    std::unique_ptr<platform::MsgWnd> wnd_;
    QTreeWidget* list_ = nullptr;
    quonda::SymbolAuxDriver symbolAux_;
    std::vector<std::int64_t> handles_;   // of the rows, in row order
    std::u16string text_;
    char kind_ = ' ';
    std::int32_t limit_ = kSearchLimit;
    KtLangText texts_;
};

// Places a pop-up of its own size under the anchor's screen rectangle, or above it when its
// bottom would pass the available area of the anchor's screen.
void PlacePopupUnder(QWidget* popup, const QWidget* anchor);

} // namespace ordaxis
