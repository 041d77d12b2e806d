/*
 * Edits the skin of a quote list in three columns whose rows follow the order of the engine's own
 * fonts, base colours and pairs, so a row number serves as the engine's index. SetEngine fills the
 * columns. The Change methods open a chooser on a copy of the selected value and put the answer
 * back after OK. accept and SaveAs both go through applyToEngine, which waits for the engine's
 * busy flag to fall, gathers the colours from the lists and hands them to ApplySkin; SaveAs then
 * has the engine write its skin to a file.
 */
#include "plotrix/skinedit/edit_skin_dlg.h"

#include "plotrix/skinedit/input_dlg.h"
#include "plotrix/skinedit/skin_dialog_parts.h"
#include "plotrix/quotelist/quotelist_engine.h"

#include "basic/langtext_rows.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace plotrix {

namespace {

// The values are row numbers in texts_, so they must keep the order of the rows filled in by the
// constructor.
enum Text { kSelectFirst = 0, kNameTaken, kSaved, kBadName };

// The list is busy only while it draws a row on this thread; a wait longer than this means
// something is stuck, and the edit is not applied.
constexpr int kBusyWaitMs = 2000;

} // namespace

EditSkinDlg::EditSkinDlg(QWidget* parent)
    : QDialog(parent), skinFolder(QString::fromStdString(platform::programFolder()).toStdU16String()),
      fonts_(new QListWidget(this)), base_(new KtColList(this)), pairs_(new KtColList(this)),
      saveAs_(new QPushButton(SkinCaption(kSkinSaveAs), this))
{
    KtFillTexts(texts_, {
        {u"Select a row above first: nothing can be changed without one.", u"请先选择上方任意一行，否则将无法更改!",
         u"請先選擇上方任意一行，否則將無法更改!"},
        {u"A skin of this name already exists: please choose another name.", u"命名冲突:\n该皮肤已经存在,请更改名称!",
         u"命名衝突:\n該皮膚已經存在,請更改名稱!"},
        {u"Skin saved.", u"皮肤保存成功!", u"皮膚保存成功!"},
        {u"A skin name is a plain file name: no / or \\, no .. and no control characters.",
         u"皮肤名称只能是普通文件名：不能含 /、\\、.. 或控制字符。", u"皮膚名稱只能是普通檔名：不能含 /、\\、.. 或控制字元。"},
    });
    setWindowTitle(SkinCaption(kSkinTitle));
    fonts_->setObjectName(QStringLiteral("203"));
    base_->setObjectName(QStringLiteral("202"));
    pairs_->setObjectName(QStringLiteral("201"));
    saveAs_->setObjectName(QStringLiteral("204"));
    const auto button = [this](int id, const QString& text, std::function<void()> slot) {
        return SkinButton(this, id, text, std::move(slot));
    };
    const auto column = [this](const QString& title, QWidget* list, std::initializer_list<QPushButton*> buttons) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(title, this));
        box->addWidget(list, 1);
        auto* row = new QHBoxLayout;
        for (QPushButton* b : buttons)
            row->addWidget(b);
        box->addLayout(row);
        return box;
    };
    auto* group = new QGroupBox(SkinCaption(kSkinLists), this);
    auto* lists = new QHBoxLayout(group);
    lists->addLayout(column(SkinCaption(kSkinFont), fonts_, {button(205, SkinCaption(kSkinChange), [this] { ChangeFont(); })}), 1);
    lists->addLayout(column(SkinCaption(kSkinBaseColours), base_, {button(206, SkinCaption(kSkinChange), [this] { ChangeColor(); })}), 1);
    lists->addLayout(column(SkinCaption(kSkinPairColours), pairs_,
                            {button(207, SkinCaption(kSkinChangeFirst), [this] { ChangePairColor(0); }),
                             button(208, SkinCaption(kSkinChangeSecond), [this] { ChangePairColor(1); })}),
                     2);
    connect(saveAs_, &QPushButton::clicked, this, [this] { SaveAs(); });
    auto* box = new QVBoxLayout(this);
    box->addWidget(group, 1);
    box->addLayout(SkinOkCancelRow(this, saveAs_));
    connect(fonts_, &QListWidget::itemDoubleClicked, this, [this] { ChangeFont(); });
    connect(base_, &QListWidget::itemDoubleClicked, this, [this] { ChangeColor(); });
    // Stays hidden until SetEngine says whether saving under a name is offered.
    saveAs_->hide();
    resize(820, 420);
    askName = [](QWidget* owner, std::u16string& name) {
        InputDlg dlg(owner);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        name = dlg.name();
        return true;
    };
}

void EditSkinDlg::SetEngine(QuoteListEngine* engine, bool offerSaveAs)
{
    engine_ = engine;
    saveAs_->setVisible(offerSaveAs);
    // Clear empties the colour lists before they are filled; without it a second call would append
    // to the old rows and shift the indices.
    base_->Clear();
    pairs_->Clear();
    if (!engine_)
        return;
    fillFonts();
    for (platform::COLORREF c : engine_->textColors())
        base_->AddColor(c);
    for (const _DCOLOR& p : engine_->pairs())
        pairs_->AddColorPair(p.first, p.second);
}

// Needs an engine. clear() drops the current row, so its number is kept and set again if it still
// exists; a refill after a font change thus leaves the same row current.
void EditSkinDlg::fillFonts()
{
    const int current = fonts_->currentRow();
    fonts_->clear();
    const QString format = SkinCaption(kSkinFontRow);
    for (const platform::LOGFONTW& lf : engine_->logFonts())
        fonts_->addItem(format.arg(platform::faceNameOf(lf)).arg(lf.lfHeight));
    if (current >= 0 && current < fonts_->count())
        fonts_->setCurrentRow(current);
}

void EditSkinDlg::ChangeFont()
{
    const int i = fonts_->selectedItems().isEmpty() ? -1 : fonts_->row(fonts_->selectedItems().front());
    if (!engine_ || i < 0 || i >= int(engine_->logFonts().size())) {
        platform::messageBox(this, texts_.GetText(kSelectFirst), {}, platform::MB_OK);
        return;
    }
    platform::LOGFONTW lf = engine_->logFonts()[size_t(i)];
    if (!choosers.font(this, lf))
        return;
    // The description changes at once, even if the editor is cancelled later; the fonts
    // themselves are made again only by OK or "save as".
    engine_->SetFontDescription(i, lf);
    fillFonts();
}

void EditSkinDlg::ChangeColor()
{
    const int i = base_->selectedIndex();
    if (i < 0) {
        platform::messageBox(this, texts_.GetText(kSelectFirst), {}, platform::MB_OK);
        return;
    }
    platform::COLORREF c = base_->colorAt(i);
    if (choosers.color(this, c))
        base_->SetColor(i, c);
}

void EditSkinDlg::ChangePairColor(int which)
{
    const int i = pairs_->selectedIndex();
    if (i < 0) {
        platform::messageBox(this, texts_.GetText(kSelectFirst), {}, platform::MB_OK);
        return;
    }
    platform::COLORREF c = pairs_->colorAt(i, which);
    if (!choosers.color(this, c))
        return;
    // SetColorPair replaces both ends, so the end not being edited is read back: with which 1 and
    // a pair (A, B), the new colour c gives (A, c).
    pairs_->SetColorPair(i, which == 0 ? c : pairs_->colorAt(i, 0), which == 1 ? c : pairs_->colorAt(i, 1));
}

// Without an engine there is nothing to write and the answer is true, so OK still closes the
// dialog.
bool EditSkinDlg::applyToEngine()
{
    if (!engine_)
        return true;
    // Wait for the list to finish what it draws (it is busy only inside a draw on this thread).
    QElapsedTimer waited;
    waited.start();
    while (engine_->sw.busy) {
        if (waited.elapsed() > kBusyWaitMs)
            return false;
        // Handling events lets work queued on this thread go on during the wait; the short sleep
        // keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    engine_->sw.busy = true;
    // The counts come from the engine, not the lists, so the skin keeps its number of colours; a
    // row missing from a list would read as 0 through colorAt.
    std::vector<platform::COLORREF> colors(engine_->textColors().size());
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = base_->colorAt(int(i));
    std::vector<_DCOLOR> pairs(engine_->pairs().size());
    for (size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = _DCOLOR{pairs_->colorAt(int(i), 0), pairs_->colorAt(int(i), 1)};
    engine_->ApplySkin(std::move(colors), std::move(pairs));
    engine_->sw.busy = false;
    return true;
}

// If the list stayed busy the dialog stays open with its edits, and OK can be pressed again.
void EditSkinDlg::accept()
{
    if (!applyToEngine())
        return;
    QDialog::accept();
}

// The name is joined to skinFolder as text, so a separator or ".." could lead out of that folder.
// ".." is refused anywhere in the name: "a..b" fails while "Blue.v2" passes, and a space (0x20) is
// allowed.
bool EditSkinDlg::IsSkinName(const std::u16string& name)
{
    if (name.empty() || name == u"." || name.find(u"..") != std::u16string::npos)
        return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

void EditSkinDlg::SaveAs()
{
    std::u16string name;
    if (!askName || !askName(this, name))
        return;
    if (!IsSkinName(name)) {
        platform::messageBox(this, texts_.GetText(kBadName), {}, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // skinFolder must end with '/': "/skins/" and "Blue" give "/skins/Blue.ktsk".
    const std::u16string path = skinFolder + name + u".ktsk";
    if (QFile::exists(QString::fromStdU16String(path))) {
        platform::messageBox(this, texts_.GetText(kNameTaken), {}, platform::MB_OK);
        return;
    }
    // The edits go into the engine first, because SaveColFont writes the engine's own skin; they
    // stay there even if the dialog is cancelled afterwards. applyToEngine answers true without an
    // engine, hence the second test before engine_ is used.
    if (!applyToEngine() || !engine_)
        return;
    if (engine_->SaveColFont(path))
        platform::messageBox(this, texts_.GetText(kSaved), {}, platform::MB_OK);
}

} // namespace plotrix
