/*
 * Keeps a tree of keys and named string values in memory, addressed by backslash-separated paths.
 * Each operation splits its key and checks it against the failures set up by failOnKey,
 * failOnWrite and markForeignType. It then reads or edits the Node tree, calling changed() only
 * when something differs. A failing key makes every operation on it or beneath it throw
 * SettingsError. A failing write throws for one value, and a foreign type makes one value
 * unreadable until it is written, deleted or the failures are cleared.
 */
#include "platform/MemorySettingsStore.h"

namespace nv {

namespace {

// Equal paths count, and an empty prefix opens every path.
bool isPrefix(const QStringList& prefix, const QStringList& path)
{
    if (prefix.size() > path.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (prefix[i] != path[i])
            return false;
    }
    return true;
}

// e.g. path a, b and name v give \a\b, a newline, then v.
QString valueId(const QStringList& path, const QString& name)
{
    return MemorySettingsStore::joinKey(path) + u'\n' + name;
}

[[noreturn]] void fail(const QString& what)
{
    throw SettingsError(what.toStdString());
}

} // namespace

// Empty segments are dropped, so "\a\\b\" and "a\b" give the same path and "" or "\" the root.
QStringList MemorySettingsStore::splitKey(const QString& key)
{
    return key.split(u'\\', Qt::SkipEmptyParts);
}

// The root's empty path gives "\".
QString MemorySettingsStore::joinKey(const QStringList& segments)
{
    return u'\\' + segments.join(u'\\');
}

const MemorySettingsStore::Node* MemorySettingsStore::find(const QStringList& path) const
{
    const Node* node = &root_;
    for (const QString& seg : path) {
        auto it = node->keys.constFind(seg);
        if (it == node->keys.cend())
            return nullptr;
        node = &it.value();
    }
    return node;
}

MemorySettingsStore::Node* MemorySettingsStore::findMutable(const QStringList& path)
{
    // Once find has succeeded, operator[] below only walks existing segments and inserts none.
    if (!find(path))  // look first, so that a miss does not detach shared data
        return nullptr;
    Node* node = &root_;
    for (const QString& seg : path)
        node = &node->keys[seg];
    return node;
}

MemorySettingsStore::Node& MemorySettingsStore::make(const QStringList& path)
{
    Node* node = &root_;
    for (const QString& seg : path) {
        // changed() runs once for each segment about to be created.
        if (!node->keys.contains(seg))
            changed();
        node = &node->keys[seg];
    }
    return *node;
}

void MemorySettingsStore::checkKey(const QStringList& path) const
{
    for (const QStringList& bad : failKeys_) {
        if (isPrefix(bad, path))
            fail(QStringLiteral("Cannot open key %1").arg(joinKey(path)));
    }
}

void MemorySettingsStore::checkTree(const QStringList& path) const
{
    checkKey(path);
    // An operation reaching a whole subtree also fails on a failing key beneath it; the message
    // names that deeper key.
    for (const QStringList& bad : failKeys_) {
        if (isPrefix(path, bad))
            fail(QStringLiteral("Cannot open key %1").arg(joinKey(bad)));
    }
}

bool MemorySettingsStore::openKey(const QString& key)
{
    const QStringList path = splitKey(key);
    // A failing key gives false here instead of an exception; otherwise every missing segment is
    // created.
    try {
        checkKey(path);
    } catch (const SettingsError&) {
        return false;
    }
    make(path);
    return true;
}

bool MemorySettingsStore::keyExists(const QString& key) const
{
    const QStringList path = splitKey(key);
    checkKey(path);
    return find(path) != nullptr;
}

QString MemorySettingsStore::read(const QString& key, const QString& name) const
{
    const QStringList path = splitKey(key);
    checkKey(path);
    // A foreign value throws even where the key is missing; a missing key or value reads as an
    // empty string.
    if (foreignTypes_.contains(valueId(path, name)))
        fail(QStringLiteral("Invalid data type for '%1' in %2").arg(name, joinKey(path)));
    const Node* node = find(path);
    if (!node)
        return QString();
    return node->values.value(name);
}

void MemorySettingsStore::write(const QString& key, const QString& name, const QString& value)
{
    const QStringList path = splitKey(key);
    checkKey(path);
    const QString id = valueId(path, name);
    if (failWrites_.contains(id))
        fail(QStringLiteral("Failed to set data for '%1' in %2").arg(name, joinKey(path)));
    // Writing clears a foreign mark; writing the text already held leaves the tree alone and calls
    // no changed().
    foreignTypes_.remove(id);
    if (const Node* node = find(path)) {
        auto it = node->values.constFind(name);
        if (it != node->values.cend() && it.value() == value)
            return;
    }
    make(path).values.insert(name, value);
    changed();
}

bool MemorySettingsStore::valueExists(const QString& key, const QString& name) const
{
    const QStringList path = splitKey(key);
    checkKey(path);
    const Node* node = find(path);
    // A foreign-typed value exists even with no text stored for it.
    return (node && node->values.contains(name)) || foreignTypes_.contains(valueId(path, name));
}

void MemorySettingsStore::deleteValue(const QString& key, const QString& name)
{
    const QStringList path = splitKey(key);
    checkKey(path);
    // The foreign mark goes even when no value is stored, without changed().
    foreignTypes_.remove(valueId(path, name));
    const Node* node = find(path);
    if (!node || !node->values.contains(name))
        return;
    findMutable(path)->values.remove(name);
    changed();
}

void MemorySettingsStore::renameValue(const QString& key, const QString& oldName, const QString& newName)
{
    const QStringList path = splitKey(key);
    checkKey(path);
    const Node* node = find(path);
    // A missing old name or a taken new name leaves all as it is; a failing write on the new name
    // throws before anything moves.
    if (!node || !node->values.contains(oldName) || node->values.contains(newName))
        return;
    if (failWrites_.contains(valueId(path, newName)))
        fail(QStringLiteral("Failed to set data for '%1' in %2").arg(newName, joinKey(path)));
    Node* n = findMutable(path);
    n->values.insert(newName, n->values.take(oldName));
    if (foreignTypes_.remove(valueId(path, oldName)))
        foreignTypes_.insert(valueId(path, newName));
    changed();
}

void MemorySettingsStore::deleteKey(const QString& key)
{
    const QStringList path = splitKey(key);
    checkTree(path);
    // The empty path is the root: deleting it empties the tree, calling changed() only when it
    // held something.
    if (path.isEmpty()) {
        if (root_.keys.isEmpty() && root_.values.isEmpty())
            return;
        root_ = Node();
        changed();
        return;
    }
    Node* parent = findMutable(path.mid(0, path.size() - 1));
    if (!parent || !parent->keys.contains(path.last()))
        return;
    parent->keys.remove(path.last());
    changed();
}

void MemorySettingsStore::copyKey(const QString& from, const QString& to)
{
    const QStringList src = splitKey(from);
    const QStringList dst = splitKey(to);
    checkTree(src);
    checkTree(dst);
    const Node* source = find(src);
    if (!source || find(dst))
        return;
    const Node copy = *source;  // a snapshot: copying a key into its own tree copies it once
    make(dst) = copy;
    changed();
}

void MemorySettingsStore::moveKey(const QString& from, const QString& to)
{
    const QStringList src = splitKey(from);
    const QStringList dst = splitKey(to);
    checkTree(src);
    checkTree(dst);
    if (!find(src) || find(dst))
        return;
    // Copying into its own subtree and then deleting the source would remove the copy too.
    if (isPrefix(src, dst))
        fail(QStringLiteral("Cannot move key %1 into itself (%2)").arg(joinKey(src), joinKey(dst)));
    // The qualified calls bypass virtual dispatch, so a move uses this class's own copy and
    // delete.
    MemorySettingsStore::copyKey(from, to);
    MemorySettingsStore::deleteKey(from);
}

QStringList MemorySettingsStore::subKeys(const QString& key) const
{
    const QStringList path = splitKey(key);
    checkKey(path);
    const Node* node = find(path);
    return node ? node->keys.keys() : QStringList();
}

QStringList MemorySettingsStore::valueNames(const QString& key) const
{
    const QStringList path = splitKey(key);
    checkKey(path);
    const Node* node = find(path);
    return node ? node->values.keys() : QStringList();
}

// Later operations on this key or beneath it throw; openKey returns false instead.
void MemorySettingsStore::failOnKey(const QString& key)
{
    failKeys_.append(splitKey(key));
}

void MemorySettingsStore::failOnWrite(const QString& key, const QString& name)
{
    failWrites_.insert(valueId(splitKey(key), name));
}

void MemorySettingsStore::markForeignType(const QString& key, const QString& name)
{
    foreignTypes_.insert(valueId(splitKey(key), name));
}

void MemorySettingsStore::clearFailures()
{
    failKeys_.clear();
    failWrites_.clear();
    // Foreign marks go as well, so those values read as ordinary text again.
    foreignTypes_.clear();
}

} // namespace nv
