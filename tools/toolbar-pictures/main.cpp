// toolbar-pictures: draws the picture strips of the toolbars from the symbolic icons of an icon
// theme, run at build time.
//
//   toolbar-pictures <icon theme folder> <ToolBarBmp folder>
//
// Writes, for each language folder (EM for English, CH, TW and HK for the Chinese interfaces),
// the strips the main window and the chart windows read: 1.bmp, 2.bmp, 3.bmp (main, edition and
// market toolbars), zoom-1.bmp and LogIn-1.bmp, 4.bmp, 5.bmp and 6.bmp (the chart function bar),
// each with its hot ("11.bmp", "zoom-2.bmp") and disabled ("1111.bmp", "zoom-4.bmp") strip.
// A picture is the button's icon with its caption, as the toolbars show no text once they have
// pictures: the icon above the caption at 48 x 38 (English), beside it at 68 x 27 (Chinese), the
// zoom toolbar's too, so that no button is a bare icon in one language. Where the pictures are transparent
// they hold the mask colour (0, 255, 24); edges are not blended into it, so no green fringe shows.
#include "caption_layout.h"
#include "tessel/frame/tool_bar_texts.h"
#include "tessel/views/chart_func_toolbar_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <span>
#include <vector>

namespace {

enum class Table { Buttons, Chart };

// One picture: the icon's name in the theme (empty: none) and the caption's text number.
struct Picture {
    const char* icon;
    int text;   // -1: no caption
};

struct Strip {
    const char* names[3];   // normal, hot, disabled
    Table table;
    std::vector<Picture> pictures;   // by image index
};

// Pictures by image index, each for the button that shows it (the built-in tables of the
// toolbars); an index no built-in button uses takes the text of its own number where that names
// a button, else an icon alone.
const std::vector<Strip>& strips()
{
    static const std::vector<Strip> all = {
        {{"1.bmp", "11.bmp", "1111.bmp"},
         Table::Buttons,
         {{"view-list", 0},           {"view-restore", 1},      {"network-transmit-receive", 2},
          {"alarm", 3},               {"folder", 4},            {"x-office-presentation", 5},
          {"document-send", 6},       {"media-seek-forward", 7}, {"system-run", 19},
          {"input-mouse", 8},         {"application-rss+xml", 9}, {"zoom-fit-best", 11},
          {"document-print", 12},     {"color-select", 13},     {"go-home", 14},
          {"view-grid", 46},          {"chat-message-new", 16}, {"dialog-information", 48},
          {"network-server", 50},     {"system-search", 51}}},
        {{"2.bmp", "22.bmp", "2222.bmp"},
         Table::Buttons,
         {{"go-home", 40},            {"go-home", 40},          {"go-home", 40},
          {"go-home", 40},            {"go-home", 15},          {"go-home", 40},
          {"preferences-system", 10}, {"go-home", 40},          {"go-home", 17},
          {"audio-headset", 18},      {"go-home", 14},          {"help-contents", 37}}},
        {{"3.bmp", "33.bmp", "3333.bmp"},
         Table::Buttons,
         {{"x-office-document", 24},  {"application-rss+xml", 25}, {"dialog-information", 26},
          {"x-office-document", 24},  {"view-sort-descending", 27}, {"view-sort-ascending", 28},
          {"x-office-spreadsheet", 27}, {"view-sort-ascending", 28}, {"find-location", 29},
          {"system-search", 30},      {"alarm", 31},            {"edit-find", 32},
          {"emblem-documents", 33},   {"dialog-warning", 34},   {"x-office-calendar", 35},
          {"x-office-spreadsheet", 36}, {"night-light", 41},    {"help-contents", 37},
          {"chat-message-new", 42},   {"x-office-spreadsheet", 43}}},
        {{"zoom-1.bmp", "zoom-2.bmp", "zoom-4.bmp"}, Table::Buttons, {{"zoom-in", 20}, {"zoom-out", 21}}},
        {{"LogIn-1.bmp", "LogIn-2.bmp", "LogIn-4.bmp"}, Table::Buttons, {{"network-transmit-receive", 2}}},
        {{"4.bmp", "44.bmp", "4444.bmp"},
         Table::Chart,
         {{"folder", 0},              {"object-flip-horizontal", 1}, {"zoom-in", 2},
          {"zoom-out", 3},            {"view-refresh", 31},     {"find-location", 4},
          {"document-edit", 5},       {"insert-text", 6},       {"edit-delete", 7},
          {"view-grid", 8},           {"document-print", 33}}},
        {{"5.bmp", "55.bmp", "5555.bmp"},
         Table::Chart,
         {{"media-playback-pause", 10}, {"view-dual", 11}, {"format-justify-left", 12},
          {"view-continuous", 13},    {"view-list-bullet", 14}}},
        {{"6.bmp", "66.bmp", "6666.bmp"},
         Table::Chart,
         {{"alarm", 15},              {"x-office-calendar", 16}, {"x-office-calendar", 17},
          {"x-office-calendar", 18},  {"x-office-calendar", 19}, {"x-office-calendar", 20},
          {"x-office-calendar", 21},  {"x-office-calendar", 22}, {"x-office-calendar", 23},
          {"alarm", 24},              {"zoom-fit-best", 9},     {"dialog-warning", 34},
          {"edit-undo", 32}}},
    };
    return all;
}

struct Language {
    const char* folder;
    int column;   // 0 English, 1 simplified, 2 traditional
};
constexpr Language kLanguages[] = {{"EM", 0}, {"CH", 1}, {"TW", 2}, {"HK", 2}};

constexpr QRgb kMask = qRgb(0, 255, 24);

QString caption(Table table, int text, int column)
{
    const std::span<const KtTextRow> rows =
        table == Table::Buttons ? std::span<const KtTextRow>(tessel::kToolBarButtonTexts)
                                : std::span<const KtTextRow>(tessel::kChartToolBarTexts);
    if (text < 0 || text >= int(rows.size()))
        return {};
    const KtTextRow& row = rows[std::size_t(text)];
    const char16_t* t = column == 0 ? row.english : column == 1 ? row.simplified : row.traditional;
    return QString::fromUtf16(t).trimmed();
}

// The symbolic icon of the theme in one colour; null when the theme has no such icon.
QImage icon(const QString& theme, const char* name, int side, QColor ink)
{
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (!name || !*name)
        return out;
    static const char* const kPlaces[] = {"actions", "apps", "categories", "devices", "emblems", "legacy",
                                          "mimetypes", "places", "status"};
    for (const char* place : kPlaces) {
        const QString file = QStringLiteral("%1/scalable/%2/%3-symbolic.svg").arg(theme, place, name);
        if (!QFileInfo::exists(file))
            continue;
        QSvgRenderer svg(file);
        if (!svg.isValid())
            break;
        QPainter p(&out);
        svg.render(&p, QRectF(0, 0, side, side));
        // The symbolic icons are drawn in one dark colour: they take the wanted one instead.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(out.rect(), ink);
        return out;
    }
    std::fprintf(stderr, "toolbar-pictures: the theme has no icon %s\n", name);
    return out;
}

// One picture, drawn on transparent.
QImage picture(const QString& theme, const Picture& p, Table table, int column, QSize size, QColor ink)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    const QString text = caption(table, p.text, column);
    if (column == 0) {
        // English: the icon above, the caption below; a caption of two lines takes a smaller
        // icon.
        const CaptionLayout laid = LayOutCaption(text, size.width() - 2);
        const bool twoLines = laid.lines.size() > 1;
        const int side = text.isEmpty() ? 28 : twoLines ? 14 : 20;
        painter.drawImage((size.width() - side) / 2, text.isEmpty() ? (size.height() - side) / 2 : twoLines ? 1 : 2,
                          icon(theme, p.icon, side, ink));
        if (!text.isEmpty()) {
            painter.setFont(laid.font);
            painter.setPen(ink);
            const int top = twoLines ? side + 2 : 23;
            const int height = (size.height() - top - 1) / int(laid.lines.size());
            for (int i = 0; i < laid.lines.size(); ++i)
                painter.drawText(QRect(1, top + i * height, size.width() - 2, height), Qt::AlignHCenter | Qt::AlignVCenter,
                                 laid.lines[i]);
        }
    } else {
        // Chinese: the icon at the left, the caption beside it.
        const int side = 18;
        const int x = text.isEmpty() ? (size.width() - side) / 2 : 2;
        painter.drawImage(x, (size.height() - side) / 2, icon(theme, p.icon, side, ink));
        if (!text.isEmpty()) {
            const QRect room(side + 4, 0, size.width() - side - 5, size.height());
            const CaptionLayout laid = LayOutChineseCaption(text, room.width(), room.height());
            painter.setFont(laid.font);
            painter.setPen(ink);
            const int height = room.height() / int(laid.lines.size());
            for (int i = 0; i < laid.lines.size(); ++i)
                painter.drawText(QRect(room.left(), i * height, room.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                                 laid.lines[i]);
        }
    }
    return out;
}

// The strip on the mask colour: a pixel at least two fifths covered takes the picture's colour, any
// other the mask.
QImage masked(const QImage& drawn)
{
    QImage out(drawn.size(), QImage::Format_RGB32);
    const QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = straight.pixel(x, y);
            out.setPixel(x, y, qAlpha(c) >= 100 ? qRgb(qRed(c), qGreen(c), qBlue(c)) : kMask);
        }
    return out;
}

bool writeStrip(const QString& theme, const QString& folder, const Strip& s, int column)
{
    const bool chinese = column != 0;
    const QSize size = chinese ? QSize(68, 27) : QSize(48, 38);
    // Normal, hot (the highlight colour) and disabled (grey).
    const QColor inks[3] = {QColor(0x2E, 0x34, 0x36), QColor(0x1C, 0x71, 0xD8), QColor(0x9A, 0x99, 0x96)};
    for (int role = 0; role < 3; ++role) {
        QImage strip(size.width() * int(s.pictures.size()), size.height(), QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        for (std::size_t i = 0; i < s.pictures.size(); ++i)
            p.drawImage(int(i) * size.width(), 0,
                        picture(theme, s.pictures[i], s.table, column, size, inks[role]));
        p.end();
        const QString file = folder + QLatin1Char('/') + QLatin1String(s.names[role]);
        if (!masked(strip).save(file, "BMP")) {
            std::fprintf(stderr, "toolbar-pictures: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: toolbar-pictures <icon theme folder> <ToolBarBmp folder>\n");
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QFileInfo(theme + QStringLiteral("/scalable")).isDir()) {
        std::fprintf(stderr, "toolbar-pictures: %s holds no scalable icons\n", argv[1]);
        return 1;
    }
    for (const Language& l : kLanguages) {
        const QString folder = out + QLatin1Char('/') + QLatin1String(l.folder);
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "toolbar-pictures: cannot make %s\n", qPrintable(folder));
            return 1;
        }
        for (const Strip& s : strips())
            if (!writeStrip(theme, folder, s, l.column))
                return 1;
    }
    return 0;
}
