// The start-up read of the settings: defaults written on a first start, the rules coded into the read,
// and what happens when the store refuses a write or holds a damaged value.
#include <QtTest>
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "settings/LoadSettings.h"
#include "settings/SettingsTable.h"

using nv::IdeSettings;
using nv::MemorySettingsStore;
using nv::MenuSettings;

namespace {

// An executable folder (with or without "Syntax" / "Icons"), an in-memory store and the errors reported.
struct Start {
    // Owns the executable folder for one case, which is removed when Start goes out of scope;
    // exe() returns its path, and each "<exe>" in an expected value is replaced with that path
    // before comparing.
    QTemporaryDir dir;
    // The store handed to LoadSettings: cases seed it before load() and read it afterwards to see
    // what the read wrote back, left alone or refused.
    MemorySettingsStore store;
    // Codes passed to reportError, in the order they arrive; cases compare the whole list, so a
    // repeated report of the same code would fail them.
    QList<int> errors;
    // Filled by LoadSettings; each case builds its own Start, so every load begins from a
    // default-constructed IdeSettings.
    IdeSettings s;
    // Counts calls to registerFileTypes; fileTypes expects either 0 or 1.
    int registrations = 0;
    std::array<QString, 6> previousTypes;   // what the registration stand-in reports
    // Passed to the read as the current system code and compared there with the stored
    // "\View\Perl" OS value; osRule sets 0, 3, 6 or 7.
    int osCode = 0;

    // Syntax defaults to present, so most cases take the executable folder as the program folder;
    // Icons defaults to absent, so file types are not registered unless a case asks for it.
    explicit Start(bool syntax = true, bool icons = false)
    {
        if (syntax)
            QDir(dir.path()).mkpath("Syntax");
        if (icons)
            QDir(dir.path()).mkpath("Icons");
        // EnvModel is one instance for the whole process, so it is emptied here; otherwise
        // variables set by an earlier case would make the contains() checks pass or fail wrongly.
        nv::EnvModel::instance().reset(QProcessEnvironment());
    }
    QString exe() const { return dir.path(); }
    // Builds a new context on each call and returns LoadSettings' result: false when a stored
    // value could not be read, and still true when only writes were refused or a key could not be
    // opened.
    bool load()
    {
        nv::LoadSettingsContext c;
        c.store = &store;
        c.executableFolder = exe();
        c.osCode = osCode;
        // The callbacks capture this, which stays valid because the context lives only for this
        // call.
        c.reportError = [this](int n) { errors << n; };
        // Copies previousTypes into the settings being read; fileTypes then checks that the read
        // stores these names under "\IconBack".
        c.registerFileTypes = [this](IdeSettings& s) {
            ++registrations;
            s.PreviousFileTypes = previousTypes;
        };
        return nv::LoadSettings(s, c);
    }
    // Reads the store directly, not the filled settings, so cases can tell what was written back
    // from what is only held in memory.
    QString read(const QString& key, const QString& name) const { return store.read(key, name); }
};

// Every value below the root as "key|name" -> value.
void collect(const MemorySettingsStore::Node& node, const QString& path, QMap<QString, QString>& out)
{
    // Values of this node are added first, as path|name; called on the root with an empty path, so
    // a value gets a key such as "\View\Perl|Exe", the same form golden() rows take.
    for (auto it = node.values.cbegin(); it != node.values.cend(); ++it)
        out.insert(path + '|' + it.key(), it.value());
    // Each child key extends the path with a backslash: root child "View" gives "\View" and its
    // child "Perl" gives "\View\Perl"; keys that hold no values add nothing, so empty keys are
    // checked with keyExists.
    for (auto it = node.keys.cbegin(); it != node.keys.cend(); ++it)
        collect(it.value(), path + '\\' + it.key(), out);
}

} // namespace

// Drives LoadSettings on a MemorySettingsStore through Start and checks both the filled
// IdeSettings and what the store holds afterwards.
class SettingsLoadTest : public QObject {
    Q_OBJECT
private:
    // The values a first start writes, with the executable folder as "<exe>".
    static QList<std::array<QString, 3>> golden()
    {
        // Each row is key, name and expected text; "<exe>" is replaced with the case's executable
        // folder.
        QList<std::array<QString, 3>> g = {
            {"\\View\\Perl", "PAs", "t"},
            {"\\Start", "Path", "<exe>"},
            {"\\File\\Format", "Out", "U"},
            {"\\View\\Screen", "Full", "f"},
            {"\\View\\XP", "St", "t"},
            {"\\View\\Perl", "Exe", "/usr/bin/perl"},
            {"\\View\\Perl", "Doc", "/usr/share/doc/perl/html/index.html"},
            {"\\View\\Perl", "New", "#!/usr/bin/perl\r\n\r\n\r\n"},
            {"\\View\\Perl", "Debugger", "0"},
            {"\\View\\Perl", "OS", "0"},
            {"\\View\\Perl", "DInt", "8"},
            {"\\View\\Editor", "Ed1", "2"}, {"\\View\\Editor", "Ed2", "8"}, {"\\View\\Editor", "Ed3", "32"},
            {"\\View\\Editor", "Ed4", "80"}, {"\\View\\Editor", "Ed5", "4"},
            {"\\View\\Font", "Font", "Courier New"},
            {"\\View\\Font", "Size", "10"},
            {"\\View\\Font", "EdColor", "clWindow"},
            {"\\View\\Dir", "SetByAS", "f"},
            {"\\View\\Dir", "Set", "<exe>/Scripts"},
            {"\\View\\Dir", "Set0", "<exe>/Scripts"},
            {"\\Run", "Warn", "t"},
            {"\\Database", "Start", "/usr/sbin/mysqld"},
            {"\\Database", "Stop", "/usr/bin/mysqladmin shutdown"},
            {"\\Tips", "DTip", "f"},
            {"\\Perl\\EnvVar", "Opt1K", "REMOTE_ADDR"}, {"\\Perl\\EnvVar", "Opt1V", "127.0.0.1"},
            {"\\Perl\\EnvVar", "Opt2K", "REMOTE_HOST"}, {"\\Perl\\EnvVar", "Opt2V", "localhost"},
            {"\\Perl\\EnvVar", "Opt3K", "HTTP_COOKIE"}, {"\\Perl\\EnvVar", "Opt3V", "-"},
            {"\\Perl\\EnvVar", "Opt4K", "SERVER_NAME"}, {"\\Perl\\EnvVar", "Opt4V", "localhost"},
            {"\\Perl\\EnvVar", "Opt5K", "SERVER_ADMIN"}, {"\\Perl\\EnvVar", "Opt5V", "-"},
            {"\\Perl\\EnvVar", "Opt6K", "HTTP_USER_AGENT"}, {"\\Perl\\EnvVar", "Opt6V", "Mozilla/4.0"},
            {"\\Perl\\EnvVar", "Opt7K", "HTTP_REFERER"}, {"\\Perl\\EnvVar", "Opt7V", "http://www.norvane.example/"},
            {"\\Perl\\EnvVar", "Opt8K", "SERVER_PROTOCOL"}, {"\\Perl\\EnvVar", "Opt8V", "HTTP/1.1"},
            {"\\Perl\\EnvVar", "Opt9K", "SERVER_PORT"}, {"\\Perl\\EnvVar", "Opt9V", "80"},
        };
        // Eighteen flag characters, where character i is the default of Op(i+1): Op14 is index 13,
        // the seventh character of "ftfffft", which is 't'.
        const char* ops = "tfttttt" "ftfffft" "tfff";
        // The bound of 18 matches the length of ops; a larger bound would read past the end of the
        // string.
        for (int i = 0; i < 18; ++i)
            g.append({"\\View\\Editor", QString("Op%1").arg(i + 1), QString(QChar(ops[i]))});
        // Set1 to Set9 default to "-", while Set and Set0 are in the list above.
        for (int i = 1; i <= 9; ++i)
            g.append({"\\View\\Dir", QString("Set%1").arg(i), "-"});
        return g;
    }

private slots:
    void firstStart_writesEveryDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // One data row per golden entry, named by key and value name so a failing default is easy
        // to find.
        for (const auto& row : golden())
            QTest::newRow(qPrintable(row[0] + ' ' + row[1])) << row[0] << row[1] << row[2];
    }
    void firstStart_writesEveryDefault()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Start start;
        // The store starts empty, so every value comes from the defaults.
        QVERIFY(start.load());
        expected.replace("<exe>", start.exe());
        QCOMPARE(start.read(key, name), expected);
        // The table gives the same default, so the Options dialog's "Default" agrees with the first start.
        const nv::SettingRow* row = nv::findSetting(key, name);
        QVERIFY(row);
        // The row must also be marked for the start-up read, not only exist in the table.
        QVERIFY(row->use & nv::UseStartupRead);
    }

    void firstStart_writesNothingElse()
    {
        Start start;
        QVERIFY(start.load());
        QMap<QString, QString> all;
        // Flattens the whole store so the next comparison catches any value written beyond the
        // golden list, as well as any missing one.
        collect(start.store.root(), QString(), all);
        QSet<QString> expected;
        for (const auto& row : golden())
            expected.insert(row[0] + '|' + row[1]);
        QCOMPARE(QSet<QString>(all.keyBegin(), all.keyEnd()), expected);
        // These two keys are created empty, so they do not appear in the flattened map and are
        // checked here instead.
        QVERIFY(start.store.keyExists("\\DDMenu"));
        QVERIFY(start.store.keyExists("\\DDMenuTemp"));
        // No Icons folder exists by default, so no "\IconBack" key is made.
        QVERIFY(!start.store.keyExists("\\IconBack"));
        QVERIFY(start.errors.isEmpty());
    }

    void firstStart_settingsInMemory()
    {
        Start start;
        QVERIFY(start.load());
        const IdeSettings& s = start.s;
        QCOMPARE(s.Exe, QString("/usr/bin/perl"));
        QCOMPARE(s.ProgramFolder, start.exe());
        QCOMPARE(s.HelpFolder, start.exe() + "/help");
        QCOMPARE(s.menu.savingFormat, MenuSettings::SavingFormat::Unix);
        // OfficeXP follows from the default St text "t".
        QCOMPARE(s.menu.theme, MenuSettings::Theme::OfficeXP);
        QCOMPARE(s.menu.fullScreen, false);
        QCOMPARE(s.menu.executionDirectory, start.exe() + "/Scripts");
        QCOMPARE(s.menu.recentDirectoryItems, QStringList{start.exe() + "/Scripts"});
        // These match the golden Ed1 to Ed5 texts, and DInt is 8 because osCode is 0.
        QCOMPARE((std::array<int, 6>{s.Ed1, s.Ed2, s.Ed3, s.Ed4, s.Ed5, s.DInt}), (std::array<int, 6>{2, 8, 32, 80, 4, 8}));
        // From ops: Op1 't', Op2 'f', Op14 't', Op17 'f', Op18 'f'.
        QVERIFY(s.op(1) && !s.op(2) && s.op(14) && !s.op(17) && !s.op(18));
        QVERIFY(s.Warn);
        QVERIFY(!s.TipsOff);
        QVERIFY(s.PAs);
        // Index 6 is the seventh variable, Opt7.
        QCOMPARE(s.UserEnvVars[6].value, QString("http://www.norvane.example/"));
        // "-" values are not put into the environment; the other seven are.
        const nv::EnvModel& env = nv::EnvModel::instance();
        QCOMPARE(env.value("REMOTE_ADDR"), QString("127.0.0.1"));
        QCOMPARE(env.value("SERVER_PORT"), QString("80"));
        // HTTP_COOKIE and SERVER_ADMIN have the value "-", so they are left out of the
        // environment.
        QVERIFY(!env.contains("HTTP_COOKIE"));
        QVERIFY(!env.contains("SERVER_ADMIN"));
        // The default Debugger value "0" sets no PERL5DB, as the "0" row of debuggerChoice also
        // shows.
        QVERIFY(!env.contains("PERL5DB"));
    }

    void secondStart_keepsStoredValues()
    {
        Start start;
        start.store.write("\\View\\Perl", "Exe", "/opt/perl/bin/perl");
        // "st" reads as Stripes and "W" as the Windows saving format.
        start.store.write("\\View\\XP", "St", "st");
        start.store.write("\\File\\Format", "Out", "W");
        QVERIFY(start.load());
        QCOMPARE(start.s.Exe, QString("/opt/perl/bin/perl"));
        QCOMPARE(start.s.menu.theme, MenuSettings::Theme::Stripes);
        QCOMPARE(start.s.menu.savingFormat, MenuSettings::SavingFormat::Windows);
        // A stored value is not replaced by its default.
        QCOMPARE(start.read("\\View\\Perl", "Exe"), QString("/opt/perl/bin/perl"));
    }

    void themeAndFlags_onlyExactTextCounts_data()
    {
        QTest::addColumn<QString>("st");
        QTest::addColumn<int>("theme");
        QTest::newRow("t") << "t" << int(MenuSettings::Theme::OfficeXP);
        QTest::newRow("st") << "st" << int(MenuSettings::Theme::Stripes);
        QTest::newRow("Default") << "Default" << int(MenuSettings::Theme::Default);
        // The match is case-sensitive and exact: "T" and "true" both fall back to the Default
        // theme.
        QTest::newRow("T") << "T" << int(MenuSettings::Theme::Default);
        QTest::newRow("true") << "true" << int(MenuSettings::Theme::Default);
    }
    void themeAndFlags_onlyExactTextCounts()
    {
        QFETCH(QString, st);
        QFETCH(int, theme);
        Start start;
        start.store.write("\\View\\XP", "St", st);
        // The same text goes to Warn, which is true only for exactly "t".
        start.store.write("\\Run", "Warn", st);
        start.load();
        QCOMPARE(int(start.s.menu.theme), theme);
        QCOMPARE(start.s.Warn, st == "t");
    }

    // Columns: stored OS and DInt ("" means not written), the current system code, then the OS and
    // DInt texts expected in the store afterwards.
    void osRule_data()
    {
        QTest::addColumn<QString>("storedOs");
        QTest::addColumn<QString>("storedDInt");
        QTest::addColumn<int>("osCode");
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("dint");
        // On a first start, code 6 gives an interval of 1 and code 0 gives 8; the "to Me" row
        // shows code 7 also gives 1.
        QTest::newRow("first start, 98") << "" << "" << 6 << "6" << "1";
        QTest::newRow("first start, other") << "" << "" << 0 << "0" << "8";
        QTest::newRow("same system keeps the interval") << "6" << "3" << 6 << "6" << "3";
        QTest::newRow("same system, empty interval") << "0" << "" << 0 << "0" << "8";
        // Stored OS "6" with DInt "3", started with code 3: OS is rewritten to "3" and DInt is
        // reset to "8".
        QTest::newRow("system changed resets the interval") << "6" << "3" << 3 << "3" << "8";
        QTest::newRow("OS missing resets the interval") << "" << "12" << 0 << "0" << "8";
        QTest::newRow("to Me") << "0" << "12" << 7 << "7" << "1";
    }
    void osRule()
    {
        QFETCH(QString, storedOs);
        QFETCH(QString, storedDInt);
        QFETCH(int, osCode);
        QFETCH(QString, os);
        QFETCH(QString, dint);
        Start start;
        start.osCode = osCode;
        // An empty column means the value is not written at all, which differs from writing an
        // empty text.
        if (!storedOs.isEmpty())
            start.store.write("\\View\\Perl", "OS", storedOs);
        if (!storedDInt.isEmpty())
            start.store.write("\\View\\Perl", "DInt", storedDInt);
        start.load();
        QCOMPARE(start.read("\\View\\Perl", "OS"), os);
        QCOMPARE(start.read("\\View\\Perl", "DInt"), dint);
        QCOMPARE(start.s.DInt, dint.toInt());
    }

    // Index selects the place in {Ed1, Ed2, Ed3, Ed4, Ed5, DInt} that should take the fallback;
    // every other place keeps its seeded number.
    void numbers_badOrOutOfRange_takeOnlyTheirOwnFallback_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("fallback");
        QTest::newRow("Ed3 abc") << "Ed3" << "abc" << 2 << 32;
        QTest::newRow("Ed5 12x") << "Ed5" << "12x" << 4 << 4;
        QTest::newRow("DInt x") << "DInt" << "x" << 5 << 5;
        // Zero and negative values count as out of range, like text that is not a number, and
        // "99999999" is too large for Ed3.
        QTest::newRow("Ed2 tab stop 0") << "Ed2" << "0" << 1 << 8;
        QTest::newRow("Ed4 negative margin") << "Ed4" << "-3" << 3 << 80;
        QTest::newRow("Ed3 huge gutter") << "Ed3" << "99999999" << 2 << 32;
    }
    void numbers_badOrOutOfRange_takeOnlyTheirOwnFallback()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, fallback);
        Start start;
        start.store.write("\\View\\Perl", "OS", "0");        // keeps a stored DInt
        start.store.write("\\View\\Perl", "DInt", "3");
        // The seeded numbers differ from every default, so a fallback can be told apart from a
        // value that was read.
        const QString stored[5] = {"6", "4", "20", "72", "2"};
        for (int i = 0; i < 5; ++i)
            start.store.write("\\View\\Editor", QString("Ed%1").arg(i + 1), stored[i]);
        // Overwrites one seeded entry with the bad text; DInt lives under "\View\Perl", the others
        // under "\View\Editor".
        start.store.write(name == "DInt" ? "\\View\\Perl" : "\\View\\Editor", name, text);
        start.load();
        const IdeSettings& s = start.s;
        std::array<int, 6> expected{6, 4, 20, 72, 2, 3};
        // For row "Ed3 abc" this gives {6, 4, 32, 72, 2, 3}: only Ed3 takes its fallback.
        expected[size_t(index)] = fallback;
        QCOMPARE((std::array<int, 6>{s.Ed1, s.Ed2, s.Ed3, s.Ed4, s.Ed5, s.DInt}), expected);
        // Nothing is written back: the store keeps the bad text.
        QCOMPARE(start.read(name == "DInt" ? "\\View\\Perl" : "\\View\\Editor", name), text);
    }

    void fontSize_badOrOutOfRange_takesOnlyItsDefault_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("used");
        QTest::newRow("12 kept") << "12" << "12";
        QTest::newRow("0") << "0" << "10";
        QTest::newRow("negative") << "-4" << "10";
        QTest::newRow("huge") << "100000" << "10";
        QTest::newRow("not a number") << "big" << "10";
    }
    void fontSize_badOrOutOfRange_takesOnlyItsDefault()
    {
        QFETCH(QString, size);
        QFETCH(QString, used);
        Start start;
        // Font and Ed4 are seeded so the case can show that a bad size leaves its neighbours
        // unchanged.
        start.store.write("\\View\\Font", "Font", "DejaVu Sans Mono");
        start.store.write("\\View\\Font", "Size", size);
        start.store.write("\\View\\Editor", "Ed4", "72");
        start.load();
        // Size stays text in memory; of these rows only "12" is accepted and the rest use "10".
        QCOMPARE(start.s.Size, used);
        QCOMPARE(start.s.Font, QString("DejaVu Sans Mono"));
        QCOMPARE(start.s.Ed4, 72);
        QCOMPARE(start.read("\\View\\Font", "Size"), size);   // the store keeps what it holds
    }

    void numbers_validTextsAreUsed()
    {
        Start start;
        start.store.write("\\View\\Editor", "Ed1", "6");
        start.store.write("\\View\\Editor", "Ed4", "120");
        start.load();
        QCOMPARE(start.s.Ed1, 6);
        QCOMPARE(start.s.Ed4, 120);
        // Ed2 was never written, so it takes its default 8.
        QCOMPARE(start.s.Ed2, 8);
    }

    void debuggerChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("perl5db");   // "" = not set
        QTest::addColumn<bool>("perldbOpts");
        QTest::newRow("0") << "0" << "0" << "" << false;
        // The outside debugger gets its loader as Options gives it (no interpreter here: by name).
        QTest::newRow("1") << "1" << "1" << "BEGIN { require 'perlDB.pl' }" << false;
        // Choice "2" also puts PERLDB_OPTS into the environment, with an empty value.
        QTest::newRow("2") << "2" << "2" << "BEGIN { require 'perl5db.pl' }" << true;
        // An unknown choice is used as "0", while the store keeps "7".
        QTest::newRow("7 works as 0") << "7" << "0" << "" << false;
    }
    void debuggerChoice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, used);
        QFETCH(QString, perl5db);
        QFETCH(bool, perldbOpts);
        Start start;
        start.store.write("\\View\\Perl", "Debugger", stored);
        start.load();
        QCOMPARE(start.s.Debugger, used);
        QCOMPARE(start.read("\\View\\Perl", "Debugger"), stored);   // the store keeps what it holds
        const nv::EnvModel& env = nv::EnvModel::instance();
        QCOMPARE(env.contains("PERL5DB"), !perl5db.isEmpty());
        // For choices that set nothing, the value of the missing variable is compared with the
        // empty expected text.
        QCOMPARE(env.value("PERL5DB"), perl5db);
        QCOMPARE(env.contains("PERLDB_OPTS"), perldbOpts);
        if (perldbOpts)
            QCOMPARE(env.value("PERLDB_OPTS"), QString());
    }

    void executionDirectories_data()
    {
        QTest::addColumn<QStringList>("stored");        // Set, Set0, Set1, ... ("" = missing)
        QTest::addColumn<QString>("set");                // in the store afterwards
        QTest::addColumn<QString>("set0");
        QTest::addColumn<QStringList>("items");          // visible recent items
        // Set "-", Set0 "/old", Set1 "/b": both Set and Set0 become the Scripts folder, replacing
        // "/old", and the visible items are Set0 then Set1.
        QTest::newRow("Set dash takes the Scripts folder")
            << QStringList{"-", "/old", "/b"} << "<exe>/Scripts" << "<exe>/Scripts" << QStringList{"<exe>/Scripts", "/b"};
        // Set0 "-" stays "-", and only Set is shown.
        QTest::newRow("Set0 dash shows Set only")
            << QStringList{"/work", "-", "-"} << "/work" << "-" << QStringList{"/work"};
        // Set2 is missing, so the visible list stops after Set1 and "/d" in Set3 is not shown.
        QTest::newRow("Set2 empty hides Set3")
            << QStringList{"/work", "/a", "/b", "", "/d"} << "/work" << "/a" << QStringList{"/a", "/b"};
        // With all eleven values set, the items are Set0 to Set9; Set itself is not in the list.
        QTest::newRow("all ten")
            << QStringList{"/w", "/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"} << "/w" << "/0"
            << QStringList{"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"};
    }
    void executionDirectories()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, set);
        QFETCH(QString, set0);
        QFETCH(QStringList, items);
        Start start;
        // Entry 0 is "Set"; entry i from 1 on is Set(i-1), and empty entries are not written.
        for (int i = 0; i < stored.size(); ++i)
            if (!stored[i].isEmpty())
                start.store.write("\\View\\Dir", i == 0 ? "Set" : QString("Set%1").arg(i - 1), stored[i]);
        start.load();
        set.replace("<exe>", start.exe());
        set0.replace("<exe>", start.exe());
        items.replaceInStrings("<exe>", start.exe());
        QCOMPARE(start.read("\\View\\Dir", "Set"), set);
        QCOMPARE(start.read("\\View\\Dir", "Set0"), set0);
        QCOMPARE(start.s.menu.executionDirectory, set);
        QCOMPARE(start.s.menu.recentDirectoryItems, items);
        // Every empty recent entry is written back as "-" and held empty in memory.
        for (int i = 1; i < 10; ++i) {
            // In row "Set2 empty hides Set3", i = 2 finds stored[3] empty, so Set2 reads "-" and
            // RecentExecutionDirectories[2] is empty.
            if (i + 1 >= stored.size() || stored[i + 1].isEmpty()) {
                QCOMPARE(start.read("\\View\\Dir", QString("Set%1").arg(i)), QString("-"));
                QCOMPARE(start.s.RecentExecutionDirectories[size_t(i)], QString());
            }
        }
    }

    void programFolder_data()
    {
        QTest::addColumn<QString>("storedPath");     // "<exe>" = the executable's folder
        QTest::addColumn<bool>("syntax");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("pathAfter");
        QTest::addColumn<QList<int>>("errors");
        QTest::newRow("empty, Syntax") << "" << true << "<exe>" << "<exe>" << QList<int>{};
        // Without Syntax and with no stored path, the executable folder is still used but Path
        // stays empty, and 1269 is reported.
        QTest::newRow("empty, no Syntax: 1269") << "" << false << "<exe>" << "" << QList<int>{1269};
        QTest::newRow("same folder") << "<exe>" << false << "<exe>" << "<exe>" << QList<int>{};
        // With Syntax present, the executable folder wins over another stored folder and Path is
        // rewritten to it.
        QTest::newRow("other folder, Syntax") << "/elsewhere" << true << "<exe>" << "<exe>" << QList<int>{};
        // Without Syntax, a stored folder that differs is kept as the program folder, and 1274 is
        // reported.
        QTest::newRow("other folder, no Syntax: 1274") << "/elsewhere" << false << "/elsewhere" << "/elsewhere"
                                                       << QList<int>{1274};
        // A path that differs only by letter case counts as another folder.
        QTest::newRow("case differs, no Syntax: 1274") << "<EXE>" << false << "<EXE>" << "<EXE>" << QList<int>{1274};
    }
    void programFolder()
    {
        QFETCH(QString, storedPath);
        QFETCH(bool, syntax);
        QFETCH(QString, programFolder);
        QFETCH(QString, pathAfter);
        QFETCH(QList<int>, errors);
        Start start(syntax);
        // Turns "<exe>" into the executable path and "<EXE>" into that path upper-cased.
        auto fill = [&start](QString t) {
            return t.replace("<exe>", start.exe()).replace("<EXE>", start.exe().toUpper());
        };
        if (!storedPath.isEmpty())
            start.store.write("\\Start", "Path", fill(storedPath));
        start.load();
        QCOMPARE(start.s.ProgramFolder, fill(programFolder));
        QCOMPARE(start.read("\\Start", "Path"), fill(pathAfter));
        QCOMPARE(start.errors, errors);
        QCOMPARE(start.s.HelpFolder, fill(programFolder) + "/help");
        // The execution directory follows the program folder.
        QCOMPARE(start.s.menu.executionDirectory, fill(programFolder) + "/Scripts");
    }

    void damagedValue_takesItsOwnDefault_andTheReadGoesOn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("Font") << "Font" << "Courier New";
        QTest::newRow("EdColor") << "EdColor" << "";
    }
    void damagedValue_takesItsOwnDefault_andTheReadGoesOn()
    {
        QFETCH(QString, name);
        QFETCH(QString, fallback);
        Start start;
        start.store.write("\\View\\Font", "Size", "14");
        start.store.write("\\View\\Font", name, "12");
        // Leaves a value whose read fails, so load() returns false at the next check.
        start.store.markForeignType("\\View\\Font", name);
        start.store.write("\\Run", "Warn", "t");
        start.store.write("\\Perl\\EnvVar", "Opt1K", "MY_NAME");
        start.store.write("\\Perl\\EnvVar", "Opt1V", "kept");
        QVERIFY(!start.load());   // something could not be read
        const IdeSettings& s = start.s;
        // Only Font's fallback is compared; the EdColor row leaves its value unchecked.
        if (!fallback.isEmpty())
            QCOMPARE(name == "Font" ? s.Font : s.EdColor, fallback);
        // Everything else is read as stored or with its own default.
        QCOMPARE(s.Size, QString("14"));
        QCOMPARE(s.Exe, QString("/usr/bin/perl"));
        QCOMPARE(s.Ed3, 32);
        QVERIFY(s.Warn);
        QCOMPARE(s.menu.executionDirectory, start.exe() + "/Scripts");
        QCOMPARE(s.UserEnvVars[0].name, QString("MY_NAME"));
        QCOMPARE(s.UserEnvVars[0].value, QString("kept"));
        QCOMPARE(nv::EnvModel::instance().value("MY_NAME"), QString("kept"));
        // The failed read shows only in load()'s result; no error code is reported.
        QVERIFY(start.errors.isEmpty());
    }

    void refusedWrite_doesNotEndTheRead()
    {
        Start start;
        // Writes of these two values are refused, so their first-start defaults can only live in
        // memory.
        start.store.failOnWrite("\\View\\Perl", "Exe");
        start.store.failOnWrite("\\View\\Dir", "Set");
        // A refused write does not turn the result false.
        QVERIFY(start.load());
        // The default is used from memory ...
        QCOMPARE(start.s.Exe, QString("/usr/bin/perl"));
        QCOMPARE(start.s.menu.executionDirectory, start.exe() + "/Scripts");
        // A refused write leaves nothing behind in the store.
        QVERIFY(!start.store.valueExists("\\View\\Perl", "Exe"));
        // ... and every value after it is still read and written.
        QCOMPARE(start.read("\\View\\Perl", "Doc"), QString("/usr/share/doc/perl/html/index.html"));
        // Set0 is still written even though the write of Set was refused.
        QCOMPARE(start.read("\\View\\Dir", "Set0"), start.exe() + "/Scripts");
        QCOMPARE(start.read("\\View\\Font", "Font"), QString("Courier New"));
        QCOMPARE(start.read("\\Perl\\EnvVar", "Opt9V"), QString("80"));
        QCOMPARE(start.s.UserEnvVars[8].value, QString("80"));
    }

    void keyThatCannotBeOpened_isSkipped()
    {
        Start start;
        // Reads under "\View\Editor" fail as if the key could not be opened.
        start.store.failOnKey("\\View\\Editor");
        QVERIFY(start.load());
        // Editor texts are left empty and the options read as off.
        QCOMPARE(start.s.EdText[0], QString());
        QVERIFY(!start.s.op(1));
        // Empty texts do not convert: their fallbacks; DInt, read from its own key, is kept.
        QCOMPARE(start.s.Ed1, 2);
        QCOMPARE(start.s.Ed4, 80);
        QCOMPARE(start.s.DInt, 8);
        // The read goes on past the skipped key.
        QCOMPARE(start.read("\\View\\Font", "Font"), QString("Courier New"));
    }

    void userVariables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("isSet");
        QTest::newRow("plain") << "MY_VAR" << "x" << true;
        // The value is stored as given, blanks included.
        QTest::newRow("blanks around the value are kept") << "MY_VAR" << "  x " << true;
        QTest::newRow("dash name") << "-" << "x" << false;
        // A name made only of blanks is not set, like a "-" name.
        QTest::newRow("blank name") << "   " << "x" << false;
        // A value that is "-" with blanks around it still counts as "-".
        QTest::newRow("dash value") << "MY_VAR" << " - " << false;
    }
    void userVariables()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, isSet);
        Start start;
        start.store.write("\\Perl\\EnvVar", "Opt2K", name);
        start.store.write("\\Perl\\EnvVar", "Opt2V", value);
        start.load();
        // For the "-" and blank names, contains() must be false.
        QCOMPARE(nv::EnvModel::instance().contains(name), isSet);
        if (isSet)
            QCOMPARE(nv::EnvModel::instance().value(name), value);
        QVERIFY(start.errors.isEmpty());
    }

    void refusedUserVariable_reportedOnceAfterAllNine()
    {
        Start start;
        // Two names holding '=' lead to a single 1003 report, and the other variables are still
        // put into the environment.
        start.store.write("\\Perl\\EnvVar", "Opt1K", "BAD=NAME");
        start.store.write("\\Perl\\EnvVar", "Opt4K", "ALSO=BAD");
        start.load();
        QCOMPARE(start.errors, QList<int>{1003});
        QCOMPARE(nv::EnvModel::instance().value("SERVER_PORT"), QString("80"));
        QCOMPARE(nv::EnvModel::instance().value("REMOTE_HOST"), QString("localhost"));
    }

    void fileTypes_data()
    {
        QTest::addColumn<bool>("icons");
        QTest::addColumn<QString>("pas");
        QTest::addColumn<int>("registrations");
        QTest::addColumn<bool>("iconBackKey");
        // Registration needs both an Icons folder and PAs "t"; the "\IconBack" key exists whenever
        // Icons does.
        QTest::newRow("no Icons folder") << false << "t" << 0 << false;
        QTest::newRow("Icons, PAs off") << true << "f" << 0 << true;
        QTest::newRow("Icons, PAs on") << true << "t" << 1 << true;
    }
    void fileTypes()
    {
        QFETCH(bool, icons);
        QFETCH(QString, pas);
        QFETCH(int, registrations);
        QFETCH(bool, iconBackKey);
        Start start(true, icons);
        // The six names the registration callback reports as the types in use before.
        start.previousTypes = {"OldPerl", "===", "", "OldPod", "", ""};
        start.store.write("\\View\\Perl", "PAs", pas);
        start.store.write("\\IconBack", "POD", "KeptBefore");
        // Without Icons the seeded key is removed again, so the case can check that the read does
        // not recreate it.
        if (!icons)
            start.store.deleteKey("\\IconBack");
        start.load();
        QCOMPARE(start.registrations, registrations);
        QCOMPARE(start.store.keyExists("\\IconBack"), iconBackKey);
        if (registrations) {
            // PL takes the first reported name.
            QCOMPARE(start.read("\\IconBack", "PL"), QString("OldPerl"));
            QVERIFY(!start.store.valueExists("\\IconBack", "PM"));             // "===": already ours
            QCOMPARE(start.read("\\IconBack", "POD"), QString("KeptBefore"));  // kept once, never overwritten
        } else {
            QVERIFY(!start.store.valueExists("\\IconBack", "PL"));
        }
    }
};

// Runs without a window; the read needs only a core application.
QTEST_GUILESS_MAIN(SettingsLoadTest)
#include "tst_settingsload.moc"
