/*
 * Finds, restores and saves the user's layout files, and fills a window that has no layout with a
 * single view. A layout and its proportion file travel as a pair: restoring stages both copies
 * before replacing either, and saving reports success only when both were written.
 */
#include "tessel/shell/layout/layout_files.h"

#include "tessel/shell/layout/seg_layout.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessel {

QString userLayoutPath(const std::string& dataRoot, int n)
{
    // Nothing is put between the two parts, so dataRoot must end in a slash: "data/" and 2 give
    // "data/Quote/Config/UserSeg2.dat".
    return QString::fromStdString(dataRoot) + QStringLiteral("Quote/Config/UserSeg%1.dat").arg(n);
}

int userLayoutIndex(const std::string& dataRoot, const QString& path)
{
    // Both sides are cleaned, so doubled slashes or ".." do not hide a match; the comparison is on
    // text and does not look at the disk.
    const QString clean = QDir::cleanPath(path);
    for (int n = 1; n <= 4; ++n)
        if (clean == QDir::cleanPath(userLayoutPath(dataRoot, n)))
            return n;
    return 0;
}

std::u16string lastUserIndexName(const std::string& layoutFile)
{
    const QString path = QString::fromStdString(layoutFile);
    // Without a slash lastIndexOf gives -1, and mid(0) then keeps the whole name.
    return u"LastUserIndex{" + path.mid(path.lastIndexOf(u'/') + 1).toStdU16String() + u"}";
}

bool restoreDefaultLayout(const QString& layoutPath, QString* error)
{
    const QString targets[] = {layoutPath, layoutPath + QStringLiteral(".pt")};
    QString staged[2];
    bool ok = true;
    QString why;
    for (int i = 0; i < 2 && ok; ++i) {
        const QString source = targets[i] + QStringLiteral(".def");
        staged[i] = targets[i] + QStringLiteral(".restoring");
        // QFile::copy does not overwrite, so a staged file left from an earlier run would make the
        // copy fail.
        QFile::remove(staged[i]);
        if (!QFileInfo::exists(source)) {
            why = QStringLiteral("the default copy %1 is missing").arg(source);
            ok = false;
        } else if (!QFile::copy(source, staged[i])) {
            why = QStringLiteral("cannot copy %1").arg(source);
            ok = false;
        }
    }
    for (int i = 0; i < 2 && ok; ++i) {
        QFile::remove(targets[i]);
        if (!QFile::rename(staged[i], targets[i])) {
            why = QStringLiteral("cannot replace %1").arg(targets[i]);
            ok = false;
        }
    }
    // After a success the staged names are already gone; after a failure this clears what was
    // left. An entry is empty when its turn never came.
    for (const QString& s : staged)
        if (!s.isEmpty())
            QFile::remove(s);
    if (error)
        *error = why;
    return ok;
}

bool SaveLayoutFiles(SegLayout& layout, const QString& path, bool measurable)
{
    if (measurable)
        layout.CaptureSizes();
    const bool table = layout.Save(path);
    // Called on its own line so that the proportions are written even when the table's save
    // failed.
    const bool shares = layout.SaveProportions(path + QStringLiteral(".pt"));
    return table && shares;
}

QWidget* PlaceSingleView(QWidget* client, ViewClass cls, const ViewContext& context)
{
    QWidget* view = cls ? cls(client, context) : nullptr;
    if (!view)
        return nullptr;
    auto* box = qobject_cast<QBoxLayout*>(client->layout());
    if (!box) {
        box = new QVBoxLayout(client);
        box->setContentsMargins(0, 0, 0, 0);
    }
    box->addWidget(view);
    // Runs after the view is in the client's layout, because OnInitialUpdate may walk up the
    // parents, as NoSet's does.
    if (auto* segView = dynamic_cast<SegView*>(view))
        segView->OnInitialUpdate();
    return view;
}

} // namespace tessel
