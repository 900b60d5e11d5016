#include "platform/UserTextFile.h"

#include "platform/AtomicWrite.h"
#include "platform/NativePath.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace nv {

namespace {

constexpr char Bom[] = "\xEF\xBB\xBF";

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The files in the program's data folder (the Syntax working files, Scripts, Projects, Input, the Code
// Library) are in a folder of the user's: the link rule of platform/OwnFiles.h holds there (the user's
// own link is followed, one another user could have put there refused). A document elsewhere is read
// and saved through the user's own links, and through another user's link in a folder others can write
// only into a file that user owns (LinkRule::OwnersFilesOnly).
bool inProgramFolder(const QString& path)
{
    const QString folder = programFolder();
    return !folder.isEmpty() && path.startsWith(folder);
}

LinkRule linkRuleFor(const QString& path)
{
    return inProgramFolder(path) ? LinkRule::UsersFoldersOnly : LinkRule::OwnersFilesOnly;
}

AtomicWriteOptions writeOptionsFor(const QString& path)
{
    AtomicWriteOptions options;
    options.onlyUsersLinks = inProgramFolder(path);
    return options;
}

} // namespace

QString fileTooLargeReason(qint64 size, qint64 limit)
{
    return QStringLiteral("The file is %1 bytes; the editors hold files up to %2 bytes (%3 MB).")
        .arg(size)
        .arg(limit)
        .arg(limit / (1024 * 1024));
}

UserFileBytes readUserFileBytes(const QString& path, qint64 limit)
{
    UserFileBytes result;
    // The file is found by the link rule, each name looked at once; what is read is then opened in the
    // folder found, by its name there, without following a link.
    WriteTarget where;
    if (!resolveWriteTarget(nativePath(path), linkRuleFor(path), &where, &result.error, LinkUse::Read)) {
        if (result.error.isEmpty())
            result.error = systemReason(errno);
        return result;
    }
    const int folder = where.folder;
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    if (!where.found) {
        result.error = linkConditionRefusal(where, nullptr, LinkUse::Read);
        if (result.error.isEmpty())
            result.error = systemReason(ENOENT);
        return result;
    }
    // Checked before it is opened: a device is never opened.
    if (QString why = notPlainFileReason(where.lookedAt); !why.isEmpty()) {
        result.error = why;
        return result;
    }
    if (where.lookedAt.st_size > limit && linkConditionRefusal(where, &where.lookedAt, LinkUse::Read).isEmpty()) {
        result.error = fileTooLargeReason(where.lookedAt.st_size, limit);
        result.info = where.lookedAt;
        result.tooLarge = true;
        return result;
    }
    // Non-blocking: a pipe put at the name meanwhile never holds the program up (and is refused below).
    const int fd = ::openat(folder, where.name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.error = systemReason(errno);
        return result;
    }
    // What is read is the file opened, whatever took the name's place meanwhile: checked again, the
    // owner a link asks for too.
    if (::fstat(fd, &result.info) != 0)
        result.error = systemReason(errno);
    else if (const QString why = notPlainFileReason(result.info); !why.isEmpty())
        result.error = why;
    else if (const QString refused = linkConditionRefusal(where, &result.info, LinkUse::Read); !refused.isEmpty())
        result.error = refused;
    else if (result.info.st_size > limit) {
        result.error = fileTooLargeReason(result.info.st_size, limit);
        result.tooLarge = true;
    }
    if (!result.error.isEmpty()) {
        ::close(fd);
        return result;
    }
    QByteArray bytes(qsizetype(result.info.st_size), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // The file grew while it was read: on, within the limit.
            if (done >= limit + 1)
                break;
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(done * 2, done + 65536))));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = systemReason(errno);
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    if (done > limit) {
        result.error = fileTooLargeReason(done, limit);
        result.info.st_size = off_t(done);
        result.tooLarge = true;
        return result;
    }
    bytes.resize(qsizetype(done));
    result.bytes = std::move(bytes);
    result.ok = true;
    return result;
}

DecodedUserText decodeUserText(const QByteArray& bytes)
{
    DecodedUserText result;
    if (bytes.startsWith(Bom) && TextCodec::isValidUtf8(bytes)) {
        result.format.byteOrderMark = true;
        result.text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
        return result;
    }
    const DecodedText decoded = TextCodec::decode(bytes);
    result.text = decoded.text;
    result.format.encoding = decoded.encoding;
    return result;
}

UserTextFile readUserTextFile(const QString& path, qint64 limit)
{
    UserTextFile result;
    const UserFileBytes file = readUserFileBytes(path, limit);
    if (!file.ok) {
        result.error = file.error;
        return result;
    }
    DecodedUserText decoded = decodeUserText(file.bytes);
    result.text = std::move(decoded.text);
    result.format = decoded.format;
    result.ok = true;
    return result;
}

QByteArray encodeUserText(const QString& text, const TextFileFormat& format)
{
    Encoding used = Encoding::Utf8;
    QByteArray bytes = TextCodec::encode(text, format.encoding, &used);
    if (used == Encoding::Utf8 && format.byteOrderMark)
        bytes.prepend(Bom);
    return bytes;
}

namespace {

// Asks `question` when the text in *format cannot be held by its encoding (Windows-1252 without a byte
// for one of its characters), after the sentence that names the file and the character; Yes switches
// *format to UTF-8.
bool confirmUtf8(const QString& name, const QString& text, TextFileFormat* format, const QString& question)
{
    if (format->encoding != Encoding::Windows1252)
        return true;
    const QString missing = TextCodec::firstOutsideWindows1252(text);
    if (missing.isEmpty())
        return true;
    const int answer = prompts().message(name + QStringLiteral(" is saved in Windows-1252, which has no '") + missing
                                             + QStringLiteral("'. ") + question,
                                         Prompts::Icon::Warning, Prompts::Yes | Prompts::No);
    if (answer != Prompts::Yes)
        return false;
    format->encoding = Encoding::Utf8;
    return true;
}

} // namespace

bool confirmSaveEncoding(const QString& name, const QString& text, TextFileFormat* format)
{
    return confirmUtf8(name, text, format,
                       QStringLiteral("Save it as UTF-8? Other characters of the file change too."));
}

bool confirmRunEncoding(const QString& name, const QString& text, TextFileFormat* format)
{
    return confirmUtf8(name, text, format,
                       QStringLiteral("Run it as UTF-8, and save it as UTF-8 from now on? Other characters of the "
                                      "file change too."));
}

SaveOutcome saveUserText(const QString& path, const QString& text, TextFileFormat* format, const QString& name,
                         QString* error)
{
    TextFileFormat chosen = *format;
    if (!confirmSaveEncoding(name, text, &chosen))
        return SaveOutcome::Cancelled;
    const QString reason = writeUserFile(path, encodeUserText(text, chosen));
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return SaveOutcome::Failed;
    }
    *format = chosen;
    return SaveOutcome::Saved;
}

QString writeUserFile(const QString& path, const QByteArray& bytes, FileLeft* left)
{
    AtomicFileWriter writer(path, writeOptionsFor(path));
    writer.write(bytes);
    const QString error = writer.commit();
    if (left)
        *left = error.isEmpty() ? FileLeft::Untouched : writer.fileLeft();
    return error;
}

QString createUserFile(const QString& path, const QByteArray& bytes)
{
    AtomicWriteOptions options = writeOptionsFor(path);
    options.createOnly = true;
    return writeFileAtomically(path, bytes, options);
}

} // namespace nv
