#pragma once
// The settings tree held in memory. Used by tests directly (with failure injection) and as the
// working copy beneath the file-backed store.
#include "platform/SettingsStore.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace nv {

class MemorySettingsStore : public SettingsStore {
public:
    // One key: its values and its sub-keys. Copies share their data until one of them changes.
    struct Node {
        QMap<QString, QString> values;
        QMap<QString, Node> keys;
        bool operator==(const Node& other) const = default;
    };

    MemorySettingsStore() = default;

    bool openKey(const QString& key) override;
    bool keyExists(const QString& key) const override;
    QString read(const QString& key, const QString& name) const override;
    void write(const QString& key, const QString& name, const QString& value) override;
    bool valueExists(const QString& key, const QString& name) const override;
    void deleteValue(const QString& key, const QString& name) override;
    // Takes place only when the old value exists and the new name is free.
    void renameValue(const QString& key, const QString& oldName, const QString& newName) override;
    // Deleting the root key empties the whole store.
    void deleteKey(const QString& key) override;
    // Copy and move take place only when the source exists and the target does not. Moving a key
    // into its own sub-tree throws (the source's deletion would take the copy with it).
    void copyKey(const QString& from, const QString& to) override;
    void moveKey(const QString& from, const QString& to) override;
    // Sorted by name.
    QStringList subKeys(const QString& key) const override;
    QStringList valueNames(const QString& key) const override;

    // Failure injection for tests. Every operation on the key or below it throws SettingsError
    // (openKey returns false); so does a recursive operation whose tree holds such a key.
    void failOnKey(const QString& key);
    // Writing that value throws SettingsError.
    void failOnWrite(const QString& key, const QString& name);
    // The value reads as if stored with another data type: read throws SettingsError until the
    // value is written or deleted.
    void markForeignType(const QString& key, const QString& name);
    void clearFailures();

    // Splits a key path ("\View\Perl", "View\Perl"; "" and "\" are the root) into its segments.
    static QStringList splitKey(const QString& key);
    static QString joinKey(const QStringList& segments);

    const Node& root() const { return root_; }

protected:
    void setRoot(const Node& root) { root_ = root; }
    // Counts every change of the tree (an operation that changes nothing leaves it as it is).
    quint64 generation() const { return generation_; }

private:
    const Node* find(const QStringList& path) const;
    Node* findMutable(const QStringList& path);
    Node& make(const QStringList& path);
    void checkKey(const QStringList& path) const;
    void checkTree(const QStringList& path) const;
    void changed() { ++generation_; }

    Node root_;
    quint64 generation_ = 0;
    QList<QStringList> failKeys_;
    QSet<QString> failWrites_;    // joined key + '\n' + name
    QSet<QString> foreignTypes_;  // joined key + '\n' + name
};

} // namespace nv
