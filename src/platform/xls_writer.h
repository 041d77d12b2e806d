#pragma once
// A small writer of Excel 97 workbooks (.xls, BIFF8): one compound file with one "Workbook"
// stream that holds the fonts, the cell formats (alignment, borders, solid fills), one or more
// sheets, the shared strings and merged cell ranges. It offers what the program's exports use:
// text labels with their alignment, merged ranges, and box styles over cell ranges.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::xls {

// Colour numbers of the box styles and their palette indexes in the default palette.
enum Colour : int { Black = 1, Turquoise = 30, LightYellow = 35, White = 40 };
// Palette index of a colour number (Black 8, Turquoise 40, LightYellow 43, White 9); -1 for a
// number the writer does not know.
int paletteIndex(int colour);

// Line styles of the format: 1 thin, 6 double (0 none).
constexpr int kThin = 1, kDouble = 6;
// Horizontal alignments 1 left, 2 centre, 3 right; vertical 1 centre.
constexpr int kLeft = 1, kCentre = 2, kRight = 3;
constexpr int kVCentre = 1;

class Sheet {
public:
    struct Edge {
        int style = 0;
        int colour = 0;   // palette index
    };
    struct Cell {
        int text = -1;    // shared string, -1 for none
        int hAlign = 0;   // 0 general
        int vAlign = 2;   // 2 bottom, the default
        Edge left, right, top, bottom;
        int fill = -1;    // palette index of a solid fill, -1 none
    };

    explicit Sheet(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }

    // A text label with the default format; returns its cell for the alignment.
    Cell& Label(int row, int column, const QString& text);
    // Merges the range (inclusive).
    void Merge(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // A box over the range: the outline in the border style and colour, every cell of the range
    // filled with the fill colour when the fill style is 1 (solid). Colours are colour numbers.
    // False when a colour number is unknown.
    bool Box(int firstRow, int firstColumn, int lastRow, int lastColumn, int borderStyle, int fillStyle,
             int borderColour, int fillColour);
    // Only the outline of the range, fills left as they are.
    bool Outline(int firstRow, int firstColumn, int lastRow, int lastColumn, int borderStyle, int borderColour);

    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }
    const std::vector<std::array<int, 4>>& merges() const { return merges_; }

private:
    friend class Workbook;
    Cell& cell(int row, int column) { return cells_[{row, column}]; }
    void outline(int firstRow, int firstColumn, int lastRow, int lastColumn, Edge edge);

    QString name_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<std::array<int, 4>> merges_;
    class Workbook* book_ = nullptr;
};

class Workbook {
public:
    Workbook();
    ~Workbook();
    Sheet& AddSheet(const QString& name);
    // The workbook as a compound file; empty when it does not fit the format.
    QByteArray Build() const;
    // Writes it to a temporary file beside the path and renames that over the path, so that an
    // existing file stays as it was when anything fails. False with the reason in `error`.
    bool Save(const QString& path, QString* error = nullptr) const;

private:
    friend class Sheet;
    int intern(const QString& text);

    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::vector<QString> strings_;
    std::map<QString, int> stringIndex_;
    int labels_ = 0;
};

} // namespace platform::xls
