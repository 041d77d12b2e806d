// The control's visible window and its about box.
#include "quonda/quondactrl.h"
#include "quonda/quondaface.h"

#include "platform/messagebox.h"
#include "platform/tests/gui_test_app.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace quonda;

namespace {

// Tests the parts of the control a user can see: its framed picture, compared pixel by pixel with
// the bitmap it is drawn from, and its modal about box. The GUI application has to exist before
// any widget, and the registry path is set before the control is built so that its settings land
// in the scratch folder.
class FaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        const std::string scratch = std::getenv("TESSEL_TEST_SCRATCH");
        std::filesystem::create_directories(scratch);
        setenv("TESSEL_REGISTRY_FILE", (scratch + "/registry.dat").c_str(), 1);
        ctrl = std::make_unique<CQuondaCtrl>();
    }
    void TearDown() override { ctrl.reset(); }
    platform::MessageBoxRecorder boxes;
    std::unique_ptr<CQuondaCtrl> ctrl;
};

TEST_F(FaceTest, TheShownWindowIsAButtonFrameWithTheFaceAtThreeThree)
{
    QWidget* face = ctrl->faceWindow();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(ctrl->faceWindow(), face);
    const QImage& bitmap = FaceBitmap();
    // A border of 3 pixels on each side makes 6 in both directions.
    EXPECT_EQ(face->size(), bitmap.size() + QSize(6, 6));   // the picture sizes the control
    face->show();
    // Converted to a fixed 32-bit format so that its pixels compare directly with the bitmap's.
    const QImage shot = face->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(QString::fromStdString(std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/quonda_face.png"));
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 10), QPoint(13, 6), QPoint(21, 12), bitmap.rect().bottomRight()}) {
        // Bitmap point (5,10) must appear at (8,13) in the window, past the 3-pixel frame.
        EXPECT_EQ(shot.pixel(p + QPoint(3, 3)), bitmap.pixel(p)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(255, 255, 255));   // raised frame: light top-left
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 1, shot.height() - 1)), QColor(64, 64, 64));
    // The picture has the rising and falling colours it was drawn with.
    EXPECT_EQ(QColor(bitmap.pixel(5, 12)), QColor(230, 40, 40));
    EXPECT_EQ(QColor(bitmap.pixel(13, 12)), QColor(40, 200, 90));
}

TEST_F(FaceTest, AboutBoxShowsTheControlsNameAndVersion)
{
    QString shown;
    QTimer closer;   // answers the modal box once it is up
    // The about box blocks its caller, so this runs from the box's own event loop. Until a dialog
    // is up it returns and tries again at the next tick.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        if (auto* text = dialog->findChild<QLabel*>(QStringLiteral("aboutText"))) shown = text->text();
        // Closing the dialog is what lets the blocked call below return.
        dialog->accept();
    });
    // Must be started before the box opens, as nothing after that call runs while the box is up.
    closer.start(10);
    ctrl->call(quondactrl::kAboutBox);
    closer.stop();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Quonda quote data centre")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Version")));
}

} // namespace
