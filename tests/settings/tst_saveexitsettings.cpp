// The exit write of the menu-held settings, and its round trip through the next start-up read.
#include <QtTest>
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "settings/LoadSettings.h"
#include "settings/SaveExitSettings.h"

using nv::IdeSettings;
using nv::MenuSettings;

// Each slot drives nv::SaveExitSettings against an in-memory settings store, then checks the text
// left under each key and value name. The store's read, write, valueExists and failure hooks stand
// in for persisted settings, so no real registry or file is touched.
class SaveExitSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a saving format, a full-screen flag and a theme with the three strings
    // expected under File\Format Out, View\Screen Full and View\XP St. The enum values travel as
    // ints and are cast back in menuValues.
    void menuValues_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("fullText");
        QTest::addColumn<QString>("st");
        using F = MenuSettings::SavingFormat;
        using T = MenuSettings::Theme;
        // The expected St text differs by theme: Stripes gives "st", OfficeXP gives "t" and
        // Default gives "f". The full-screen flag is stored as "t" or "f".
        QTest::newRow("unix, stripes, no full screen") << int(F::Unix) << false << int(T::Stripes) << "U" << "f" << "st";
        QTest::newRow("mac, office xp, full screen") << int(F::Mac) << true << int(T::OfficeXP) << "M" << "t" << "t";
        QTest::newRow("windows, office 2000") << int(F::Windows) << false << int(T::Default) << "W" << "f" << "f";
    }
    void menuValues()
    {
        QFETCH(int, format);
        QFETCH(bool, full);
        QFETCH(int, theme);
        QFETCH(QString, out);
        QFETCH(QString, fullText);
        QFETCH(QString, st);
        nv::MemorySettingsStore store;
        IdeSettings s;
        s.menu.savingFormat = MenuSettings::SavingFormat(format);
        s.menu.fullScreen = full;
        s.menu.theme = MenuSettings::Theme(theme);
        // The third argument is the list of export folders. An empty list writes nothing under
        // \EditorDir, so only the menu values matter here.
        QVERIFY(nv::SaveExitSettings(store, s, {}));
        QCOMPARE(store.read("\\File\\Format", "Out"), out);
        QCOMPARE(store.read("\\View\\Screen", "Full"), fullText);
        QCOMPARE(store.read("\\View\\XP", "St"), st);
    }

    void editorFlagsWarningsAndDirectories()
    {
        nv::MemorySettingsStore store;
        // Op2 is seeded as "t" while the settings below set option 2 to false. The unchanged "t"
        // read back later proves option 2 is left out of the exit write.
        store.write("\\View\\Editor", "Op2", "t");
        IdeSettings s;
        s.setOp(1, true);
        s.setOp(5, false);
        s.setOp(14, true);
        s.setOp(17, true);
        s.setOp(2, false);          // not written at exit
        s.Warn = false;
        s.menu.setByActiveScript = true;
        s.menu.executionDirectory = "/home/u/cgi";
        // Three recent items fill Set0 to Set2 of the ten numbered slots. Set3 to Set9 are written
        // as "-", as the expected list shows.
        s.menu.recentDirectoryItems = {"/home/u/cgi", "/srv/a", "/srv/b"};
        QVERIFY(nv::SaveExitSettings(store, s, {}));
        QCOMPARE(store.read("\\View\\Editor", "Op1"), QString("t"));
        QCOMPARE(store.read("\\View\\Editor", "Op5"), QString("f"));
        QCOMPARE(store.read("\\View\\Editor", "Op14"), QString("t"));
        QCOMPARE(store.read("\\View\\Editor", "Op17"), QString("t"));
        QCOMPARE(store.read("\\View\\Editor", "Op2"), QString("t"));
        QCOMPARE(store.read("\\Run", "Warn"), QString("f"));
        QCOMPARE(store.read("\\View\\Dir", "SetByAS"), QString("t"));
        QCOMPARE(store.read("\\View\\Dir", "Set"), QString("/home/u/cgi"));
        const QStringList expected = {"/home/u/cgi", "/srv/a", "/srv/b", "-", "-", "-", "-", "-", "-", "-"};
        // All ten slots are written, so a shorter list never leaves stale entries from an earlier
        // save in the higher slots.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(store.read("\\View\\Dir", QString("Set%1").arg(i)), expected[i]);
    }

    void exportFolders_onlyWhenTheyExist()
    {
        QTemporaryDir html;
        nv::MemorySettingsStore store;
        // The first folder exists and is written to Save4. The second is a path under it that was
        // never created, so Save5 is not written at all.
        QVERIFY(nv::SaveExitSettings(store, IdeSettings{}, {html.path(), html.path() + "/gone"}));
        QCOMPARE(store.read("\\EditorDir", "Save4"), html.path());
        QVERIFY(!store.valueExists("\\EditorDir", "Save5"));
        QVERIFY(nv::SaveExitSettings(store, IdeSettings{}, {}));
        QCOMPARE(store.read("\\EditorDir", "Save4"), html.path());   // an empty folder leaves it alone
    }

    void failedWrite_endsTheWritingSilently()
    {
        nv::MemorySettingsStore store;
        // A failure on Op5 ends the whole save with false. Values written earlier (Format Out,
        // Op1) stay in the store; later ones (Run Warn, Dir Set) are never written. This fixes the
        // order: menu format, then editor options in rising number, then warnings and directories.
        store.failOnWrite("\\View\\Editor", "Op5");
        IdeSettings s;
        s.Warn = true;
        s.menu.savingFormat = MenuSettings::SavingFormat::Unix;
        QVERIFY(!nv::SaveExitSettings(store, s, {}));
        QCOMPARE(store.read("\\File\\Format", "Out"), QString("U"));     // written before: stays
        // Option 1 is never set here, so its default is saved as "f".
        QCOMPARE(store.read("\\View\\Editor", "Op1"), QString("f"));
        QVERIFY(!store.valueExists("\\Run", "Warn"));                     // after: lost
        QVERIFY(!store.valueExists("\\View\\Dir", "Set"));
    }

    void keyThatCannotBeOpened_isSkipped()
    {
        nv::MemorySettingsStore store;
        // A key that cannot be opened is handled unlike a failed write: the save still returns
        // true and values under other keys, Run Warn among them, are written.
        store.failOnKey("\\View\\XP");
        IdeSettings s;
        s.Warn = true;
        QVERIFY(nv::SaveExitSettings(store, s, {}));
        QCOMPARE(store.read("\\Run", "Warn"), QString("t"));
    }

    void exitThenStart_restoresTheMenus()
    {
        QTemporaryDir exe;
        // LoadSettings is given this folder as the executable folder, and the test creates a
        // Syntax subfolder in it first.
        QDir(exe.path()).mkpath("Syntax");
        nv::MemorySettingsStore store;
        IdeSettings before;
        before.menu.savingFormat = MenuSettings::SavingFormat::Mac;
        before.menu.theme = MenuSettings::Theme::Stripes;
        before.menu.fullScreen = true;
        before.menu.setByActiveScript = true;
        before.menu.executionDirectory = "/srv/w";
        before.menu.recentDirectoryItems = {"/srv/w", "/srv/x"};
        before.setOp(17, true);
        QVERIFY(nv::SaveExitSettings(store, before, {}));

        // The shared environment model is reset to an empty environment before the load reads the
        // store.
        nv::EnvModel::instance().reset(QProcessEnvironment());
        IdeSettings after;
        nv::LoadSettingsContext c;
        c.store = &store;
        c.executableFolder = exe.path();
        QVERIFY(nv::LoadSettings(after, c));
        QCOMPARE(after.menu.savingFormat, before.menu.savingFormat);
        QCOMPARE(after.menu.theme, before.menu.theme);
        QCOMPARE(after.menu.fullScreen, true);
        QCOMPARE(after.menu.setByActiveScript, true);
        QCOMPARE(after.menu.executionDirectory, QString("/srv/w"));
        // Two items were saved into ten slots, and the same two items come back, so the "-"
        // fillers are dropped when the slots are read.
        QCOMPARE(after.menu.recentDirectoryItems, before.menu.recentDirectoryItems);
        QVERIFY(after.op(17));
    }

    // With no recent items, all ten slots are saved as "-". The next load then falls back to the
    // Set value and shows a one-item list.
    void noRecentItemShown_nextStartShowsSet()
    {
        QTemporaryDir exe;
        QDir(exe.path()).mkpath("Syntax");
        nv::MemorySettingsStore store;
        IdeSettings before;
        before.menu.executionDirectory = "/srv/w";
        QVERIFY(nv::SaveExitSettings(store, before, {}));
        IdeSettings after;
        nv::LoadSettingsContext c;
        c.store = &store;
        c.executableFolder = exe.path();
        nv::LoadSettings(after, c);
        QCOMPARE(after.menu.recentDirectoryItems, QStringList{"/srv/w"});
    }
};

// QTEST_GUILESS_MAIN builds a main that runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(SaveExitSettingsTest)
#include "tst_saveexitsettings.moc"
