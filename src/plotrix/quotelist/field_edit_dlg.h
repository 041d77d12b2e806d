#pragma once
// FieldEditDlg: the quote list's column editor. The left list offers every column of the column
// database that is not shown yet, the right list holds the shown columns in their order; the
// user moves columns between them, reorders the shown ones, or restores the default set.
// Apply writes the shown columns into the current column file (as both parts of a T-layout
// file); the panel takes them when it loads that file again.

#include "plotrix/common/records.h"

#include "basic/langtext.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace plotrix {

class FieldEditDlg : public QDialog {
public:
    // Paths: column database, current column file, default column file (in that order).
    FieldEditDlg(std::vector<std::u16string> paths, QWidget* parent = nullptr);

    // The buttons (also reached by double clicks in the lists).
    void Add();
    void Remove();
    void Up();
    void Down();
    void Restore();
    // Apply: writes the current column file, then ends the dialog with OK.
    void accept() override;

    QListWidget* allColumns() const { return all_; }
    QListWidget* currentColumns() const { return current_; }
    const std::vector<_FIELDN>& available() const { return database_; }
    const std::vector<_FIELDN>& shown() const { return shown_; }
    KtLangText& texts() { return texts_; }

private:
    // One column file as the editor reads it: the left columns (a short file is padded with
    // zeroed records), and whether a centre and at least one right column follow.
    bool readFile(const std::u16string& path, std::vector<_FIELDN>& columns, bool& hasRight);
    // Reads the database and the file at `second`; false when the second cannot be read.
    bool load(const std::u16string& second, bool* secondHasRight = nullptr);
    void fill(QListWidget* view, const std::vector<_FIELDN>& columns);
    void fillBoth();
    std::vector<int> selectedRows(QListWidget* view) const;
    void selectRows(QListWidget* view, const std::vector<int>& rows, bool scrollToLast);
    void warn(int text);

    std::vector<std::u16string> paths_;
    std::vector<_FIELDN> database_;
    std::vector<_FIELDN> shown_;
    _FIELDN centre_;
    bool filesRead_ = false;
    bool currentHasRight_ = false;
    KtLangText texts_;
    KtLangText captions_;
    QListWidget* all_ = nullptr;
    QListWidget* current_ = nullptr;
};

} // namespace plotrix
