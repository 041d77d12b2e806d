// The control's files: the two column lists and the multi-account list.
#include "ordaxis/core/account_scrambler.h"
#include "ordaxis/core/account_secrets.h"
#include "ordaxis/core/ordaxis_ctrl.h"

#include "basic/formatfile.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

namespace ordaxis {

namespace {

// Reads up to the first null, or all N characters when there is none, so a field filled to the
// brim by a file record is not read past its end.
template <std::size_t N>
std::u16string textOf(const char16_t (&field)[N])
{
    return std::u16string(field, std::find(field, field + N, u'\0'));
}

// Cuts the text to N - 1 characters and zeroes the rest, so the field stays terminated and no tail
// of a longer old value remains: "abcde" into a field of 4 gives "abc" and a null.
template <std::size_t N>
void setText(char16_t (&field)[N], std::u16string_view text)
{
    const std::size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, field);
    std::fill(field + n, field + N, u'\0');
}

// The keys of an account's two secrets.
std::u16string secretKey(const _KT_MACCOUNTINFO& r, std::u16string_view which)
{
    // Built from the account as plain text, so it must be taken while that field is unscrambled; a
    // scrambled one would give another key and miss the stored secret.
    return textOf(r.branch) + u'/' + textOf(r.account) + u'/' + std::u16string(which);
}

template <std::size_t N>
void scrambleField(char16_t (&field)[N], bool forward)
{
    std::string narrow = platform::toNarrow(textOf(field));
    if (forward)
        ScrambleAccountText(narrow);
    else
        UnscrambleAccountText(narrow);
    setText(field, platform::toWide(narrow));
}

// Returns false only for a record of the wrong size, with the list emptied; a file that does not
// load counts as an empty list and returns true.
bool loadColumns(const std::string& path, ListBase<_COLUMNEDITOR>& list)
{
    list.RemoveAll(true);
    KtFormatFile file;
    file.SetKey(COrdaxisCtrl::kFileVersion, static_cast<int>(std::strlen(COrdaxisCtrl::kFileVersion)));
    if (file.LoadFromFile(path.c_str()) != KtFormatFile::Loaded)
        return true;
    for (int i = 0; i < file.GetItemCount(); ++i) {
        unsigned char* item = nullptr;
        const int length = file.GetItem(&item, i);
        // Records are raw struct bytes, so a change to the size of _COLUMNEDITOR makes existing
        // files fail here.
        if (length != static_cast<int>(sizeof(_COLUMNEDITOR))) {
            KtFormatFile::FreeBuffer(item);
            list.RemoveAll(true);
            return false;
        }
        std::memcpy(list.Add(), item, sizeof(_COLUMNEDITOR));
        KtFormatFile::FreeBuffer(item);
    }
    return true;
}

void saveColumns(const std::string& path, const ListBase<_COLUMNEDITOR>& list)
{
    KtFormatFile file;
    file.SetKey(COrdaxisCtrl::kFileVersion, static_cast<int>(std::strlen(COrdaxisCtrl::kFileVersion)));
    for (int i = 0; i < list.GetCount(); ++i)
        file.AddItem(list.GetAt(i), sizeof(_COLUMNEDITOR));
    file.SaveToFile(path.c_str());
}

} // namespace

void COrdaxisCtrl::LoadColumnLists()
{
    // A damaged first file stops the second from being read, and yesList_ then keeps what it held.
    if (loadColumns(notListPath_, notList_))
        loadColumns(yesListPath_, yesList_);
}

void COrdaxisCtrl::SaveColumnLists()
{
    if (notListPath_.empty())
        return;   // never initialised: nothing was loaded, nothing to keep
    saveColumns(notListPath_, notList_);
    saveColumns(yesListPath_, yesList_);
}

void COrdaxisCtrl::LoadMAccountData()
{
    mAccounts_.RemoveAll(true);
    KtFormatFile file;
    file.SetKey(kFileVersion, static_cast<int>(std::strlen(kFileVersion)));
    if (file.LoadFromFile(mAccountPath_.c_str()) == KtFormatFile::Loaded) {
        for (int i = 0; i < file.GetItemCount(); ++i) {
            unsigned char* item = nullptr;
            const int length = file.GetItem(&item, i);
            if (length != static_cast<int>(sizeof(_KT_MACCOUNTINFO))) {
                KtFormatFile::FreeBuffer(item);
                mAccounts_.RemoveAll(true);
                return;   // a damaged list is not announced
            }
            _KT_MACCOUNTINFO* r = mAccounts_.Add();
            std::memcpy(r, item, sizeof *r);
            KtFormatFile::FreeBuffer(item);
            // Unscrambling comes before the fetches below, because secretKey needs the plain
            // account.
            scrambleField(r->ownerId, false);
            scrambleField(r->account, false);
            scrambleField(r->certPath, false);
            setText(r->password, AccountSecrets::fetch(secretKey(*r, u"password")));
            setText(r->certPassword, AccountSecrets::fetch(secretKey(*r, u"certificate")));
        }
    }
    // Also reached when no file was loaded, with an empty list. The receiver gets the address of
    // the member list itself.
    FireGetApiData(7, address(&mAccounts_));
}

void COrdaxisCtrl::SaveMAccountData()
{
    if (mAccountPath_.empty())
        return;
    KtFormatFile file;
    file.SetKey(kFileVersion, static_cast<int>(std::strlen(kFileVersion)));
    for (int i = 0; i < mAccounts_.GetCount(); ++i) {
        // Works on a copy, so the list in memory keeps its plain fields and passwords.
        _KT_MACCOUNTINFO copy = *mAccounts_.GetAt(i);
        // Both secrets are stored before the account is scrambled, under the same plain key that
        // LoadMAccountData rebuilds.
        AccountSecrets::store(secretKey(copy, u"password"), textOf(copy.password));
        AccountSecrets::store(secretKey(copy, u"certificate"), textOf(copy.certPassword));
        scrambleField(copy.ownerId, true);
        scrambleField(copy.account, true);
        scrambleField(copy.certPath, true);
        // The passwords go only to AccountSecrets; zeroing the whole arrays keeps them out of the
        // record, which is written byte for byte.
        std::fill(std::begin(copy.password), std::end(copy.password), u'\0');
        std::fill(std::begin(copy.certPassword), std::end(copy.certPassword), u'\0');
        file.AddItem(&copy, sizeof copy);
    }
    file.SaveToFile(mAccountPath_.c_str());
}

} // namespace ordaxis
