#pragma once
// SetRadarItemPro: the sheet that edits the alert conditions of one commodity of the alert
// watch lists, in three pages over the same six slots: the thresholds (RadarItemPage), the
// sound of each condition (RadarItemSoundPage) and the re-arming of fired conditions
// (RadarItemResetPage). The pages work on the store's records in place; only pages the user
// opened write anything, and only when the sheet ends with OK.
//
// A slot is bound to the commodity's condition of its field and comparison (the last such
// condition wins); slots without a condition stay disabled.

#include "basic/langtext.h"
#include "tessel/watchlist/user_com_radar.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tessel {

class TesselApp;

// A 64-bit time as local time in a strftime pattern; empty for a null pattern or a time that
// cannot be converted or does not fit 128 characters.
std::u16string FormatTime64(const char16_t* pattern, std::int64_t time);

// A threshold as typed: "1,000" reads as 1000; nullopt when the text starts with no number.
std::optional<double> ParseThreshold(const QString& text);

class RadarItemPageBase : public QWidget {
public:
    static constexpr int kSlots = 6;

    RadarItemPageBase(TesselApp& app, QWidget* parent);

    int groupIndex = -1;
    int itemIndex = -1;

    // Binds the slots to the commodity's conditions and shows them; once.
    void Init();
    bool initialised() const { return initialised_; }
    // Checks the page before the sheet ends; false keeps the sheet open.
    virtual bool Validate() { return true; }
    // Writes the slots back into the bound conditions.
    virtual void OnOK() = 0;

    QLineEdit* edit(int slot) const { return edits_[static_cast<std::size_t>(slot)]; }
    _USRADAR* record(int slot) const { return records_[static_cast<std::size_t>(slot)]; }
    static const int kEditIds[kSlots];

protected:
    // Shows a bound slot's value in its edit.
    virtual void fill(int slot, const _USRADAR& record) = 0;
    // The slots' labels and edits in a grid; `extra` adds the page's buttons of a row.
    void layOut(const std::function<void(int slot, QGridLayout* grid, int row)>& extra = {});

    TesselApp& app_;
    std::array<QLineEdit*, kSlots> edits_{};
    std::array<_USRADAR*, kSlots> records_{};
    bool initialised_ = false;
};

class RadarItemPage : public RadarItemPageBase {
public:
    RadarItemPage(TesselApp& app, QWidget* parent);
    bool Validate() override;
    void OnOK() override;

protected:
    void fill(int slot, const _USRADAR& record) override;
};

class RadarItemSoundPage : public RadarItemPageBase {
public:
    RadarItemSoundPage(TesselApp& app, QWidget* parent);
    bool Validate() override;
    void OnOK() override;
    // The test button of a slot: plays the slot's sound.
    void OnTest(int slot);
    // The browse button's choice (the file dialog's answer).
    void OnBrowse(int slot);
    KtLangText& texts() { return texts_; }

protected:
    void fill(int slot, const _USRADAR& record) override;

private:
    // An edit that names no wave file is reported and emptied; false then.
    bool checkWave(int slot);
    KtLangText texts_;
};

class RadarItemResetPage : public RadarItemPageBase {
public:
    RadarItemResetPage(TesselApp& app, QWidget* parent);
    void OnOK() override;
    // The reset button of a slot.
    void OnReset(int slot);

protected:
    void fill(int slot, const _USRADAR& record) override;
};

class SetRadarItemPro : public QDialog {
public:
    enum Page { kConditionPage = 0, kSoundPage = 1, kResetPage = 2 };

    SetRadarItemPro(TesselApp& app, const QString& caption, QWidget* parent, int firstPage);

    // The commodity: its group and its place in the group, for the sheet and its pages.
    void SetIndices(int group, int item);
    QTabWidget* tabs() const { return tabs_; }
    RadarItemPage& conditionPage() { return *condition_; }
    RadarItemSoundPage& soundPage() { return *sound_; }
    RadarItemResetPage& resetPage() { return *reset_; }
    int groupIndex() const { return group_; }
    int itemIndex() const { return item_; }

    // OK: every opened page checks, then writes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    RadarItemPageBase* page(int n) const;

    QTabWidget* tabs_;
    RadarItemPage* condition_;
    RadarItemSoundPage* sound_;
    RadarItemResetPage* reset_;
    int first_;
    int group_ = -1;
    int item_ = -1;
};

} // namespace tessel
