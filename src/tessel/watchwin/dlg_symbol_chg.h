#pragma once
// Dlg_SymbolChg: a small modal search ("Symbol Retrieval"). The user types part of a code or
// name (edit 1094, in capitals), sees the matches with code and name (list 1075) and picks one
// with a double click or Enter; the caller then reads chosen(). Typing lists at most the first
// matches quickly; moving into the list lists them all. Cancel leaves the result empty.

#include "basic/langtext.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/symbase.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QLineEdit;
class QTreeWidget;

namespace tessel {

class TesselApp;
class WatchListHost;

class Dlg_SymbolChg : public QDialog {
public:
    static constexpr int kDialogId = 133;
    static constexpr int kTypingLimit = 100;
    static constexpr int kAllMatches = 10000000;

    explicit Dlg_SymbolChg(TesselApp& app, QWidget* parent = nullptr);

    // The search of the edit's text with a limit.
    void Search(int limit);
    // Enter or a double click: the last selected row becomes the result; the dialog ends.
    void Choose();

    const quonda::SymBaseW& chosen() const { return result_; }
    QLineEdit* searchEdit() const { return edit_; }
    QTreeWidget* matchList() const { return list_; }
    const std::vector<std::int64_t>& matches() const { return matches_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WatchListHost* host_;
    KtLangText texts_;
    quonda::SymbolAuxDriver symbolAux_;
    QLineEdit* edit_;
    QTreeWidget* list_;
    std::vector<std::int64_t> matches_;
    bool reduced_ = false;
    alignas(8) quonda::SymBaseW result_;   // the packed record read as UTF-16: kept aligned
};

} // namespace tessel
