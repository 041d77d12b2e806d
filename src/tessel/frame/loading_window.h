#pragma once
// Dlg_Loading: the loading splash, a picture with per-pixel transparency ("Loading.qud" beside
// the program), centred on the desktop while the main frame and the first quote window are
// built. Without a readable picture the splash has a zero size.

#include <QImage>
#include <QWidget>

namespace tessel {

class Dlg_Loading : public QWidget {
public:
    enum { IDD = 115 };

    // picturePath: the splash picture (any image format; the name's extension is not used).
    explicit Dlg_Loading(const QString& picturePath, QWidget* owner = nullptr);

    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace tessel
