#pragma once
// DlgZoomOutSetup: the compact window's settings dialog. Opacity, paging seconds and page size
// on sliders, the watch-list groups to show as check boxes (the position list is not offered),
// and "always on the top". OK ("Apply") takes the values; the groups count as changed only
// when a check differs from what the window had.

#include "tessel/compactwin/compact_settings.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QSlider;

namespace tessel {

class DlgZoomOutSetup : public QDialog {
public:
    enum { IDD = 110, IDC_OPACITY = 1049, IDC_SECONDS = 1050, IDC_PAGE_SIZE = 1051, IDC_GROUPS = 1052, IDC_ON_TOP = 1055 };

    // groupNames: every watch-list group; the last (the position list) is left out.
    DlgZoomOutSetup(const CompactSettings& settings, const std::vector<std::u16string>& groupNames,
                    QWidget* parent = nullptr);

    void OnOK();

    // The values after OK.
    const CompactSettings& result() const { return settings_; }
    bool groupsChanged() const { return groupsChanged_; }

    QSlider* opacitySlider() const { return opacity_; }
    QSlider* secondsSlider() const { return seconds_; }
    QSlider* pageSizeSlider() const { return pageSize_; }
    QListWidget* groupList() const { return groups_; }
    QCheckBox* onTopBox() const { return onTop_; }

private:
    CompactSettings settings_;
    bool groupsChanged_ = false;
    QSlider* opacity_ = nullptr;
    QSlider* seconds_ = nullptr;
    QSlider* pageSize_ = nullptr;
    QListWidget* groups_ = nullptr;
    QCheckBox* onTop_ = nullptr;
};

} // namespace tessel
