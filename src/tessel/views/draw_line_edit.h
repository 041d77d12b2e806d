#pragma once
// The line list: a tabbed sheet with the lines of the shown commodity ("Current", the tool's
// shown lines) and every stored line ("All", all lines but the deleted ones). The user marks lines
// with their "Del" cells (or all with the "Clear" row) and OK deletes the marked ones; Cancel
// deletes nothing.

#include "basic/controls/kt_listctrl.h"
#include "basic/langtext.h"
#include "penlet/drivers/linora_tool_driver.h"

#include <QDialog>

#include <cstdint>
#include <vector>

namespace platform {
class Dispatch;
}

namespace linora {
struct LineHeader;
}

namespace quonda {
class CDQuonda;
}

namespace tessel {


// Where a page finds a commodity's name: the data centre's handle of a code, then the
// application's symbol reader. Either may be null (no names).
struct LineListNames {
    quonda::CDQuonda* centre = nullptr;
    platform::Dispatch* symbolAux = nullptr;
};

class DrawLinePage : public QWidget {
public:
    enum Kind { Current, All };
    static constexpr platform::COLORREF kMarked = 0xAAAAAA;

    DrawLinePage(Kind kind, const penlet::LinoraToolDriver& tool, LineListNames names, QWidget* parent = nullptr);

    basic::KtListCtrl* list() const { return list_; }
    // Fills the list anew from the tool.
    void fill();
    // A click on the button cell of a row: marks the row (the "Clear" row: every row).
    void mark(int row);
    // Deletes the lines of the marked rows, highest index first.
    void apply() const;

private:
    QString lineName(const linora::LineHeader* h, std::uint32_t line, std::uint32_t listId) const;

    Kind kind_;
    const penlet::LinoraToolDriver& tool_;
    LineListNames names_;
    basic::KtListCtrl* list_;
    KtLangText texts_;
    KtLangText periods_;
    // The line index of each row; the "Clear" row has none.
    std::vector<std::uint32_t> lineOfRow_;
};

class DrawLineEditSheet : public QDialog {
public:
    DrawLineEditSheet(const penlet::LinoraToolDriver& tool, LineListNames names, QWidget* parent = nullptr);

    DrawLinePage* page(DrawLinePage::Kind kind) const { return kind == DrawLinePage::Current ? current_ : all_; }
    void accept() override;

private:
    DrawLinePage* current_;
    DrawLinePage* all_;
};

} // namespace tessel
