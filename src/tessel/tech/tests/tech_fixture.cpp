/*
 * Brings up a logged-in main frame whose chart panes hold recording views, and opens the
 * technical-analysis windows that the tests drive. TechTest registers the view makers with the
 * frame's type table and installs the window type; open() then makes a window, and views() gathers
 * its panes so a test can read the commands they received. TechWindowTest adds the usual start:
 * layout file first, then the window, then a recorder on the bus. Teardown goes the other way,
 * taking the recorder and the windows off before the application goes.
 */
#include "tech_fixture.h"

#include "tessel/child/view_types.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/tech/tech_windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

using namespace tessel;

// Reads the pending commodity at construction, since the application may change it afterwards;
// without an application it is 0.
RecordingView::RecordingView(QWidget* parent, const ViewContext& context, int type)
    : SegView(parent, context), type_(type), pending_(context.app ? context.app->pendingTechSymbol : 0)
{
}

QWidget* RecordingView::kline(QWidget* parent, const ViewContext& context)
{
    return new RecordingView(parent, context, TVT_KLINE);
}

QWidget* RecordingView::indicator(QWidget* parent, const ViewContext& context)
{
    return new RecordingView(parent, context, TVT_INDICATOR);
}

void RecordingView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), type_ == TVT_KLINE ? QColor(20, 20, 60) : QColor(20, 60, 20));
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, type_ == TVT_KLINE ? QStringLiteral("K-line") : QStringLiteral("Indicator"));
}

void TechTest::SetUp()
{
    MainFrameTest::SetUp();
    ViewTypeTable::techFrame().registerClass(TVT_KLINE, &RecordingView::kline);
    ViewTypeTable::techFrame().registerClass(TVT_INDICATOR, &RecordingView::indicator);
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    InstallTechFrames(*app, frame);
    // An empty name makes configFile return the folder itself, which must exist before a layout is
    // saved into it.
    QDir().mkpath(configFile({}));
}

void TechTest::TearDown()
{
    // The application may be missing when the start failed, as teardown runs even then.
    if (app)
        app->CloseAuxWindows();
    MainFrameTest::TearDown();
}

QString TechTest::configFile(const QString& name) const
{
    return QString::fromStdString(app->paths().dataRoot) + QStringLiteral("Quote/Config/") + name;
}

void TechTest::writeChartLayout(const QString& path, int rows)
{
    SegLayout layout;
    BuildChartRows(layout, rows);
    ASSERT_TRUE(layout.Save(path)) << layout.lastError().toStdString();
}

TechnicalAnalysisFrm* TechTest::window(int index) const
{
    return dynamic_cast<TechnicalAnalysisFrm*>(app->GetTemplateFrame(index));
}

TechnicalAnalysisFrm* TechTest::open(int index)
{
    if (!app->OpenTechFrame(index))
        return nullptr;
    QCoreApplication::processEvents();
    // A negative index is looked up as window 0.
    return window(index < 0 ? 0 : index);
}

void TechTest::closeWindow(int index)
{
    if (TechnicalAnalysisFrm* w = window(index))
        w->close();
    QCoreApplication::processEvents();
}

std::vector<RecordingView*> TechTest::views(TechnicalAnalysisFrm* w) const
{
    std::vector<RecordingView*> found;
    // The views have no meta-object of their own: findChildren would match every widget.
    for (QWidget* child : w->findChildren<QWidget*>())
        if (auto* v = dynamic_cast<RecordingView*>(child))
            found.push_back(v);
    return found;
}

QByteArray TechTest::bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TechTest::screenshot(QWidget* w, const QString& name)
{
    if (const char* scratch = std::getenv("TESSEL_TEST_SCRATCH")) {
        QDir().mkpath(QString::fromLocal8Bit(scratch));
        w->grab().save(QString::fromLocal8Bit(scratch) + QLatin1Char('/') + name);
    }
}

std::int64_t TechTest::handleOf(const quotesim::USymbol& u)
{
    std::int32_t index = 0;
    return frame->quote()->GetHInfo(std::uint16_t(u.exch), 0xFFFF, QString::fromLatin1(u.code).toStdU16String(), &index);
}

std::vector<std::int64_t> TechTest::stocks(int n)
{
    std::vector<std::int64_t> out;
    pump([&] {
        // Starts over on each round, so a handle is not listed twice. If time runs out the list is
        // short, which is why callers check its size.
        out.clear();
        for (const quotesim::USymbol& u : market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && !u.deleted && int(out.size()) < n)
                if (const std::int64_t h = handleOf(u))
                    out.push_back(h);
        return int(out.size()) == n;
    });
    return out;
}

void TechWindowTest::SetUp()
{
    TechTest::SetUp();
    if (HasFatalFailure())
        return;
    // Written before the window opens, so that the layout is there to be read.
    if (rows_ > 0)
        writeChartLayout(configFile(QStringLiteral("TechSeg.dat")), rows_);
    w = open(0);
    ASSERT_NE(w, nullptr);
    app->addHWnd(other.handle());
}

void TechWindowTest::TearDown()
{
    if (app)
        app->delHWnd(other.handle());
    TechTest::TearDown();
}
