// The program started on a real settings file: a value of the wrong type, a damaged or empty file, and
// a settings folder that cannot be written.
#include <QtTest>
#include "app/MainWindow.h"
#include "platform/EnvModel.h"
#include "platform/FileSettingsStore.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

namespace {

// The program folder, a private temporary folder, fakes for the boxes, and the real file-backed store
// in a configuration folder of this test's own.
// The cases create the main window themselves.
struct Program : nv::test::ProgramFixture {
    QString config;
    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");

    explicit Program(const QString& configFolder = {}) : ProgramFixture(Options{.folder = Folder::Bare, .start = false})
    {
        config = configFolder.isEmpty() ? root.path() + "/config" : configFolder;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        nv::installSettings(nullptr);   // the real store, opened on first use
        fakes.settings = nullptr;
        nv::takeSettingsNotices();
        nv::setSettingsNoticeHandler({});
    }
    ~Program()
    {
        stop();
        nv::setSettingsNoticeHandler({});
        nv::installSettings(nullptr);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString file() const { return nv::FileSettingsStore::defaultFilePath(); }
    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file()).path());
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QStringList messages() const { return fakes.prompts->messageTexts(); }
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A settings file with a Reopen entry, a user variable and a theme, plus one more entry under "\Start".
QByteArray settingsWith(const QByteArray& startValues)
{
    return "{\"norvane-settings\": 1, \"root\": {\"values\": {}, \"keys\": {"
           "\"Start\": {\"values\": {" + startValues + "}, \"keys\": {}},"
           "\"File\": {\"values\": {}, \"keys\": {\"ReOpen\": {\"values\": {\"File1\": \"/home/u/kept.pl\"}, \"keys\": {}}}},"
           "\"Perl\": {\"values\": {}, \"keys\": {\"EnvVar\": {\"values\": {\"Opt1K\": \"MY_VAR\", \"Opt1V\": \"kept\"}, \"keys\": {}}}},"
           "\"View\": {\"values\": {}, \"keys\": {\"XP\": {\"values\": {\"St\": \"st\"}, \"keys\": {}}}}"
           "}}}";
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void oneWrongTypedValue_takesItsDefault_everythingElseKept_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("an object") << QByteArray("\"Path\": {\"x\": 1}");
        QTest::newRow("a number") << QByteArray("\"Path\": 7");
        QTest::newRow("a list") << QByteArray("\"Path\": [\"/opt\"]");
    }
    void oneWrongTypedValue_takesItsDefault_everythingElseKept()
    {
        QFETCH(QByteArray, value);
        Program p;
        p.writeFile(settingsWith(value));
        CreateMainWindow();
        QCOMPARE(p.messages(), QStringList{});
        QCOMPARE(nv::test::mainWindow()->settings().ProgramFolder, p.exe);   // the default for the bad value
        QCOMPARE(nv::test::mainWindow()->reopenList().value(0), QString("/home/u/kept.pl"));
        QCOMPARE(nv::EnvModel::instance().value("MY_VAR"), QString("kept"));
        QCOMPARE(nv::test::mainWindow()->settings().menu.theme, nv::MenuSettings::Theme::Stripes);
        QVERIFY(!QFileInfo::exists(p.file() + ".damaged"));
        // The file now holds the default in place of the bad value, and the rest as it was.
        nv::FileSettingsStore reread(p.file());
        QCOMPARE(reread.read("\\Start", "Path"), p.exe);
        QCOMPARE(reread.read("\\File\\ReOpen", "File1"), QString("/home/u/kept.pl"));
        QCOMPARE(reread.read("\\Perl\\EnvVar", "Opt1V"), QString("kept"));
    }

    void damagedFile_isSetAside_andTheUserIsTold_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cut short") << settingsWith("").left(120);
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("\x01\x02 garbage");
        // A well-formed file far larger than any settings file: refused unread, set aside like damage.
        QTest::newRow("over 4 MB") << settingsWith("\"Big\": \"" + QByteArray(5 * 1024 * 1024, 'x') + "\"");
    }
    void damagedFile_isSetAside_andTheUserIsTold()
    {
        QFETCH(QByteArray, content);
        Program p;
        // An older copy set aside before is not lost.
        QDir().mkpath(QFileInfo(p.file()).path());
        QFile older(p.file() + ".damaged");
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older copy");
        older.close();
        p.writeFile(content);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings: "));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept as"));
        CreateMainWindow();
        const QString aside = p.file() + ".damaged.1";
        QCOMPARE(bytesOf(aside), content);
        QCOMPARE(bytesOf(p.file() + ".damaged"), QByteArray("older copy"));
        QCOMPARE(p.messages().size(), 1);
        const QString text = p.messages().first();
        QVERIFY2(text.startsWith("The settings file " + p.file() + " is damaged:"), qPrintable(text));
        QVERIFY2(text.contains("Its old copy was kept as " + aside + "."), qPrintable(text));
        QCOMPARE(p.fakes.prompts->messages().first().icon, nv::Prompts::Icon::Warning);
        // A fresh file with the defaults took its place.
        QCOMPARE(nv::test::mainWindow()->settings().Exe, QString("/usr/bin/perl"));
        QCOMPARE(nv::FileSettingsStore(p.file()).read("\\View\\Perl", "Exe"), QString("/usr/bin/perl"));
    }

    void unwritableSettingsFolder_toldOnce_workGoesOnInMemory()
    {
        QTemporaryDir base;
        QFile blocker(base.path() + "/not-a-folder");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Program p(base.path() + "/not-a-folder/config");   // no folder can be made below a file
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings: Cannot create folder"));
        CreateMainWindow();
        QCOMPARE(p.messages().size(), 1);
        const QString text = p.messages().first();
        QVERIFY2(text.startsWith("The settings cannot be saved:\r\nCannot create folder " + base.path() + "/not-a-folder"),
                 qPrintable(text));
        QVERIFY2(text.contains("Norvane goes on with the settings in memory"), qPrintable(text));
        // The defaults are in effect and held in memory; later changes are kept there without another box.
        QCOMPARE(nv::test::mainWindow()->settings().Exe, QString("/usr/bin/perl"));
        QCOMPARE(nv::settings().read("\\View\\Perl", "Exe"), QString("/usr/bin/perl"));
        nv::settings().write("\\Tips", "DTip", "t");
        nv::settings().write("\\Run", "Warn", "t");
        QCOMPARE(nv::settings().read("\\Tips", "DTip"), QString("t"));
        QCOMPARE(p.messages().size(), 1);
    }
};

QTEST_MAIN(SettingsFileTest)
#include "tst_settingsfile.moc"
