#pragma once
// Window state kept between runs below Tessel\UserData: placement of dialogs by name and of
// frames by number, byte blobs under a pair of int32 keys (aux data) and commodity references.
//
// Aux data of key pair (A, B) lives in "AuxData:A:B"; with A = -1 in "{<layout file>}AuxData:A:B",
// so every screen layout keeps its own set. Blobs of 262,144 bytes or more are split over the
// values "ptr:1", "ptr:2", ... of a key named by the aux key and the value name; the reader must
// know the total size.

#include "quonda/drivers/symbase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace tessel {

constexpr std::uint32_t kAuxChunkSize = 262144;

class WindowState {
public:
    // layoutFile gives the current screen-layout file path (for keys with A = -1).
    explicit WindowState(std::function<std::string()> layoutFile);

    // The data centre's lookups for commodity references; null when there is no data centre.
    void setCommodityLookup(quonda::CommodityLookup* lookup) { lookup_ = lookup; }

    // The key of (A, B) below the settings root, e.g. u"Tessel\\UserData\\AuxData:3:0".
    std::u16string auxKey(std::int32_t a, std::int32_t b) const;

    // True when every write succeeded.
    bool saveAuxData(std::uint32_t size, std::u16string_view name, std::int32_t a, std::int32_t b, const void* data);
    // True when the value (every piece of a split one) exists with exactly the expected size.
    // A split value stays stored after reading; the next save replaces it.
    bool loadAuxData(std::uint32_t size, std::u16string_view name, std::int32_t a, std::int32_t b, void* out);

    void saveDlgSize(std::u16string_view name, const QWidget* window, bool visible);
    void loadDlgSize(QWidget* window, std::u16string_view name);
    bool saveFramePlacement(const QWidget* window, std::int32_t a);
    // True when a size or a maximised state was restored.
    bool loadFramePlacement(QWidget* window, std::int32_t a);

    // "hInfo" or "hInfo:[name]". Nothing is written for handle 0 or a code that does not fit.
    bool saveHInfo(std::int32_t a, std::int32_t b, std::u16string_view name, std::int64_t handle);
    std::int64_t loadHInfo(std::int32_t a, std::int32_t b, std::u16string_view name);

    // "hInfoList" (count x 84 bytes) and "hInfoListCount". While the list-save arm is off, one
    // call only re-arms it and stores nothing.
    void saveHInfoList(const std::int64_t* handles, std::int32_t count, std::int32_t a, std::int32_t b);
    // The handles of a stored list (0 for a commodity the data centre does not know); empty
    // when the count is missing or not positive, or the list does not match it.
    std::vector<std::int64_t> loadHInfoList(std::int32_t a, std::int32_t b);
    void setListSaveArmed(bool armed) { listSaveArmed_ = armed; }
    bool listSaveArmed() const { return listSaveArmed_; }

private:
    static std::u16string hInfoName(std::u16string_view name);

    std::function<std::string()> layoutFile_;
    quonda::CommodityLookup* lookup_ = nullptr;
    bool listSaveArmed_ = true;
};

} // namespace tessel
