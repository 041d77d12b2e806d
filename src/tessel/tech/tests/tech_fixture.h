#pragma once
// Technical-analysis windows beside a real main frame logged in to the demo quote server over a
// small generated market. The panes of chart types get a recording view that paints its type,
// so a test sees which view each pane was given.

#include "bus_recorder.h"
#include "main_frame_fixture.h"

#include "tessel/shell/layout/seg_layout.h"
#include "tessel/tech/tech_frame.h"
#include "universe.h"

#include <QString>

#include <cstdint>
#include <vector>

// A pane view that remembers its view type and paints a band of its own colour.
class RecordingView : public tessel::SegView {
public:
    RecordingView(QWidget* parent, const tessel::ViewContext& context, int type);
    static QWidget* kline(QWidget* parent, const tessel::ViewContext& context);
    static QWidget* indicator(QWidget* parent, const tessel::ViewContext& context);
    int type() const { return type_; }
    // The application's pending commodity when the view was made.
    std::int64_t pendingSymbol() const { return pending_; }
    // The commands the window passed on to the view.
    std::vector<int> commands;
    bool OnCmdMsg(int id) override
    {
        commands.push_back(id);
        return true;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int type_;
    std::int64_t pending_ = 0;
};

class TechTest : public MainFrameTest {
protected:
    // The server sends its time every 2 s as a live one does, so the link stays up through a
    // quiet market (the clock set outside the session) however slowly a test runs.
    QStringList simArguments() const override { return {"--stocks", "12", "--seed", "7", "--time-every", "2"}; }
    void SetUp() override;
    void TearDown() override;

    // Writes a layout of `rows` chart rows (a K-line row, then indicator rows) to `path`.
    static void writeChartLayout(const QString& path, int rows);
    QString configFile(const QString& name) const;
    tessel::TechnicalAnalysisFrm* window(int index) const;
    tessel::TechnicalAnalysisFrm* open(int index);
    void closeWindow(int index);
    std::vector<RecordingView*> views(tessel::TechnicalAnalysisFrm* w) const;
    static QByteArray bytesOf(const QString& path);
    static void screenshot(QWidget* w, const QString& name);
    std::int64_t handleOf(const quotesim::USymbol& u);
    // The handles of the first n stocks of the demo market, once the data centre knows them.
    std::vector<std::int64_t> stocks(int n);

    quotesim::Universe market{{.seed = 7, .stocks = 12}};
};

// Window 1 open over a layout of `rows` chart rows (0: no layout file), and a window of the bus
// that records what the window sends.
class TechWindowTest : public TechTest {
protected:
    explicit TechWindowTest(int rows) : rows_(rows) {}
    void SetUp() override;
    void TearDown() override;

    tessel::TechnicalAnalysisFrm* w = nullptr;
    BusRecorder other;

private:
    const int rows_;
};
