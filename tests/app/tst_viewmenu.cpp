// The View menu: the editor toggles act on every open script window, the three themes change the look
// of every bar and menu and the toolbar pictures (on 24 and 32 bit screens), the theme and full screen
// are stored at exit and restored at the next start.
#include <QtTest>

#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "app/Theme.h"
#include "app/ViewMenu.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "editor/PerlLexer.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// A program folder, fresh fakes and a store that outlives the main windows of one test.
struct Program : nv::test::ProgramFixture {
    std::array<QWidget*, 10> windows{};
    Program() : ProgramFixture(Options{.folder = Folder::Bare, .start = false}) {}
    ~Program()
    {
        closeScripts();
        stop();
    }
    // Each main window gets the plain windows in place of script windows (its hooks go with it).
    TMF_Start* start()
    {
        ProgramFixture::start();
        nv::SlotWindowAccess plain;
        plain.window = [this](int slot) { return windows[size_t(slot)]; };
        nv::test::mainWindow()->setSlotWindowAccess(std::move(plain));
        nv::test::mainWindow()->show();
        return nv::test::mainWindow();
    }
    // Ends the program the normal way: the exit write runs.
    void quit()
    {
        closeScripts();
        nv::test::mainWindow()->close();
        delete nv::test::mainWindow();
    }
    // A script window with an editor and its own toolbar table.
    QWidget* openScript(int slot)
    {
        auto* w = new QWidget;
        auto* layout = new QVBoxLayout(w);
        layout->addWidget(new nv::ScriptEditor(w));
        auto* table = new nv::CommandTable("MF_Cod", w);
        table->add({.name = "TBXToolbar1", .kind = nv::CommandKind::ToolBar});
        windows[size_t(slot)] = w;
        nv::test::mainWindow()->scriptSlots()[size_t(slot)].SlotInUse = true;
        return w;
    }
    void closeScripts()
    {
        for (QWidget*& w : windows) {
            delete w;
            w = nullptr;
        }
        if (nv::test::mainWindow())
            for (ScriptSlot& s : nv::test::mainWindow()->scriptSlots())
                s.SlotInUse = false;
    }
    nv::ScriptEditor* editor(int slot) { return windows[size_t(slot)]->findChild<nv::ScriptEditor*>(); }
    nv::CommandTable* table(int slot) { return windows[size_t(slot)]->findChild<nv::CommandTable*>(); }
    nv::MemorySettingsStore& store() { return *fakes.settings; }
    static nv::Command* item(const char* name) { return nv::test::mainWindow()->commands()->command(QLatin1String(name)); }
};

// True when `widget` carries rules of `sheet` only, among them all of those for `kind` and the popup
// menus' (which its submenus and its buttons' menus take from it).
bool carries(const QWidget* widget, const QString& sheet, const QString& kind)
{
    const QStringList all = sheet.split('\n', Qt::SkipEmptyParts);
    const QStringList own = widget->styleSheet().split('\n', Qt::SkipEmptyParts);
    if (own.isEmpty())
        return false;
    for (const QString& rule : own)
        if (!all.contains(rule))
            return false;
    for (const QString& rule : all)
        if ((rule.startsWith(kind + ' ') || rule.startsWith(kind + "::") || rule.startsWith("QMenu ") || rule.startsWith("QMenu::"))
            && !own.contains(rule))
            return false;
    return true;
}

// The bars and menus of the main window and of an open script window, a popup menu made now and a
// line edit's own context menu carry `sheet`; the script's editor, which the sheets do not style, is not
// polished with it.
void verifyBarsAndMenusCarry(Program& p, const QString& sheet)
{
    TMF_Start* main = nv::test::mainWindow();
    QVERIFY(carries(main->menuBar(), sheet, "QMenuBar"));
    const QList<QToolBar*> bars = main->findChildren<QToolBar*>();
    QVERIFY(!bars.isEmpty());
    for (QToolBar* bar : bars)
        QVERIFY(carries(bar, sheet, "QToolBar"));
    QWidget* script = p.openScript(3);
    QToolBar* scriptBar = p.table(3)->buildToolBar(QStringLiteral("TBXToolbar1"), script);
    QVERIFY(scriptBar);
    script->show();
    QVERIFY(QTest::qWaitForWindowExposed(script));
    QVERIFY(carries(scriptBar, sheet, "QToolBar"));
    // A submenu takes the sheet from its menu bar.
    QMenu* view = main->menuBar()->findChild<QMenu*>("View1");
    QVERIFY(view);
    view->ensurePolished();
    QVERIFY(view->testAttribute(Qt::WA_StyleSheet));
    auto* popup = new QMenu(p.editor(3));   // goes with the editor
    popup->addAction(QStringLiteral("Item"));
    popup->ensurePolished();
    QVERIFY(carries(popup, sheet, "QMenu"));
    QLineEdit line;
    std::unique_ptr<QMenu> standard(line.createStandardContextMenu());
    standard->ensurePolished();
    QVERIFY(carries(standard.get(), sheet, "QMenu"));
    QVERIFY(!p.editor(3)->testAttribute(Qt::WA_StyleSheet));
    QVERIFY(!line.testAttribute(Qt::WA_StyleSheet));
    p.closeScripts();
}

} // namespace

class ViewMenuTest : public QObject {
    Q_OBJECT
private slots:
    void editorToggles_actOnEveryOpenScript()
    {
        Program p;
        p.start();
        p.openScript(0);
        p.openScript(4);
        p.openScript(9);
        QVERIFY(Program::item("Linenumber1")->isChecked());
        QVERIFY(Program::item("Linenumber1")->click());
        QVERIFY(!Program::item("Linenumber1")->isChecked());
        QVERIFY(!nv::test::mainWindow()->settings().op(5));
        for (int s : {0, 4, 9})
            QVERIFY(!p.editor(s)->lineNumbersVisible());
        Program::item("Wordwrap1")->click();
        QVERIFY(Program::item("Wordwrap1")->isChecked());
        QVERIFY(nv::test::mainWindow()->settings().op(17));
        for (int s : {0, 4, 9})
            QCOMPARE(p.editor(s)->wrapMode(), QsciScintilla::WrapWord);
        Program::item("AutoIndent1")->click();
        QVERIFY(!nv::test::mainWindow()->settings().op(1));
        for (int s : {0, 4, 9})
            QVERIFY(!p.editor(s)->autoIndent());
        Program::item("Syntaxhighlighting1")->click();
        QVERIFY(!Program::item("Syntaxhighlighting1")->isChecked());
        QVERIFY(!nv::test::mainWindow()->settings().op(14));
        for (int s : {0, 4, 9}) {
            auto* lexer = qobject_cast<nv::PerlLexer*>(p.editor(s)->lexer());
            QVERIFY(lexer && !lexer->colorSyntax());
        }
        Program::item("Syntaxhighlighting1")->click();
        QVERIFY(qobject_cast<nv::PerlLexer*>(p.editor(9)->lexer())->colorSyntax());
        // Nothing is written until the exit.
        QCOMPARE(p.store().read("\\View\\Editor", "Op17"), QString("f"));
    }

    void editorToggles_useTheInstalledApplier()
    {
        Program p;
        p.start();
        p.openScript(2);
        p.openScript(7);
        QList<int> applied;
        nv::viewmenu::setEditorOptionsApplier([&](int slot) { applied << slot; });
        Program::item("Syntaxhighlighting1")->click();
        nv::viewmenu::setEditorOptionsApplier({});
        QCOMPARE(applied, (QList<int>{2, 7}));
    }

    void wordWrap_survivesARestartThroughTheExitWrite()
    {
        Program p;
        p.start();
        Program::item("Wordwrap1")->click();
        p.quit();
        QCOMPARE(p.store().read("\\View\\Editor", "Op17"), QString("t"));
        p.start();
        QVERIFY(Program::item("Wordwrap1")->isChecked());
    }

    void theme_isStoredAndRestored_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Office 2000") << "TBXItem28" << "Default" << "f";
        QTest::newRow("OfficeXP") << "TBXItem29" << "OfficeXP" << "t";
        QTest::newRow("Stripes") << "TBXItem30" << "Stripes" << "st";
    }
    void theme_isStoredAndRestored()
    {
        QFETCH(QString, item);
        QFETCH(QString, theme);
        QFETCH(QString, stored);
        Program p;
        p.start();
        // Start from another theme than the one chosen.
        const QString other = item == "TBXItem30" ? "TBXItem28" : "TBXItem30";
        nv::test::mainWindow()->commands()->command(other)->click();
        QVERIFY(nv::test::mainWindow()->commands()->command(item)->click());
        QCOMPARE(nv::theme::current(), theme);
        QCOMPARE(nv::theme::currentStyleSheet(), nv::theme::styleSheet(nv::MenuSettings::themeFromText(stored)));
        verifyBarsAndMenusCarry(p, nv::theme::currentStyleSheet());
        p.quit();
        QCOMPARE(p.store().read("\\View\\XP", "St"), stored);

        // Another look in between, then the next start restores the stored one.
        nv::theme::select(other == "TBXItem30" ? "Stripes" : "Default");
        p.start();
        QVERIFY(nv::test::mainWindow()->commands()->command(item)->isChecked());
        QCOMPARE(nv::theme::current(), theme);
        for (const char* name : {"TBXItem28", "TBXItem29", "TBXItem30"})
            QCOMPARE(nv::test::mainWindow()->commands()->command(name)->isChecked(), item == name);
    }

    // The look of the theme item the menus tick is in effect before the menu bar and the tool bar are
    // made: each is styled once, with that look, not styled with another one and then all over again.
    void theme_ofTheTickedItem_inEffectBeforeTheBarsAreMade()
    {
        nv::theme::select("Default");   // a look other than the one the menus tick at start
        struct Restyles : QObject {
            int count = 0;
            QMap<QObject*, int> perBar;
            QStringList rules;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::StyleChange && (qobject_cast<QMenuBar*>(watched) || qobject_cast<QToolBar*>(watched))) {
                    rules += static_cast<QWidget*>(watched)->styleSheet().split('\n', Qt::SkipEmptyParts);
                    if (++perBar[watched] > 1)
                        ++count;
                }
                return false;
            }
        } restyles;
        qApp->installEventFilter(&restyles);
        Program p;
        p.start();
        qApp->removeEventFilter(&restyles);
        QVERIFY(Program::item("TBXItem29")->isChecked());
        QCOMPARE(nv::theme::current(), QString("OfficeXP"));
        const QString officeXP = nv::theme::styleSheet(nv::MenuSettings::Theme::OfficeXP);
        QVERIFY(!restyles.rules.isEmpty());
        for (const QString& rule : restyles.rules)
            QVERIFY2(officeXP.split('\n').contains(rule), qPrintable(rule));
        QVERIFY(carries(nv::test::mainWindow()->menuBar(), officeXP, "QMenuBar"));
        QCOMPARE(restyles.count, 0);
    }

    void theme_clickOnTheTickedItem_changesNothing()
    {
        Program p;
        p.start();
        Program::item("TBXItem29")->click();
        const QString sheet = nv::test::mainWindow()->menuBar()->styleSheet();
        QVERIFY(Program::item("TBXItem29")->click());
        QVERIFY(Program::item("TBXItem29")->isChecked());
        QVERIFY(!Program::item("TBXItem28")->isChecked() && !Program::item("TBXItem30")->isChecked());
        QCOMPARE(nv::theme::current(), QString("OfficeXP"));
        QCOMPARE(nv::test::mainWindow()->menuBar()->styleSheet(), sheet);
        QCOMPARE(nv::theme::currentStyleSheet(), nv::theme::styleSheet(nv::MenuSettings::Theme::OfficeXP));
    }

    void theme_picturesFollowOnlyOnDeepScreens_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("follows");
        QTest::newRow("32") << 32 << true;
        QTest::newRow("24") << 24 << true;
        QTest::newRow("16") << 16 << false;
        QTest::newRow("none") << 0 << false;
    }
    void theme_picturesFollowOnlyOnDeepScreens()
    {
        QFETCH(int, depth);
        QFETCH(bool, follows);
        Program p;
        p.start();
        Program::item("TBXItem29")->click();
        p.openScript(3);
        p.table(3)->setImageVariant(nv::ImageList::Variant::HighColour);
        nv::test::mainWindow()->commands()->setImageVariant(nv::ImageList::Variant::HighColour);
        nv::theme::setScreenDepthOverride(depth);

        Program::item("TBXItem28")->click();   // Office 2000: the plain pictures
        QCOMPARE(nv::theme::current(), QString("Default"));
        const auto expectPlain = follows ? nv::ImageList::Variant::Plain : nv::ImageList::Variant::HighColour;
        QCOMPARE(nv::test::mainWindow()->commands()->imageVariant(), expectPlain);
        QCOMPARE(p.table(3)->imageVariant(), expectPlain);

        Program::item("TBXItem30")->click();   // Stripes: the high-colour pictures again
        QCOMPARE(nv::theme::current(), QString("Stripes"));
        QCOMPARE(nv::test::mainWindow()->commands()->imageVariant(), nv::ImageList::Variant::HighColour);
        QCOMPARE(p.table(3)->imageVariant(), nv::ImageList::Variant::HighColour);
    }

    // With no script open, Edit, Search and Window are disabled: their titles are drawn in a lighter
    // ink than the enabled ones, in every theme.
    void theme_disabledMenuTitlesLookDisabled_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("Office 2000") << "TBXItem28";
        QTest::newRow("OfficeXP") << "TBXItem29";
        QTest::newRow("Stripes") << "TBXItem30";
    }
    void theme_disabledMenuTitlesLookDisabled()
    {
        QFETCH(QString, item);
        Program p;
        p.start();
        QVERIFY(nv::test::mainWindow()->commands()->command(item)->click());
        QMenuBar* bar = nv::test::mainWindow()->menuBar();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::mainWindow()));
        const QImage image = bar->grab().toImage();
        auto titleOf = [&](const char* name) -> QAction* {
            for (QAction* a : bar->actions())
                if (a->menu() && a->menu()->objectName() == QLatin1String(name))
                    return a;
            return nullptr;
        };
        // The darkest pixel of a title: the ink its caption is written in.
        auto ink = [&](const char* name) {
            QAction* title = titleOf(name);
            if (!title)
                return -1;
            const QRect r = bar->actionGeometry(title).intersected(bar->rect());
            const qreal dpr = image.devicePixelRatio();
            int darkest = 256;
            for (int y = int(r.top() * dpr); y < int((r.bottom() + 1) * dpr); ++y)
                for (int x = int(r.left() * dpr); x < int((r.right() + 1) * dpr); ++x)
                    darkest = std::min(darkest, qGray(image.pixel(x, y)));
            return darkest;
        };
        for (const char* enabled : {"File1", "View1", "Help1"}) {
            QVERIFY2(titleOf(enabled) && titleOf(enabled)->isEnabled(), enabled);
            QVERIFY2(ink(enabled) >= 0 && ink(enabled) < 60, enabled);
        }
        for (const char* disabled : {"Edit1", "Search1", "TBXSubmenuItem4"}) {
            QVERIFY2(titleOf(disabled) && !titleOf(disabled)->isEnabled(), disabled);
            QVERIFY2(ink(disabled) >= 110, qPrintable(QStringLiteral("%1: ink %2").arg(disabled).arg(ink(disabled))));
        }
    }

    void fullScreen_flipsAndIsStoredAtExit()
    {
        Program p;
        p.start();
        QVERIFY(!nv::viewmenu::fullScreen());
        QVERIFY(Program::item("FullScreen1")->click());
        QVERIFY(nv::viewmenu::fullScreen());
        p.quit();
        QCOMPARE(p.store().read("\\View\\Screen", "Full"), QString("t"));
        p.start();
        QVERIFY(nv::viewmenu::fullScreen());
        Program::item("FullScreen1")->click();
        QVERIFY(!nv::viewmenu::fullScreen());
        p.quit();
        QCOMPARE(p.store().read("\\View\\Screen", "Full"), QString("f"));
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot_themes()
    {
        Program p;
        p.start();
        for (const char* name : {"TBXItem28", "TBXItem29", "TBXItem30"}) {
            Program::item(name)->click();
            QMenu* view = nv::test::mainWindow()->menuBar()->findChild<QMenu*>("View1");
            QWidget frame;
            auto* layout = new QVBoxLayout(&frame);
            layout->setContentsMargins(0, 0, 0, 0);
            frame.resize(nv::test::mainWindow()->width(), nv::test::mainWindow()->height());
            QVERIFY(!nv::test::saveScreenshot(nv::test::mainWindow(), QString("theme_%1_main").arg(nv::theme::current())).isEmpty());
            if (view) {
                view->popup(nv::test::mainWindow()->mapToGlobal(QPoint(0, 0)));
                QVERIFY(!nv::test::saveScreenshot(view, QString("theme_%1_viewmenu").arg(nv::theme::current())).isEmpty());
                view->hide();
            }
        }
    }
#endif
};

QTEST_MAIN(ViewMenuTest)
#include "tst_viewmenu.moc"
