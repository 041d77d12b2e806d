#pragma once
// KtComboBox: a drop-down list whose selection the Left and Right keys leave alone (order
// windows move between fields with them). An editable box keeps them for its edit line.

#include <QComboBox>

namespace basic {

class KtComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit KtComboBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace basic
