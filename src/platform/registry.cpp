/*
 * Keeps a registry-like tree of keys and values in memory, backed by one file shared between
 * processes. The public functions split paths and work on the tree through a single Store. Its
 * read reloads the tree when the file has changed; its change also takes a lock file, applies the
 * edit and saves the whole tree. A Batch holds both locks over several changes and saves once at
 * its end. setValue, createKey and applyKeys first look whether the store already holds what they
 * would write, and then skip the save.
 */
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringView>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::registry {

namespace {

// A key of the tree. Values stay in the order they were added, while the order of children must be
// kept for the binary search in lowerBound.
struct Node {
    std::u16string name;
    std::vector<RegValue> values;
    std::vector<std::unique_ptr<Node>> children; // sorted by name, without regard to case
};

// Serves both for sorting and for equality. The two must agree, or lowerBound would miss children
// that exist.
int compareNames(std::u16string_view a, std::u16string_view b)
{
    return QStringView(a.data(), qsizetype(a.size()))
        .compare(QStringView(b.data(), qsizetype(b.size())), Qt::CaseInsensitive);
}

// Gives the first child not less than name: the match if there is one, otherwise the place where
// inserting keeps the order.
std::vector<std::unique_ptr<Node>>::iterator lowerBound(Node &node, std::u16string_view name)
{
    return std::lower_bound(node.children.begin(), node.children.end(), name,
                            [](const std::unique_ptr<Node> &c, std::u16string_view n) {
                                return compareNames(c->name, n) < 0;
                            });
}

Node *child(Node &node, std::u16string_view name)
{
    auto it = lowerBound(node, name);
    return it != node.children.end() && compareNames((*it)->name, name) == 0 ? it->get() : nullptr;
}

// A key that exists already is returned with the spelling it was created with.
Node *addChild(Node &node, std::u16string_view name)
{
    auto it = lowerBound(node, name);
    if (it != node.children.end() && compareNames((*it)->name, name) == 0)
        return it->get();
    auto fresh = std::make_unique<Node>();
    fresh->name = std::u16string(name);
    return node.children.insert(it, std::move(fresh))->get();
}

RegValue *findValue(Node &node, std::u16string_view name)
{
    for (RegValue &v : node.values)
        if (compareNames(v.name, name) == 0)
            return &v;
    return nullptr;
}

void putValue(Node &node, RegValue value)
{
    if (RegValue *old = findValue(node, value.name)) {
        // Replaced in place, so the value keeps its position and the spelling of its name.
        old->type = value.type;
        old->data = std::move(value.data);
    } else {
        node.values.push_back(std::move(value));
    }
}

std::u16string joinPath(std::u16string_view parent, std::u16string_view name)
{
    std::u16string path(parent);
    // An empty parent adds no separator, so top-level keys come out as plain names.
    if (!path.empty() && path.back() != u'\\')
        path += u'\\';
    path += name;
    return path;
}

// A parent is listed before its children, and a key without values is listed too, so empty keys
// survive a save.
void collect(const Node &node, const std::u16string &path, std::vector<RegFileKey> &out)
{
    out.push_back({kHkeyCurrentUser, path, node.values});
    for (const auto &c : node.children)
        collect(*c, joinPath(path, c->name), out);
}

// Identity of the file last read or written: a rename always gives a new inode.
struct FileId {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileId &) const = default;
};

FileId identify(const std::string &file)
{
    struct stat st{};
    // A file that cannot be examined gives the default id. Two misses in a row compare equal, and
    // sync then keeps the tree it has.
    if (::stat(file.c_str(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// The mutex orders the threads of this process, the lock file orders writers in different
// processes. Readers do without the lock file, because a save replaces the file by a rename and
// they meet either the old contents or the new.
class Store {
public:
    // Runs fn on the current tree, read from the file when it changed since.
    template <typename Fn>
    auto read(Fn fn)
    {
        std::lock_guard guard(mutex_);
        sync();
        // The result is returned by value while the mutex is held. fn must not hand out pointers
        // into the tree, since a later sync may rebuild it.
        return fn(root_);
    }

    // Runs fn under the lock file on the current tree and stores the tree when fn returns true.
    // Inside a batch the change stays in the tree until the batch ends.
    bool change(const std::function<bool(Node &)> &fn)
    {
        std::lock_guard guard(mutex_);
        const std::string file = storeFile();
        // The batch holds the lock file already; taking it again here would wait for itself.
        if (batchLock_ && file == batchFile_) {
            // Every change leaves the tree as it was when it fails, so the batch's earlier
            // changes stay.
            if (!fn(root_))
                return false;
            batchDirty_ = true;
            return true;
        }
        // The lock file lies beside the store, so the folder has to exist before locking.
        QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath());
        QLockFile lock(QString::fromStdString(file + ".lock"));
        // In milliseconds: a lock file older than 30 seconds counts as left behind.
        lock.setStaleLockTime(30000);
        if (!lock.lock())
            return false;
        // Done after locking, so the edit builds on what another process may have saved while this
        // one waited.
        sync();
        if (!fn(root_)) {
            // fn may have changed part of the tree before failing: read the file again.
            loadedId_ = {};
            // Clearing the name matters as much as the id: with no file on disk the default id
            // would match, and the half-changed tree would be kept.
            loadedFile_.clear();
            return false;
        }
        bool ok = save(file);
        // The tree now holds a change the file lacks, so it is dropped and read again at the next
        // access.
        if (!ok) {
            loadedFile_.clear();
            loadedId_ = {};
        }
        return ok;
    }

    // A batch holds the mutex and the lock file from its start to its end; nested batches join
    // the outermost one.
    void beginBatch()
    {
        // Stays locked until endBatch, so other threads wait even to read, and the batch must end
        // on the thread that began it.
        mutex_.lock();
        // Counted before anything can fail, so endBatch always finds a matching step to undo.
        if (batchDepth_++ > 0)
            return;
        const std::string file = storeFile();
        QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath());
        auto lock = std::make_unique<QLockFile>(QString::fromStdString(file + ".lock"));
        lock->setStaleLockTime(30000);
        if (!lock->lock())
            return; // each change then takes the lock on its own, as outside a batch
        // Later syncs within the batch find the same file identity while other writers wait for
        // the lock, so they do not throw away the unsaved changes.
        sync();
        batchLock_ = std::move(lock);
        batchFile_ = file;
        batchDirty_ = false;
    }

    void endBatch()
    {
        // Only the outermost end saves. The save comes before the lock file is released, or
        // another process could write in between and be overwritten.
        if (--batchDepth_ == 0 && batchLock_) {
            if (batchDirty_ && !save(batchFile_)) {
                qWarning("registry: %s could not be written; the batch of changes is lost",
                         batchFile_.c_str());
                loadedFile_.clear();
                loadedId_ = {};
            }
            batchLock_.reset();
        }
        mutex_.unlock();
    }

private:
    void sync()
    {
        const std::string file = storeFile();
        // Taken before the file is opened. If another process replaces the file in between, the
        // older id is recorded and the next sync reads again.
        FileId id = identify(file);
        if (file == loadedFile_ && id == loadedId_)
            return;
        root_ = Node{};
        loadedFile_ = file;
        loadedId_ = id;
        if (!id.exists)
            return;
        QFile f(QString::fromStdString(file));
        if (!f.open(QIODevice::ReadOnly))
            return;
        QByteArray bytes = f.readAll();
        f.close();
        std::vector<uint8_t> data(bytes.begin(), bytes.end());
        std::string error;
        auto keys = decodeRegFile(data, &error);
        if (keys) {
            for (const RegFileKey &k : *keys) {
                // A path that decodes but cannot be split makes the whole file count as damaged;
                // the part of the tree built so far is discarded below.
                if (!apply(root_, k)) {
                    keys.reset();
                    error = "a key path is malformed";
                    break;
                }
            }
        }
        if (!keys) {
            qWarning("registry: %s is damaged (%s); moved aside, starting empty", file.c_str(),
                     error.c_str());
            root_ = Node{};
            // The rename does not overwrite, so an earlier damaged copy has to go first. One such
            // copy is kept.
            QFile::remove(QString::fromStdString(file + ".damaged"));
            QFile::rename(QString::fromStdString(file), QString::fromStdString(file + ".damaged"));
            // Records the state after the move, so the next sync does not take the move itself for
            // a change.
            loadedId_ = identify(file);
        }
    }

    bool save(const std::string &file)
    {
        std::vector<RegFileKey> keys;
        for (const auto &c : root_.children)
            collect(*c, c->name, keys);
        // Values on the root itself are stored under an empty path, which splitPath turns into no
        // names, so apply puts them back on the root.
        if (!root_.values.empty())
            keys.insert(keys.begin(), {kHkeyCurrentUser, u"", root_.values});
        std::vector<uint8_t> bytes = encodeRegFile(keys);
        QSaveFile out(QString::fromStdString(file));
        if (!out.open(QIODevice::WriteOnly))
            return false;
        if (out.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size())) {
            out.cancelWriting();
            return false;
        }
        if (!out.commit())
            return false;
        loadedFile_ = file;
        // Remembers this save's own file, so the next access does not read back what the tree
        // already holds.
        loadedId_ = identify(file);
        return true;
    }

public:
    // Creates missing keys along the path and merges the values in. Both checks precede the first
    // edit, so a false result leaves the tree untouched.
    static bool apply(Node &root, const RegFileKey &key)
    {
        if (key.root != kHkeyCurrentUser)
            return false;
        auto names = splitPath(key.path);
        if (!names)
            return false;
        Node *node = &root;
        for (const auto &n : *names)
            node = addChild(*node, n);
        for (const RegValue &v : key.values)
            putValue(*node, v);
        return true;
    }

private:
    // Recursive because calls made during a batch lock it again on the same thread.
    std::recursive_mutex mutex_;
    int batchDepth_ = 0;
    // Set only while a batch owns the lock file. If that lock could not be had, it stays null
    // although batchDepth_ is above 0.
    std::unique_ptr<QLockFile> batchLock_;
    std::string batchFile_;
    bool batchDirty_ = false;
    // Empty means the tree must be read again, since storeFile never returns an empty name.
    std::string loadedFile_;
    FileId loadedId_;
    Node root_;
};

Store &store()
{
    static Store s;
    return s;
}

// An empty path gives the root; a malformed path and a missing key both give null. The pointer is
// good only inside the read or change that supplied the root.
Node *find(Node &root, std::u16string_view path)
{
    auto names = splitPath(path);
    if (!names)
        return nullptr;
    Node *node = &root;
    for (const auto &n : *names) {
        node = child(*node, n);
        if (!node)
            return nullptr;
    }
    return node;
}

// True when the key exists and holds each of the key's values with the same type and bytes.
bool holds(Node &root, const RegFileKey &key)
{
    Node *node = find(root, key.path);
    if (!node)
        return false;
    return std::all_of(key.values.begin(), key.values.end(), [node](const RegValue &v) {
        const RegValue *stored = findValue(*node, v.name);
        return stored && stored->type == v.type && stored->data == v.data;
    });
}

// True when the store holds every key and value already: writing them would change nothing,
// and each write replaces the whole file with a synced copy (milliseconds), so it is skipped.
bool holdsAll(const std::vector<RegFileKey> &keys)
{
    return store().read([&](Node &root) {
        return std::all_of(keys.begin(), keys.end(), [&root](const RegFileKey &k) { return holds(root, k); });
    });
}

} // namespace

// Splits at backslashes and tolerates one at the end: "A\B\" gives A and B. A leading or doubled
// backslash leaves an empty name and makes the path malformed, as does a lone "\", while the empty
// path is valid and means the root.
std::optional<std::vector<std::u16string>> splitPath(std::u16string_view path)
{
    std::vector<std::u16string> names;
    if (path.empty())
        return names;
    if (path.back() == u'\\')
        path.remove_suffix(1);
    size_t start = 0;
    while (true) {
        size_t end = path.find(u'\\', start);
        std::u16string_view name = path.substr(start, end == path.npos ? path.npos : end - start);
        if (name.empty())
            return std::nullopt;
        names.emplace_back(name);
        if (end == path.npos)
            break;
        start = end + 1;
    }
    return names;
}

// Compares whole names, so "AB" does not lie below "A". An empty base matches any well-formed
// path.
bool isSameOrBelow(std::u16string_view path, std::u16string_view base)
{
    auto names = splitPath(path);
    auto baseNames = splitPath(base);
    if (!names || !baseNames || names->size() < baseNames->size())
        return false;
    for (size_t i = 0; i < baseNames->size(); ++i)
        if (compareNames((*names)[i], (*baseNames)[i]) != 0)
            return false;
    return true;
}

// Looked up at each access, so a changed variable takes effect on the next one. A variable set to
// nothing counts as unset.
std::string storeFile()
{
    if (const char *env = std::getenv("TESSEL_REGISTRY_FILE"); env && *env)
        return std::string(env);
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/Tessel/registry.dat";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/Tessel/registry.dat";
    return std::string("./Tessel/registry.dat");
}

bool keyExists(std::u16string_view path)
{
    return store().read([&](Node &root) { return find(root, path) != nullptr; });
}

bool createKey(std::u16string_view path)
{
    if (!splitPath(path))
        return false;
    if (keyExists(path))
        return true;
    // Missing parents are created as well. If another process has made the key since the check
    // above, apply simply finds it.
    return store().change([&](Node &root) { return Store::apply(root, {kHkeyCurrentUser, std::u16string(path), {}}); });
}

// Removes a key that has no subkeys, along with its values. The root cannot be removed, and a
// refusal changes nothing.
bool deleteKey(std::u16string_view path)
{
    return store().change([&](Node &root) {
        auto names = splitPath(path);
        if (!names || names->empty())
            return false;
        Node *parent = &root;
        // Stops one name short, at the parent: for A\B\C it walks A and B. Writing i + 1 avoids a
        // subtraction on an unsigned size.
        for (size_t i = 0; i + 1 < names->size(); ++i) {
            parent = child(*parent, (*names)[i]);
            if (!parent)
                return false;
        }
        auto it = lowerBound(*parent, names->back());
        if (it == parent->children.end() || compareNames((*it)->name, names->back()) != 0 ||
            !(*it)->children.empty())
            return false;
        parent->children.erase(it);
        return true;
    });
}

// The key must exist already; unlike applyKeys, this does not create it.
bool setValue(std::u16string_view path, std::u16string_view name, uint32_t type,
              const void *data, size_t size)
{
    RegValue v;
    v.name = std::u16string(name);
    v.type = type;
    const auto *p = static_cast<const uint8_t *>(data);
    v.data.assign(p, p + size);
    // Names compare without case, so a value that differs only in the spelling of its name counts
    // as stored.
    if (holdsAll({{kHkeyCurrentUser, std::u16string(path), {v}}}))
        return true;
    return store().change([&](Node &root) {
        // Searched again under the lock, because the tree may have been reloaded since the check
        // above.
        Node *node = find(root, path);
        if (!node)
            return false;
        putValue(*node, std::move(v));
        return true;
    });
}

std::optional<RegValue> getValue(std::u16string_view path, std::u16string_view name)
{
    return store().read([&](Node &root) -> std::optional<RegValue> {
        Node *node = find(root, path);
        if (!node)
            return std::nullopt;
        // Copied out, so the caller's value stays good after the mutex is released.
        if (RegValue *v = findValue(*node, name))
            return *v;
        return std::nullopt;
    });
}

bool deleteValue(std::u16string_view path, std::u16string_view name)
{
    return store().change([&](Node &root) {
        Node *node = find(root, path);
        if (!node)
            return false;
        auto it = std::find_if(node->values.begin(), node->values.end(),
                               [&](const RegValue &v) { return compareNames(v.name, name) == 0; });
        if (it == node->values.end())
            return false;
        node->values.erase(it);
        return true;
    });
}

std::vector<RegValue> values(std::u16string_view path)
{
    return store().read([&](Node &root) {
        Node *node = find(root, path);
        // A missing key and a key without values look the same to the caller.
        return node ? node->values : std::vector<RegValue>{};
    });
}

// Direct children only, in the tree's case-insensitive order.
std::vector<std::u16string> subKeys(std::u16string_view path)
{
    return store().read([&](Node &root) {
        std::vector<std::u16string> names;
        if (Node *node = find(root, path))
            for (const auto &c : node->children)
                names.push_back(c->name);
        return names;
    });
}

std::vector<RegFileKey> collectTree(std::u16string_view path)
{
    return store().read([&](Node &root) {
        std::vector<RegFileKey> keys;
        // The paths in the result start with the path as the caller spelled it, and the key itself
        // comes first.
        if (Node *node = find(root, path))
            collect(*node, std::u16string(path), keys);
        return keys;
    });
}

Batch::Batch()
{
    store().beginBatch();
}

// A failed save shows only as a logged warning here, though the changes in the batch returned
// true.
Batch::~Batch()
{
    store().endBatch();
}

bool applyKeys(const std::vector<RegFileKey> &keys)
{
    // Every key is checked before the first is applied. Within a batch a failed change is not
    // undone by rereading the file, so a bad key found halfway would leave the earlier ones in the
    // tree.
    for (const RegFileKey &k : keys)
        if (k.root != kHkeyCurrentUser || !splitPath(k.path))
            return false;
    if (holdsAll(keys))
        return true;
    return store().change([&](Node &root) {
        for (const RegFileKey &k : keys)
            if (!Store::apply(root, k))
                return false;
        return true;
    });
}

} // namespace platform::registry
