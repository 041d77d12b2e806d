#pragma once
// Dlg_FieldBS: the chooser of which side a click on each of the nine quote price fields orders.
// It shows the application's table when it opens and, however it is closed, stores what it
// shows into that table and as "FieldBS" below Tessel\UserData.

#include "tessel/shell/app_settings.h"

#include "basic/langtext.h"

#include <QDialog>

#include <array>

class QRadioButton;

namespace tessel {

class Dlg_FieldBS : public QDialog {
public:
    // The Buy and Sell radios of entry i are kRadioIds[i][0] and [1].
    static constexpr int kRadioIds[9][2] = {{1091, 1092}, {1093, 1094}, {1095, 1096}, {1097, 1098}, {1107, 1108},
                                            {1109, 1110}, {1111, 1112}, {1113, 1114}, {1115, 1116}};

    explicit Dlg_FieldBS(FieldBsTable& table, QWidget* parent = nullptr);
    ~Dlg_FieldBS() override;

    QRadioButton* radio(std::size_t entry, bool buy) const { return radios_[entry][buy ? 0 : 1]; }

private:
    FieldBsTable& table_;
    KtLangText texts_;
    std::array<std::array<QRadioButton*, 2>, 9> radios_{};
};

} // namespace tessel
