#pragma once
// Dlg_RiskLight: the risk index light of one commodity, a small window of a K-line view. It
// shows "Risk index" over one of six light pictures (146 x 202 pixels each), chosen by the
// level the view sets: the number of risk flags the service set for the commodity, or -1 when
// no answer could be read. The view toggles the shown flag; closing the window clears it.
//
// The pictures are a strip of six drawn by the program (picture 0: no answer or an unknown
// level, all lamps dark; pictures 1 to 5: from the highest risk to the lowest); tests may hand
// in a strip of their own.

#include "basic/langtext.h"
#include "platform/image_list.h"

#include <QDialog>

namespace tessel {

class TesselApp;

class Dlg_RiskLight : public QDialog {
public:
    static constexpr int kPictureWidth = 146, kPictureHeight = 202, kTitleHeight = 18;
    static constexpr int kPictures = 6;

    Dlg_RiskLight(TesselApp* app, QWidget* parent);
    ~Dlg_RiskLight() override;

    // The picture that shows a level: 0 -> 5, 1 -> 4, 2 to 4 -> 3, 5 -> 2, 6 -> 1, any other -> 0.
    static int PictureOf(int level);
    // The program's six pictures as one strip.
    static QImage DefaultPictures();

    // Sets the level and repaints.
    void Paint(int level);
    int level() const { return level_; }
    bool shown() const { return shown_; }
    // The view's toggle.
    void setShown(bool shown) { shown_ = shown; }
    // Cuts a strip of six pictures (pixels of RGB 255, 0, 156 transparent).
    void setPictures(const QImage& strip);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TesselApp* app_;
    KtLangText texts_;
    platform::ImageList pictures_;
    int level_ = 0;
    bool shown_ = false;
};

} // namespace tessel
