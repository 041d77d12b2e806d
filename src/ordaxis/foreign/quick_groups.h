#pragma once
// The six quick-symbol groups the foreign windows offer (the file QuickSym.dat the quick-symbol
// editor keeps): their names, and the contracts of a group for its twelve cells.

#include "quonda/drivers/aux_drivers.h"

#include <QString>

#include <cstdint>
#include <vector>

class QComboBox;

namespace ordaxis {
class COrdaxisCtrl;
}

namespace ordaxis::foreign {

constexpr int kQuickGroups = 6, kQuickCells = 12;

// Loads the file into the control's quick-symbol list and fills the combo with the six group
// names (a group without a named record is `defaultName` and its number), the first selected.
void LoadQuickGroups(COrdaxisCtrl& control, QComboBox& groups, const QString& defaultName);

struct QuickCell {
    std::int64_t handle;   // 0 when the data centre does not know the contract
    QString name;
};
// The contracts of a group with a code, in file order, at most twelve.
std::vector<QuickCell> QuickGroupCells(COrdaxisCtrl& control, int group, const quonda::SymbolAuxDriver& symbols);

} // namespace ordaxis::foreign
