/*
 * Holds the process-wide settings store, made on the first call to settings(): a file store whose
 * write failures are logged and reported. If opening it throws, the damaged file is renamed beside
 * itself and a fresh file store is made, or else an in-memory store is used. Messages for the user
 * go through notify(), which hands each to the handler when one is set and otherwise queues it
 * until setSettingsNoticeHandler() or takeSettingsNotices() empties the queue. The file also
 * escapes key segments and ends the batches SettingsBatch opens.
 */
#include "platform/SettingsStore.h"
#include "platform/OwnFiles.h"

#include "platform/FileSettingsStore.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace nv {

namespace {

// A function-local static, built on first call; settings() fills it lazily and installSettings()
// replaces it.
std::unique_ptr<SettingsStore>& storeSlot()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

struct Notices {
    QStringList pending;
    std::function<void(const QString&)> handler;
};

Notices& notices()
{
    static Notices n;
    return n;
}

void notify(const QString& text)
{
    if (notices().handler)
        notices().handler(text);
    else
        notices().pending << text;
}

// A name beside the file that holds nothing yet, so an older set-aside copy is never lost.
QString asideName(const QString& path)
{
    QString aside = path + QStringLiteral(".damaged");
    // isSymLink is checked as well because exists() follows a link and reports a dangling one as
    // absent. Example: with settings.damaged and settings.damaged.1 both taken, the result is
    // settings.damaged.2.
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".damaged.%1").arg(n);
    return aside;
}

QString writeFailureText(const QString& reason)
{
    return QStringLiteral("The settings cannot be saved:\r\n%1\r\nNorvane goes on with the settings in memory; "
                          "changes made from now on are lost when it ends.")
        .arg(reason);
}

std::unique_ptr<SettingsStore> fileStore(const QString& path)
{
    auto store = std::make_unique<FileSettingsStore>(path);
    // Runs for each write the store keeps in memory instead of on disk; notify() shows or queues
    // the text.
    store->keepInMemoryOnWriteFailure([](const QString& reason) {
        qWarning("Settings: %s", qPrintable(reason));
        notify(writeFailureText(reason));
    });
    return store;
}

std::unique_ptr<SettingsStore> openDefaultStore()
{
    const QString path = FileSettingsStore::defaultFilePath();
    QString reason;
    try {
        return fileStore(path);
    } catch (const SettingsError& e) {
        // The reason is kept for whichever notice below tells the user what went wrong.
        reason = QString::fromStdString(e.what());
        qWarning("Settings: %s", e.what());
    }
    // A settings file the user linked from elsewhere is damaged where its link leads: that file is set
    // aside and a new one made in its place, so the link stays the user's.
    const QString real = followUsersLinks(path);
    QFile file(real);
    if (real.isEmpty() || !isOwnPlainFile(real) || !file.open(QIODevice::ReadOnly)) {
        // Not damaged, only out of reach (or a link another user could have put there, a pipe, another
        // user's file, which is never followed nor moved): leave it where it is and work in memory.
        notify(QStringLiteral("The settings file %1 cannot be read:\r\n%2\r\nNorvane starts with the default "
                              "settings; changes made in this session are not kept.")
                   .arg(path, reason));
        return std::make_unique<MemorySettingsStore>();
    }
    // Opening only proved the file readable; it is closed again before the rename.
    file.close();
    // Keep the damaged file for the user and start afresh.
    const QString aside = asideName(real);
    // If the rename works but a second file store still throws, control falls through to the
    // memory store below, with only a log line, since the user was already told of the damage.
    if (QFile::rename(real, aside)) {
        qWarning("Settings: the damaged file was kept as %s", qPrintable(aside));
        notify(QStringLiteral("The settings file %1 is damaged:\r\n%2\r\nIts old copy was kept as %3. "
                              "Norvane starts with the default settings.")
                   .arg(path, reason, aside));
        try {
            return fileStore(path);
        } catch (const SettingsError& e) {
            qWarning("Settings: %s", e.what());
        }
    } else {
        notify(QStringLiteral("The settings file %1 is damaged:\r\n%2\r\nIt could not be set aside and is left "
                              "as it is. Norvane starts with the default settings; changes made in this session are "
                              "not kept.")
                   .arg(path, reason));
    }
    qWarning("Settings: changes made in this session will not be kept");
    return std::make_unique<MemorySettingsStore>();
}

} // namespace

QString SettingsStore::readWithDefault(const QString& key, const QString& name, const QString& def)
{
    const QString value = read(key, name);
    // A stored empty string counts as missing, so the default is written over it too; write() may
    // throw SettingsError.
    if (!value.isEmpty())
        return value;
    write(key, name, def);
    return def;
}

QString SettingsStore::escapeSegment(const QString& userName)
{
    // Example: "a\b%" becomes "a%5Cb%25"; "%" alone never comes from a non-empty name, because
    // every "%" in a name is expanded.
    if (userName.isEmpty())
        return QStringLiteral("%");
    QString out;
    out.reserve(userName.size());
    for (QChar c : userName) {
        if (c == u'%')
            out += QLatin1String("%25");
        else if (c == u'\\')
            out += QLatin1String("%5C");
        else
            out += c;
    }
    return out;
}

QString SettingsStore::unescapeSegment(const QString& segment)
{
    if (segment == u"%")
        return QString();
    QString out;
    out.reserve(segment.size());
    for (qsizetype i = 0; i < segment.size(); ++i) {
        // i + 2 < size requires both code characters, so a trailing "%2" is copied unchanged. "25"
        // has no letters, so only "5C" needs the case-insensitive comparison.
        if (segment[i] == u'%' && i + 2 < segment.size()) {
            const QStringView code = QStringView(segment).mid(i + 1, 2);
            if (code == u"25") {
                out += u'%';
                i += 2;
                continue;
            }
            if (code.compare(u"5C", Qt::CaseInsensitive) == 0) {
                out += u'\\';
                i += 2;
                continue;
            }
        }
        out += segment[i];
    }
    return out;
}

SettingsStore& settings()
{
    auto& store = storeSlot();
    // A later installSettings() destroys this store, so a reference returned before that must not
    // be kept.
    if (!store)
        store = openDefaultStore();
    return *store;
}

void installSettings(std::unique_ptr<SettingsStore> store)
{
    storeSlot() = std::move(store);
}

void setSettingsNoticeHandler(std::function<void(const QString& text)> handler)
{
    notices().handler = std::move(handler);
    // An empty handler stops here, so later notices queue again.
    if (!notices().handler)
        return;
    // The queue is emptied before delivery, so a notice the handler itself raises goes straight to
    // the handler instead of being queued.
    const QStringList pending = std::exchange(notices().pending, {});
    for (const QString& text : pending)
        notices().handler(text);
}

QStringList takeSettingsNotices()
{
    return std::exchange(notices().pending, {});
}

SettingsBatch::~SettingsBatch()
{
    if (finished_)
        return;
    // Errors are caught because a destructor that throws during stack unwinding ends the program.
    try {
        s_.endBatch();
    } catch (const SettingsError& e) {
        qWarning("Settings: %s", e.what());
    }
}

void SettingsBatch::finish()
{
    if (finished_)
        return;
    // Set before endBatch(): if it throws, the destructor does not end the batch a second time.
    finished_ = true;
    s_.endBatch();
}

void SettingsBatch::finishSoon()
{
    if (finished_)
        return;
    finished_ = true;
    try {
        s_.endBatchSoon();
    } catch (const SettingsError& e) {
        qWarning("Settings: %s", e.what());
    }
}

} // namespace nv
