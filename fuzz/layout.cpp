// The screen layout file (UserSeg<n>.dat): read as the quote window reads it, then cut into its
// splitters and views, sized, and its sizes and shares taken back as on closing.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "tessel/shell/layout/noset_view.h"
#include "tessel/shell/layout/seg_layout.h"

#include <QString>
#include <QWidget>

#include <cstdlib>

TESSEL_FUZZ_TARGET(layout)
{
    fuzz::setUp();
    const QString path = QString::fromStdString(fuzz::writeFile("UserSeg1.dat", data, size));
    tessel::SegLayout layout;
    layout.BuildStandardScreen();
    if (!layout.Load(path)) {
        // Refused whole: the table is the one it was.
        if (layout.items().size() != 16 || layout.lastError().isEmpty())
            std::abort();
        return 0;
    }
    QWidget frame;
    frame.resize(900, 600);
    tessel::ViewContext context;
    context.layout = &layout;
    context.defaultView = &tessel::NoSet::create;
    layout.CreateWindows(&frame, context, {});
    if (basic::KtSplitter* root = layout.root()) {
        root->setGeometry(0, 0, 900, 600);
        layout.RecalcAll();
    }
    layout.CaptureSizes();
    layout.ComputeProportions(0);
    layout.ApplyProportions();
    return 0;
}
