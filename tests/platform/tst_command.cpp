// The rules of menu and toolbar items: auto-check before the handler, radio groups, forwarding,
// disabled items, views kept in step, handlers bound by name.
#include <QtTest>

#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ImageList.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPointer>
#include <QToolButton>
#include <memory>
#include <stdexcept>

using namespace nv;

namespace {

// A small form: a menu bar with a File menu and a Themes submenu, a toolbar whose Cut button holds the
// logic that Edit > Cut forwards to, and a split button with a drop-down list.
struct Form {
    QMainWindow window;
    CommandTable* table = nullptr;
    QStringList log;  // "<handler>:<checked state seen by the handler>"

    Form()
    {
        table = new CommandTable(QStringLiteral("MF_Test"), &window);
        table->add({
            {.name = "TBXToolbar1", .kind = CommandKind::ToolBar},
            {.name = "TBXItem7", .parent = "TBXToolbar1", .hint = "Cut", .image = 0, .flags = Disabled, .handler = "TBXItem7Click"},
            {.name = "TBXSubmenuItem1", .parent = "TBXToolbar1", .kind = CommandKind::Submenu, .hint = "Run/Continue", .image = 1,
             .flags = SplitButton, .handler = "TBXSubmenuItem1Click"},
            {.name = "TBXItem18", .parent = "TBXSubmenuItem1", .caption = "one.pl", .handler = "TBXItem18Click"},
            {.name = "TBXToolbar2", .kind = CommandKind::MenuBar},
            {.name = "Edit1", .parent = "TBXToolbar2", .kind = CommandKind::Submenu, .caption = "&Edit"},
            {.name = "Cut1", .parent = "Edit1", .caption = "&Cut", .shortcut = "Alt+X", .handler = "Cut1Click", .forwardTo = "TBXItem7"},
            {.name = "Wrap1", .parent = "Edit1", .caption = "&Wrap", .flags = AutoCheck, .handler = "Wrap1Click"},
            {.name = "Plain1", .parent = "Edit1", .caption = "&Plain", .handler = "Plain1Click"},
            {.name = "Off1", .parent = "Edit1", .caption = "&Off", .flags = Disabled, .handler = "Off1Click"},
            {.name = "Themes1", .parent = "Edit1", .kind = CommandKind::Submenu, .caption = "&Themes"},
            {.name = "ThemeA", .parent = "Themes1", .caption = "&A", .flags = AutoCheck, .group = 8, .handler = "ThemeAClick"},
            {.name = "ThemeB", .parent = "Themes1", .caption = "&B", .flags = AutoCheck | Checked, .group = 8, .handler = "ThemeBClick"},
            {.name = "ThemeC", .parent = "Themes1", .caption = "&C", .flags = AutoCheck, .group = 8, .handler = "ThemeCClick"},
            {.name = "Other1", .parent = "Edit1", .caption = "&Other", .flags = AutoCheck, .group = 8, .handler = "Other1Click"},
        });
        for (Command* c : table->commands()) {
            if (!c->handlerName().isEmpty()) {
                const QString h = c->handlerName();
                table->bindItem(c->name(), [this, h](Command* sender) {
                    log << h + ':' + (sender->isChecked() ? "on" : "off");
                });
            }
        }
        window.setMenuBar(table->buildMenuBar("TBXToolbar2", &window));
        window.addToolBar(table->buildToolBar("TBXToolbar1", &window));
    }
    Command* cmd(const char* name) { return table->command(QString::fromLatin1(name)); }
    QAction* action(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
};

} // namespace

class CommandTest : public QObject {
    Q_OBJECT
private slots:
    void autoCheck_flipsBeforeHandler()
    {
        Form f;
        QVERIFY(f.cmd("Wrap1")->click());
        QCOMPARE(f.log, QStringList{"Wrap1Click:on"});
        QVERIFY(f.cmd("Wrap1")->click());
        QCOMPARE(f.log, (QStringList{"Wrap1Click:on", "Wrap1Click:off"}));
        QVERIFY(!f.cmd("Wrap1")->isChecked());
        // A plain item does not touch its check mark.
        f.cmd("Plain1")->click();
        QCOMPARE(f.log.last(), QStringLiteral("Plain1Click:off"));
    }

    void radioGroup_checkingOneUnchecksSiblingsOfSameSubmenu()
    {
        Form f;
        f.cmd("ThemeA")->click();
        QVERIFY(f.cmd("ThemeA")->isChecked());
        QVERIFY(!f.cmd("ThemeB")->isChecked());
        QVERIFY(!f.cmd("ThemeC")->isChecked());
        QCOMPARE(f.log, QStringList{"ThemeAClick:on"});
        // Same group index in another submenu is another group.
        f.cmd("Other1")->click();
        QVERIFY(f.cmd("Other1")->isChecked());
        QVERIFY(f.cmd("ThemeA")->isChecked());
        // Checking by code follows the same rule (the settings load does this).
        f.cmd("ThemeC")->setChecked(true);
        QVERIFY(!f.cmd("ThemeA")->isChecked());
        QVERIFY(f.action("ThemeC")->isChecked());
        QVERIFY(!f.action("ThemeA")->isChecked());
    }

    void radioGroup_clickOnCheckedItem_handlerSeesItClearedAndItStaysChecked()
    {
        Form f;
        QVERIFY(f.cmd("ThemeB")->isChecked());
        f.cmd("ThemeB")->click();
        QCOMPARE(f.log, QStringList{"ThemeBClick:off"});
        QVERIFY(f.cmd("ThemeB")->isChecked());
        QVERIFY(f.action("ThemeB")->isChecked());
        QVERIFY(!f.cmd("ThemeA")->isChecked() && !f.cmd("ThemeC")->isChecked());

        // A handler that puts the mark back itself (as the system's handlers do) changes nothing more.
        f.table->bindItem("ThemeB", [](Command* s) {
            if (!s->isChecked())
                s->setChecked(true);
        });
        f.cmd("ThemeB")->click();
        QVERIFY(f.cmd("ThemeB")->isChecked());
    }

    void radioGroup_realMenuClickOnCheckedItemKeepsItChecked()
    {
        Form f;
        f.window.show();
        QMenu* themes = f.window.findChild<QMenu*>("Themes1");
        QVERIFY(themes);
        themes->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(themes));
        QTest::keyClick(themes, Qt::Key_B);  // access key of the checked item
        QCOMPARE(f.log, QStringList{"ThemeBClick:off"});
        QVERIFY(f.cmd("ThemeB")->isChecked());
        QVERIFY(f.action("ThemeB")->isChecked());
    }

    // A file name set as a plain caption shows its '&' as itself, and no letter after it is an access key.
    void plainCaption_showsAmpersand_asItself_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain caption") << true;
        QTest::newRow("caption with access keys") << false;
    }
    void plainCaption_showsAmpersand_asItself()
    {
        QFETCH(bool, plain);
        Form f;
        Command* item = f.cmd("TBXItem18");
        item->setPlainCaption(plain);
        item->setCaption(QStringLiteral("/home/u/R&D/a&b.pl"));
        QCOMPARE(item->caption(), QString("/home/u/R&D/a&b.pl"));
        QAction* view = f.action("TBXItem18");
        QCOMPARE(view->text(), plain ? QString("/home/u/R&&D/a&&b.pl") : QString("/home/u/R&D/a&b.pl"));
        if (plain)
            QCOMPARE(view->iconText(), QString("/home/u/R&D/a&b.pl"));
        f.window.show();
        QMenu* list = f.cmd("TBXSubmenuItem1")->menuView();
        QVERIFY(list);
        list->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QTest::keyClick(list, Qt::Key_D);   // the letter after the first '&'
        QCOMPARE(f.log.contains("TBXItem18Click:off"), !plain);
        list->close();
    }

    void disabledItem_ignoresClicks()
    {
        Form f;
        f.window.show();
        QVERIFY(!f.cmd("Off1")->click());
        f.action("Off1")->trigger();
        QVERIFY(f.log.isEmpty());
        // Toolbar button: a real mouse click on the disabled Cut button.
        auto* cut = f.window.findChild<QToolButton*>("TBXItem7");
        QVERIFY(cut);
        QVERIFY(!cut->isEnabled());
        QTest::mouseClick(cut, Qt::LeftButton);
        QVERIFY(f.log.isEmpty());
        f.cmd("TBXItem7")->setEnabled(true);
        QVERIFY(cut->isEnabled());
        QTest::mouseClick(cut, Qt::LeftButton);
        QCOMPARE(f.log, QStringList{"TBXItem7Click:off"});
    }

    void disabledAutoCheckItem_keepsItsMark()
    {
        Form f;
        f.cmd("Wrap1")->setEnabled(false);
        QVERIFY(!f.cmd("Wrap1")->click());
        QVERIFY(!f.cmd("Wrap1")->isChecked());
        QVERIFY(f.log.isEmpty());
    }

    void forwarding_clicksTargetOnlyWhileTargetEnabled()
    {
        Form f;
        f.window.show();
        // Edit > Cut is enabled, the toolbar's Cut is not: the click does nothing.
        f.action("Cut1")->trigger();
        QVERIFY(f.log.isEmpty());
        f.cmd("TBXItem7")->setEnabled(true);
        f.action("Cut1")->trigger();
        // The target's handler runs with the target as sender; the menu item's own handler does not.
        QCOMPARE(f.log, QStringList{"TBXItem7Click:off"});
        // A disabled forwarding item does not forward.
        f.cmd("Cut1")->setEnabled(false);
        f.cmd("Cut1")->click();
        QCOMPARE(f.log.size(), 1);
    }

    void forwarding_cycleStops()
    {
        CommandTable t("MF_Cycle");
        t.add({
            {.name = "ActionList1", .kind = CommandKind::ActionList},
            {.name = "A", .parent = "ActionList1", .forwardTo = "B"},
            {.name = "B", .parent = "ActionList1", .forwardTo = "A"},
        });
        t.resolveForwarding();
        QVERIFY(t.command("A")->click());  // returns instead of recursing for ever
    }

    void splitButton_buttonPartRunsOwnClick_listItemsTheirs()
    {
        Form f;
        f.window.show();
        auto* run = f.window.findChild<QToolButton*>("TBXSubmenuItem1");
        QVERIFY(run);
        QCOMPARE(run->popupMode(), QToolButton::MenuButtonPopup);
        QVERIFY(!run->icon().isNull() || f.table->imageList() == nullptr);
        QTest::mouseClick(run, Qt::LeftButton, {}, QPoint(4, run->height() / 2));
        QCOMPARE(f.log, QStringList{"TBXSubmenuItem1Click:off"});
        f.action("TBXItem18")->trigger();
        QCOMPARE(f.log.last(), QStringLiteral("TBXItem18Click:off"));
    }

    void views_followState()
    {
        Form f;
        Command* cut = f.cmd("Cut1");
        QAction* a = f.action("Cut1");
        QVERIFY(a);
        QCOMPARE(a->text(), QStringLiteral("&Cut\t") + QKeySequence("Alt+X").toString(QKeySequence::NativeText));
        // Qt's own shortcut handling never runs for our items.
        for (QAction* each : f.window.findChildren<QAction*>())
            QVERIFY2(each->shortcut().isEmpty(), qPrintable(each->objectName()));
        cut->setCaption("Cu&t it");
        QVERIFY(a->text().startsWith("Cu&t it\t"));
        cut->setVisible(false);
        QVERIFY(!a->isVisible());
        cut->setEnabled(false);
        QVERIFY(!a->isEnabled());
        // Toolbar views show the hint as tooltip; a submenu's view is its QMenu.
        QCOMPARE(f.action("TBXItem7")->toolTip(), QStringLiteral("Cut"));
        QMenu* edit = f.window.findChild<QMenu*>("Edit1");
        QVERIFY(edit);
        f.cmd("Edit1")->setEnabled(false);
        QVERIFY(!edit->menuAction()->isEnabled());
        QCOMPARE(f.cmd("Edit1")->menuView(), edit);
        // A view that toggled its own check mark is put back to the command's state after the click.
        QAction* plain = f.action("Plain1");
        f.cmd("Plain1")->setChecked(true);
        plain->trigger();
        QVERIFY(f.cmd("Plain1")->isChecked());
        QVERIFY(plain->isChecked());
    }

    void handlerException_isReportedNotThrown()
    {
        Form f;
        QString reported;
        Command::setErrorReporter([&](const QString& t) { reported = t; });
        f.table->bindItem("Plain1", [](Command*) { throw std::runtime_error("boom"); });
        QVERIFY(f.cmd("Plain1")->click());
        QCOMPARE(reported, QStringLiteral("boom"));
        Command::setErrorReporter({});
    }

    void bindItem_bindsThatItemOnly()
    {
        Form f;
        Command* seen = nullptr;
        QVERIFY(f.table->bindItem("Plain1", [&](Command* sender) { seen = sender; }));
        f.cmd("Plain1")->click();
        QCOMPARE(seen, f.cmd("Plain1"));
        // Another item keeps its own handler.
        f.log.clear();
        f.cmd("Wrap1")->click();
        QCOMPARE(f.log, QStringList{"Wrap1Click:on"});
        QVERIFY(!f.table->unboundHandlers().contains("Plain1Click"));

        CommandTable fresh("MF_Fresh");
        fresh.add({{.name = "ActionList1", .kind = CommandKind::ActionList},
                   {.name = "X1", .parent = "ActionList1", .handler = "X1Click"},
                   {.name = "Y1", .parent = "ActionList1", .handler = "Y1Click"}});
        QVERIFY(fresh.bindItem("Y1", [](Command*) {}));
        QCOMPARE(fresh.unboundHandlers(), QStringList{"X1Click"});
        QVERIFY(fresh.command("X1")->click());  // unbound: does nothing, no crash
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no item Z1 to bind"));
        QVERIFY(!fresh.bindItem("Z1", [](Command*) {}));
    }

    void tableFaults_areSkipped()
    {
        CommandTable t("MF_Faults");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no container"));
        QVERIFY(!t.add({.name = "Lost1", .parent = "Nowhere"}));
        t.add({.name = "TBXToolbar1", .kind = CommandKind::ToolBar});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("duplicate"));
        QVERIFY(!t.add({.name = "TBXToolbar1", .kind = CommandKind::ToolBar}));
    }

    void imageVariant_swapsToolbarPictures()
    {
        Form f;
        ImageList list({{"edit-cut", "cut.svg"}, {"media-playback-start", "run.svg"}});
        f.table->setImageList(&list);
        QToolButton* cut = f.window.findChild<QToolButton*>("TBXItem7");
        QVERIFY(!cut->icon().isNull());
        const qint64 plainKey = f.action("TBXItem7")->icon().cacheKey();
        QCOMPARE(plainKey, list.icon(0, ImageList::Variant::Plain).cacheKey());
        f.table->setImageVariant(ImageList::Variant::HighColour);
        QCOMPARE(f.action("TBXItem7")->icon().cacheKey(), list.icon(0, ImageList::Variant::HighColour).cacheKey());
        QVERIFY(!list.icon(0, ImageList::Variant::Disabled).isNull());
        QVERIFY(list.icon(5, ImageList::Variant::Plain).isNull());
    }

    // A form going away takes every item with it: the items of a submenu go before the submenu, whose
    // list they leave, so nothing edits a list that is already gone (the sanitizer build checks that).
    void destroyingTheForm_destroysEveryItem()
    {
        auto f = std::make_unique<Form>();
        QList<QPointer<Command>> all;
        for (Command* c : f->table->commands())
            all << c;
        QVERIFY(all.size() > 10);
        QCOMPARE(f->cmd("Themes1")->children().size(), size_t(3));
        f.reset();
        for (const QPointer<Command>& c : all)
            QVERIFY2(c.isNull(), "an item outlived its form");
    }
};

QTEST_MAIN(CommandTest)
#include "tst_command.moc"
