#pragma once
// Hierarchical settings store: keys named by paths below the product key ("\View\Perl"),
// string values. A missing value and an empty value read the same (the empty string).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace nv {

// Thrown by any store operation that fails (refused write, damaged value, injected failure).
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const std::string& what) : std::runtime_error(what) {}
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Opens a key, creating it when missing. Returns false when it cannot be opened or created
    // (callers then skip the key and its values).
    virtual bool openKey(const QString& key) = 0;
    virtual bool keyExists(const QString& key) const = 0;
    // Reads a value; "" when missing. Throws SettingsError for a value that cannot be read.
    virtual QString read(const QString& key, const QString& name) const = 0;
    // Writes a value (creating the key). Throws SettingsError when the write is refused.
    virtual void write(const QString& key, const QString& name, const QString& value) = 0;
    virtual bool valueExists(const QString& key, const QString& name) const = 0;
    virtual void deleteValue(const QString& key, const QString& name) = 0;
    virtual void renameValue(const QString& key, const QString& oldName, const QString& newName) = 0;
    virtual void deleteKey(const QString& key) = 0;                 // recursive
    virtual void copyKey(const QString& from, const QString& to) = 0;  // recursive
    virtual void moveKey(const QString& from, const QString& to) = 0;  // recursive
    virtual QStringList subKeys(const QString& key) const = 0;
    virtual QStringList valueNames(const QString& key) const = 0;

    // Defers durability until the outermost endBatch() (used where many defaults are written at once).
    virtual void beginBatch() {}
    virtual void endBatch() {}
    // Ends a batch whose changes may reach the disk a moment later, together with the changes made
    // meanwhile: for lists kept for the user's convenience (the Reopen list), which opening a file
    // must not wait for. A failed write then goes to the store's failure report, as no caller is left
    // to tell. The same as endBatch() for a store that writes nothing.
    virtual void endBatchSoon() { endBatch(); }
    // Writes at once the changes still waiting (before the program ends on a signal).
    virtual void flush() {}

    // Reads a value; when empty, writes the default and returns it.
    QString readWithDefault(const QString& key, const QString& name, const QString& def);

    // Escapes a name the user typed into one key segment, so it can never address another key:
    // "\" becomes "%5C" and "%" becomes "%25"; the empty name becomes "%" (no other name gives it).
    // Letter case is kept, so names that differ only in case stay apart.
    static QString escapeSegment(const QString& userName);
    // The reverse; a "%" not followed by "25" or "5C" (either case) stays as it is.
    static QString unescapeSegment(const QString& segment);
};

// The process-wide store. Defaults to the file-backed store in $XDG_CONFIG_HOME/norvane/, created
// on first use. A damaged settings file is kept beside it as "settings.damaged" (".damaged.1" and so on
// when that name is taken) and a new, empty store starts; when not even that can be made, or the file
// cannot be read, the settings of this session stay in memory. A store that cannot be written keeps
// its changes in memory. Each of these is told to the user once, through the notice handler.
SettingsStore& settings();
// Where the notices above go (the program shows each in a box). Notices given before a handler is set
// wait and are handed to it when it is set.
void setSettingsNoticeHandler(std::function<void(const QString& text)> handler);
// The notices waiting for a handler (tests).
QStringList takeSettingsNotices();
// Replaces the process-wide store (tests install an in-memory store). Takes ownership.
void installSettings(std::unique_ptr<SettingsStore> store);

// RAII batch: beginBatch on construction, endBatch on destruction. A destructor cannot report a
// failed write, so code that must know calls finish(), which ends the batch and throws SettingsError
// on failure; the destructor only ends a batch not yet finished (and logs a failure).
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore& s) : s_(s) { s_.beginBatch(); }
    ~SettingsBatch();
    void finish();
    // Ends the batch with endBatchSoon(); never throws.
    void finishSoon();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
private:
    SettingsStore& s_;
    bool finished_ = false;
};

} // namespace nv
