#pragma once
// Dialog 197, the drawing defaults: the width (1 to 50) and colour of new lines and the colour
// and font of new labels. It edits copies of the application's defaults; OK stores them and
// tells every registered window (bus type 24), whose chart views hand them to their tools.
// The colours and the font come from the choosers, which tests replace.

#include "tessel/shell/app_settings.h"

#include "platform/wnd.h"

#include <QDialog>

#include <cstdint>

class QLineEdit;

namespace tessel {

class TesselApp;

class SetDrawLineDialog : public QDialog {
public:
    SetDrawLineDialog(TesselApp& app, QWidget* parent = nullptr);

    // The copies being edited.
    const DrawingDefaults& defaults() const { return copy_; }
    static std::int32_t clampWidth(std::int64_t width);

    void accept() override;

private:
    TesselApp& app_;
    DrawingDefaults copy_;
    QLineEdit* width_;
    platform::Wnd sender_;
};

// Runs the dialog modally over the active window.
void ShowSetDrawLineDlg(TesselApp& app);

} // namespace tessel
