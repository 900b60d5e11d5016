#include "editing/RecoveryKeeper.h"

#include "app/WorkbenchParts.h"
#include "editing/Recovery.h"
#include "editing/RecoveryCopy.h"
#include "platform/NativePath.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "editor/TextSnapshot.h"
#include "scriptwin/ScriptWindow.h"

#include <QDateTime>

#include <atomic>

namespace nv {

namespace {

const char* const SerialProperty = "nvRecoverySerial";
const char* const EditedProperty = "nvRecoveryEdited";
const char* const KeptProperty = "nvRecoveryKept";

int g_idleMs = -1;
int g_maxMs = -1;

int idleMs()
{
    if (g_idleMs >= 0)
        return g_idleMs;
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue(RecoveryDelayVariable, &ok);
    return ok && fromEnvironment >= 0 ? fromEnvironment : 2000;
}

int maxMs()
{
    return g_maxMs >= 0 ? g_maxMs : std::max(idleMs(), 10000);
}

// The slot whose open script the window shows, nullptr when none.
const ScriptSlot* slotOf(const ScriptSlotTable& slotTable, const TMF_Cod* window)
{
    for (const ScriptSlot& s : slotTable.scriptSlots())
        if (s.SlotInUse && TMF_Cod::of(s) == window)
            return &s;
    return nullptr;
}

QString joinedReasons(const QStringList& reasons)
{
    return reasons.join(QStringLiteral("\r\n"));
}

} // namespace

RecoveryKeeper::RecoveryKeeper(ScriptSlotTable& slotTable, const RecoveryState& state)
    : slots_(slotTable), state_(state),
      writer_(state.owner, recoveryFolders(), [this](const RecoveryWriter::Report& r) { report(r); })
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::keepEdited);
}

RecoveryKeeper::~RecoveryKeeper()
{
    for (TextSnapshot* running : std::as_const(snapshots_))
        if (running)
            running->cancel();
}

void RecoveryKeeper::setDelays(int idle, int max)
{
    g_idleMs = idle;
    g_maxMs = max;
}

quint64 RecoveryKeeper::serialOf(TMF_Cod* window)
{
    bool ok = false;
    quint64 serial = window->property(SerialProperty).toULongLong(&ok);
    if (!ok || serial == 0) {
        serial = nextSerial_++;
        window->setProperty(SerialProperty, serial);
    }
    return serial;
}

void RecoveryKeeper::watch(TMF_Cod* window)
{
    if (!window || !window->editor() || window->property(SerialProperty).isValid())
        return;
    serialOf(window);
    QPointer<TMF_Cod> w(window);
    connect(window->editor(), &ScriptEditor::textEdited, this, [this, w] {
        if (w)
            edited(w);
    });
    // The copy of a closing window goes with it (a close without saving is the user's word), unless
    // the program is ending and keeps it.
    connect(window, &TMF_Cod::closing, this, [this, w] {
        if (w && !state_.final)
            discard(w);
    });
}

void RecoveryKeeper::edited(TMF_Cod* window)
{
    window->setProperty(EditedProperty, true);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (firstPendingMs_ == 0)
        firstPendingMs_ = now;
    // Typing goes on: the copy waits for a pause, but not beyond the longest wait.
    const qint64 dueByMax = firstPendingMs_ + maxMs() - now;
    timer_.start(int(std::clamp<qint64>(std::min<qint64>(idleMs(), dueByMax), 0, idleMs())));
}

bool RecoveryKeeper::keepWindow(TMF_Cod* window, std::function<void(bool)> done)
{
    const ScriptSlot* slot = slotOf(slots_, window);
    if (!slot || !window->editor() || !window->ScriptModified)
        return false;
    // The text's bytes as the editor holds them (one copy of memory): the copy's file is put together
    // and written on the writer's thread.
    post(window, window->editor()->wholeTextBytes(), std::move(done));
    return true;
}

void RecoveryKeeper::keepWindowInSlices(TMF_Cod* window)
{
    const ScriptSlot* slot = slotOf(slots_, window);
    if (!slot || !window->editor() || !window->ScriptModified)
        return;
    const quint64 serial = serialOf(window);
    if (snapshots_.value(serial))
        return;   // the copy under way takes the edits made meanwhile too
    // The text is taken a slice per turn of the event loop, so that a script of any size costs this
    // thread a few milliseconds at a time; the copy is the text as it stands when the last slice is taken.
    QPointer<TMF_Cod> w(window);
    snapshots_[serial] = TextSnapshot::take(window->editor(), [this, w, serial](QByteArray text) {
        snapshots_.remove(serial);
        // Saved, closed or given up meanwhile: its copy went with that (a modified text again is taken
        // here as it is now); the program's end writes its own copies.
        if (!w || state_.final || !slotOf(slots_, w) || !w->ScriptModified)
            return;
        post(w, std::move(text), {});
    });
}

void RecoveryKeeper::post(TMF_Cod* window, QByteArray text, std::function<void(bool)> done)
{
    const ScriptSlot* slot = slotOf(slots_, window);
    ScriptEditor* editor = window->editor();
    RecoveryCopy copy;
    copy.path = slots_.PathOfSlot(slot->index());
    copy.caption = window->windowTitle();
    copy.encoding = scriptEncoding(editor);
    copy.byteOrderMark = scriptByteOrderMark(editor);
    copy.format = editor->lineEndFormat();
    copy.stamp = scriptStamp(editor);
    copy.pathBytes = copy.stamp.valid ? nativePath(copy.path) : copy.path.toUtf8();
    copy.savedMs = QDateTime::currentMSecsSinceEpoch();
    window->setProperty(EditedProperty, false);
    window->setProperty(KeptProperty, true);
    writer_.keep(serialOf(window), recoveryFolders(), copy.scriptKey(), recoveryCopyHeader(copy), text, std::move(done));
}

void RecoveryKeeper::keepEdited()
{
    timer_.stop();
    firstPendingMs_ = 0;
    if (state_.final)
        return;
    for (const ScriptSlot& s : slots_.scriptSlots()) {
        if (!s.SlotInUse)
            continue;
        TMF_Cod* window = TMF_Cod::of(s);
        if (!window)
            continue;
        if (window->ScriptModified) {
            if (window->property(EditedProperty).toBool())
                keepWindowInSlices(window);
        } else if (window->property(KeptProperty).toBool()) {
            discard(window);   // the text went back to the file's by a way that kept no copy
        }
    }
}

int RecoveryKeeper::keepAll(int timeoutMs)
{
    timer_.stop();
    firstPendingMs_ = 0;
    for (TextSnapshot* running : std::as_const(snapshots_))
        if (running)
            running->cancel();   // the copies are taken whole now
    snapshots_.clear();
    auto written = std::make_shared<std::atomic<int>>(0);
    for (const ScriptSlot& s : slots_.scriptSlots())
        if (s.SlotInUse)
            if (TMF_Cod* window = TMF_Cod::of(s))
                keepWindow(window, [written](bool ok) {
                    if (ok)
                        ++*written;
                });
    writer_.finish(timeoutMs);
    return written->load();
}

void RecoveryKeeper::discard(TMF_Cod* window)
{
    if (!window || !window->property(SerialProperty).isValid())
        return;
    window->setProperty(EditedProperty, false);
    window->setProperty(KeptProperty, false);
    if (TextSnapshot* running = snapshots_.take(serialOf(window)))
        running->cancel();
    writer_.discard(serialOf(window));
}

QString RecoveryKeeper::adopt(TMF_Cod* window, const QString& file)
{
    const QString taken = writer_.adopt(serialOf(window), file, 10000);
    if (!taken.isEmpty())
        window->setProperty(KeptProperty, true);
    return taken;
}

// On the writer's thread: the line on standard error at once (the program may be ending), the box
// from the event loop.
void RecoveryKeeper::report(const RecoveryWriter::Report& r)
{
    QString text;
    switch (r.kind) {
    case RecoveryWriter::Report::Kind::Kept:
        qWarning("norvane: unsaved text is kept in %s again", qPrintable(recoveryFolder()));
        return;
    case RecoveryWriter::Report::Kind::KeptElsewhere:
        text = QStringLiteral("Unsaved text cannot be kept in the recovery folder:\r\n") + joinedReasons(r.reasons)
            + QStringLiteral("\r\nIt is kept in ") + r.folder + QStringLiteral(" instead.");
        break;
    case RecoveryWriter::Report::Kind::NotKept:
        text = QStringLiteral("Unsaved text cannot be kept anywhere:\r\n") + joinedReasons(r.reasons)
            + QStringLiteral("\r\nSave the modified scripts to keep their changes.");
        break;
    }
    qWarning("norvane: %s", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            // A box only while somebody can see it: not once the display is gone or the program ends.
            if (state_.final || state_.displayLost)
                return;
            prompts().message(text, Prompts::Icon::Warning, Prompts::Ok);
        },
        Qt::QueuedConnection);
}

} // namespace nv
