#include "editing/Recovery.h"

#include "app/Entry.h"
#include "app/WorkbenchParts.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editing/RecoveryKeeper.h"
#include "platform/AtomicWrite.h"
#include "platform/ErrorBox.h"
#include "platform/NativePath.h"
#include "platform/OwnFiles.h"
#include "platform/PathRules.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"
#include "platform/TerminationSignals.h"
#include "platform/UserTextFile.h"
#include "scriptwin/ScriptWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace nv {

namespace {

// How long an end waits for the copies to reach the disk (a test sets a shorter time: -1 is this one).
constexpr int FinalWriteMs = 10000;
int g_finalWriteMs = -1;
int finalWriteMs()
{
    return g_finalWriteMs >= 0 ? g_finalWriteMs : FinalWriteMs;
}

std::function<void(int)>& endForTest()
{
    static std::function<void(int)> end;
    return end;
}

// Answers the editing layer that the process-wide events (signals, the display's loss, exit()) concern.
LiveEditing g_live = nullptr;

// The window of a slot that holds an open script, else nullptr.
TMF_Cod* windowOf(const ScriptSlot* slot)
{
    return slot && slot->SlotInUse ? TMF_Cod::of(*slot) : nullptr;
}

// The keeper of the editing layer's window (made at its first use).
RecoveryKeeper& keeper(EditingSubsystem& editing)
{
    RecoveryState& state = editing.recovery;
    if (!state.keeper)
        state.keeper = std::make_unique<RecoveryKeeper>(editing.slotTable(), state);
    return *state.keeper;
}

QString newOwner()
{
    static std::atomic<int> count{0};
    return QStringLiteral("%1-%2-%3")
        .arg(QDateTime::currentMSecsSinceEpoch(), 13, 10, QLatin1Char('0'))
        .arg(::getpid())
        .arg(++count);
}

// The slot whose open script has the path, nullptr when none has.
const ScriptSlot* slotOfPath(const ScriptSlotTable& slotTable, const QString& path)
{
    for (const ScriptSlot& slot : slotTable.scriptSlots())
        if (slot.SlotInUse && slotTable.PathOfSlot(slot.index()) == path)
            return &slot;
    return nullptr;
}

bool freeSlotLeft(const ScriptSlotTable& slotTable)
{
    for (const ScriptSlot& slot : slotTable.scriptSlots())
        if (!slot.SlotInUse)
            return true;
    return false;
}

// Opens the copy as a modified script: over its file when that is there (already open or not), else in
// a new window that keeps the script's path (a save then asks whether to write it there again). A name
// that the program cannot tell from another file's (the same name shown for other bytes) opens as a new
// script without a path: nothing is written over the other file.
TMF_Cod* openCopy(EditingSubsystem& editing, const RecoveryCopy& copy)
{
    ScriptSlotTable& slotTable = editing.slotTable();
    const bool ownName = nativePath(copy.path) == copy.scriptKey();
    const ScriptSlot* slot = nullptr;
    if (copy.stamp.valid && ownName && isNativeFile(copy.path)) {
        slot = slotOfPath(slotTable, copy.path);
        if (!slot) {
            if (!freeSlotLeft(slotTable))
                return nullptr;
            OpenScriptFile(editing, OpenMode::Path, copy.path);
            slot = slotOfPath(slotTable, copy.path);
        }
    } else {
        if (!freeSlotLeft(slotTable))
            return nullptr;
        New1Click(editing);
        slot = slotTable.activeSlot();
        if (slot && copy.stamp.valid && ownName) {
            editing.settingsAndFolders().setExecutionDirectory(slot->index(), FolderOfPath(copy.path));
            if (TMF_Cod* w = windowOf(slot))
                w->setWindowTitle(FileNameOfPath(copy.path));
            slotTable.RenameScriptEntries(slot->index(), copy.path);
        }
    }
    TMF_Cod* window = windowOf(slot);
    if (!window || !window->editor())
        return nullptr;
    ScriptEditor* editor = window->editor();
    // One edit over the whole text: Undo goes back to what the file holds.
    if (editor->wholeText() != copy.text) {
        const int last = std::max(0, editor->lineCount() - 1);
        editor->select(0, 0, last, int(editor->lineText(last).size()));
        editor->replaceSelection(copy.text);
        editor->moveCaret(0, 0);
    }
    if (!window->ScriptModified)
        window->DCMemo1Change();
    setScriptEncoding(editor, copy.encoding);
    setScriptByteOrderMark(editor, copy.byteOrderMark);
    editor->setLineEndFormat(copy.format);
    // The file as it was when the text was kept: a change since then is asked about before a save.
    if (ownName)
        setScriptStamp(editor, copy.stamp);
    return window;
}

// The copies no running program holds, by script: the copies of one file together (newest last), each
// copy of a script without a file alone; the groups in the order of their newest copies.
QList<QList<RecoveryCopy>> offerableCopies(const QString& self, QStringList* unreadable)
{
    QHash<QString, bool> live;   // folder + owner -> held by a running program
    QList<QList<RecoveryCopy>> groups;
    QHash<QByteArray, qsizetype> groupOfScript;
    for (const RecoveryCopy& copy : readRecoveryCopies(unreadable)) {
        const QString folder = QFileInfo(copy.file).path() + QLatin1Char('/');
        const QString owner = recoveryCopyOwner(copy.file);
        const QString ownerKey = folder + QLatin1Char('\n') + owner;
        if (!live.contains(ownerKey))
            live.insert(ownerKey, owner == self || recoveryOwnerIsLive(folder, owner));
        if (live.value(ownerKey))
            continue;
        const QByteArray key = copy.scriptKey();
        if (!key.isEmpty() && groupOfScript.contains(key)) {
            groups[groupOfScript.value(key)] << copy;
            continue;
        }
        if (!key.isEmpty())
            groupOfScript.insert(key, groups.size());
        groups << QList<RecoveryCopy>{copy};
    }
    std::stable_sort(groups.begin(), groups.end(), [](const QList<RecoveryCopy>& a, const QList<RecoveryCopy>& b) {
        return a.last().savedMs < b.last().savedMs;
    });
    return groups;
}

// Lock files of programs that ended with no copy left, in every folder, and replaced copies that
// can be removed now.
void removeLeftLocks(const QString& self)
{
    tidyRetiredRecoveryCopies();
    for (const QString& folder : recoveryFolders()) {
        if (!isPrivateFolder(folder))
            continue;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files)) {
            const QString owner = name.chopped(5);
            if (owner != self)
                removeDeadOwnerLeftovers(folder, owner);
        }
    }
}

// While the program ends after a signal nobody is there to answer a box: each is answered at once
// (Cancel where there is one, else No or Ok), never with a save.
class UnattendedPrompts final : public DecliningPrompts {
public:
    int message(const QString&, Icon, int buttons, const QString&) override
    {
        return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    }
};

void endDefault(int sig)
{
    TerminationSignals::endBySignal(sig);
}

// Qt says so on its way out when the display connection breaks (then it ends the process at once).
QtMessageHandler g_previousMessageHandler = nullptr;

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    static bool inside = false;
    if (inside || type != QtWarningMsg || !message.contains(QLatin1String("X11 connection broke")))
        return;
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    inside = true;
    if (EditingSubsystem* editing = g_live ? g_live() : nullptr)
        keepCopiesAtLostDisplay(*editing);
    inside = false;
}

// Any other end through exit() while the main window is still there (a library that gives up) keeps
// the copies as well.
void atExit()
{
    if (EditingSubsystem* editing = g_live ? g_live() : nullptr; editing && !editing->recovery.final)
        keepCopiesAtLostDisplay(*editing);
}

} // namespace

RecoveryState::RecoveryState() : owner(newOwner()) {}
RecoveryState::~RecoveryState() = default;

int writeRecoveryCopies(EditingSubsystem& editing)
{
    return keeper(editing).keepAll(finalWriteMs());
}

void discardRecoveryCopy(EditingSubsystem& editing, const ScriptSlot& slot)
{
    if (editing.recovery.final)
        return;
    keeper(editing).discard(windowOf(&slot));
}

void watchForRecovery(EditingSubsystem& editing, const ScriptSlot& opened)
{
    keeper(editing).watch(opened.SlotInUse ? TMF_Cod::of(opened) : nullptr);
}

void keepEditedScriptsNow(EditingSubsystem& editing)
{
    keeper(editing).keepEdited();
}

void setRecoveryDelaysForTest(int idleMs, int maxMs)
{
    RecoveryKeeper::setDelays(idleMs, maxMs);
}

void OfferRecoveredScripts(EditingSubsystem& editing)
{
    removeLeftLocks(editing.recovery.owner);
    QStringList unreadable;
    const QList<QList<RecoveryCopy>> groups = offerableCopies(editing.recovery.owner, &unreadable);
    if (!unreadable.isEmpty())
        prompts().message(QStringLiteral("These recovery copies cannot be read and are left where they are:\r\n")
                              + unreadable.join(QStringLiteral("\r\n")),
                          Prompts::Icon::Warning, Prompts::Ok);
    for (const QList<RecoveryCopy>& group : groups) {
        if (!freeSlotLeft(editing.slotTable()))
            return;
        const RecoveryCopy& copy = group.last();   // the newest text of the script
        const int answer = prompts().message(
            copy.path + QStringLiteral(" was not saved when Norvane ended.\r\nOpen the unsaved text again?\r\n"
                                       "(No discards it; Cancel keeps it for the next start.)"),
            Prompts::Icon::Question, Prompts::Yes | Prompts::No | Prompts::Cancel);
        if (answer == Prompts::Yes) {
            TMF_Cod* window = openCopy(editing, copy);
            if (!window)
                continue;
            // The copy is this program's now; the older ones of the same script are out of date.
            keeper(editing).adopt(window, copy.file);
            for (qsizetype i = 0; i + 1 < group.size(); ++i)
                retireRecoveryCopy(group[i].file);
            appendToHandoffLog(QStringLiteral("recovered: ") + copy.path);   // a test watching a real process
        } else if (answer == Prompts::No) {
            for (const RecoveryCopy& c : group)
                retireRecoveryCopy(c.file);
        }
    }
}

void OfferKeptSaveCopies()
{
    QMap<QString, QList<KeptCopy>> byFile;   // oldest first within each file
    QStringList order;
    for (const KeptCopy& kept : keptCopies()) {
        if (!byFile.contains(kept.target))
            order.append(kept.target);
        byFile[kept.target].append(kept);
    }
    for (const QString& target : order) {
        const QList<KeptCopy>& copies = byFile[target];
        const KeptCopy& newest = copies.last();
        const int answer = prompts().message(
            target + QStringLiteral(" was not saved whole (") + QLocale::system().toString(newest.kept, QLocale::ShortFormat)
                + QStringLiteral("): the file holds part of the new text and part of the old one. The whole new text was "
                                 "kept in ")
                + newest.copy
                + QStringLiteral(".\r\nWrite it into the file now?\r\n(No discards the copy; Cancel keeps it for the next start.)"),
            Prompts::Icon::Question, Prompts::Yes | Prompts::No | Prompts::Cancel);
        if (answer == Prompts::Yes) {
            QByteArray bytes;
            QString error;
            if (!readOwnFile(newest.copy, &bytes, &error)) {
                showError(cannotSaveText(target, error));
                continue;
            }
            if (error = writeUserFile(target, bytes); !error.isEmpty()) {
                showError(cannotSaveText(target, error));
                continue;
            }
        } else if (answer != Prompts::No) {
            continue;
        }
        for (const KeptCopy& kept : copies)
            discardKeptCopy(kept);
    }
}

void EndAfterSignal(EditingSubsystem* editing, int sig)
{
    static bool ending = false;
    if (ending)
        return;   // one end, whatever else arrives meanwhile
    ending = true;
    if (editing) {
        writeRecoveryCopies(*editing);
        editing->recovery.final = true;
    }
    const std::function<void(int)> end = endForTest() ? endForTest() : std::function<void(int)>(&endDefault);
    if (!endForTest())
        installPrompts(std::make_unique<UnattendedPrompts>());   // nobody is there to answer a box now
    // The shutdown: running scripts and the servers the IDE started end, the run files go, the
    // settings the menus hold are written.
    if (editing)
        editing->window().FormClose();
    if (!endForTest())
        removeOwnTempFiles();
    settings().flush();   // what waits to be written (the Reopen list) before the program ends
    end(sig);
    ending = false;   // only a test's end returns
    if (editing)
        editing->recovery.final = false;
}

void keepCopiesAtQuit(EditingSubsystem& editing)
{
    writeRecoveryCopies(editing);
    editing.recovery.final = true;
}

void keepCopiesAtLostDisplay(EditingSubsystem& editing)
{
    if (editing.recovery.final)
        return;
    editing.recovery.displayLost = true;
    writeRecoveryCopies(editing);
    editing.recovery.final = true;
}

void installRecovery(LiveEditing live)
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    g_live = live;
    QObject::connect(TerminationSignals::instance(), &TerminationSignals::received,
                     [](int sig) { EndAfterSignal(g_live ? g_live() : nullptr, sig); });
    g_previousMessageHandler = qInstallMessageHandler(&messageHandler);
    std::atexit(&atExit);
}

void setRecoveryFinalWaitForTest(int ms)
{
    g_finalWriteMs = ms;
}

void setRecoveryEndForTest(std::function<void(int)> end)
{
    endForTest() = std::move(end);
}

} // namespace nv
