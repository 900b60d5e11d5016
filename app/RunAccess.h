#pragma once
// How the script windows and the editing layer reach the run engine's per-slot services without knowing
// it, where they need an answer. Each main window has one table: its script windows' subsystem owns it
// (ScriptWindowSubsystem::runAccess()), and the run subsystem of the same window sets the hooks when it
// is built (each takes the slot 0..9) and empties them as it goes. The calls below take the table (none,
// when the caller has no main window); a table or hook that is not there does nothing and answers as if
// no script had ever run: killIfRunning true, the output page readers with the lines as they are and no
// page file.
//
// What is only news for the run engine is a signal it answers, connected in the composition root: a new
// script window (nv::SlotEvents::slotOpened: its run pages, the monitor's look at the Stop items), a
// closing one (slotClosing: its run files go) and the program's end (nv::RunEvents, app/RunEvents.h:
// the run handles and every run file go).
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace nv {

// What Save of the output pane can write of a slot's run. `exact`: the pane shows what the run monitor
// has read of the output file: those bytes are in `bytes`, or, when the pane left the first
// `leftOutBytes` of them out, in the first `wholeSize` bytes of the file `wholeFile` (read there while
// saving). `unfinished`: the output's last line had no line end.
struct OutputSource {
    bool exact = false;
    QByteArray bytes;
    bool unfinished = false;
    qint64 leftOutBytes = 0;
    QString wholeFile;
    qint64 wholeSize = 0;
};

struct RunAccess {
    const void* owner = nullptr;                             // the run engine the hooks reach (its identity only)
    std::function<bool(int slot)> killIfRunning;             // false when a run of the slot refuses to end
    // The output page's readers: the page's lines as the browser shows them, as bytes (raw lines of
    // the run in place of their decoded text, the charset of the removed header line declared), the run's
    // raw lines, and the page file of the slot.
    std::function<QStringList(QStringList lines, QString* header)> outputPageLines;
    std::function<QByteArray(const QStringList& lines, const QHash<QString, QByteArray>* raw, const QString& header,
                             const QUrl& scriptUrl)>
        outputPageBytes;
    // The location the slot's output page resolves its relative names against (empty: its own).
    std::function<QUrl(int slot)> pageScriptUrl;
    std::function<QHash<QString, QByteArray>(int slot)> outputRawLines;
    std::function<OutputSource(int slot)> outputSource;
    std::function<QString(int slot)> pageFileName;
    std::function<QString(int slot)> pageFilePath;
};

// The calls the lower layers make through a main window's table (nullptr: none), with the fallbacks above.
namespace runs {
bool killIfRunning(const RunAccess* access, int slot);
QStringList outputPageLines(const RunAccess* access, const QStringList& lines, QString* header = nullptr);
QByteArray outputPageBytes(const RunAccess* access, const QStringList& lines,
                           const QHash<QString, QByteArray>* raw = nullptr, const QString& header = QString(),
                           const QUrl& scriptUrl = QUrl());
QUrl pageScriptUrl(const RunAccess* access, int slot);
QHash<QString, QByteArray> outputRawLines(const RunAccess* access, int slot);
OutputSource outputSource(const RunAccess* access, int slot);
QString pageFileName(const RunAccess* access, int slot);
QString pageFilePath(const RunAccess* access, int slot);
} // namespace runs

} // namespace nv
