#pragma once
// The settings store kept in a file: $XDG_CONFIG_HOME/norvane/settings (else ~/.config/norvane/settings),
// a JSON document of the key tree. The folder is 0700 and the file 0600; every change is written
// at once, durably and atomically (a temporary file, synced, renamed over the old one; a settings file
// the user linked from elsewhere is read through the link and its target replaced, the link kept, as
// platform/OwnFiles.h says for links), except
// inside a batch, which writes once at its end, and a batch ended "soon", whose changes are written
// within WriteSoonMs by the event loop (with all changes made meanwhile), at the next change that is
// written at once, by flush(), when the application quits or when the store goes, whichever is first.
// A write that fails throws SettingsError, leaves the
// old file as it was and undoes the change in memory, so the store always matches its file; or, once
// keepInMemoryOnWriteFailure() was called, keeps the change in memory, reports the first failure
// (and only that one) and goes on, trying the file again at each later change.
// Entries of the wrong type in the file are left out when it is read (they read as missing).
#include "platform/MemorySettingsStore.h"
#include <functional>
#include <memory>

class QTimer;

namespace nv {

class FileSettingsStore final : public MemorySettingsStore {
public:
    // No settings file of ours comes near this size; a larger file is taken as damaged, so that start-up
    // never reads (and every change never rewrites) a file of any size, and nothing larger is written.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    // Loads the file; a missing file is an empty store. Throws SettingsError when the file cannot
    // be read, is larger than MaxFileBytes or is damaged, so that the caller can fall back.
    explicit FileSettingsStore(const QString& filePath = defaultFilePath());
    ~FileSettingsStore() override;

    static constexpr int WriteSoonMs = 100;

    static QString defaultFolder();
    static QString defaultFilePath();
    const QString& filePath() const { return path_; }

    bool openKey(const QString& key) override;
    void write(const QString& key, const QString& name, const QString& value) override;
    void deleteValue(const QString& key, const QString& name) override;
    void renameValue(const QString& key, const QString& oldName, const QString& newName) override;
    void deleteKey(const QString& key) override;
    void copyKey(const QString& from, const QString& to) override;
    void moveKey(const QString& from, const QString& to) override;

    void beginBatch() override;
    // Writes the file when the outermost batch ends and something changed. On failure throws,
    // and the whole batch is undone in memory.
    void endBatch() override;
    // Without an event loop (no application, or another thread) the file is written at once.
    void endBatchSoon() override;
    void flush() override;
    bool writePending() const { return writePending_; }

    void keepInMemoryOnWriteFailure(std::function<void(const QString& reason)> report)
    {
        onWriteFailure_ = std::move(report);
    }

    // The file's text for a tree, and the tree of a file's text (throws SettingsError).
    static QByteArray serialize(const Node& root);
    static Node parse(const QByteArray& data);

private:
    template <typename Op> void change(Op op);
    void save();
    bool writeFailed(const SettingsError& e);   // true: kept in memory (reported once)

    QString path_;
    int batchDepth_ = 0;
    Node batchStart_;
    quint64 batchStartGeneration_ = 0;
    std::function<void(const QString&)> onWriteFailure_;
    bool writeFailureReported_ = false;
    bool writePending_ = false;
    std::unique_ptr<QTimer> writeSoonTimer_;
};

} // namespace nv
