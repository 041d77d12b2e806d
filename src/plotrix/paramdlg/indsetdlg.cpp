/*
 * Shows the caller's captions and edits the caller's parameter store in place. Choosing an
 * indicator refills the parameter list, choosing a parameter loads its bounds and value into the
 * controls, and a change of the edit's text goes back into the store. Refreshing the edit from
 * code sends the same signal as typing does, so the handlers can run inside one another. They
 * therefore look up the selected record afresh, and copy it before doing anything that may select
 * in the store again.
 */
#include "plotrix/paramdlg/indsetdlg.h"

#include "plotrix/paramdlg/updownctrl.h"

#include "basic/langtext_rows.h"
#include "platform/language.h"
#include "platform/messagebox.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <numeric>

namespace plotrix {

namespace {

// Row numbers into the table filled in the constructor; both must keep the same order.
enum Text { TCaption, TIndicators, TParameters, TAdjust, TResetOne, TResetAll, TNotInteger };

// The layout is given in dialog units: a quarter of the font's average character width across
// and an eighth of its height down, so the dialog grows with the font it is shown in.
struct DialogUnits {
    int baseX;
    int baseY;
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics fm(font);
        const int alphabet = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // 52 letters divided by 26 gives twice the average width, and (n + 1) / 2 halves it with
        // rounding. An alphabet 400 pixels wide gives 15, then 16 / 2 = 8. The lower bound of 1
        // keeps sizes from collapsing to zero.
        baseX = std::max(1, (alphabet / 26 + 1) / 2);
        baseY = std::max(1, fm.height());
    }
    QRect operator()(int x, int y, int w, int h) const
    {
        // Multiplies before dividing to keep the fraction: 7 units at baseX 7 give 49 / 4 = 12
        // pixels, where 7 * (7 / 4) would give 7.
        return QRect(x * baseX / 4, y * baseY / 8, w * baseX / 4, h * baseY / 8);
    }
};

constexpr int kDialogW = 230, kDialogH = 168;
constexpr int kSpinW = 11;

QString qs(const char16_t* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

} // namespace

// The controls are children of the dialog, which deletes them. The order in which they are created
// is also Qt's default Tab order.
IndSetDlg::IndSetDlg(QWidget* parent)
    : QDialog(parent), m_IndList(new QListWidget(this)), m_ParamList(new QListWidget(this)),
      m_ValueEdit(new QLineEdit(this)), m_Spin(new UpDownCtrl(this)), m_Adjust(new QLabel(this)),
      m_Range(new QLabel(this)), m_ResetOne(new QPushButton(this)), m_ResetAll(new QPushButton(this)),
      m_IndLabel(new QLabel(this)), m_ParamLabel(new QLabel(this))
{
    KtFillTexts(m_Texts, {
        {u"Indicators", u"指标", u"指標"},
        {u"Indicators", u"指标列表", u"指標列表"},
        {u"Parameters", u"参数列表", u"參數列表"},
        {u"Adjust:", u"参数调整:", u"參數調整:"},
        {u"Defaults", u"恢复当前", u"恢復當前"},
        {u"Defaults All", u"恢复默认", u"恢復預設"},
        {u"Please enter an integer.", u"请输入一个整数。", u"請輸入一個整數。"},
    });
    setWindowTitle(qs(m_Texts.GetText(TCaption)));
    m_IndLabel->setText(qs(m_Texts.GetText(TIndicators)));
    m_ParamLabel->setText(qs(m_Texts.GetText(TParameters)));
    m_Adjust->setText(qs(m_Texts.GetText(TAdjust)));
    m_ResetOne->setText(qs(m_Texts.GetText(TResetOne)));
    m_ResetAll->setText(qs(m_Texts.GetText(TResetAll)));
    m_Range->setText(QStringLiteral("(--)"));

    m_IndList->setObjectName(QString::number(IDC_INDLIST));
    m_ParamList->setObjectName(QString::number(IDC_PARAMLIST));
    m_ResetAll->setObjectName(QString::number(IDC_RESETALL));
    m_ValueEdit->setObjectName(QString::number(IDC_VALUE));
    m_Spin->setObjectName(QString::number(IDC_SPIN));
    m_ResetOne->setObjectName(QString::number(IDC_RESETONE));
    m_Range->setObjectName(QString::number(IDC_RANGE));
    m_Adjust->setObjectName(QString::number(IDC_ADJUST));

    // Enter belongs to the dialog (OK), never to a button that happens to have the focus.
    m_ResetOne->setAutoDefault(false);
    m_ResetAll->setAutoDefault(false);
    m_Spin->setBuddy(m_ValueEdit);

    const uint16_t lcid = m_Texts.Lcid();
    placeControls(lcid == platform::kLangSimplifiedChinese                            ? Layout::Simplified
                  : lcid == platform::kLangTaiwan || lcid == platform::kLangHongKong ? Layout::Traditional
                                                                                     : Layout::English);

    // Connected last, so nothing the constructor does to the controls above reaches a handler.
    connect(m_IndList, &QListWidget::currentRowChanged, this, [this] { OnSelChangeInd(); });
    connect(m_IndList, &QListWidget::itemDoubleClicked, this, [this] { OnDblClkInd(); });
    connect(m_ParamList, &QListWidget::currentRowChanged, this, [this] { OnSelChangeParam(); });
    connect(m_ValueEdit, &QLineEdit::textChanged, this, [this] { OnChangeValue(); });
    connect(m_ResetOne, &QPushButton::clicked, this, [this] { OnResetOne(); });
    connect(m_ResetAll, &QPushButton::clicked, this, [this] { OnResetAll(); });
}

IndSetDlg::~IndSetDlg() = default;

// Needs the label texts to be set already, because the width of m_Adjust depends on its size hint.
void IndSetDlg::placeControls(Layout layout)
{
    const DialogUnits dlu(font());
    setFixedSize(dlu(0, 0, kDialogW, kDialogH).size());
    m_IndLabel->setGeometry(dlu(7, 7, 120, 10));
    m_ParamLabel->setGeometry(dlu(150, 7, 76, 10));
    m_IndList->setGeometry(dlu(7, 19, 122, 115));
    m_ParamList->setGeometry(dlu(143, 19, 77, 116));
    m_ResetOne->setGeometry(dlu(7, 147, 62, 14));
    m_ResetAll->setGeometry(dlu(74, 147, 62, 14));

    int adjustX = 144, adjustW = 37, rangeX = 179, editX = 144, editW = 79;
    if (layout == Layout::English) {
        adjustW = 26;
        rangeX = 168;
    } else if (layout == Layout::Simplified) {
        adjustX = 140;
        rangeX = 176;
        editX = 140;
        editW = 83;
    }
    // Labels narrower than their text in this font grow, and the range text moves along.
    QRect adjust = dlu(adjustX, 137, adjustW, 11);
    adjust.setWidth(std::max(adjust.width(), m_Adjust->sizeHint().width()));
    m_Adjust->setGeometry(adjust);
    QRect range = dlu(rangeX, 137, 47, 11);
    range.moveLeft(std::max(range.left(), adjust.right() + 3));
    m_Range->setGeometry(range);
    // The spin sits at the edit's right end and takes its width from the edit.
    const QRect edit = dlu(editX, 149, editW, 12);
    const int spinW = dlu(0, 0, kSpinW, 0).width();
    m_ValueEdit->setGeometry(edit.adjusted(0, 0, -spinW, 0));
    // QRect::right() is the last pixel inside, hence the + 1. An edit area from 100 to 179 with a
    // spin 11 wide puts the spin at 169 to 179 and leaves 100 to 168 to the edit.
    m_Spin->setGeometry(edit.right() + 1 - spinW, edit.top(), spinW, edit.height());
}

void IndSetDlg::showEvent(QShowEvent* event)
{
    // A show event comes with every showing, but the lists are filled at the first only, so a
    // later one keeps the selection. The constructor would be too early: the caller sets the
    // captions and the store after it.
    if (!m_Initialised) {
        m_Initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void IndSetDlg::OnInitDialog()
{
    // This may fire textChanged, but no indicator is selected yet, so OnChangeValue() stores
    // nothing.
    UpdateData(false);
    m_Spin->setRange(0, 1);
    m_Spin->setPos(1);

    // Keeps half-filled states from reaching OnSelChangeInd(). The block lasts to the end of the
    // function, so the handler is called by hand after the row is set.
    const QSignalBlocker block(m_IndList);
    m_IndList->clear();
    if (!m_pCaptions)
        return;
    // The list is sorted by text without regard to case; each item keeps its caption's index.
    const std::vector<_INDCAP>& caps = *m_pCaptions;
    // Sorts indices, since the caller's vector is const. Captions "vol", "MA", "boll" give the
    // order 2, 1, 0, and row 0 then carries index 2. Equal texts keep their caption order.
    std::vector<size_t> order(caps.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return QString::fromUtf16(caps[a].Text).compare(QString::fromUtf16(caps[b].Text), Qt::CaseInsensitive) < 0;
    });
    int current = -1;
    for (size_t i : order) {
        auto* item = new QListWidgetItem(QString::fromUtf16(caps[i].Text), m_IndList);
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        if (caps[i].Id == m_CurInd)
            current = m_IndList->row(item);
    }
    if (current >= 0) {
        m_IndList->setFocus();
        m_IndList->setCurrentRow(current);
        OnSelChangeInd();
    }
}

const _INDCAP* IndSetDlg::selectedCaption() const
{
    const QListWidgetItem* item = m_IndList->currentItem();
    if (!item || !m_pCaptions)
        return nullptr;
    // The row cannot serve as index, because the list is sorted and the captions are not.
    const size_t i = item->data(Qt::UserRole).toULongLong();
    return i < m_pCaptions->size() ? &(*m_pCaptions)[i] : nullptr;
}

const _INDPARAM* IndSetDlg::selectedRecord()
{
    const _INDCAP* cap = selectedCaption();
    const int row = m_ParamList->currentRow();
    if (!cap || !m_pParams || row < 0)
        return nullptr;
    // The parameter list was filled from this same selection in order, so its row is the record's
    // position there. Selecting again makes sure the store is on this indicator.
    m_pParams->Select(cap->Id);
    return row < m_pParams->selCount() ? &m_pParams->selection()[static_cast<size_t>(row)] : nullptr;
}

void IndSetDlg::OnSelChangeInd()
{
    const _INDCAP* cap = selectedCaption();
    if (!cap)
        return;
    {
        // Without the block, clearing and filling would run OnSelChangeParam() on a partly built
        // list. It is called once at the end instead.
        const QSignalBlocker block(m_ParamList);
        m_ParamList->clear();
        if (m_pParams) {
            m_pParams->Select(cap->Id);
            for (const _INDPARAM& p : m_pParams->selection()) {
                // A name may fill its whole array without a terminator, so the search stops at the
                // array's end.
                const size_t n = std::find(std::begin(p.Name), std::end(p.Name), u'\0') - std::begin(p.Name);
                m_ParamList->addItem(QString::fromUtf16(p.Name, static_cast<qsizetype>(n)));
            }
        }
        if (m_ParamList->count() > 0)
            m_ParamList->setCurrentRow(0);
    }
    OnSelChangeParam();
}

void IndSetDlg::OnSelChangeParam()
{
    const _INDPARAM* p = selectedRecord();
    if (!p)
        return;
    const _INDPARAM rec = *p; // the spin's write below re-selects the store
    const int lower = paramInt(rec.Lower), upper = paramInt(rec.Upper);
    m_Spin->setRange(lower, upper);
    m_Spin->setPos(paramInt(rec.Value));

    const auto lower16 = static_cast<int16_t>(lower), upper16 = static_cast<int16_t>(upper);
    m_RangeText = QStringLiteral("(%1~%2)").arg(lower16).arg(upper16);
    const bool adjustable = lower16 != upper16;
    for (QWidget* w : {static_cast<QWidget*>(m_Adjust), static_cast<QWidget*>(m_Range),
                       static_cast<QWidget*>(m_ValueEdit), static_cast<QWidget*>(m_Spin)})
        w->setVisible(adjustable);
    // Set again from the copy, because a change of the edit's text during the calls above may have
    // overwritten m_Value.
    m_Value = paramInt(rec.Value);
    UpdateData(false);
}

bool IndSetDlg::UpdateData(bool save, bool typing)
{
    if (!save) {
        const QString text = QString::number(m_Value);
        // Setting an equal text would still move the cursor to the end and drop the undo history.
        if (m_ValueEdit->text() != text)
            m_ValueEdit->setText(text);
        m_Range->setText(m_RangeText.isEmpty() ? QStringLiteral("(--)") : m_RangeText);
        return true;
    }
    const QString text = m_ValueEdit->text().trimmed();
    bool ok = false;
    // Fails on "12.5" and also on a number too large for int, such as 3000000000.
    const int v = text.toInt(&ok);
    if (!ok) {
        if (!typing || (!text.isEmpty() && text != u'-' && text != u'+'))
            platform::messageBox(this, m_Texts.GetText(TNotInteger), {}, platform::MB_OK | platform::MB_ICONWARNING);
        // Also returned for the silent cases, so a lone "-" changes neither m_Value nor the store.
        return false;
    }
    m_Value = v;
    return true;
}

// Runs on every change of the text. With bounds 5 to 250, typing 120 offers 1, which is refused,
// then stores 12, then 120. The record is tested first, so without a selected parameter no message
// can appear.
void IndSetDlg::OnChangeValue()
{
    if (!selectedRecord() || !UpdateData(true, true))
        return;
    _INDPARAM rec = *selectedRecord();
    m_Spin->setRange(paramInt(rec.Lower), paramInt(rec.Upper));
    rec.Value = static_cast<float>(m_Value);
    m_pParams->Update(rec); // refused, silently, outside Lower..Upper
}

void IndSetDlg::OnResetOne()
{
    const _INDPARAM* p = selectedRecord();
    if (!p)
        return;
    m_Value = paramInt(p->Default);
    UpdateData(false);
    // Called directly because the edit sends no signal when it already shows the default. If it
    // did send one, the same value is just stored twice.
    OnChangeValue();
}

void IndSetDlg::OnResetAll()
{
    const _INDCAP* cap = selectedCaption();
    // A record implies a caption and a store, so this one test covers `cap` and m_pParams as well.
    if (!selectedRecord())
        return;
    m_pParams->Select(cap->Id);
    // Works on a copy, so the loop does not walk the store's own selection while updating the
    // store.
    const std::vector<_INDPARAM> records(m_pParams->selection().begin(), m_pParams->selection().end());
    for (_INDPARAM rec : records) {
        rec.Value = rec.Default;
        m_pParams->Update(rec);
    }
    // The loop touched only the store; this brings the controls in line for the selected
    // parameter.
    OnResetOne();
}

void IndSetDlg::OnDblClkInd()
{
    const _INDCAP* cap = selectedCaption();
    if (!cap)
        return;
    // The Id is handed back, not the row, which depends on the sorting. It is set before accept()
    // ends the dialog.
    m_SelInd = cap->Id;
    accept();
}

void IndSetDlg::accept()
{
    // Only the number's form is checked. With bounds 1 to 250, "999" still closes the dialog, and
    // the store keeps its earlier value.
    if (!UpdateData(true))
        return;
    QDialog::accept();
}

void IndSetDlg::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter arrives with KeypadModifier set. Enter with Ctrl, Shift or Alt, and other
    // keys such as Esc, go on to QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace plotrix
