// Where a file dialog opens: the user's documents folder at first, then the folder of the file
// he last chose, never the folder the program was started from.
#include "platform/filedialog.h"

#include "gui_test_app.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A home folder of its own with a documents folder, and a working folder elsewhere (as the
// source checkout is when the program is started from it).
class FileDialogFolders : public ::testing::Test {
protected:
    // Redirects HOME, the configuration folder and the working folder to temporary places, then
    // installs a hook that stands in for the dialog. Each hook call records the folder the dialog
    // would open in and takes the next prepared answer.
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        ASSERT_TRUE(home.isValid() && started.isValid());
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        // On Linux the documents folder can be set by a file in the configuration folder, so this
        // is moved too; otherwise the tester's own setting could decide the result.
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("exports")));
        // Read before the change below, since TearDown has to return to it.
        savedCwd = QDir::currentPath();
        QDir::setCurrent(started.path());
        previous = setFileDialogHook([this](const FileDialogCall& call) -> std::optional<std::string> {
            opened.push_back(QString::fromStdU16String(call.directory).toStdString());
            if (answers.empty())
                return std::nullopt;
            // Copied out before the erase, which would end the life of the element at the front.
            const std::optional<std::string> answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be taken out before the fixture is destroyed.
        setFileDialogHook(previous);
        // Leaves the temporary folder before the QTemporaryDir members delete it.
        QDir::setCurrent(savedCwd);
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    QString documents() const { return home.path() + QStringLiteral("/Documents"); }
    std::string path(const QString& folder) const { return folder.toStdString(); }

    QTemporaryDir home, started;
    QByteArray savedHome, savedConfig;
    QString savedCwd;
    FileDialogHook previous;
    // One entry for each dialog, in the order they were asked for.
    std::vector<std::string> opened;
    // Used up from the front; nullopt, or an empty list, means the user cancelled.
    std::vector<std::optional<std::string>> answers;
};

} // namespace

TEST_F(FileDialogFolders, TheFirstDialogOpensInTheDocumentsThenWhereTheLastFileWasChosen)
{
    const QString exports = home.path() + QStringLiteral("/exports");
    // One answer for each of the five calls below. The cancelled first dialog changes nothing, so
    // the second still opens in Documents; the second picks a file in exports, where the third and
    // fourth open. The cancelled third keeps that folder too.
    answers = {std::nullopt, (exports + QStringLiteral("/report.xls")).toStdString(), std::nullopt,
               (home.path() + QStringLiteral("/gone/old.xls")).toStdString(), std::nullopt};
    EXPECT_FALSE(getSaveFileName(nullptr, u"Excel (*.xls)|*.xls||", u"xls", u"report.xls"));   // cancelled
    getSaveFileName(nullptr, u"Excel (*.xls)|*.xls||", u"xls", u"report.xls");
    getOpenFileName(nullptr, u"");
    getSaveFileName(nullptr, u"Excel (*.xls)|*.xls||", u"xls");   // a folder that is then removed
    // The fourth answer lies in a folder "gone" that does not exist in the test home, so the
    // remembered folder cannot be used and this dialog falls back to Documents.
    getSaveFileName(nullptr, u"Excel (*.xls)|*.xls||", u"xls");
    const std::vector<std::string> expected = {path(documents()), path(documents()), path(exports), path(exports), path(documents())};
    EXPECT_EQ(opened, expected);
    for (const std::string& folder : opened)
        EXPECT_NE(folder, path(started.path())) << "the folder the program was started from";
}

TEST_F(FileDialogFolders, WithoutADocumentsFolderTheDialogOpensAtHome)
{
    // SetUp made the folder, so it has to go before the dialog is asked for; the fallback is then
    // home, not the working folder.
    ASSERT_TRUE(QDir(documents()).removeRecursively());
    answers = {std::nullopt};
    getSaveFileName(nullptr, u"Excel (*.xls)|*.xls||", u"xls");
    EXPECT_EQ(opened, std::vector<std::string>{path(home.path())});
}

// The dialog itself, as the user sees it: it shows the documents folder.
TEST_F(FileDialogFolders, TheSaveDialogShowsTheDocumentsFolder)
{
    // Without a hook the real dialog is shown; TearDown puts the previous hook back as usual.
    setFileDialogHook(nullptr);
    QFile(documents() + QStringLiteral("/last week.xls")).open(QIODevice::WriteOnly);
    QString shown;
    QTimer poll;
    // The modal dialog blocks its caller in an event loop of its own, so the test can only reach
    // it from a timer that fires inside that loop. A tick that finds no visible file dialog yet
    // simply waits for the next.
    QObject::connect(&poll, &QTimer::timeout, [&shown, &poll] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped first, so that no later tick handles the same dialog again.
        poll.stop();
        shown = dialog->directory().absolutePath();
        dialog->resize(640, 400);
        if (const char* scratch = std::getenv("TESSEL_TEST_SCRATCH")) {
            const QString folder = QString::fromLocal8Bit(scratch);
            ASSERT_TRUE(QDir().mkpath(folder)) << scratch;
            EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/save_dialog.png")));
        }
        // Ends the dialog's loop as a cancel would, which lets the blocked getSaveFileName return
        // without a file name.
        dialog->reject();
    });
    // Must run before the next call, which does not return until the timer has closed the dialog.
    poll.start(10);
    EXPECT_FALSE(getSaveFileName(nullptr, u"Excel (*.xls)|*.xls||", u"xls", u"report.xls"));
    EXPECT_EQ(path(shown), path(documents()));
}
