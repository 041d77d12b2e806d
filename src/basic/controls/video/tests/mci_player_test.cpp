/*
 * Tests the video functions against real files: a missing one, one that holds no video, and a
 * small animation that opens. The open video is state shared by the whole process, so the fixture
 * closes it after each test. Apart from the return values, the tests check the size, the answer
 * texts and that a failed open leaves no device.
 */
#include "basic/controls/video/mci_player.h"

#include "platform/tests/gui_test_app.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

using namespace basic;

namespace {

class MciPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        // The tests write their sample files here, so the variable must name a directory that can
        // be written to.
        scratch = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH"));
        QDir().mkpath(scratch);
    }
    // A video left open would make the next test's open fail with "already in use". The test's
    // window is a local and is gone by now, its video widget with it, so this also closes a device
    // whose widget no longer exists.
    void TearDown() override { MciClose(); }
    QString scratch;
};

} // namespace

TEST_F(MciPlayerTest, AMissingFileGivesAClearErrorAndNoDevice)
{
    QWidget window;
    // Starts at a value other than (0, 0), so the check below proves that the failed call reset
    // it.
    QSize size(7, 7);
    QString answer;
    EXPECT_FALSE(MciOpenVideo(&window, size, answer, scratch + "/no-such-logo.mpg"));
    EXPECT_EQ(size, QSize(0, 0));
    EXPECT_TRUE(answer.contains("no-such-logo.mpg")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("no such file")) << answer.toStdString();
    // The file is looked for before the video widget is made, so the window must have no child.
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty()) << "nothing left in the window";

    EXPECT_FALSE(MciIsStopped(answer)) << "no device is open";
    EXPECT_TRUE(answer.contains("not open"));
    EXPECT_FALSE(MciPlay(answer));
    MciClose();  // nothing to close: harmless
}

TEST_F(MciPlayerTest, AFileThatIsNoVideoDoesNotOpen)
{
    const QString path = scratch + "/logo.mpg";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists, so the open gets past the file check and has to fail while loading.
    file.write("this is not a video stream\n");
    file.close();

    QWidget window;
    QSize size;
    QString answer;
    EXPECT_FALSE(MciOpenVideo(&window, size, answer, path));
    EXPECT_EQ(size, QSize(0, 0));
    // Only the start is compared, as the rest of the text may come from the media backend.
    EXPECT_TRUE(answer.startsWith("Cannot open")) << answer.toStdString();
    EXPECT_FALSE(MciIsStopped(answer)) << "the failed open left no device behind";
}

// A GIF animation of two 8 x 6 frames: a video the media backend opens without any audio or
// video device. (Playing is not tried here: the FFmpeg backend of this Qt version divides by
// zero in its render thread when it plays a GIF offscreen.)
TEST_F(MciPlayerTest, AVideoOpensWithItsSizeAndClosingFreesTheAlias)
{
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x08, 0x00, 0x06, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x06, 0x00, 0x00, 0x02, 0x25, 0x04, 0x41, 0x10, 0x04, 0x41, 0x10, 0x0c, 0xc3, 0x30, 0x0c, 0xc3, 0x30, 0x04, 0x41, 0x10, 0x04, 0x41, 0x10, 0x0c, 0xc3, 0x30, 0x0c, 0xc3, 0x30, 0x04, 0x41, 0x10, 0x04, 0x41, 0x10, 0x0c, 0xc3, 0x30, 0x0c, 0xc3, 0x30, 0x05, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x06, 0x00, 0x00, 0x02, 0x25, 0x04, 0x41, 0x10, 0x04, 0x41, 0x10, 0x0c, 0xc3, 0x30, 0x0c, 0xc3, 0x30, 0x04, 0x41, 0x10, 0x04, 0x41, 0x10, 0x0c, 0xc3, 0x30, 0x0c, 0xc3, 0x30, 0x04, 0x41, 0x10, 0x04, 0x41, 0x10, 0x0c, 0xc3, 0x30, 0x0c, 0xc3, 0x30, 0x05, 0x00, 0x3b};
    const QString path = scratch + "/logo.gif";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length comes from the array, not from a terminator, so the zero bytes inside the data
    // are written too.
    file.write(reinterpret_cast<const char*>(gif), sizeof gif);
    file.close();

    QWidget window;
    window.resize(320, 200);
    QSize size;
    QString answer;
    ASSERT_TRUE(MciOpenVideo(&window, size, answer, path)) << answer.toStdString();
    EXPECT_EQ(answer, "1");
    EXPECT_EQ(size, QSize(8, 6));
    // Opening does not start playback, so the new video already counts as stopped.
    EXPECT_TRUE(MciIsStopped(answer));
    EXPECT_EQ(answer, "stopped") << "the mode comes in lower case";

    // A default QSize is (-1, -1), so reading (0, 0) afterwards shows that even the refused open
    // sets the size.
    QSize again;
    EXPECT_FALSE(MciOpenVideo(&window, again, answer, path)) << "one video at a time";
    EXPECT_EQ(again, QSize(0, 0));

    MciClose();
    EXPECT_FALSE(MciIsStopped(answer));
    // The same file and window work again once the slot is empty. TearDown closes this second
    // video.
    EXPECT_TRUE(MciOpenVideo(&window, size, answer, path)) << "closing frees the alias";
}
