// The proportion file (UserSeg<n>.dat.pt): read over the standard screen built in a frame, and
// its shares applied to the splitters as a resize does.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "tessel/shell/layout/noset_view.h"
#include "tessel/shell/layout/seg_layout.h"

#include <QString>
#include <QWidget>

#include <cstdlib>

TESSEL_FUZZ_TARGET(proportions)
{
    fuzz::setUp();
    const QString path = QString::fromStdString(fuzz::writeFile("UserSeg1.dat.pt", data, size));
    tessel::SegLayout layout;
    layout.BuildStandardScreen();
    QWidget frame;
    frame.resize(900, 600);
    tessel::ViewContext context;
    context.layout = &layout;
    context.defaultView = &tessel::NoSet::create;
    layout.CreateWindows(&frame, context, {});
    layout.root()->setGeometry(0, 0, 900, 600);
    layout.RecalcAll();
    if (!layout.LoadProportions(path)) {
        if (!layout.proportions().empty() || layout.lastError().isEmpty())
            std::abort();
        return 0;
    }
    layout.ApplyProportions();
    layout.root()->setGeometry(0, 0, 1280, 1024);
    layout.ApplyProportions();
    layout.CaptureSizes();
    return 0;
}
