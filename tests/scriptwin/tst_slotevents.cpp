// The slot events as a subsystem hears them: a script window's opening, activation and close announce
// the slot once each, in the slot's order, and at each the program's own reactions have run and the
// slot table is where the close path leaves it: at slotClosing the run files are gone while the slot is
// still listed and in use; at slotClosed the slot is free and unlisted, a search across windows has
// ended only if no script is left, and the script menus are still up (they go right after). Each event
// carries the slot itself, with the window it holds at that moment; a closing window's caret and
// bookmarks are announced between slotClosing and slotClosed.
#include <QtTest>
#include "app/MainWindow.h"
#include "app/SlotEvents.h"
#include "app/SlotWindowAccess.h"
#include "app/ProgramSubsystems.h"
#include "editing/EditingSubsystem.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "run/RunFiles.h"
#include "scriptwin/ScriptWindow.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QPointer>

using nv::test::ProgramFixture;

namespace {

// What an observer connected after the program's own reactions sees at each event.
struct Observer {
    QStringList events;   // "opened 0", "activated 0", ...
    QStringList closing;  // at slotClosing: in use, listed path, run file left
    QStringList unlisted; // at slotUnlisted: in use, listed, listed path
    QStringList closed;   // at slotClosed: in use, listed, search start slot, Window menu enabled
    QStringList carried;  // "<event> <slot's number> <the window the event carries>"
    QStringList kept;     // the closing caret and the set bookmarks, as announced
    QObject context;      // the connections go with the observer

    explicit Observer(TMF_Start& m)
    {
        nv::SlotEvents& e = m.slotEvents();
        QObject* c = &context;
        QObject::connect(&e, &nv::SlotEvents::newScriptStarting, c, [this] { events << "new"; });
        QObject::connect(&e, &nv::SlotEvents::slotWindowMade, c, [this](ScriptSlot& s) {
            events << QString("made %1").arg(s.index());
            carry("made", s);
        });
        QObject::connect(&e, &nv::SlotEvents::slotOpened, c, [this](ScriptSlot& s) {
            events << QString("opened %1").arg(s.index());
            carry("opened", s);
        });
        QObject::connect(&e, &nv::SlotEvents::slotActivated, c,
                         [this](ScriptSlot& s) { events << QString("activated %1").arg(s.index()); });
        QObject::connect(&e, &nv::SlotEvents::slotClosing, c, [this, &m](ScriptSlot& s) {
            const int k = s.index();
            carry("closing", s);
            events << QString("closing %1").arg(k);
            closing << QString("inUse=%1 path=%2 outFile=%3")
                           .arg(int(m.scriptSlots()[size_t(k)].SlotInUse))
                           .arg(m.PathOfSlot(k))
                           .arg(int(QFile::exists(nv::outFilePath(k))));
        });
        QObject::connect(&e, &nv::SlotEvents::closingCaret, c, [this](const QString& path, int line, int top, int column) {
            events << "caret";
            kept << QString("caret %1 %2:%3 top %4").arg(path).arg(line).arg(column).arg(top);
        });
        QObject::connect(&e, &nv::SlotEvents::closingBookmark, c, [this](const QString& path, int b, int column, int line) {
            if (b == 1)
                events << "bookmarks";
            if (line >= 0)
                kept << QString("bookmark %1 %2 %3:%4").arg(path).arg(b).arg(line).arg(column);
        });
        QObject::connect(&e, &nv::SlotEvents::slotUnlisted, c, [this, &m](ScriptSlot& s) {
            events << QString("unlisted %1").arg(s.index());
            carry("unlisted", s);
            unlisted << QString("inUse=%1 listed=%2 path=%3")
                            .arg(int(s.SlotInUse))
                            .arg(int(s.RunListPosition != RunList::NotListed))
                            .arg(m.PathOfSlot(s.index()));
        });
        QObject::connect(&e, &nv::SlotEvents::slotClosed, c, [this, &m](ScriptSlot& s) {
            const int k = s.index();
            carry("closed", s);
            events << QString("closed %1").arg(k);
            nv::Command* windowMenu = m.commands()->command(QLatin1String(nv::mainitem::WindowMenu));
            closed << QString("inUse=%1 listed=%2 searchStart=%3 windowMenu=%4")
                          .arg(int(m.scriptSlots()[size_t(k)].SlotInUse))
                          .arg(int(m.scriptSlots()[size_t(k)].RunListPosition != RunList::NotListed))
                          .arg(nv::ProgramSubsystems::of(nv::test::mainWindow())->editing->search.StartSlot)
                          .arg(int(windowMenu && windowMenu->isEnabled()));
        });
    }

    // The event's slot is the table's own, and the window it carries is the slot's script window.
    void carry(const char* event, const ScriptSlot& s)
    {
        QVERIFY(&s == &nv::test::mainWindow()->scriptSlots()[size_t(s.index())]);
        const QWidget* w = s.window();
        carried << QString("%1 %2 %3").arg(event).arg(s.index()).arg(!w ? QString("none") : w == nv::test::scriptWindow(s.index()) ? QString("own") : w->objectName());
    }

    QStringList without(const QString& prefix) const
    {
        QStringList kept;
        for (const QString& e : events)
            if (!e.startsWith(prefix))
                kept << e;
        return kept;
    }
};

void writeOutFile(int slot)
{
    QFile f(nv::outFilePath(slot));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("output\n");
}

bool close(TMF_Cod* w)
{
    w->ScriptModified = false;
    const bool closed = w->close();
    ProgramFixture::flushDeletes();
    return closed;
}

} // namespace

class SlotEventsTest : public QObject {
    Q_OBJECT
private slots:
    void openingAndActivation_announceTheSlot()
    {
        ProgramFixture program;
        Observer seen(*nv::test::mainWindow());
        TMF_Cod* w = ProgramFixture::newScript();
        QVERIFY(w);
        // Made, listed, then brought to the front (the window system may activate it once more).
        QCOMPARE(seen.without("activated"), QStringList({"new", "made 0", "opened 0"}));
        QVERIFY(seen.events.lastIndexOf("activated 0") > seen.events.indexOf("opened 0"));
        QVERIFY(ProgramFixture::newScript());
        QCOMPARE(seen.without("activated"), QStringList({"new", "made 0", "opened 0", "new", "made 1", "opened 1"}));
        QCOMPARE(seen.events.last(), QString("activated 1"));
        QCOMPARE(seen.carried, QStringList({"made 0 own", "opened 0 own", "made 1 own", "opened 1 own"}));
    }

    void close_runsItsReactionsInOrder()
    {
        ProgramFixture program;
        TMF_Cod* first = ProgramFixture::newScript();
        TMF_Cod* second = ProgramFixture::newScript();
        QVERIFY(first && second);
        Observer seen(*nv::test::mainWindow());
        nv::ProgramSubsystems::of(nv::test::mainWindow())->editing->search.StartSlot = 1;   // a search across windows under way

        // One of two closes: the search goes on.
        writeOutFile(1);
        second->editor()->loadText(QStringLiteral("a\r\nbb\r\nccc\r\n"));
        second->editor()->moveCaret(2, 1);
        second->editor()->setBookmark(4, 1, 2);
        QVERIFY(close(second));
        QCOMPARE(seen.without("activated"), QStringList({"closing 1", "caret", "bookmarks", "unlisted 1", "closed 1"}));
        QCOMPARE(seen.carried, QStringList({"closing 1 own", "unlisted 1 own", "closed 1 none"}));
        QCOMPARE(seen.unlisted, QStringList{"inUse=1 listed=0 path="});
        QCOMPARE(seen.kept, QStringList({"caret Untitled2 2:1 top 0", "bookmark Untitled2 4 1:2"}));
        QCOMPARE(seen.closing, QStringList{"inUse=1 path=Untitled2 outFile=0"});
        QCOMPARE(seen.closed, QStringList{"inUse=0 listed=0 searchStart=1 windowMenu=1"});
        QVERIFY(!QFile::exists(nv::outFilePath(1)));

        // The last one: the search ends with it, the script menus go after the event.
        seen.events.clear();
        writeOutFile(0);
        QVERIFY(close(first));
        QCOMPARE(seen.without("activated"), QStringList({"closing 0", "caret", "bookmarks", "unlisted 0", "closed 0"}));
        QCOMPARE(seen.closing.last(), QString("inUse=1 path=Untitled1 outFile=0"));
        QCOMPARE(seen.closed.last(), QString("inUse=0 listed=0 searchStart=10 windowMenu=1"));
        QVERIFY(!ProgramFixture::command(QLatin1String(nv::mainitem::WindowMenu))->isEnabled());
    }

    void refusedClose_announcesNothing()
    {
        ProgramFixture program;
        TMF_Cod* w = ProgramFixture::newScript();
        QVERIFY(w);
        Observer seen(*nv::test::mainWindow());
        w->ScriptModified = true;
        program.prompts().pushMessageAnswer(nv::Prompts::Cancel);   // the save question
        QVERIFY(!w->close());
        QCOMPARE(program.prompts().messageTexts().size(), 1);
        QCOMPARE(seen.without("activated"), QStringList());
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
    }

    // The hooks a case replaces go with its main window: the next program has the script windows' own.
    void replacedHooks_goWithTheMainWindow()
    {
        {
            ProgramFixture program;
            nv::SlotWindowAccess replaced = nv::test::mainWindow()->slotWindows().hooks();
            replaced.window = [](int) -> QWidget* { return nullptr; };
            nv::test::mainWindow()->setSlotWindowAccess(replaced);
        }
        ProgramFixture program;
        TMF_Cod* w = ProgramFixture::newScript();
        QVERIFY(w);
        QCOMPARE(nv::test::mainWindow()->slotWindows().window(0), static_cast<QWidget*>(w));
    }
};

QTEST_MAIN(SlotEventsTest)
#include "tst_slotevents.moc"
