// The README, the tips of the day and the help pages send the user to menus: every "Menu > Item" of the
// README, every "'Item' from the menu Menu" of a tip and every "Item ... (Menu menu)" of a help page names
// an item that the main window's menu really holds there.
#include <QtTest>

#include "app/MainWindow.h"
#include "app/TipOfDay.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "support/ProgramFixture.h"
#include <optional>
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A caption as the user reads it: no access-key '&', no trailing "...".
QString plain(QString caption)
{
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

bool holds(const nv::Command* menu, const QString& item)
{
    for (const nv::Command* child : menu->children())
        if (plain(child->caption()) == item || holds(child, item))
            return true;
    return false;
}

// True when a top-level menu `menu` holds `item` at any depth.
bool menuHolds(const QString& menu, const QString& item)
{
    for (const nv::Command* c : nv::test::mainWindow()->commands()->commands())
        if (c->parentCommand() && c->parentCommand()->isRoot() && c->kind() == nv::CommandKind::Submenu && plain(c->caption()) == menu && holds(c, item))
            return true;
    return false;
}

// True when `text` (what follows "Menu > " in a page) begins with the whole caption of an item that the
// menu `menu` holds at any depth.
bool beginsWithItemOf(const nv::Command* menu, const QString& text)
{
    for (const nv::Command* child : menu->children()) {
        // Without the blanks some captions carry after their "..." too.
        const QString item = plain(child->caption().trimmed());
        if (!item.isEmpty() && text.startsWith(item)
            && (text.size() == item.size() || !text.at(item.size()).isLetterOrNumber()))
            return true;
        if (beginsWithItemOf(child, text))
            return true;
    }
    return false;
}

bool menuHoldsItemAtStartOf(const QString& menu, const QString& text)
{
    for (const nv::Command* c : nv::test::mainWindow()->commands()->commands())
        if (c->parentCommand() && c->parentCommand()->isRoot() && c->kind() == nv::CommandKind::Submenu
            && plain(c->caption()) == menu && beginsWithItemOf(c, text))
            return true;
    return false;
}

} // namespace

class MenuNamesTest : public QObject {
    Q_OBJECT
    std::optional<nv::test::ProgramFixture> program_;

private slots:
    void initTestCase() { program_.emplace(nv::test::ProgramFixture::Options{.folder = nv::test::ProgramFixture::Folder::Bare}); }
    void cleanupTestCase() { program_.reset(); }

    void menuHolds_findsOnlyWhatIsThere_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("there");
        QTest::newRow("Perl > Execution Directory") << "Perl" << "Execution Directory" << true;
        QTest::newRow("Run > Execution Directory") << "Run" << "Execution Directory" << false;
        QTest::newRow("View > Set Execution Directory") << "View" << "Set Execution Directory" << false;
        QTest::newRow("Run > Debug") << "Run" << "Debug" << true;
    }
    void menuHolds_findsOnlyWhatIsThere()
    {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(bool, there);
        QCOMPARE(menuHolds(menu, item), there);
    }

    void readme_namesMenusAsTheyAre()
    {
        QFile readme(QStringLiteral(NORVANE_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(readme.readAll());
        text.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" "));
        // "Menu > Item": the item is a run of capitalised words ("Execution Directory", "Run/Continue").
        const QRegularExpression path(QStringLiteral("\\b([A-Z][a-z]+) > ([A-Z][\\w/]*(?: [A-Z][\\w/]*)*)"));
        QStringList wrong;
        int seen = 0;
        for (auto it = path.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++seen;
            if (!menuHolds(m.captured(1), m.captured(2)))
                wrong.append(m.captured(0));
        }
        QVERIFY(seen > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
    }

    void helpPages_nameMenusAsTheyAre()
    {
        const QRegularExpression path(QStringLiteral("<b>([^<]+)</b>[^<]*</td><td>\\((\\w+) menu\\)"));
        const QDir help(QStringLiteral(NORVANE_SOURCE_DIR "/data/help"));
        QStringList wrong;
        int seen = 0;
        for (const QString& name : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile page(help.filePath(name));
            QVERIFY(page.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(page.readAll());
            for (auto it = path.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                ++seen;
                if (!menuHolds(m.captured(2), m.captured(1)))
                    wrong.append(name + QStringLiteral(": ") + m.captured(0));
            }
        }
        QVERIFY(seen > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
    }

    // "Menu > Item" in the text of a help page ("Perl > Environment Variables... sets ...").
    void helpPages_menuPathsNameItemsThere()
    {
        const QRegularExpression path(QStringLiteral("\\b([A-Z][a-z]+) &gt; ([^<]{1,60})"));
        const QDir help(QStringLiteral(NORVANE_SOURCE_DIR "/data/help"));
        QStringList wrong;
        int seen = 0;
        for (const QString& name : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile page(help.filePath(name));
            QVERIFY(page.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(page.readAll());
            text.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" "));
            for (auto it = path.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                ++seen;
                if (!menuHoldsItemAtStartOf(m.captured(1), m.captured(2)))
                    wrong.append(name + QStringLiteral(": ") + m.captured(0));
            }
        }
        QVERIFY(seen > 10);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
    }

    void tips_nameMenusAsTheyAre()
    {
        const QRegularExpression path(QStringLiteral("'([^']+)'[^']*? from the menu (\\w+)"));
        QStringList wrong;
        int seen = 0;
        for (int i = 0; !TMF_Tips::tipText(i).isEmpty(); ++i) {
            const QString tip = TMF_Tips::tipText(i);
            for (auto it = path.globalMatch(tip); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                ++seen;
                if (!menuHolds(m.captured(2), m.captured(1)))
                    wrong.append(tip.trimmed());
            }
        }
        QVERIFY(seen > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(MenuNamesTest)
#include "tst_menunames.moc"
