/*
 * Supplies the captions, buttons and bottom row from which the skin dialogs are put together; OK
 * and Cancel are made by SkinButton like the other buttons, and their texts come from SkinCaption.
 */
#include "plotrix/skinedit/skin_dialog_parts.h"

#include "basic/langtext_rows.h"
#include "basic/qtext.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace plotrix {

namespace {

// In the order of SkinText; the words the program's other windows use for the same terms.
constexpr KtTextRow kCaptions[] = {
    {u"Skin Editor", u"皮肤编辑器", u"皮膚編輯器"},
    {u"OK", u"确定", u"確定"},
    {u"Cancel", u"取消", u"取消"},
    {u"Change", u"更改", u"更改"},
    {u"Change 1", u"更改1", u"更改1"},
    {u"Change 2", u"更改2", u"更改2"},
    {u"Save As...", u"另存为...", u"另存為..."},
    {u"Lists", u"列表", u"列表"},
    {u"Font", u"字体", u"字型"},
    {u"Base Colors", u"基本颜色", u"基本顏色"},
    {u"Gradient Colors", u"过渡颜色", u"過渡顏色"},
    {u"Edit", u"编辑", u"編輯"},
    {u"Color", u"颜色", u"顏色"},
    {u"Skin name:", u"输入皮肤名称:", u"輸入皮膚名稱:"},
    {u"Name:%1 Height:%2", u"名称:%1 高度:%2", u"名稱:%1 高度:%2"},
};

} // namespace

QString SkinCaption(SkinText which)
{
    // The table is filled anew on each call, and which is used directly as the row number.
    KtLangText table;
    KtFillTexts(table, kCaptions);
    return basic::q(table.GetText(which));
}

QPushButton* SkinButton(QDialog* dialog, int id, const QString& text, std::function<void()> slot)
{
    auto* b = new QPushButton(text, dialog);
    b->setObjectName(QString::number(id));
    // With the dialog as context, the connection ends when the dialog is destroyed.
    QObject::connect(b, &QPushButton::clicked, dialog, std::move(slot));
    return b;
}

QHBoxLayout* SkinOkCancelRow(QDialog* dialog, QWidget* left)
{
    auto* row = new QHBoxLayout;
    if (left)
        row->addWidget(left);
    row->addStretch();
    // accept() is virtual, so a dialog that overrides it, as EditSkinDlg does, gets its own checks
    // run by OK.
    QPushButton* ok = SkinButton(dialog, 1, SkinCaption(kSkinOk), [dialog] { dialog->accept(); });
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(SkinButton(dialog, 2, SkinCaption(kSkinCancel), [dialog] { dialog->reject(); }));
    return row;
}

} // namespace plotrix
