#pragma once
// The current user's registry: a tree of keys holding named, typed values, kept in one file.
//
// Key paths are names joined by backslashes below HKEY_CURRENT_USER ("Software\A\B"); a single
// trailing backslash is allowed, other empty names are not. Names are compared without regard
// to case. Values keep the type and the exact bytes they were written with. Sub-keys enumerate
// in name order, values in the order they were first written.
//
// The file is $TESSEL_REGISTRY_FILE, else $XDG_CONFIG_HOME/Tessel/registry.dat (XDG_CONFIG_HOME
// defaults to ~/.config). Every change is written to a temporary file that then replaces the
// old one, under a lock file, so other processes and a crash at any moment see either the old
// or the new tree. A file that cannot be read is moved aside to "<file>.damaged" and the
// registry starts empty. Safe to use from several threads.

#include "platform/regfile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

std::string storeFile();

bool keyExists(std::u16string_view path);
// Creates the key and any missing keys above it; true when the key exists afterwards.
bool createKey(std::u16string_view path);
// False when the key is missing, is the root, or still has sub-keys.
bool deleteKey(std::u16string_view path);

// The key must exist. A value of the same name (in any case) is replaced.
bool setValue(std::u16string_view path, std::u16string_view name, uint32_t type,
              const void *data, size_t size);
std::optional<RegValue> getValue(std::u16string_view path, std::u16string_view name);
bool deleteValue(std::u16string_view path, std::u16string_view name);

std::vector<RegValue> values(std::u16string_view path);
std::vector<std::u16string> subKeys(std::u16string_view path);

// The key at `path` and every key below it, depth first, each with its values: the key itself
// under `path` as given, each sub-key under its parent's path, a backslash (unless the parent's
// path ends with one) and its name. Empty when the key is missing.
std::vector<RegFileKey> collectTree(std::u16string_view path);

// Creates every key (root hive HKEY_CURRENT_USER only) and sets its values, as one change:
// either all of it is stored or, on any failure, none of it.
bool applyKeys(const std::vector<RegFileKey> &keys);

// Groups the changes this thread makes while it lives (a table of many values) into one: they
// are written once, when the outermost Batch ends, and other processes see all of them or none.
// Reads on this thread see the changes at once; other threads wait until the batch ends. When
// the lock file cannot be taken, each change is stored on its own as without a batch.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
};

// True when `path` names the key `base` or a key below it (names compared without regard to
// case); false when either is malformed.
bool isSameOrBelow(std::u16string_view path, std::u16string_view base);

// Splits a key path into names; nothing when the path is malformed (an empty name other than
// one trailing backslash).
std::optional<std::vector<std::u16string>> splitPath(std::u16string_view path);

} // namespace platform::registry
