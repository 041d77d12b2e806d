#pragma once
// UpDownCtrl: a pair of arrow buttons that steps an integer shown in a buddy edit, within a
// range. A step reads the buddy's number first, so a value the user typed is stepped from; the
// new position is written back into the buddy as text (the buddy's text-change handling then
// sees it like a typed value).

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace plotrix {

class UpDownCtrl : public QWidget {
public:
    explicit UpDownCtrl(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* buddy) { buddy_ = buddy; }
    // The range may run either way; the position is kept inside it.
    void setRange(int lower, int upper);
    // Moves to pos (limited to the range) and writes it into the buddy.
    void setPos(int pos);
    int pos() const { return pos_; }
    // One step up (+1) or down (-1) from the buddy's number, as the arrow buttons do.
    void step(int direction);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int clamp(int v) const;

    QLineEdit* buddy_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
};

} // namespace plotrix
