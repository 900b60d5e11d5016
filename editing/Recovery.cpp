#include "editing/Recovery.h"

#include "app/Entry.h"
#include "app/Workbench.h"
#include "editing/FileService.h"
#include "platform/AtomicWrite.h"
#include "platform/NativePath.h"
#include "platform/PathRules.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "platform/TempFolder.h"
#include "platform/TerminationSignals.h"
#include "scriptwin/ScriptWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSessionManager>

#include <algorithm>
#include <unistd.h>

namespace nv {

namespace {

const char* const CopyProperty = "nvRecoveryCopy";
const char* const WatchedProperty = "nvRecoveryWatched";
const QByteArray Magic = "Norvane recovery copy 1";

// Set once the program is ending with its copies written: the windows' own ends no longer discard them.
bool g_final = false;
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

QByteArray formatCode(LineEndFormat format)
{
    return format == LineEndFormat::Windows ? "W" : format == LineEndFormat::Mac ? "M" : "U";
}

// The copy of a closing window goes with it (a close without saving is the user's word).
void watchClose(TMF_Cod* window)
{
    if (window->property(WatchedProperty).toBool())
        return;
    window->setProperty(WatchedProperty, true);
    QObject::connect(window, &TMF_Cod::closing, window, [window] {
        if (g_final)
            return;
        const QString file = window->property(CopyProperty).toString();
        if (!file.isEmpty())
            ::unlink(QFile::encodeName(file).constData());
        window->setProperty(CopyProperty, QVariant());
    });
}

QString newCopyName(int slot)
{
    const QString base = QStringLiteral("%1-%2-%3")
                             .arg(QDateTime::currentMSecsSinceEpoch(), 13, 10, QLatin1Char('0'))
                             .arg(::getpid())
                             .arg(slot);
    QString name = base + QStringLiteral(".copy");
    for (int n = 1; QFileInfo::exists(recoveryFolder() + name); ++n)
        name = base + QStringLiteral("-%1.copy").arg(n);
    return recoveryFolder() + name;
}

bool writeCopyOf(int slot)
{
    TMF_Cod* window = windowOf(slot);
    if (!window || !window->editor() || !window->ScriptModified)
        return false;
    ScriptEditor* editor = window->editor();
    RecoveryCopy copy;
    copy.path = nv::workbench()->PathOfSlot(slot);
    copy.caption = window->windowTitle();
    copy.encoding = scriptEncoding(editor);
    copy.format = editor->lineEndFormat();
    copy.stamp = scriptStamp(editor);
    copy.text = editor->wholeText();
    QString file = window->property(CopyProperty).toString();
    if (file.isEmpty())
        file = newCopyName(slot);
    if (const QString error = writeFileAtomically(file, recoveryCopyBytes(copy)); !error.isEmpty()) {
        // Said where a user who ended the program from a terminal sees it.
        qWarning("norvane: the unsaved text of %s cannot be kept in %s: %s", qPrintable(copy.path), qPrintable(file),
                 qPrintable(error));
        return false;
    }
    window->setProperty(CopyProperty, file);
    watchClose(window);
    return true;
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
// a new window that keeps the script's path (a save then asks whether to write it there again).
bool openCopy(const RecoveryCopy& copy)
{
    int slot = -1;
    if (copy.stamp.valid && isNativeFile(copy.path)) {
        slot = slotOfPath(copy.path);
        if (slot < 0) {
            if (!freeSlotLeft())
                return false;
            OpenScriptFile(OpenMode::Path, copy.path);
            slot = slotOfPath(copy.path);
        }
    } else {
        if (!freeSlotLeft())
            return false;
        New1Click();
        slot = nv::workbench()->ActiveSlot();
        if (slot >= 0 && copy.stamp.valid) {
            nv::workbench()->ExecutionDirectory(slot) = FolderOfPath(copy.path);
            if (TMF_Cod* w = windowOf(slot))
                w->setWindowTitle(FileNameOfPath(copy.path));
            nv::workbench()->RenameScriptEntries(slot, copy.path);
        }
    }
    TMF_Cod* window = windowOf(slot);
    if (!window || !window->editor())
        return false;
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
    setScriptStamp(editor, copy.stamp);
    window->setProperty(CopyProperty, copy.file);
    watchClose(window);
    return true;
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

} // namespace

QString recoveryFolder()
{
    return programFolder() + QStringLiteral("Recovery/");
}

QByteArray recoveryCopyBytes(const RecoveryCopy& copy)
{
    QByteArray out = Magic + '\n';
    out += "path " + nativePath(copy.path).toPercentEncoding() + '\n';
    out += "caption " + copy.caption.toUtf8().toPercentEncoding() + '\n';
    out += QByteArray("encoding ") + (copy.encoding == Encoding::Windows1252 ? "Windows-1252" : "UTF-8") + '\n';
    out += "line-end " + formatCode(copy.format) + '\n';
    if (copy.stamp.valid) {
        const FileStamp& s = copy.stamp;
        out += "stamp " + QByteArray::number(s.device) + ' ' + QByteArray::number(s.inode) + ' '
            + QByteArray::number(s.size) + ' ' + QByteArray::number(s.mtimeNs) + ' ' + QByteArray::number(s.ctimeNs)
            + ' ' + (s.digest.isEmpty() ? QByteArray("-") : s.digest.toHex()) + '\n';
    } else {
        out += "stamp -\n";
    }
    out += '\n';
    out += copy.text.toUtf8();
    return out;
}

bool parseRecoveryCopy(const QByteArray& bytes, RecoveryCopy* copy)
{
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0 || !bytes.startsWith(Magic + '\n'))
        return false;
    RecoveryCopy c;
    bool havePath = false;
    for (const QByteArray& line : bytes.left(end).split('\n').mid(1)) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        if (key == "path") {
            c.path = QFile::decodeName(QByteArray::fromPercentEncoding(value));
            havePath = !c.path.isEmpty();
        } else if (key == "caption") {
            c.caption = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        } else if (key == "encoding") {
            c.encoding = value == "Windows-1252" ? Encoding::Windows1252 : Encoding::Utf8;
        } else if (key == "line-end") {
            c.format = value == "W" ? LineEndFormat::Windows : value == "M" ? LineEndFormat::Mac : LineEndFormat::Unix;
        } else if (key == "stamp" && value != "-") {
            const QList<QByteArray> f = value.split(' ');
            if (f.size() != 6)
                return false;
            bool ok[5] = {};
            c.stamp.device = f[0].toULongLong(&ok[0]);
            c.stamp.inode = f[1].toULongLong(&ok[1]);
            c.stamp.size = f[2].toLongLong(&ok[2]);
            c.stamp.mtimeNs = f[3].toLongLong(&ok[3]);
            c.stamp.ctimeNs = f[4].toLongLong(&ok[4]);
            if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
                return false;
            c.stamp.digest = f[5] == "-" ? QByteArray() : QByteArray::fromHex(f[5]);
            c.stamp.valid = true;
        }
    }
    if (!havePath)
        return false;
    c.text = QString::fromUtf8(bytes.mid(end + 2));
    *copy = c;
    return true;
}

QList<RecoveryCopy> readRecoveryCopies()
{
    QList<RecoveryCopy> copies;
    const QDir folder(recoveryFolder());
    for (const QString& name : folder.entryList({QStringLiteral("*.copy")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        RecoveryCopy copy;
        if (parseRecoveryCopy(file.readAll(), &copy)) {
            copy.file = file.fileName();
            copies << copy;
        }
    }
    return copies;
}

int writeRecoveryCopies()
{
    if (!nv::workbench())
        return 0;
    bool anyModified = false;
    for (int k = 0; k < nv::Workbench::SlotCount; ++k)
        if (TMF_Cod* w = windowOf(k); w && w->ScriptModified)
            anyModified = true;
    if (!anyModified || !ensurePrivateFolder(recoveryFolder()))
        return 0;
    int written = 0;
    for (int k = 0; k < nv::Workbench::SlotCount; ++k)
        if (writeCopyOf(k))
            ++written;
    return written;
}

void discardRecoveryCopy(int slot)
{
    TMF_Cod* window = windowOf(slot);
    if (!window || g_final)
        return;
    const QString file = window->property(CopyProperty).toString();
    if (file.isEmpty())
        return;
    ::unlink(QFile::encodeName(file).constData());
    window->setProperty(CopyProperty, QVariant());
}

void OfferRecoveredScripts()
{
    for (const RecoveryCopy& copy : readRecoveryCopies()) {
        if (!nv::workbench() || !freeSlotLeft())
            return;
        const int answer = prompts().message(
            copy.path + QStringLiteral(" was not saved when Norvane ended.\r\nOpen the unsaved text again?\r\n"
                                       "(No discards it; Cancel keeps it for the next start.)"),
            Prompts::Icon::Question, Prompts::Yes | Prompts::No | Prompts::Cancel);
        if (answer == Prompts::Yes && openCopy(copy))
            appendToHandoffLog(QStringLiteral("recovered: ") + copy.path);   // a test watching a real process
        else if (answer == Prompts::No)
            ::unlink(QFile::encodeName(copy.file).constData());
    }
}

void EndAfterSignal(int sig)
{
    static bool ending = false;
    if (ending)
        return;   // one end, whatever else arrives meanwhile
    ending = true;
    writeRecoveryCopies();
    g_final = true;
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
    g_final = false;
}

void installRecovery()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QObject::connect(TerminationSignals::instance(), &TerminationSignals::received, &EndAfterSignal);
    // The program is quit without the close question (it never is from the menus): what is still
    // modified is kept.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        writeRecoveryCopies();
        g_final = true;
    });
#ifndef QT_NO_SESSIONMANAGER
    // The session is ending (the user may still cancel the logout): copies now; a later save or close
    // discards them as usual.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, [](QSessionManager&) { writeRecoveryCopies(); });
#endif
}

void setRecoveryEndForTest(std::function<void(int)> end)
{
    endForTest() = std::move(end);
}

} // namespace nv
