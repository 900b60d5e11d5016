#include "platform/FileSettingsStore.h"

#include "platform/AtomicWrite.h"
#include "platform/OwnFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

constexpr auto kFormatKey = "norvane-settings";
constexpr int kFormatVersion = 1;

[[noreturn]] void fail(const QString& what)
{
    throw SettingsError(what.toStdString());
}

QString megabytes()
{
    return QString::number(FileSettingsStore::MaxFileBytes / (1024 * 1024));
}

[[noreturn]] void failErrno(const QString& what, const QString& path)
{
    const int err = errno;
    fail(QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err))));
}

QJsonObject toJson(const MemorySettingsStore::Node& node)
{
    QJsonObject values;
    for (auto it = node.values.cbegin(); it != node.values.cend(); ++it)
        values.insert(it.key(), it.value());
    QJsonObject keys;
    for (auto it = node.keys.cbegin(); it != node.keys.cend(); ++it)
        keys.insert(it.key(), toJson(it.value()));
    QJsonObject obj;
    obj.insert(QStringLiteral("values"), values);
    obj.insert(QStringLiteral("keys"), keys);
    return obj;
}

// The tree of one key. A value that is not a string, a key whose entry is not a key, or a missing
// list is left out: it reads as missing, so each such entry alone takes its default when read, and
// everything else in the file is kept. Nesting deeper than any key path the program uses is left out
// the same way (the JSON reader bounds its own depth).
MemorySettingsStore::Node fromJson(const QJsonObject& obj, int depth)
{
    MemorySettingsStore::Node node;
    if (depth > 64)
        return node;
    const QJsonObject v = obj.value(QStringLiteral("values")).toObject();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.value().isString())
            node.values.insert(it.key(), it.value().toString());
    }
    const QJsonObject k = obj.value(QStringLiteral("keys")).toObject();
    for (auto it = k.begin(); it != k.end(); ++it) {
        if (!it.value().isObject() || it.key().isEmpty() || it.key().contains(u'\\'))
            continue;
        node.keys.insert(it.key(), fromJson(it.value().toObject(), depth + 1));
    }
    return node;
}

// Creates the missing folders of a path, each 0700.
void makeFolders(const QString& folder)
{
    QString path;
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        path += u'/' + part;
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            failErrno(QStringLiteral("Cannot create folder"), path);
    }
}

// The settings folder is for its owner only: drop any group and other permissions it has.
void restrictFolder(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::chmod(native.constData(), st.st_mode & 0700);
}

// Replaces the file with the data, durably and privately (0600); on failure the old file is untouched.
void writeSettingsFile(const QString& path, const QByteArray& data)
{
    const QString folder = QFileInfo(path).absolutePath();
    makeFolders(folder);
    // A link put in the folder while others could write it stays refused once the folder is closed.
    if (QString why; followUsersLinks(path, &why).isEmpty())
        fail(QStringLiteral("Cannot write settings file %1: %2").arg(path, why));
    restrictFolder(folder);
    AtomicWriteOptions options;
    options.fixedMode = 0600;
    options.onlyUsersLinks = true;   // a settings file linked from a dotfiles folder: its target is replaced
    if (const QString error = writeFileAtomically(path, data, options); !error.isEmpty())
        fail(QStringLiteral("Cannot write settings file %1: %2").arg(path, error));
}

} // namespace

QString FileSettingsStore::defaultFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/norvane");
}

QString FileSettingsStore::defaultFilePath()
{
    return defaultFolder() + QStringLiteral("/settings");
}

FileSettingsStore::FileSettingsStore(const QString& filePath)
    : path_(filePath)
{
    // The user's own link (a settings file kept in a dotfiles folder) is read through; a link another
    // user could have put there, or anything but a plain file of this user's, is refused with the reason,
    // never read or later written through.
    QString why;
    const int fd = openUserFile(path_, O_RDONLY, 0, &why);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return;   // none there (nor the folder): a new store, whose first write says what fails
        fail(QStringLiteral("Cannot read settings file %1: %2").arg(path_, why));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(QStringLiteral("Cannot read settings file %1: %2").arg(path_, file.errorString()));
    }
    // Never more than one byte past the limit is read, whatever the file claims to hold.
    const QByteArray data = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("Cannot read settings file %1: %2").arg(path_, file.errorString()));
    if (data.size() > MaxFileBytes)
        fail(QStringLiteral("Damaged settings file: larger than %1 MB").arg(megabytes()));
    setRoot(parse(data));
}

QByteArray FileSettingsStore::serialize(const Node& root)
{
    QJsonObject doc;
    doc.insert(QLatin1String(kFormatKey), kFormatVersion);
    doc.insert(QStringLiteral("root"), toJson(root));
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

MemorySettingsStore::Node FileSettingsStore::parse(const QByteArray& data)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    if (err.error != QJsonParseError::NoError)
        fail(QStringLiteral("Damaged settings file: %1").arg(err.errorString()));
    // Well-formed, but of another shape (an array, a document of another program or version): the
    // reader has no error to name, the shape is what is wrong.
    const QJsonObject obj = doc.object();
    if (!doc.isObject() || obj.value(QLatin1String(kFormatKey)).toInt(-1) != kFormatVersion
        || !obj.value(QStringLiteral("root")).isObject())
        fail(QStringLiteral("Damaged settings file: not a settings document of version %1").arg(kFormatVersion));
    return fromJson(obj.value(QStringLiteral("root")).toObject(), 0);
}

FileSettingsStore::~FileSettingsStore()
{
    // No one is left to show a failure now: it is only logged.
    if (!writePending_)
        return;
    try {
        save();
    } catch (const SettingsError& e) {
        qWarning("Settings: %s", e.what());
    }
}

void FileSettingsStore::save()
{
    const QByteArray data = serialize(root());
    if (data.size() > MaxFileBytes)
        fail(QStringLiteral("Cannot write settings file %1: the settings would be larger than %2 MB").arg(path_, megabytes()));
    writeSettingsFile(path_, data);
    // The file now holds every change, those waiting included.
    writePending_ = false;
    if (writeSoonTimer_)
        writeSoonTimer_->stop();
}

template <typename Op>
void FileSettingsStore::change(Op op)
{
    const Node before = root();  // shares the data: cheap
    const quint64 gen = generation();
    op();
    if (generation() == gen || batchDepth_ > 0)
        return;
    try {
        save();
    } catch (const SettingsError& e) {
        if (writeFailed(e))
            return;
        setRoot(before);
        throw;
    }
}

bool FileSettingsStore::writeFailed(const SettingsError& e)
{
    if (!onWriteFailure_)
        return false;
    if (!writeFailureReported_) {
        writeFailureReported_ = true;
        onWriteFailure_(QString::fromStdString(e.what()));
    }
    return true;
}

bool FileSettingsStore::openKey(const QString& key)
{
    bool opened = false;
    try {
        change([&] { opened = MemorySettingsStore::openKey(key); });
    } catch (const SettingsError&) {
        return false;
    }
    return opened;
}

void FileSettingsStore::write(const QString& key, const QString& name, const QString& value)
{
    change([&] { MemorySettingsStore::write(key, name, value); });
}

void FileSettingsStore::deleteValue(const QString& key, const QString& name)
{
    change([&] { MemorySettingsStore::deleteValue(key, name); });
}

void FileSettingsStore::renameValue(const QString& key, const QString& oldName, const QString& newName)
{
    change([&] { MemorySettingsStore::renameValue(key, oldName, newName); });
}

void FileSettingsStore::deleteKey(const QString& key)
{
    change([&] { MemorySettingsStore::deleteKey(key); });
}

void FileSettingsStore::copyKey(const QString& from, const QString& to)
{
    change([&] { MemorySettingsStore::copyKey(from, to); });
}

void FileSettingsStore::moveKey(const QString& from, const QString& to)
{
    change([&] { MemorySettingsStore::moveKey(from, to); });
}

void FileSettingsStore::beginBatch()
{
    if (batchDepth_++ == 0) {
        batchStart_ = root();
        batchStartGeneration_ = generation();
    }
}

void FileSettingsStore::endBatch()
{
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    const Node before = batchStart_;
    batchStart_ = Node();
    if (generation() == batchStartGeneration_ && !writePending_)
        return;
    try {
        save();
    } catch (const SettingsError& e) {
        if (writeFailed(e))
            return;
        setRoot(before);
        throw;
    }
}

void FileSettingsStore::endBatchSoon()
{
    if (batchDepth_ != 1) {
        endBatch();   // no batch, or an inner one: the outer batch writes at its end
        return;
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        endBatch();
        return;
    }
    batchDepth_ = 0;
    batchStart_ = Node();
    if (generation() == batchStartGeneration_)
        return;
    writePending_ = true;
    if (!writeSoonTimer_) {
        writeSoonTimer_ = std::make_unique<QTimer>();
        writeSoonTimer_->setSingleShot(true);
        writeSoonTimer_->setInterval(WriteSoonMs);
        QObject::connect(writeSoonTimer_.get(), &QTimer::timeout, [this] { flush(); });
        QObject::connect(application, &QCoreApplication::aboutToQuit, writeSoonTimer_.get(), [this] { flush(); });
    }
    // Not restarted by later changes: nothing waits longer than WriteSoonMs.
    if (!writeSoonTimer_->isActive())
        writeSoonTimer_->start();
}

void FileSettingsStore::flush()
{
    if (!writePending_ || batchDepth_ > 0)
        return;   // an open batch writes everything at its end
    try {
        save();
    } catch (const SettingsError& e) {
        // The changes stay in memory and go with the next write that succeeds.
        writePending_ = false;
        if (!writeFailed(e))
            qWarning("Settings: %s", e.what());
    }
}

} // namespace nv
