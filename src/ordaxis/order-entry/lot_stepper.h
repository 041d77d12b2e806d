#pragma once
// The up-down control beside a bar's quantity field: two arrow buttons and the Up and Down keys
// in the field step the field's integer within the range; setting the position writes it into
// the field as "%d".

#include <QWidget>

#include <cstdint>

class QLineEdit;
class QToolButton;

namespace ordaxis {

class LotStepper : public QWidget {
public:
    LotStepper(QLineEdit* buddy, QWidget* parent);

    void setRange(std::int32_t low, std::int32_t high);
    std::int32_t low() const { return low_; }
    std::int32_t high() const { return high_; }
    // Writes the value, held inside the range, into the field.
    void setPosition(std::int32_t value);
    // The field's integer held inside the range (the low end when it is not a number).
    std::int32_t position() const;
    // One step up (+1) or down (-1) from the field's value.
    void step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    std::int32_t low_ = 0;
    std::int32_t high_ = 100;
};

} // namespace ordaxis
