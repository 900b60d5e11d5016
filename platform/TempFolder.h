#pragma once
// The private temporary folder: $XDG_RUNTIME_DIR/norvn/ (else /tmp/norvn-<uid>/, also where the runtime
// folder is not this user's own folder or something not this user's own stands at its "norvn", or it
// cannot be made there), created 0700, its owner and not-a-link checked. Files inside it are created without following links (0600).
// Where another user's folder (or a link, or a file) stands at /tmp/norvn-<uid>, that is never used:
// a private folder /tmp/norvn-<uid>-XXXXXX of this user's (mkdtemp, 0700) takes its place, and its name
// is kept in $XDG_CACHE_HOME/norvane/run-folder, so the next start uses it again (and removes what a
// killed start left there) as long as it is still this user's private folder.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nv {

// The folder with its trailing '/'.
QString tempFolder();
// Creates the folder when missing and checks it; false (with a reason) when it is unsafe or cannot be made.
bool ensureTempFolder(QString* error = nullptr);
// Test hook: use this folder instead ("" restores the real one).
void setTempFolderOverride(const QString& folder);

// A per-user folder in the shared temporary folder, "/tmp/<stem>-<uid>/" (the run folder's "norvn", the
// single instance's "norvane"), or, where something not this user's own stands at that name, the private
// fallback "/tmp/<stem>-<uid>-XXXXXX/" whose name $XDG_CACHE_HOME/norvane/<record> keeps for the next
// start (so a later start finds the folder of the running one). Chosen once per process.
QString sharedUserFolder(const QString& stem, const QString& record);
// Creates and checks that folder as ensurePrivateFolder does; when another user took the usual name
// since it was chosen, the fallback is taken then. False with a reason when no safe folder can be had.
bool ensureSharedUserFolder(const QString& stem, const QString& record, QString* error = nullptr);
// Test hook: the shared folder in place of "/tmp" ("" restores it); every choice above is made anew.
void setSharedTempBaseForTest(const QString& base);

// Creates path as a private folder (0700) when missing; then checks it is a real folder (not a link) owned
// by this user and takes group and other permissions off. False with a reason otherwise.
bool ensurePrivateFolder(const QString& path, QString* error = nullptr);

// Opens (creating, 0600) the file `name` inside the temporary folder without following links;
// truncates it when asked. Returns the descriptor (close-on-exec) or -1 with a reason.
// `name` must be a plain file name (no '/'). A large file is not emptied in place: it is renamed aside
// at once and removed on a worker thread, and the file is made anew.
int openTempFile(const QString& name, bool truncate = true, QString* error = nullptr);
// Writes the whole file `name` in the temporary folder the same way. False with a reason on failure.
bool writeTempFile(const QString& name, const QByteArray& data, QString* error = nullptr);
// Takes group and other permissions off the file `name` in the temporary folder that another program
// wrote there (opened without following a link; it must be a plain file). False with a reason on failure.
bool makeTempFilePrivate(const QString& name, QString* error = nullptr);
// Removes the file at `path` (a link is removed, never followed; a missing file is no error) without
// waiting for a large file's blocks to be freed: such a file is renamed aside in its folder at once and
// removed on a worker thread.
void removeFileSoon(const QString& path);
// The file system that holds the folder has no room left for a write of this user (no free block; root
// may use the blocks kept for it): what a program writes there now is lost (ENOSPC).
bool tempFolderFull();
// Adds the data at the end of the file `name` (created when missing) the same way, each write at the
// file's end whatever other writers add meanwhile. False with a reason on failure.
bool appendTempFile(const QString& name, const QByteArray& data, QString* error = nullptr);

// The names of the files the program makes in the folder, as wildcard patterns ("Out1?.txt",
// "POD_HTML.*"); a pattern may name files one folder down ("perlfunc/*.htm"). Every part of the program
// that makes files there registers their names once, when its library loads; returns true.
bool registerTempFileNames(const QStringList& patterns);
// Removes the files of ours from the folder: entries of this user (plain files, or links, which are
// never followed) whose names match a registered pattern; a sub-folder that this leaves empty goes too.
// Nothing else in the folder is touched.
void removeOwnTempFiles();
// Takes the folder's lock (a shared lock on its ".lock" file) for the life of the process, or until the
// folder changes. When no other running instance holds it, files of ours that an instance which ended
// without removing them left behind are removed first, and true is returned; false when another
// instance uses the folder (its files stay) or the folder cannot be used.
bool claimTempFolder();
// True when this process holds the folder's lock and no other process holds it (the files in the folder
// are this process's alone).
bool tempFolderIsOurs();

} // namespace nv
