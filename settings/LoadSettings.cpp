#include "settings/LoadSettings.h"
#include "platform/EnvModel.h"
#include "platform/SettingsStore.h"
#include "settings/DebuggerChoice.h"
#include "settings/SettingsTable.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace nv {
namespace {

const QString Dash = QStringLiteral("-");

bool usable(const QString& entry)
{
    return !entry.isEmpty() && entry != Dash;
}

// One pass over the start-up rows. Values land in `values` ("key|name"); a row that was not read
// (its key could not be opened, or the read ended early) is missing there and reads as "".
class StartupReader {
public:
    StartupReader(IdeSettings& s, const LoadSettingsContext& c) : s_(s), c_(c), store_(*c.store)
    {
        const QString data = c.dataFolder.isEmpty() ? c.executableFolder : c.dataFolder;
        hasIcons_ = QFileInfo(data + QStringLiteral("/Icons")).isDir();
    }

    // Throws SettingsError when a value or the store is damaged.
    void run()
    {
        QString openKey;
        bool keyOpen = false;
        for (const SettingRow& row : settingsTable()) {
            if (!(row.use & UseStartupRead))
                continue;
            if (row.rule == ReadRule::IconBack && !hasIcons_)
                continue;                       // "\IconBack" is not even opened without "Icons"
            if (row.key != openKey || row.rule == ReadRule::KeyOnly) {
                openKey = row.key;
                keyOpen = store_.openKey(row.key);
            }
            if (!keyOpen)
                continue;                       // the key's values keep the empty text
            readRow(row);
        }
    }

    QString value(const QString& key, const QString& name) const
    {
        return values_.value(key + QLatin1Char('|') + name);
    }
    // A value could not be read and took its default.
    bool metDamagedValue() const { return damaged_; }

private:
    // Writes a default back. A refused write does not end the read: the value is used from memory.
    void writeBack(const SettingRow& row, const QString& value)
    {
        try {
            store_.write(row.key, row.name, value);
        } catch (const SettingsError&) {
        }
    }
    void writeBack(const QString& key, const QString& name, const QString& value)
    {
        try {
            store_.write(key, name, value);
        } catch (const SettingsError&) {
        }
    }

    // A value that cannot be read (of another type) reads as missing: it alone takes its default.
    QString read(const QString& key, const QString& name)
    {
        try {
            return store_.read(key, name);
        } catch (const SettingsError&) {
            damaged_ = true;
            return {};
        }
    }

    QString readWithDefault(const SettingRow& row)
    {
        QString v = read(row.key, row.name);
        if (v.isEmpty()) {
            v = settingDefault(row, context());
            if (!v.isEmpty())
                writeBack(row, v);
        }
        return v;
    }

    DefaultContext context() const { return DefaultContext{c_.osCode, c_.executableFolder, s_.ProgramFolder}; }
    void keep(const SettingRow& row, const QString& v) { values_.insert(row.key + QLatin1Char('|') + row.name, v); }

    void readRow(const SettingRow& row)
    {
        switch (row.rule) {
        case ReadRule::NotAtStartup:
        case ReadRule::KeyOnly:
            return;
        case ReadRule::Plain:
            keep(row, readWithDefault(row));
            return;
        case ReadRule::FileTypes: {
            const QString v = readWithDefault(row);
            keep(row, v);
            row.toMember(s_, v);                 // PAs, which the registration needs now
            if (hasIcons_ && s_.PAs && c_.registerFileTypes)
                c_.registerFileTypes(s_);
            return;
        }
        case ReadRule::ProgramFolder:
            programFolderRule(row);
            return;
        case ReadRule::OsCode: {
            osAsRead_ = read(row.key, row.name);
            const QString now = QString::number(c_.osCode);
            if (osAsRead_ != now)
                writeBack(row, now);
            keep(row, now);
            return;
        }
        case ReadRule::DInt: {
            QString v = read(row.key, row.name);
            if (osAsRead_ != QString::number(c_.osCode) || v.isEmpty()) {
                v = settingDefault(row, context());
                writeBack(row, v);
            }
            keep(row, v);
            return;
        }
        case ReadRule::ExecutionDirectory: {
            QString v = read(row.key, row.name);
            if (v.isEmpty() || v == Dash) {
                v = settingDefault(row, context());
                writeBack(row, v);
                writeBack(row.key, QStringLiteral("Set0"), v);
                s_.RecentExecutionDirectories[0] = v;
                setTookDefault_ = true;
            }
            keep(row, v);
            return;
        }
        case ReadRule::RecentDirectory: {
            const int index = row.name.mid(3).toInt();
            if (index == 0 && setTookDefault_)
                return;                          // Set0 was written with Set's default
            const QString v = read(row.key, row.name);
            if (v.isEmpty())
                writeBack(row, Dash);            // empty in memory
            s_.RecentExecutionDirectories[size_t(index)] = v;
            return;
        }
        case ReadRule::IconBack: {
            if (!s_.PAs)
                return;
            static const QStringList order = {"PL", "PM", "CGI", "POD", "MRB", "PPR"};
            const QString& previous = s_.PreviousFileTypes[size_t(order.indexOf(row.name))];
            const QString stored = read(row.key, row.name);
            if (previous != QLatin1String("===") && stored.isEmpty() && !previous.isEmpty())
                writeBack(row, previous);        // the type the extension had before is kept once
            return;
        }
        }
    }

    void programFolderRule(const SettingRow& row)
    {
        const QString exe = c_.executableFolder;
        const QString path = read(row.key, row.name);
        const bool syntax = QFileInfo(exe + QStringLiteral("/Syntax")).isDir();
        if (path.isEmpty()) {
            s_.ProgramFolder = exe;
            if (syntax)
                writeBack(row, exe);
            else
                report(1269);
        } else if (path == exe) {
            s_.ProgramFolder = exe;
        } else if (syntax) {
            writeBack(row, exe);
            s_.ProgramFolder = exe;
        } else {
            report(1274);
            s_.ProgramFolder = path;
        }
        s_.HelpFolder = s_.ProgramFolder + QStringLiteral("/help");
        keep(row, s_.ProgramFolder);
    }

    void report(int number)
    {
        if (c_.reportError)
            c_.reportError(number);
    }

    IdeSettings& s_;
    const LoadSettingsContext& c_;
    SettingsStore& store_;
    QHash<QString, QString> values_;
    QString osAsRead_;
    bool hasIcons_ = false;
    bool setTookDefault_ = false;
    bool damaged_ = false;
};

// Ed1 .. Ed5 and DInt: each converts on its own; a text that is no number, or a number outside what
// the editor can use, takes its own fallback and leaves the others as stored.
void convertNumbers(IdeSettings& s)
{
    struct Range { int low, high, fallback; };
    // block indent, tab stop, gutter, right margin, left indent, typing-interval index
    static constexpr Range ranges[6] = {{0, 64, 2}, {1, 64, 8}, {0, 500, 32}, {0, 1000, 80}, {0, 500, 4}, {0, 99, 5}};
    int numbers[6];
    for (int i = 0; i < 6; ++i) {
        const QString& text = i < 5 ? s.EdText[size_t(i)] : s.DIntText;
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        numbers[i] = ok && n >= ranges[i].low && n <= ranges[i].high ? n : ranges[i].fallback;
    }
    s.Ed1 = numbers[0];
    s.Ed2 = numbers[1];
    s.Ed3 = numbers[2];
    s.Ed4 = numbers[3];
    s.Ed5 = numbers[4];
    s.DInt = numbers[5];
}

// The recent items of the Execution Directory submenu.
QStringList recentItems(const QString& executionDirectory, const std::array<QString, 10>& recent)
{
    QStringList items;
    if (usable(recent[0]))
        items << recent[0];
    else if (usable(executionDirectory))
        items << executionDirectory;
    else
        return items;
    for (size_t k = 1; k < recent.size() && usable(recent[k]); ++k)
        items << recent[k];
    return items;
}

} // namespace

bool LoadSettings(IdeSettings& s, const LoadSettingsContext& c)
{
    Q_ASSERT(c.store);
    StartupReader reader(s, c);
    bool complete = true;
    {
        SettingsBatch batch(*c.store);
        try {
            reader.run();
        } catch (const std::exception&) {
            // A store that fails as a whole ends the read; what was not read stays empty.
            complete = false;
        }
    }
    const bool storeFailed = !complete;
    if (reader.metDamagedValue())
        complete = false;
    // Every start-up row a member holds takes the value read (a row not read gives its member "").
    for (const SettingRow& row : settingsTable())
        if ((row.use & UseStartupRead) && row.toMember)
            row.toMember(s, reader.value(row.key, row.name));
    if (storeFailed) {
        s.Font = QStringLiteral("Courier New");
        s.Size = QStringLiteral("10");
    }
    // A font size that is no number or no size an editor can show takes its own default (the store
    // keeps what it holds); the font name and everything else stay.
    bool sizeOk = false;
    const int size = s.Size.trimmed().toInt(&sizeOk);
    if (!sizeOk || size < 1 || size > 400)
        s.Size = QStringLiteral("10");

    convertNumbers(s);

    // The recent items of the Execution Directory submenu.
    MenuSettings& m = s.menu;
    m.recentDirectoryItems = recentItems(m.executionDirectory, s.RecentExecutionDirectories);

    // The user's variables: each usable pair is set as stored; one report for any refusal.
    EnvModel& env = c.env ? *c.env : EnvModel::instance();
    bool envFailed = false;
    for (const UserEnvVar& var : s.UserEnvVars) {
        if (!usable(var.name.trimmed()) || !usable(var.value.trimmed()))
            continue;
        if (!env.set(var.name, var.value))
            envFailed = true;
    }
    // The debugger choice (a stored text that names none is held as the default; the store keeps what it
    // holds): the same variables as Options gives them, so a saved choice debugs with the same debugger
    // after a restart as right after Options.
    ApplyDebuggerChoice(env, s.Debugger.text(), s.Debugger.text(), outsideDebuggerLoader(s.Exe));
    if (envFailed && c.reportError)
        c.reportError(1003);
    return complete;
}

} // namespace nv
