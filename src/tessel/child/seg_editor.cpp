// The screen-layout editor: grid, selection, view-type commands and applying a change.
#include "tessel/child/seg_editor.h"
#include "tessel/child/view_types.h"

#include "platform/language.h"
#include "platform/messagebox.h"
#include "tessel/frame/fade_window.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/layout/layout_files.h"
#include "platform/message_bus.h"
#include "tessel/shell/tessel_app.h"

#include <QAction>
#include <QDebug>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>

namespace tessel {

namespace {

// View type set by command 1537 + i, i = 0 to 13.
constexpr int kCommandTypes[] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Counts the entries of kCommandTypes and bounds both the menu loop and typeOfCommand(), so it
// must grow with that table. The id after the last view command, 1537 + 14 = 1551, is the one that
// unsets a cell.
constexpr int kViewCommands = 14;
// The first text of the layouts button and its menu.
constexpr int kLayoutsText = 6;
// Title index and icon (toolbar 1 for types 1 to 10, toolbar 2 for 11 to 16) of view types 1 to 16.
constexpr int kTypeTitle[] = {0, 1, 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// Types 3 and 4 have no command, so their zeros in both tables only hold the place. Type 11, at
// index 10, has icon 0, which is counted from the start of toolbar 2's pictures.
constexpr int kTypeIcon[] = {0, 1, 0, 0, 4, 5, 6, 7, 8, 4, 0, 1, 2, 3, 4, 5};
// Icons of the toolbar buttons, commands 1537-1544 and 1545-1551.
constexpr int kBar1Icons[] = {0, 1, 4, 5, 6, 7, 8, 4};
// One entry for each id from 1545 to 1551; the last, 6, is the red cross of the unset command.
constexpr int kBar2Icons[] = {0, 1, 2, 3, 4, 5, 6};

// The pitch leaves a gap of 2 pixels between cells. The last cell starts at 11 + 2 * 160 = 331 and
// its edge is at 331 + 158 = 489, or 589 downwards; cellAt() has these limits written out as
// numbers.
constexpr int kCell = 158, kPitch = 160, kGridLeft = 11, kGridTop = 111;
constexpr QSize kIconSize(19, 30);

// The values are row positions in the constructor's text table, so a row inserted there shifts
// every value after it. Rows 6 to 8 are reached through kLayoutsText instead.
enum EditorText { TXT_UNSET = 0, TXT_SAVE_ASK = 1, TXT_DELETE = 2, TXT_RESTORE_ASK = 4, TXT_RESTORE_FAILED = 5, TXT_BOARD = 9 };
// The picture of the distinct quote board, after toolbar 2's seven.
constexpr int kBoardIcon = 7;

// Small pictograms of the view types, drawn once: toolbar 1 holds nine, toolbar 2 seven.
QPixmap drawIcon(int bar, int index)
{
    QPixmap pm(kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(30, 90, 200), red(210, 40, 40), green(20, 150, 60), grey(90, 90, 90);
    p.setPen(QPen(grey, 1));
    p.drawRect(1, 4, 16, 22);
    // Folds both arguments into one case label: toolbar 2, picture 6 becomes 26. This holds while
    // a toolbar has at most ten pictures.
    const int key = bar * 10 + index;
    switch (key) {
    case 10:   // quote list
    case 12:
    case 13:
        for (int y = 8; y < 24; y += 4)
            p.fillRect(3, y, 13, 2, blue);
        break;
    case 11:   // five levels
        for (int i = 0; i < 5; ++i) {
            // The green bars widen downwards from 4 to 12 pixels and the red ones below narrow
            // from 12 to 4, so the two halves mirror each other.
            p.fillRect(3, 7 + i * 2, 4 + i * 2, 1, green);
            p.fillRect(3, 17 + i * 2, 12 - i * 2, 1, red);
        }
        break;
    case 14:   // trade details
        for (int y = 8; y < 24; y += 4) {
            p.fillRect(3, y, 8, 2, grey);
            p.fillRect(12, y, 4, 2, y % 8 ? red : green);
        }
        break;
    case 15:   // price and volume
        // The remainder makes the bar lengths uneven without a table: 3, 10, 5, 12 and 7 pixels.
        for (int i = 0; i < 5; ++i)
            p.fillRect(3, 7 + i * 4, 3 + (i * 7) % 12, 3, blue);
        break;
    case 16:   // quick order
        p.setBrush(red);
        p.drawPolygon(QPolygon({QPoint(11, 6), QPoint(5, 16), QPoint(9, 16), QPoint(7, 25), QPoint(14, 13), QPoint(10, 13)}));
        break;
    case 17:   // simple order
        p.fillRect(3, 8, 13, 6, red);
        p.fillRect(3, 16, 13, 6, green);
        break;
    case 18:   // reports
        for (int y = 8; y < 24; y += 3)
            p.fillRect(3, y, y % 2 ? 13 : 9, 1, grey);
        break;
    case 20:   // intraday
    case 25:
        p.setPen(QPen(blue, 1.5));
        p.drawPolyline(QPolygon({QPoint(2, 20), QPoint(6, 14), QPoint(9, 17), QPoint(13, 9), QPoint(16, 12)}));
        if (key == 25)
            p.fillRect(3, 22, 13, 2, grey);
        break;
    case 21:   // K-line
        p.fillRect(4, 10, 3, 10, red);
        p.fillRect(5, 7, 1, 16, red);
        p.fillRect(11, 12, 3, 8, green);
        p.fillRect(12, 9, 1, 14, green);
        break;
    case 22:   // news
        p.fillRect(3, 7, 13, 3, grey);
        for (int y = 12; y < 24; y += 3)
            p.fillRect(3, y, 13, 1, grey);
        break;
    case 23:   // sector strength
        // Heights are 6, 11, 16 and 21; subtracting each from 24 for the top edge stands all four
        // bars on the same base line.
        for (int i = 0; i < 4; ++i)
            p.fillRect(3 + i * 4, 24 - (i * 5 + 6), 3, i * 5 + 6, i % 2 ? red : green);
        break;
    case 24:   // market overview
        p.setBrush(blue);
        // Qt counts pie angles in sixteenths of a degree, so this is three quarters of a circle.
        p.drawPie(QRect(3, 8, 13, 13), 0, 270 * 16);
        break;
    case 27:   // distinct quote board: a price over two columns of figures
        p.fillRect(3, 7, 13, 4, red);
        for (int y = 13; y < 24; y += 3) {
            p.fillRect(3, y, 5, 1, grey);
            p.fillRect(10, y, 6, 1, blue);
        }
        break;
    case 26:   // unset
        p.setPen(QPen(red, 2));
        p.drawLine(4, 9, 14, 21);
        p.drawLine(14, 9, 4, 21);
        break;
    default:
        break;
    }
    return pm;
}

} // namespace

Dlg_SegMen::Dlg_SegMen(TesselApp& app, const DocumentHost& host, QWidget* parent) : QDialog(parent), app_(app), host_(host)
{
    // Columns are English, simplified Chinese and traditional Chinese. AddText() is given no
    // index, so the order of the rows is what ties them to EditorText and kLayoutsText.
    static const char16_t* const rows[][3] = {
        {u"Edit", u"没有设定内容", u"沒有設定內容"},
        {u"Save the change?", u"是否保存对自定画面的设置？", u"是否保存對自定畫面的設定？"},
        {u"Delete Selected", u"删除选定", u"刪除選定"},
        {u"Auto resizing?", u"是否需要自动调整布局？", u"是否需要自動調整布局？"},
        {u"Restore the default layout?", u"您确定要恢复默认布局吗？", u"您確定要恢復預設布局嗎？"},
        {u"Error!", u"恢复默认布局失败！", u"恢復預設布局失敗！"},
        // The layouts button and its menu (kLayoutsText on).
        {u"Layouts", u"版面", u"版面"},
        {u"Layout %1", u"版面%1", u"版面%1"},
        {u"Restore default layout", u"恢复默认版面", u"恢復預設版面"},
        // TXT_BOARD: the distinct quote board, which a layout may hold though no command sets it.
        {u"Quote Board", u"个股报价板", u"個股報價板"},
    };
    // 1028 and 3076 are the Taiwan and Hong Kong language ids; both are filled from the
    // traditional column.
    for (std::uint16_t lang : {1033, 2052, 1028, 3076})
        texts_.AddLanguage(lang);
    for (const auto& row : rows) {
        texts_.AddText(1033, row[0]);
        texts_.AddText(2052, row[1]);
        texts_.AddText(1028, row[2]);
        texts_.AddText(3076, row[2]);
    }
    const std::uint16_t language = platform::userUiLanguage();
    const bool chinese = language == platform::kLangSimplifiedChinese || platform::isTraditionalChinese(language);
    setWindowTitle(chinese ? QStringLiteral("自定版面") : QStringLiteral("Custom Layout"));
    // Must come before OnInitDialog(), which stretches the toolbars to width(). The height leaves
    // room below the grid's lower edge at 589.
    setFixedSize(518, 600);
    OnInitDialog();
}

Dlg_SegMen::~Dlg_SegMen()
{
    // The editor points the application's layout path at whichever layout it edits. The path found
    // on opening is put back here, so a switch made in the editor lasts only as long as the
    // dialog.
    app_.settings().layoutFile = rememberedPath_.toStdString();
}

void Dlg_SegMen::OnInitDialog()
{
    notReady_ = false;
    popup_ = new QMenu(this);
    KtLangText& titles = app_.viewTitles();
    int i = 0;
    // Stops at the first missing title. A command left out of this menu is also refused when its
    // toolbar button is pressed, because commandEnabled() looks the id up here.
    for (; i < kViewCommands && titles.GetText(i); ++i) {
        const int id = kFirstViewCommand + i;
        popup_->addAction(QString::fromUtf16(titles.GetText(i)), this, [this, id] { OnCommand(id); })->setData(id);
    }
    popup_->addSeparator();
    popup_->addAction(QString::fromUtf16(texts_.GetText(TXT_DELETE)), this, [this] { OnCommand(kUnsetCommand); })
        ->setData(kUnsetCommand);

    // Taken before the path can be replaced below, since the destructor restores this value.
    rememberedPath_ = QString::fromStdString(app_.settings().layoutFile);
    // Index 0 means the current file is none of the user layouts; the editor then works on user
    // layout 1 and leaves that other file alone.
    if (userLayoutIndex(app_.paths().dataRoot, rememberedPath_) == 0)
        app_.settings().layoutFile = userLayoutPath(app_.paths().dataRoot, 1).toStdString();
    loadOrStandard();

    grid_.clear();
    // Ties each cell to its segment id: the rows hold 5 to 7, 9 to 11 and 13 to 15. Ids 8 and 12
    // belong to no cell.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid_.push_back({c, r, 5 + 4 * r + c});

    for (int k = 0; k < 9; ++k)
        icons1_.push_back(drawIcon(1, k));
    // The bound is inclusive because the quote board's picture follows the seven that toolbar
    // buttons use.
    for (int k = 0; k <= kBoardIcon; ++k)
        icons2_.push_back(drawIcon(2, k));
    // Makes a button for each id from first to last; iconIndex is read relative to first, so it
    // needs last - first + 1 entries. The id is also stored as the action's data, by which
    // refreshEnabling() finds it again.
    const auto makeBar = [this](int y, int first, int last, const int* iconIndex, const std::vector<QPixmap>& icons) {
        auto* bar = new QToolBar(this);
        bar->setIconSize(kIconSize);
        // Titles go into the tooltips: eight titled buttons do not fit the dialog's width.
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        for (int id = first; id <= last; ++id) {
            const int title = id - kFirstViewCommand;
            const char16_t* text = id == kUnsetCommand ? texts_.GetText(TXT_DELETE) : app_.viewTitles().GetText(title);
            QAction* a = bar->addAction(QIcon(icons[std::size_t(iconIndex[id - first])]), text ? QString::fromUtf16(text) : QString());
            a->setToolTip(a->text());
            a->setData(id);
            connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
        bar->setGeometry(0, y, width(), 50);
        return bar;
    };
    bar1_ = makeBar(0, kFirstViewCommand, kFirstViewCommand + 7, kBar1Icons, icons1_);
    bar2_ = makeBar(54, kFirstViewCommand + 8, kUnsetCommand, kBar2Icons, icons2_);
    auto* layouts = new QToolButton(bar2_);
    layouts->setText(QString::fromUtf16(texts_.GetText(kLayoutsText)));
    auto* menu = new QMenu(layouts);
    for (int n = 1; n <= 3; ++n) {
        const int id = kSwitch1 + n - 1;
        menu->addAction(QString::fromUtf16(texts_.GetText(kLayoutsText + 1)).arg(n), this, [this, id] { OnCommand(id); })->setData(id);
    }
    menu->addAction(QString::fromUtf16(texts_.GetText(kLayoutsText + 2)), this, [this] { OnCommand(kRestore); })->setData(kRestore);
    layouts->setMenu(menu);
    layouts->setPopupMode(QToolButton::InstantPopup);
    bar2_->addWidget(layouts);
    // Needs the menu, the grid and the loaded layout in place, so it closes the setup.
    refreshEnabling();
}

void Dlg_SegMen::loadOrStandard()
{
    // A failed load may leave part of a layout behind, so it is cleared before the standard screen
    // is built.
    if (!layout_.Load(QString::fromStdString(app_.settings().layoutFile))) {
        layout_.clear();
        layout_.BuildStandardScreen();
    }
}

QRect Dlg_SegMen::cellRect(int column, int row)
{
    return QRect(kGridLeft + kPitch * column, kGridTop + kPitch * row, kCell, kCell);
}

QPoint Dlg_SegMen::cellAt(QPoint p)
{
    // Either both coordinates are -1 or neither is, which lets mousePressEvent() test x alone.
    if (p.x() < 11 || p.x() > 489 || p.y() < 111 || p.y() > 589)
        return {-1, -1};
    // The origin is one pixel before the grid, which splits the gap between cells: x = 169 gives
    // 159 / 160 = 0, the left cell, and x = 170 gives 160 / 160 = 1, the right one.
    return {std::min((p.x() - 10) / kPitch, 2), std::min((p.y() - 110) / kPitch, 2)};
}

std::int32_t Dlg_SegMen::selectedSegment() const
{
    // The selection is kept as column and row, while the layout is keyed by segment id; the grid
    // table translates.
    for (const _IDPOINT& cell : grid_)
        if (cell.column == selCol_ && cell.row == selRow_)
            return cell.id;
    return -1;
}

int Dlg_SegMen::cellType(int column, int row) const
{
    for (const _IDPOINT& cell : grid_)
        if (cell.column == column && cell.row == row)
            if (const _SEGITEM* s = layout_.find(cell.id))
                return s->viewType;
    // A cell whose segment is absent from the layout counts as unset.
    return kSegUnset;
}

int Dlg_SegMen::typeOfCommand(int id)
{
    if (id == kUnsetCommand)
        return kSegUnset;
    const int i = id - kFirstViewCommand;
    // Command 1539 gives i = 2 and so type 5. An id outside the range gives 0, which is distinct
    // from the unset type handled above.
    return i >= 0 && i < kViewCommands ? kCommandTypes[i] : 0;
}

bool Dlg_SegMen::commandEnabled(int id) const
{
    // The popup menu holds the enabled state that counts; toolbar buttons are only kept in step
    // with it. An id that is not in the menu counts as disabled.
    for (QAction* a : popup_->actions())
        if (a->data().toInt() == id)
            return a->isEnabled();
    return false;
}

QString Dlg_SegMen::title(int viewType)
{
    // Tested first because this type has its text in the editor's own table, not among the
    // application's view titles.
    if (viewType == VT_DISTINCT_QUOTE)
        return QString::fromUtf16(texts_.GetText(TXT_BOARD));
    const char16_t* t = viewType >= 1 && viewType <= 16 ? app_.viewTitles().GetText(kTypeTitle[viewType - 1]) : nullptr;
    return t ? QString::fromUtf16(t) : QString();
}

QPixmap Dlg_SegMen::icon(int viewType) const
{
    if (viewType >= 1 && viewType <= 10)
        return icons1_[std::size_t(kTypeIcon[viewType - 1])];
    if (viewType >= 11 && viewType <= 16)
        return icons2_[std::size_t(kTypeIcon[viewType - 1])];
    if (viewType == VT_DISTINCT_QUOTE)
        return icons2_[std::size_t(kBoardIcon)];
    return {};
}

void Dlg_SegMen::paintEvent(QPaintEvent*)
{
    if (notReady_)
        return;
    QPainter p(this);
    for (const _IDPOINT& cell : grid_) {
        const QRect r = cellRect(cell.column, cell.row);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = r;
        option.state |= QStyle::State_Enabled;
        if (cell.column == selCol_ && cell.row == selRow_)
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
        const _SEGITEM* s = layout_.find(cell.id);
        // A cell that has been split into a container is drawn like an unset one, and OnCommand()
        // refuses to give it a type.
        if (s && s->viewType != kSegUnset && !s->isContainer()) {
            const QPoint c = r.center();
            // Half of the 19 pixel width centres the picture; with its height of 30 it ends 10
            // pixels above the centre, clear of the title drawn there.
            p.drawPixmap(c.x() - 9, c.y() - 40, icon(s->viewType));
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, title(s->viewType));
        } else {
            p.setPen(QColor(255, 0, 0));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf16(texts_.GetText(TXT_UNSET)));
        }
    }
}

void Dlg_SegMen::mousePressEvent(QMouseEvent* event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    if (cell.x() < 0)
        return;
    // Any button selects, so a right press has already moved the selection by the time its release
    // opens the menu.
    if (cell.x() != selCol_ || cell.y() != selRow_ || event->buttons() != keys_) {
        selCol_ = cell.x();
        selRow_ = cell.y();
        keys_ = event->buttons();
        update();
    }
}

void Dlg_SegMen::mouseReleaseEvent(QMouseEvent* event)
{
    keys_ = event->buttons();
    update();
    // The place of the release is not checked: the menu acts on the selected cell, wherever the
    // pointer is.
    if (event->button() == Qt::RightButton)
        popup_->popup(event->globalPosition().toPoint());
}

void Dlg_SegMen::refreshEnabling()
{
    // Looks only at the nine cells of the grid, not at every segment of the layout.
    const auto used = [this](int type) {
        for (const _IDPOINT& cell : grid_)
            if (cellType(cell.column, cell.row) == type)
                return true;
        return false;
    };
    for (QAction* a : popup_->actions()) {
        const int id = a->data().toInt();
        // Skips the separator, whose empty data reads as 0, and the delete command, which stays
        // available however often it is used.
        if (id < kFirstViewCommand || id >= kUnsetCommand)
            continue;
        a->setEnabled(!used(typeOfCommand(id)));
    }
    for (QToolBar* bar : {bar1_, bar2_})
        if (bar)
            for (QAction* a : bar->actions()) {
                const int id = a->data().toInt();
                if (id >= kFirstViewCommand && id < kUnsetCommand)
                    a->setEnabled(!used(typeOfCommand(id)));
            }
}

void Dlg_SegMen::OnCommand(int id)
{
    switch (id) {
    case kSwitch1:
    case kSwitch2:
    case kSwitch3:
        // Turns the command into a layout number counted from 1, as userLayoutPath() takes it.
        switchLayout(id - kSwitch1 + 1);
        return;
    case kRestore:
        restoreDefault();
        return;
    default:
        break;
    }
    if (id < kFirstViewCommand || id > kUnsetCommand)
        return;
    // With no cell selected the id is -1; a cell without a segment, or one split into a container,
    // is left unchanged.
    _SEGITEM* s = layout_.find(selectedSegment());
    if (!s || s->isContainer())
        return;
    const int type = typeOfCommand(id);
    // A type already on the screen stays unique: its command is greyed, and refused here too.
    if (type != kSegUnset && !commandEnabled(id))
        return;
    s->viewType = std::int16_t(type);
    dirty_ = true;
    update();
    // The type just replaced is free again, so its command becomes available while the new type's
    // is greyed.
    refreshEnabling();
    apply();
}

void Dlg_SegMen::apply()
{
    // A guarded pointer, because the cover may be gone by the time the rebuild below returns; it
    // is tested again before fading.
    QPointer<DlgPlvWait> fade;
    if (host_.window) {
        fade = new DlgPlvWait(host_.window);
        fade->fadeStep = 50;
        fade->show();
    }
    const QString path = QString::fromStdString(app_.settings().layoutFile);
    // Disarmed before the quote window closes, so that the window does not write its old panes
    // over the layout saved here.
    app_.layoutSaveArmed = false;
    layout_.Save(path);
    if (host_.command) {
        // These run through the frame to QuoteDocuments. Closing must come first: it acts on the
        // active window, which would otherwise be the new one.
        host_.command(ID_FILE_CLOSE);
        host_.command(ID_FILE_NEW);
    }
    platform::BusEvent event;
    event.Type = platform::BUS_LAYOUT;
    // Carries the frame's own bus window, as QuoteDocuments::autoLayout() does when it has the
    // panes fitted.
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(host_.busWindow)), nullptr);
    // Saved a second time so that the file ends up with the editor's layout, whatever the rebuild
    // and the fitting wrote to it.
    layout_.Save(path);
    if (host_.window && fade)
        fade->startFade();
}

void Dlg_SegMen::switchLayout(int n)
{
    if (dirty_) {
        const int answer = platform::messageBox(this, texts_.GetText(TXT_SAVE_ASK), {},
                                                platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        if (answer == platform::IDCANCEL)
            return;
        if (answer == platform::IDYES) {
            app_.layoutSaveArmed = false;
            // Runs while the setting still names the layout being left; after the path changes
            // below, the save would land in the other layout's file.
            layout_.Save(QString::fromStdString(app_.settings().layoutFile));
        }
    }
    // Only the editor turns to the new layout here; unlike QuoteDocuments::switchLayout(), the
    // quote window is not rebuilt.
    app_.settings().layoutFile = userLayoutPath(app_.paths().dataRoot, n).toStdString();
    loadOrStandard();
    update();
    dirty_ = false;
    refreshEnabling();
}

void Dlg_SegMen::restoreDefault()
{
    if (platform::messageBox(this, texts_.GetText(TXT_RESTORE_ASK), {}, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    const QString path = QString::fromStdString(app_.settings().layoutFile);
    QString why;
    // Works on the file alone. On failure the layout in memory and the open quote window stay as
    // they are.
    if (!restoreDefaultLayout(path, &why)) {
        qWarning().noquote() << "screen layout:" << why;
        platform::messageBox(this, texts_.GetText(TXT_RESTORE_FAILED), {}, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // Reads the restored file back before the save below, which would otherwise overwrite it with
    // the layout edited so far. If the file cannot be loaded, the standard screen is what gets
    // saved.
    loadOrStandard();
    update();
    dirty_ = false;
    refreshEnabling();
    app_.layoutSaveArmed = false;
    layout_.Save(path);
    if (host_.command) {
        host_.command(ID_FILE_CLOSE);
        host_.command(ID_FILE_NEW);
    }
}

} // namespace tessel
