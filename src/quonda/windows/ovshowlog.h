#pragma once
// The script log window: a small resizable window of one column in which trading scripts write
// lines, each with a picture chosen by number from a strip of 41 16 x 16 images; the newest
// line is the first and the list keeps the last 10,000 lines, and no more of them than hold
// 4,000,000 characters (8 MB) together: the oldest go first. Closing hides it; it keeps its lines.

#include <QAbstractListModel>
#include <QIcon>
#include <QWidget>

#include <deque>
#include <vector>

class QTableView;

namespace quonda {

class OVShowLog : public QWidget {
public:
    static constexpr int kListId = 209;
    static constexpr int kMaxLines = 10000;
    static constexpr qsizetype kMaxCharacters = 4000000;
    static constexpr int kImages = 41;

    // parent: the owner window, or null for a window of its own.
    explicit OVShowLog(QWidget* parent);
    ~OVShowLog() override;

    // Inserts the line at the top; an icon outside the strip gives no picture.
    void AddLine(const QString& text, int icon);
    void Clear();

    int lineCount() const;
    // The characters of all its lines.
    qsizetype characterCount() const;
    QString lineText(int row) const;
    // The picture of a row; null when it has none.
    QIcon lineIcon(int row) const;
    QTableView* list() const { return list_; }

    // The strip of pictures (656 x 16), drawn once.
    static const QImage& imageStrip();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class LineModel;
    LineModel* model_;
    QTableView* list_;
};

} // namespace quonda
