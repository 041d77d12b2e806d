#pragma once
// A real main frame logged in to the demo quote server with a generated market, and the user's
// watch lists written before the login; windows are photographed into the scratch folder.

#include "main_frame_fixture.h"
#include "watch_list_files.h"

#include "quonda/drivers/cdquonda.h"

#include <QDir>
#include <QTreeWidget>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class WatchWinTest : public MainFrameTest {
protected:
    using Groups = std::vector<std::pair<std::u16string, std::vector<quonda::SymBaseW>>>;

    void SetUp() override
    {
        qputenv("TESSEL_UI_LANGUAGE", language());
        MainFrameTest::SetUp();
    }
    void TearDown() override
    {
        MainFrameTest::TearDown();
        qunsetenv("TESSEL_UI_LANGUAGE");
    }
    virtual QByteArray language() const { return "1033"; }
    // The server sends its time every 2 s as a live one does, so the link stays up through a
    // quiet market (the clock set outside the session) however slowly a test runs.
    QStringList simArguments() const override { return {"--market", "--time-every", "2"}; }

    // Starts the frame with the user's lists and logs in; true once the data centre knows the
    // market's symbols.
    bool startWith(const Groups& groups)
    {
        if (!startFrame())
            return false;
        writeWatchLists(app->paths().dataRoot, "demo", groups);
        return login() && pump([this] { return handleOf(1101) != 0; });
    }
    // A stock of the market's main board (every fifth code is on the second board, which
    // these tests leave out).
    static bool mainBoard(int code) { return (code - 1101) % 5 != 4; }
    static quonda::SymBaseW stock(int code) { return watchCommodity(QString::number(code).toStdU16String()); }
    std::int64_t handleOf(int code)
    {
        quonda::CDQuonda* quonda = frame->quote();
        return quonda ? quonda->GetHInfo(1, 65535, QString::number(code).toStdU16String(), nullptr) : 0;
    }
    // count main-board stocks from the code first on.
    static std::vector<quonda::SymBaseW> codes(int first, int count)
    {
        std::vector<quonda::SymBaseW> out;
        for (int c = first; static_cast<int>(out.size()) < count; ++c)
            if (mainBoard(c))
                out.push_back(stock(c));
        return out;
    }
    static QStringList column(const QTreeWidget* list, int c = 0)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    static QStringList symbols(const tessel::UserCom& com, int group)
    {
        QStringList out;
        for (const quonda::SymBaseW& s : com.Symbols(group))
            out << QString::fromStdU16String(s.symbol());
        return out;
    }
    static void shoot(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
        QDir().mkpath(folder);
        w->grab().save(folder + "/" + name);
    }
};
