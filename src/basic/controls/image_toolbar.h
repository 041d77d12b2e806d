#pragma once
// Wn_ImageToolBar: a toolbar whose button pictures come from three strip bitmaps (normal, hot
// and disabled) and whose tooltips come from a table by command identifier.

#include "platform/image_list.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include <array>

class QAction;

namespace basic {

class ToolTipCtrl;

class Wn_ImageToolBar : public QToolBar {
    Q_OBJECT
public:
    enum ImageRole { Normal = 0, Hot = 1, Disabled = 2 };

    // Colour of the strip bitmaps that is drawn transparent.
    static constexpr platform::COLORREF kMaskColour = platform::rgb(0, 255, 24);

    explicit Wn_ImageToolBar(QWidget* parent = nullptr);

    // Drops the current image lists and loads the three strip files (images of the given
    // size). 0, and no images, when the normal file cannot be loaded; otherwise the number of
    // lists set (1 to 3).
    int SetImageLists(int imageWidth, int imageHeight, const QString& normalFile, const QString& hotFile,
                      const QString& disabledFile);
    // Adds one enabled button for the command. A text of "|" adds a separator. The text is
    // shown only on a toolbar without images; a non-empty tooltip is kept for the command.
    // Returns the number of buttons (separators included).
    int AddButton(int imageIndex, const QString& text, unsigned commandId, const QString& tooltip = QString());
    // The tooltip of a command: false when none is kept.
    bool OnGetInfoTip(unsigned commandId, QString& tip) const;
    // Hands the buttons' tips to a tooltip control (null: back to the bar's own table). A button
    // the control has no tool for keeps the bar's own tip. An "always tip" control's tips show
    // also while the window is inactive.
    void SetToolTips(ToolTipCtrl* tips);
    ToolTipCtrl* GetToolTips() const;
    // What the button at `index` shows as its tip; empty for none.
    QString tipOf(int index) const;
    // Every button, those added later too, is at least this large.
    void SetButtonSize(const QSize& size);
    QSize buttonSize() const { return buttonSize_; }
    // The index of the first button carrying the command (separators count), or -1.
    int CommandToIndex(unsigned commandId) const;
    // A button's rectangle in toolbar coordinates; empty for a bad index.
    QRect GetItemRect(int index) const;
    // Gives button `index` another command (a busy button takes a command no menu has).
    void SetCommandId(int index, unsigned commandId);
    // Shows picture `imageIndex` of the image lists on button `index` (a toggle's two states).
    void SetButtonImage(int index, int imageIndex);

    bool hasImages() const { return hasImages_; }
    const platform::ImageList& imageList(ImageRole role) const { return lists_[std::size_t(role)]; }
    int buttonCount() const { return int(actions().size()); }
    QAction* buttonAt(int i) const;
    unsigned commandOf(const QAction* button) const;

signals:
    // A button was clicked.
    void commandTriggered(unsigned commandId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyImages(QAction* button);

    bool tipFor(const QWidget* tool, unsigned commandId, QString& tip) const;

    QHash<unsigned, QString> tooltips_;
    QPointer<ToolTipCtrl> tips_;
    QSize buttonSize_;
    std::array<platform::ImageList, 3> lists_;
    bool hasImages_ = false;
};

} // namespace basic
