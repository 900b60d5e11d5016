#include "editing/Recovery.h"

#include "app/Entry.h"
#include "app/Workbench.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editing/RecoveryKeeper.h"
#include "platform/NativePath.h"
#include "platform/PathRules.h"
#include "platform/Prompts.h"
#include "platform/TempFolder.h"
#include "platform/TerminationSignals.h"
#include "scriptwin/ScriptWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace nv {

namespace {

// How long an end waits for the copies to reach the disk.
constexpr int FinalWriteMs = 10000;

std::function<void(int)>& endForTest()
{
    static std::function<void(int)> end;
    return end;
}

TMF_Cod* windowOf(int slot)
{
    if (!nv::workbench() || slot < 0 || slot >= nv::Workbench::SlotCount || !nv::workbench()->scriptSlots()[size_t(slot)].SlotInUse)
        return nullptr;
    return MF_Cod(slot);
}

// The keeper of the running program (made at its first use); null while no main window exists.
RecoveryKeeper* keeper()
{
    EditingSubsystem* editing = EditingSubsystem::current();
    if (!editing)
        return nullptr;
    RecoveryState& state = editing->recovery;
    if (!state.keeper)
        state.keeper = std::make_unique<RecoveryKeeper>(state.owner);
    return state.keeper.get();
}

QString newOwner()
{
    static std::atomic<int> count{0};
    return QStringLiteral("%1-%2-%3")
        .arg(QDateTime::currentMSecsSinceEpoch(), 13, 10, QLatin1Char('0'))
        .arg(::getpid())
        .arg(++count);
}

int slotOfPath(const QString& path)
{
    for (int k = 0; nv::workbench() && k < nv::Workbench::SlotCount; ++k)
        if (nv::workbench()->scriptSlots()[size_t(k)].SlotInUse && nv::workbench()->PathOfSlot(k) == path)
            return k;
    return -1;
}

bool freeSlotLeft()
{
    for (int k = 0; nv::workbench() && k < nv::Workbench::SlotCount; ++k)
        if (!nv::workbench()->scriptSlots()[size_t(k)].SlotInUse)
            return true;
    return false;
}

// Opens the copy as a modified script: over its file when that is there (already open or not), else in
// a new window that keeps the script's path (a save then asks whether to write it there again). A name
// that the program cannot tell from another file's (the same name shown for other bytes) opens as a new
// script without a path: nothing is written over the other file.
TMF_Cod* openCopy(const RecoveryCopy& copy)
{
    const bool ownName = nativePath(copy.path) == copy.scriptKey();
    int slot = -1;
    if (copy.stamp.valid && ownName && isNativeFile(copy.path)) {
        slot = slotOfPath(copy.path);
        if (slot < 0) {
            if (!freeSlotLeft())
                return nullptr;
            OpenScriptFile(OpenMode::Path, copy.path);
            slot = slotOfPath(copy.path);
        }
    } else {
        if (!freeSlotLeft())
            return nullptr;
        New1Click();
        slot = nv::workbench()->ActiveSlot();
        if (slot >= 0 && copy.stamp.valid && ownName) {
            nv::workbench()->setExecutionDirectory(slot, FolderOfPath(copy.path));
            if (TMF_Cod* w = windowOf(slot))
                w->setWindowTitle(FileNameOfPath(copy.path));
            nv::workbench()->RenameScriptEntries(slot, copy.path);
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
    editor->setLineEndFormat(copy.format);
    // The file as it was when the text was kept: a change since then is asked about before a save.
    if (ownName)
        setScriptStamp(editor, copy.stamp);
    return window;
}

// The copies no running program holds, by script: the copies of one file together (newest last), each
// copy of a script without a file alone; the groups in the order of their newest copies.
QList<QList<RecoveryCopy>> offerableCopies()
{
    const QString self = recoveryState().owner;
    QHash<QString, bool> live;   // folder + owner -> held by a running program
    QList<QList<RecoveryCopy>> groups;
    QHash<QByteArray, qsizetype> groupOfScript;
    for (const RecoveryCopy& copy : readRecoveryCopies()) {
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
void removeLeftLocks()
{
    tidyRetiredRecoveryCopies();
    for (const QString& folder : recoveryFolders()) {
        if (!isPrivateFolder(folder))
            continue;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files)) {
            const QString owner = name.chopped(5);
            if (owner != recoveryState().owner)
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
    keepCopiesAtLostDisplay();
    inside = false;
}

// Any other end through exit() while the main window is still there (a library that gives up) keeps
// the copies as well.
void atExit()
{
    if (EditingSubsystem::current() && !recoveryState().final)
        keepCopiesAtLostDisplay();
}

} // namespace

RecoveryState::RecoveryState() : owner(newOwner()) {}
RecoveryState::~RecoveryState() = default;

int writeRecoveryCopies()
{
    RecoveryKeeper* k = keeper();
    return k ? k->keepAll(FinalWriteMs) : 0;
}

void discardRecoveryCopy(int slot)
{
    if (recoveryState().final)
        return;
    if (RecoveryKeeper* k = keeper())
        k->discard(windowOf(slot));
}

void watchForRecovery(int slot)
{
    if (RecoveryKeeper* k = keeper())
        k->watch(windowOf(slot));
}

void keepEditedScriptsNow()
{
    if (RecoveryKeeper* k = keeper())
        k->keepEdited();
}

void setRecoveryDelaysForTest(int idleMs, int maxMs)
{
    RecoveryKeeper::setDelays(idleMs, maxMs);
}

void OfferRecoveredScripts()
{
    removeLeftLocks();
    for (const QList<RecoveryCopy>& group : offerableCopies()) {
        if (!nv::workbench() || !freeSlotLeft())
            return;
        const RecoveryCopy& copy = group.last();   // the newest text of the script
        const int answer = prompts().message(
            copy.path + QStringLiteral(" was not saved when Norvane ended.\r\nOpen the unsaved text again?\r\n"
                                       "(No discards it; Cancel keeps it for the next start.)"),
            Prompts::Icon::Question, Prompts::Yes | Prompts::No | Prompts::Cancel);
        if (answer == Prompts::Yes) {
            TMF_Cod* window = openCopy(copy);
            if (!window)
                continue;
            // The copy is this program's now; the older ones of the same script are out of date.
            if (RecoveryKeeper* k = keeper())
                k->adopt(window, copy.file);
            for (qsizetype i = 0; i + 1 < group.size(); ++i)
                retireRecoveryCopy(group[i].file);
            appendToHandoffLog(QStringLiteral("recovered: ") + copy.path);   // a test watching a real process
        } else if (answer == Prompts::No) {
            for (const RecoveryCopy& c : group)
                retireRecoveryCopy(c.file);
        }
    }
}

void EndAfterSignal(int sig)
{
    static bool ending = false;
    if (ending)
        return;   // one end, whatever else arrives meanwhile
    ending = true;
    writeRecoveryCopies();
    recoveryState().final = true;
    const std::function<void(int)> end = endForTest() ? endForTest() : std::function<void(int)>(&endDefault);
    if (!endForTest())
        installPrompts(std::make_unique<UnattendedPrompts>());   // nobody is there to answer a box now
    // The shutdown: running scripts and the servers the IDE started end, the run files go, the
    // settings the menus hold are written.
    if (nv::workbench())
        nv::workbench()->FormClose();
    if (!endForTest())
        removeOwnTempFiles();
    end(sig);
    ending = false;   // only a test's end returns
    recoveryState().final = false;
}

RecoveryState& recoveryState()
{
    if (EditingSubsystem* editing = EditingSubsystem::current())
        return editing->recovery;
    static RecoveryState scratch;
    return scratch;
}

void keepCopiesAtQuit()
{
    writeRecoveryCopies();
    recoveryState().final = true;
}

void keepCopiesAtLostDisplay()
{
    if (recoveryState().final)
        return;
    recoveryState().displayLost = true;
    writeRecoveryCopies();
    recoveryState().final = true;
}

void installRecovery()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QObject::connect(TerminationSignals::instance(), &TerminationSignals::received, &EndAfterSignal);
    g_previousMessageHandler = qInstallMessageHandler(&messageHandler);
    std::atexit(&atExit);
}

void setRecoveryEndForTest(std::function<void(int)> end)
{
    endForTest() = std::move(end);
}

} // namespace nv
