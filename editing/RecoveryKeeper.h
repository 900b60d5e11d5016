#pragma once
// The recovery copies of one running program's script windows: each edit marks its window; a copy of
// every marked, modified script is written once typing has paused for a moment (and at the latest a
// few seconds after the first edit not yet kept, however long the typing goes on), by the writer's own
// thread. A save, a reload or a close without saving discards the window's copy.
//
// Where the copies cannot go to the recovery folder, the user is told where they go instead (or that
// they cannot be kept): one line on standard error and, while the program has its display, a box.
#include "editing/RecoveryWriter.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

class TMF_Cod;

namespace nv {

struct RecoveryState;
class TextSnapshot;
class ScriptSlotTable;

// One for each main window (its editing layer's recovery state holds it): the script windows of that
// window's slots, and the state's "ending" mark, after which a closing window keeps its copy.
class RecoveryKeeper final : public QObject {
public:
    RecoveryKeeper(ScriptSlotTable& slotTable, const RecoveryState& state);
    ~RecoveryKeeper() override;

    // Follows the edits and the close of a script window.
    void watch(TMF_Cod* window);
    // Writes the copies of the marked windows now (what the pause after typing runs).
    void keepEdited();
    // Writes a copy of every modified script and waits for them (at most timeoutMs). Returns how many
    // were written.
    int keepAll(int timeoutMs);
    // The window's copy goes (its text is saved, reloaded or given up).
    void discard(TMF_Cod* window);
    // Makes a copy left by an ended program the copy of the window; its new file, "" when gone.
    QString adopt(TMF_Cod* window, const QString& file);

    // The pause after the last edit and the longest time an edit waits for its copy.
    static void setDelays(int idleMs, int maxMs);

private:
    quint64 serialOf(TMF_Cod* window);
    void edited(TMF_Cod* window);
    // The window's copy from its whole text now (the program's end) or taken in slices (while it runs).
    bool keepWindow(TMF_Cod* window, std::function<void(bool)> done = {});
    void keepWindowInSlices(TMF_Cod* window);
    void post(TMF_Cod* window, QByteArray text, std::function<void(bool)> done);
    void report(const RecoveryWriter::Report& report);

    ScriptSlotTable& slots_;
    const RecoveryState& state_;
    quint64 nextSerial_ = 1;
    qint64 firstPendingMs_ = 0;   // when the oldest edit not yet kept was made (0: none)
    QTimer timer_;
    QHash<quint64, QPointer<TextSnapshot>> snapshots_;   // the copies being taken, by window
    RecoveryWriter writer_;
};

} // namespace nv
