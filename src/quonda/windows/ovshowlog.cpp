/*
 * Draws a strip of numbered pictures and shows log lines in a one-column table, each line with a
 * picture number of its own. AddLine passes text and number to LineModel, which inserts at the
 * top, drops old lines past its limits and tells the view through Qt's model signals. Pictures are
 * resolved late: the model stores the number, and the first request for an icon cuts the strip
 * into icons that later requests share. The window is the parent of both model and table.
 */
#include "quonda/windows/ovshowlog.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>

namespace quonda {

namespace {

constexpr int kImageSize = 16;

struct Line {
    QString text;
    int icon;
};

// One picture of the strip: a coloured badge with a mark. The first pictures carry the usual
// meanings of a log (information, warning, error, done, up, down, buy, sell); the rest are
// numbered badges in colours around the wheel.
void drawImage(QPainter& p, int n)
{
    const QRectF badge(1.5, 1.5, 13, 13);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {QColor(30, 100, 210), QColor(230, 170, 0), QColor(210, 40, 40),
                                     QColor(40, 160, 60), QColor(210, 40, 40), QColor(40, 160, 60),
                                     QColor(200, 30, 30), QColor(20, 140, 50)};
    // Hues are spread over the 33 pictures from 8 to 40: picture 8 gets 0, 9 gets 10 and 40 gets
    // 32 * 360 / 33 = 349, within the 0 to 359 that fromHsv accepts for a colour. The divisor
    // equals kImages - 8 and must change with it.
    const QColor colour = n < 8 ? colours[n] : QColor::fromHsv((n - 8) * 360 / 33, 170, 200);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    if (n == 1) {
        QPainterPath triangle;
        triangle.moveTo(8, 1.5);
        triangle.lineTo(14.5, 14.5);
        triangle.lineTo(1.5, 14.5);
        triangle.closeSubpath();
        p.drawPath(triangle);
    } else {
        p.drawEllipse(badge);
    }
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (n) {
    case 0: p.drawLine(QPointF(8, 7), QPointF(8, 11.5)); p.drawPoint(QPointF(8, 4.6)); break;
    case 1: p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap)); p.drawLine(QPointF(8, 6), QPointF(8, 10)); p.drawPoint(QPointF(8, 12.6)); break;
    case 2: p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5)); p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5)); break;
    case 3: p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5.5)})); break;
    case 4: case 6: p.drawPolyline(QPolygonF({QPointF(4.5, 9), QPointF(8, 5), QPointF(11.5, 9)})); p.drawLine(QPointF(8, 5.5), QPointF(8, 12)); break;
    case 5: case 7: p.drawPolyline(QPolygonF({QPointF(4.5, 7), QPointF(8, 11), QPointF(11.5, 7)})); p.drawLine(QPointF(8, 4), QPointF(8, 10.5)); break;
    default: {
        QFont font = p.font();
        font.setPixelSize(n - 8 >= 10 ? 8 : 10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        // The label counts from 1 at picture 8, so picture 40 reads 33.
        p.drawText(badge, Qt::AlignCenter, QString::number(n - 7));
        break;
    }
    }
}

// Cuts the strip into cells of 16 x 16; picture 2 comes from x 32 to 47. QPixmap needs a
// QGuiApplication, so this must not run during static initialization; iconOf calls it on first
// use.
std::vector<QIcon> makeIcons()
{
    std::vector<QIcon> icons;
    const QImage& strip = OVShowLog::imageStrip();
    for (int i = 0; i < OVShowLog::kImages; ++i)
        icons.emplace_back(QPixmap::fromImage(strip.copy(i * kImageSize, 0, kImageSize, kImageSize)));
    return icons;
}

} // namespace

const QImage& OVShowLog::imageStrip()
{
    static const QImage strip = [] {
        QImage image(kImages * kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        // save and restore undo the shift along with the pen, brush and font of each picture, so
        // drawImage can work in a cell that starts at 0, 0.
        for (int i = 0; i < kImages; ++i) {
            p.save();
            p.translate(i * kImageSize, 0);
            drawImage(p, i);
            p.restore();
        }
        return image;
    }();
    return strip;
}

// The lines, newest first, at most kMaxLines of at most kMaxCharacters together.
class OVShowLog::LineModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void add(const QString& text, int icon)
    {
        // The insertion is finished before a removal starts, so each announced row range matches
        // the list at that moment.
        beginInsertRows({}, 0, 0);
        lines_.push_front({text, icon});
        characters_ += text.size();
        endInsertRows();
        // The newest line stays, whatever its length.
        std::size_t keep = lines_.size();
        qsizetype dropped = 0;
        // Counts back from the oldest line without changing the list yet, so one removal covers
        // the whole range. With 4,000,050 characters and last lines of 30 and 40, the first leaves
        // 4,000,020 and the second 3,999,980, so two rows go.
        while (keep > 1 && (keep > static_cast<std::size_t>(kMaxLines) || characters_ - dropped > kMaxCharacters))
            dropped += lines_[--keep].text.size();
        if (keep < lines_.size()) {
            beginRemoveRows({}, static_cast<int>(keep), static_cast<int>(lines_.size()) - 1);
            lines_.resize(keep);
            characters_ -= dropped;
            endRemoveRows();
        }
    }
    void clear()
    {
        beginResetModel();
        lines_.clear();
        characters_ = 0;
        endResetModel();
    }
    qsizetype characters() const { return characters_; }
    // No range check: lineText and lineIcon pass their row straight on, so it must lie within 0 to
    // lineCount() - 1.
    const Line& at(int row) const { return lines_[static_cast<size_t>(row)]; }
    QIcon iconOf(int row) const
    {
        static const std::vector<QIcon> icons = makeIcons();
        const int n = at(row).icon;
        // A line may be stored with any number; those outside 0 to 40 give a null icon here, which
        // data turns into an empty QVariant so that the view draws no picture.
        return n >= 0 && n < kImages ? icons[static_cast<size_t>(n)] : QIcon();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(lines_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole)
            return at(index.row()).text;
        if (role == Qt::DecorationRole) {
            const QIcon icon = iconOf(index.row());
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole ? QStringLiteral("Log") : QVariant();
    }

private:
    std::deque<Line> lines_;
    // Must change together with lines_, as add and clear do; it spares add from summing up to
    // 10,000 texts for each new line.
    qsizetype characters_ = 0;   // of all the lines
};

OVShowLog::OVShowLog(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      model_(new LineModel(this)), list_(new QTableView(this))
{
    setWindowTitle(QStringLiteral("ShowLog"));
    resize(365, 265);
    list_->setObjectName(QStringLiteral("list209"));
    list_->setModel(model_);
    list_->horizontalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows of 16 + 4 = 20 pixels spare the table from measuring the content of its lines.
    list_->verticalHeader()->setDefaultSectionSize(kImageSize + 4);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setIconSize(QSize(kImageSize, kImageSize));
    list_->setShowGrid(true);
    list_->setWordWrap(false);
}

OVShowLog::~OVShowLog() = default;

void OVShowLog::AddLine(const QString& text, int icon)
{
    model_->add(text, icon);
}

void OVShowLog::Clear()
{
    model_->clear();
}

int OVShowLog::lineCount() const
{
    return model_->rowCount();
}

qsizetype OVShowLog::characterCount() const
{
    return model_->characters();
}

QString OVShowLog::lineText(int row) const
{
    return model_->at(row).text;
}

QIcon OVShowLog::lineIcon(int row) const
{
    return model_->iconOf(row);
}

void OVShowLog::closeEvent(QCloseEvent* event)
{
    // The window is hidden, not destroyed: the next line shows it again with its lines.
    event->ignore();
    hide();
}

void OVShowLog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    list_->setGeometry(0, 0, width(), height());
}

} // namespace quonda
