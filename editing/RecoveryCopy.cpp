#include "editing/RecoveryCopy.h"

#include "platform/AtomicWrite.h"
#include "platform/NativePath.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QSet>

#include <algorithm>
#include <mutex>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

const QByteArray Magic = "Norvane recovery copy 1";
const QString CopySuffix = QStringLiteral(".copy");
const QString LockSuffix = QStringLiteral(".lock");

QStringList& fallbackOverride()
{
    static QStringList folders;
    return folders;
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + the default.
QString baseFolder(const char* variable, const char* underHome)
{
    const QByteArray value = qgetenv(variable);
    if (value.startsWith('/'))
        return QFile::decodeName(value);
    const QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/'))
        return {};
    return QFile::decodeName(home) + QLatin1Char('/') + QLatin1String(underHome);
}

QByteArray formatCode(LineEndFormat format)
{
    return format == LineEndFormat::Windows ? "W" : format == LineEndFormat::Mac ? "M" : "U";
}

// The header of a copy (up to the empty line), or "" when the bytes are no copy of ours.
QByteArray headerOf(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0 || !bytes.startsWith(Magic + '\n'))
        return {};
    return bytes.left(end);
}

// The copies that were replaced but could not be removed: one line each in a folder's "retired"
// file, "<device> <inode> <modification ns> <percent-encoded path>" (a copy written anew under the
// same name is another file).
const QString RetiredName = QStringLiteral("retired");

std::mutex& retiredMutex()
{
    static std::mutex mutex;
    return mutex;
}

QByteArray fileIdentity(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' '
        + QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
}

QList<QByteArray> retiredLines(const QString& folder)
{
    QByteArray bytes;
    if (!readUserFile(folder + RetiredName, &bytes))
        return {};   // none, or not a plain file of this user's
    return bytes.split('\n');
}

// The identities ("<identity> <path>") of every copy written down as replaced.
QSet<QByteArray> retiredIdentities()
{
    QSet<QByteArray> retired;
    for (const QString& folder : recoveryFolders())
        if (isPrivateFolder(folder))
            for (const QByteArray& line : retiredLines(folder))
                if (!line.isEmpty())
                    retired.insert(line);
    return retired;
}

QByteArray retiredLine(const QByteArray& identity, const QByteArray& path)
{
    return identity + ' ' + path.toPercentEncoding("/");
}

QByteArray ownDataFolder()
{
    return QFile::encodeName(programFolder());
}

// Whether a copy belongs to this data folder: every copy in the data folder's own recovery folder, and
// in a fallback folder those a program of this data folder kept.
bool isOwnCopy(const QString& file, const QByteArray& dataFolder)
{
    return QFileInfo(file).path() + QLatin1Char('/') == recoveryFolder() || dataFolder == ownDataFolder();
}

} // namespace

QByteArray RecoveryCopy::scriptKey() const
{
    if (!stamp.valid)
        return {};
    return pathBytes.isEmpty() ? nativePath(path) : pathBytes;
}

QString recoveryFolder()
{
    return programFolder() + QStringLiteral("Recovery/");
}

QStringList recoveryFolders()
{
    QStringList folders{recoveryFolder()};
    if (!fallbackOverride().isEmpty()) {
        for (const QString& f : fallbackOverride())
            folders << withSlash(f);
        return folders;
    }
    for (const auto& [variable, underHome] : {std::pair{"XDG_STATE_HOME", ".local/state"}, std::pair{"XDG_CACHE_HOME", ".cache"}})
        if (const QString base = baseFolder(variable, underHome); !base.isEmpty())
            folders << base + QStringLiteral("/norvane/Recovery/");
    folders << QStringLiteral("/var/tmp/norvane-recovery-%1/").arg(::geteuid());
    folders << tempFolder() + QStringLiteral("Recovery/");
    folders.removeDuplicates();
    return folders;
}

void setRecoveryFallbackFoldersForTest(const QStringList& folders)
{
    fallbackOverride() = folders;
}

QByteArray recoveryCopyBytes(const RecoveryCopy& copy)
{
    const QByteArray header = recoveryCopyHeader(copy);
    const QByteArray text = copy.textBytes.isEmpty() ? copy.text.toUtf8() : copy.textBytes;
    QByteArray out;
    out.reserve(header.size() + text.size());
    out += header;
    out += text;
    return out;
}

QByteArray recoveryCopyHeader(const RecoveryCopy& copy)
{
    const QByteArray pathBytes = copy.pathBytes.isEmpty() ? nativePath(copy.path) : copy.pathBytes;
    QByteArray out = Magic + '\n';
    out += "path " + pathBytes.toPercentEncoding() + '\n';
    out += "caption " + copy.caption.toUtf8().toPercentEncoding() + '\n';
    out += QByteArray("encoding ") + (copy.encoding == Encoding::Windows1252 ? "Windows-1252" : "UTF-8") + '\n';
    if (copy.byteOrderMark)
        out += "byte-order-mark yes\n";
    out += "line-end " + formatCode(copy.format) + '\n';
    if (copy.stamp.valid) {
        const FileStamp& s = copy.stamp;
        out += "stamp " + QByteArray::number(s.device) + ' ' + QByteArray::number(s.inode) + ' '
            + QByteArray::number(s.size) + ' ' + QByteArray::number(s.mtimeNs) + ' ' + QByteArray::number(s.ctimeNs)
            + ' ' + (s.digest.isEmpty() ? QByteArray("-") : s.digest.toHex()) + '\n';
    } else {
        out += "stamp -\n";
    }
    if (copy.savedMs > 0)
        out += "saved " + QByteArray::number(copy.savedMs) + '\n';
    out += "data " + (copy.dataFolder.isEmpty() ? ownDataFolder() : copy.dataFolder).toPercentEncoding("/") + '\n';
    out += '\n';
    return out;
}

bool parseRecoveryCopy(const QByteArray& bytes, RecoveryCopy* copy)
{
    const QByteArray header = headerOf(bytes);
    if (header.isEmpty())
        return false;
    RecoveryCopy c;
    for (const QByteArray& line : header.split('\n').mid(1)) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        if (key == "path") {
            c.pathBytes = QByteArray::fromPercentEncoding(value);
        } else if (key == "caption") {
            c.caption = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        } else if (key == "encoding") {
            c.encoding = value == "Windows-1252" ? Encoding::Windows1252 : Encoding::Utf8;
        } else if (key == "byte-order-mark" && value == "yes") {
            c.byteOrderMark = true;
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
        } else if (key == "saved") {
            c.savedMs = value.toLongLong();
        } else if (key == "data") {
            c.dataFolder = QByteArray::fromPercentEncoding(value);
        }
    }
    if (c.pathBytes.isEmpty())
        return false;
    // A script's file is named by its bytes, also when they are not UTF-8 and the file is gone now.
    c.path = c.stamp.valid ? pathFromNativeBytes(c.pathBytes) : QString::fromUtf8(c.pathBytes);
    c.text = QString::fromUtf8(bytes.mid(header.size() + 2));
    *copy = c;
    return true;
}

QByteArray recoveryCopyScriptKey(const QString& file)
{
    // A copy is only ever a plain file of this user's (reached through a link of the user's own).
    const int fd = openUserFile(file, O_RDONLY);
    if (fd < 0)
        return {};
    // The header is short; the text after it is not needed.
    QByteArray bytes;
    char buffer[64 * 1024];
    while (!bytes.contains("\n\n") && bytes.size() < 1024 * 1024) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    const QByteArray header = headerOf(bytes);
    if (header.isEmpty())
        return {};
    QByteArray path, dataFolder;
    bool hadFile = false;
    for (const QByteArray& line : header.split('\n').mid(1)) {
        if (line.startsWith("path "))
            path = QByteArray::fromPercentEncoding(line.mid(5));
        else if (line.startsWith("stamp ") && line != "stamp -")
            hadFile = true;
        else if (line.startsWith("data "))
            dataFolder = QByteArray::fromPercentEncoding(line.mid(5));
    }
    return hadFile && isOwnCopy(file, dataFolder) ? path : QByteArray();
}

QList<RecoveryCopy> readRecoveryCopies(QStringList* unreadable)
{
    QList<RecoveryCopy> copies;
    const QSet<QByteArray> retired = retiredIdentities();
    for (const QString& folderPath : recoveryFolders()) {
        if (!isPrivateFolder(folderPath))
            continue;
        const QDir folder(folderPath);
        for (const QString& name : folder.entryList({QStringLiteral("*") + CopySuffix}, QDir::Files | QDir::System, QDir::Name)) {
            const QString path = folder.filePath(name);
            const QByteArray native = QFile::encodeName(path);
            if (!retired.isEmpty() && retired.contains(retiredLine(fileIdentity(native), native)))
                continue;   // replaced by a newer text of its script
            // Only a plain file of this user's is a copy. The folder is the user's alone, so a link in it
            // is the user's own and is read through (platform/OwnFiles.h); one that leads through a folder
            // other users can write, a pipe or another user's file is left alone, and the user is told.
            QByteArray bytes;
            QString why;
            if (!readUserFile(path, &bytes, &why)) {
                if (!why.isEmpty() && unreadable)
                    *unreadable << why;
                continue;
            }
            RecoveryCopy copy;
            if (parseRecoveryCopy(bytes, &copy) && isOwnCopy(path, copy.dataFolder)) {
                copy.file = path;
                if (copy.savedMs <= 0)
                    copy.savedMs = QFileInfo(path).lastModified().toMSecsSinceEpoch();
                copies << copy;
            }
        }
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.savedMs < b.savedMs; });
    return copies;
}

QString recoveryCopyName(const QString& owner, quint64 window)
{
    return owner + QLatin1Char('-') + QString::number(window) + CopySuffix;
}

QString recoveryCopyOwner(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    if (!name.endsWith(CopySuffix))
        return {};
    const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
    return dash > 0 ? name.left(dash) : QString();
}

bool recoveryOwnerIsLive(const QString& folder, const QString& owner)
{
    if (owner.isEmpty())
        return false;
    const QByteArray lock = QFile::encodeName(withSlash(folder) + owner + LockSuffix);
    const int fd = openOwnFile(QFile::decodeName(lock), O_RDONLY);
    if (fd < 0)
        return false;
    int r;
    do {
        r = ::flock(fd, LOCK_SH | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    const bool held = r != 0 && errno == EWOULDBLOCK;
    ::close(fd);   // also lets go of the shared lock just taken
    return held;
}

void removeDeadOwnerLeftovers(const QString& folderPath, const QString& owner)
{
    if (owner.isEmpty() || recoveryOwnerIsLive(folderPath, owner))
        return;
    const QDir folder(folderPath);
    const QString prefix = owner + QLatin1Char('-');
    for (const QString& name : folder.entryList({prefix + QStringLiteral("*") + CopySuffix}, QDir::Files))
        if (recoveryCopyOwner(name) == owner)
            return;   // a copy is still there: its owner's lock file stays with it
    // Writes of the owner's copies that its end cut short: ".<owner>-<n>.copy.XXXXXX".
    for (const QString& name : folder.entryList({QLatin1Char('.') + prefix + QStringLiteral("*") + CopySuffix + QStringLiteral(".??????")},
                                                QDir::Files | QDir::Hidden | QDir::System))
        ::unlink(QFile::encodeName(folder.filePath(name)).constData());
    ::unlink(QFile::encodeName(folder.filePath(owner + LockSuffix)).constData());
}

void retireRecoveryCopy(const QString& file, const QStringList& folders)
{
    const QByteArray native = QFile::encodeName(file);
    const QString folder = QFileInfo(file).path() + QLatin1Char('/');
    const QByteArray identity = fileIdentity(native);
    if (::unlink(native.constData()) == 0 || errno == ENOENT) {
        removeDeadOwnerLeftovers(folder, recoveryCopyOwner(file));
        return;
    }
    if (identity.isEmpty())
        return;
    const std::lock_guard lock(retiredMutex());
    for (const QString& noteFolder : folders.isEmpty() ? recoveryFolders() : folders) {
        if (!ensurePrivateFolder(noteFolder))
            continue;
        QList<QByteArray> lines = retiredLines(noteFolder);
        lines.removeAll(QByteArray());
        lines << retiredLine(identity, native);
        if (writePrivateFileAtomically(QFile::encodeName(noteFolder + RetiredName), lines.join('\n') + '\n').isEmpty())
            return;
    }
}

void tidyRetiredRecoveryCopies()
{
    const std::lock_guard lock(retiredMutex());
    for (const QString& folder : recoveryFolders()) {
        if (!isPrivateFolder(folder))
            continue;
        const QList<QByteArray> lines = retiredLines(folder);
        QList<QByteArray> kept;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 4)
                continue;
            const QByteArray path = QByteArray::fromPercentEncoding(fields[3]);
            // Still the same file, and still there: try again to remove it.
            if (fileIdentity(path) == fields.mid(0, 3).join(' ') && ::unlink(path.constData()) != 0 && errno != ENOENT)
                kept << line;
        }
        if (kept.size() == lines.size() - lines.count(QByteArray()))
            continue;
        const QByteArray note = QFile::encodeName(folder + RetiredName);
        if (kept.isEmpty())
            ::unlink(note.constData());
        else
            writePrivateFileAtomically(note, kept.join('\n') + '\n');
    }
}

bool isPrivateFolder(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);   // a trailing '/' would follow a link
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 022) == 0;
}

} // namespace nv
