/*
 * Lets the user change a panel's colours and fonts on copies and gives them back only when the
 * dialog is accepted. The setters fill the stored vectors together with the lists on show, and row
 * i of a list stands for entry i of its vector; ChangeColor and ChangeFont depend on that.
 * EditSkinRoundTrip ties it together: it loads the dialog from the panel, runs it, applies the
 * result and passes it through a temporary file.
 */
#include "plotrix/skinedit/def_skin_edit_dlg.h"

#include "plotrix/skinedit/skin_dialog_parts.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace plotrix {

Dlg_DefSkinEdit::Dlg_DefSkinEdit(QWidget* parent)
    : QDialog(parent), colorList_(new KtColList(this)), fontList_(new QListWidget(this))
{
    setWindowTitle(SkinCaption(kSkinTitle));
    colorList_->setObjectName(QStringLiteral("218"));
    fontList_->setObjectName(QStringLiteral("217"));
    const auto button = [this](int id, const QString& text, std::function<void()> slot) {
        return SkinButton(this, id, text, std::move(slot));
    };
    auto* edit = new QGroupBox(SkinCaption(kSkinEdit), this);
    auto* grid = new QGridLayout(edit);
    grid->addWidget(new QLabel(SkinCaption(kSkinFont), this), 0, 0);
    grid->addWidget(new QLabel(SkinCaption(kSkinColour), this), 0, 1);
    grid->addWidget(fontList_, 1, 0);
    grid->addWidget(colorList_, 1, 1);
    grid->addWidget(button(221, SkinCaption(kSkinChange), [this] { ChangeFont(); }), 2, 0);
    grid->addWidget(button(220, SkinCaption(kSkinChange), [this] { ChangeColor(); }), 2, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(edit, 1);
    box->addLayout(SkinOkCancelRow(this));
    connect(colorList_, &QListWidget::itemDoubleClicked, this, [this] { ChangeColor(); });
    connect(fontList_, &QListWidget::itemDoubleClicked, this, [this] { ChangeFont(); });
    resize(520, 420);
}

void Dlg_DefSkinEdit::SetColorList(const std::vector<platform::COLORREF>& colors)
{
    colors_ = colors;
    colorList_->Clear();
    for (platform::COLORREF c : colors_)
        colorList_->AddColor(c);
}

void Dlg_DefSkinEdit::SetFontList(const std::vector<platform::LOGFONTW>& fonts)
{
    fonts_ = fonts;
    fillFonts();
}

// Rebuilds all rows from fonts_, which also drops the selection; a caller that needs it must set
// it again.
void Dlg_DefSkinEdit::fillFonts()
{
    const QString format = SkinCaption(kSkinFontRow);
    fontList_->clear();
    for (const platform::LOGFONTW& lf : fonts_)
        fontList_->addItem(format.arg(platform::faceNameOf(lf)).arg(lf.lfHeight));
}

void Dlg_DefSkinEdit::ChangeColor()
{
    const int i = colorList_->selectedIndex();
    if (i < 0)
        return;
    // The chooser works on a copy, so a cancelled choice leaves both the list and colors_ as they
    // were.
    platform::COLORREF c = colorList_->colorAt(i);
    if (!choosers.color(this, c))
        return;
    colorList_->SetColor(i, c);
    if (size_t(i) < colors_.size())
        colors_[size_t(i)] = c;
}

void Dlg_DefSkinEdit::ChangeFont()
{
    const QList<QListWidgetItem*> selected = fontList_->selectedItems();
    // Goes by the selection and not the current row, since a list can have a current row with
    // nothing selected.
    const int i = selected.isEmpty() ? -1 : fontList_->row(selected.front());
    if (i < 0 || size_t(i) >= fonts_.size())
        return;
    platform::LOGFONTW lf = fonts_[size_t(i)];
    if (!choosers.font(this, lf))
        return;
    fonts_[size_t(i)] = lf;
    fillFonts();
    // fillFonts has cleared the selection, so it is set again and the same font can be changed
    // further.
    fontList_->setCurrentRow(i);
}

// Returns true once the dialog was accepted and its values applied, even if the file steps after
// that fail.
bool EditSkinRoundTrip(QWidget* parent, const SkinAccess& panel, const std::function<int(Dlg_DefSkinEdit&)>& run)
{
    Dlg_DefSkinEdit dlg(parent);
    dlg.SetColorList(panel.colors);
    dlg.SetFontList(panel.fonts);
    if (run(dlg) != QDialog::Accepted)
        return false;
    panel.apply(dlg.colors(), dlg.fonts());
    // A private file of our own (not a fixed name in the current folder, which another program
    // or a second editor could read or replace meanwhile); removed when it goes out of scope.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tessel-skin-XXXXXX.tmp"));
    if (!file.open())
        return true;
    // Closed so that the panel can write to it by name; the file itself stays until the object is
    // destroyed.
    file.close();
    const std::u16string path = file.fileName().toStdU16String();
    // Loaded only after a successful save, so a failed one does not replace the applied skin with
    // an empty file.
    if (panel.save(path))
        panel.load(path);
    return true;
}

} // namespace plotrix
