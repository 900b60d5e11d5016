#include "platform/SettingsStore.h"

#include "platform/FileSettingsStore.h"

#include <QDebug>
#include <QFile>

namespace nv {

namespace {

std::unique_ptr<SettingsStore>& storeSlot()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

std::unique_ptr<SettingsStore> openDefaultStore()
{
    const QString path = FileSettingsStore::defaultFilePath();
    try {
        return std::make_unique<FileSettingsStore>(path);
    } catch (const SettingsError& e) {
        qWarning("Settings: %s", e.what());
    }
    // Keep the damaged file for the user and start afresh.
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    if (QFile::rename(path, aside)) {
        qWarning("Settings: the damaged file was kept as %s", qPrintable(aside));
        try {
            return std::make_unique<FileSettingsStore>(path);
        } catch (const SettingsError& e) {
            qWarning("Settings: %s", e.what());
        }
    }
    qWarning("Settings: changes made in this session will not be kept");
    return std::make_unique<MemorySettingsStore>();
}

} // namespace

QString SettingsStore::readWithDefault(const QString& key, const QString& name, const QString& def)
{
    const QString value = read(key, name);
    if (!value.isEmpty())
        return value;
    write(key, name, def);
    return def;
}

QString SettingsStore::escapeSegment(const QString& userName)
{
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
    if (!store)
        store = openDefaultStore();
    return *store;
}

void installSettings(std::unique_ptr<SettingsStore> store)
{
    storeSlot() = std::move(store);
}

SettingsBatch::~SettingsBatch()
{
    if (finished_)
        return;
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
    finished_ = true;
    s_.endBatch();
}

} // namespace nv
