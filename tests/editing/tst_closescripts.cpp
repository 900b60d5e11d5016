// Closing through the real commands: the save question of a modified script, Close, Close All and
// Exit with Yes, No and Cancel over three modified windows, and a Yes whose save does not happen.
#include "editing/FileFixture.h"
#include "editing/ScriptFileIO.h"

using filetest::Ide;

namespace {

// Three modified scripts a.pl, b.pl, c.pl in slots 0, 1, 2 (saved with LF line ends).
struct ThreeModified {
    // Full paths returned by ide.write, used later to read the files' bytes back.
    QString a, b, c;
    explicit ThreeModified(Ide& ide)
    {
        a = ide.write("a.pl", "a\n");
        b = ide.write("b.pl", "b\n");
        c = ide.write("c.pl", "c\n");
        // Unix1 selects LF line ends before the files open, so the saves compared below read back
        // as plain "\n".
        ide.click("Unix1");
        ide.open(a);
        ide.open(b);
        ide.open(c);
        // Typing "x" at the start of each text makes all three scripts modified; a save then
        // writes "xa\n", "xb\n" and "xc\n".
        for (int k = 0; k < 3; ++k)
            Ide::type(k, "x");
        // Clears the prompts shown while opening, so the tests see only the questions asked on
        // closing.
        ide.prompts().clearShown();
    }
};

// Builds the expected question texts in the order given; for example {"a.pl"} gives "Save changes
// to a.pl?".
QStringList questions(const QStringList& names)
{
    QStringList texts;
    for (const QString& n : names)
        texts << "Save changes to " + n + "?";
    return texts;
}

} // namespace

class CloseScriptsTest : public QObject {
    Q_OBJECT
private slots:
    void close_unmodified_asksNothing()
    {
        Ide ide;
        ide.open(ide.write("a.pl", "1;\n"));
        ide.prompts().clearShown();
        // TBXItem33 is the Close item, the same one that secondClose uses for Ctrl+F4; an
        // unmodified script closes without a question.
        QVERIFY(ide.click("TBXItem33"));
        Ide::flushDeletes();
        QCOMPARE(ide.openCount(), 0);
        QVERIFY(ide.prompts().shown().isEmpty());
        // With no script open, closing the active script shows nothing.
        nv::CloseActiveScript(*nv::test::mainWindow());   // nothing open: nothing happens
        QVERIFY(ide.prompts().shown().isEmpty());
    }

    void close_modified_asksWithTheCaption()
    {
        Ide ide;
        ide.open(ide.write("dir/a.pl", "1;\n"));
        Ide::type(0, "x");
        // The queued answer is taken by the next question; No closes the script without writing
        // it.
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        QVERIFY(ide.click("TBXItem33"));
        Ide::flushDeletes();
        QCOMPARE(ide.openCount(), 0);
        const auto box = ide.prompts().messages().value(0);
        // The question names only the file, without its dir/ part.
        QCOMPARE(box.text, QString("Save changes to a.pl?"));
        QCOMPARE(box.icon, nv::Prompts::Icon::Question);
        QCOMPARE(box.buttons, int(nv::Prompts::Yes | nv::Prompts::No | nv::Prompts::Cancel));
        // The file still holds its original bytes, because the answer was No.
        QCOMPARE(Ide::bytesOf(ide.files + "/dir/a.pl"), QByteArray("1;\n"));
    }

    void exit_threeModified_data()
    {
        // Answers are queued in order, and each question takes the next one.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QList<bool>>("open");     // a, b, c still open
        QTest::addColumn<QList<bool>>("saved");    // a, b, c written
        QTest::addColumn<bool>("programEnds");
        const int Y = nv::Prompts::Yes, N = nv::Prompts::No, C = nv::Prompts::Cancel;
        QTest::newRow("Yes, No, Yes: all close, the program ends")
            << QList<int>{Y, N, Y} << questions({"a.pl", "b.pl", "c.pl"}) << QList<bool>{false, false, false}
            << QList<bool>{true, false, true} << true;
        // In Exit a Cancel stops the whole pass: No has already closed a, b and c stay open, and c
        // is never asked.
        QTest::newRow("No, Cancel: the later windows stay and the program runs")
            << QList<int>{N, C} << questions({"a.pl", "b.pl"}) << QList<bool>{false, true, true}
            << QList<bool>{false, false, false} << false;
        // A Cancel on a keeps every window open, and nothing is saved.
        QTest::newRow("Cancel on the first: nothing closes")
            << QList<int>{C} << questions({"a.pl"}) << QList<bool>{true, true, true} << QList<bool>{false, false, false}
            << false;
        QTest::newRow("Yes to all") << QList<int>{Y, Y, Y} << questions({"a.pl", "b.pl", "c.pl"})
                                    << QList<bool>{false, false, false} << QList<bool>{true, true, true} << true;
    }
    void exit_threeModified()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QList<bool>, open);
        QFETCH(QList<bool>, saved);
        QFETCH(bool, programEnds);
        Ide ide;
        ThreeModified s(ide);
        for (int answer : answers)
            ide.prompts().pushMessageAnswer(answer);
        // Exit1 asks about each modified window in slot order.
        QVERIFY(ide.click("Exit1"));
        Ide::flushDeletes();
        QCOMPARE(ide.prompts().messageTexts(), asked);
        const QStringList names{"a.pl", "b.pl", "c.pl"};
        const QStringList paths{s.a, s.b, s.c};
        for (int i = 0; i < 3; ++i) {
            // slotOf gives -1 for a name that is no longer open, so >= 0 means the window is still
            // open.
            QCOMPARE(Ide::slotOf(names[i]) >= 0, open[i]);
            // A saved file holds "x" plus its first letter, for example "xa\n"; an unsaved one
            // keeps "a\n".
            QCOMPARE(Ide::bytesOf(paths[i]), saved[i] ? QByteArray("x") + names[i].left(1).toLatin1() + "\n"
                                                      : names[i].left(1).toLatin1() + "\n");
        }
        // shutdownDone tells whether Exit went through to the end.
        QCOMPARE(nv::test::mainWindow()->shutdownDone(), programEnds);
    }

    void closeAll_threeModified_aRefusalKeepsOnlyThatWindow()
    {
        Ide ide;
        ThreeModified s(ide);
        // The answers go, in order, to a, b and c.
        ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        QVERIFY(ide.click("CloseAll1"));
        Ide::flushDeletes();
        // Unlike Exit, Close All goes on after a Cancel and asks all three.
        QCOMPARE(ide.prompts().messageTexts(), questions({"a.pl", "b.pl", "c.pl"}));
        // Only a, the refused window, remains; it is still in slot 0, still modified and now
        // active, while b was saved by Yes and c dropped by No.
        QCOMPARE(ide.openCount(), 1);
        QCOMPARE(Ide::slotOf("a.pl"), 0);
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        QCOMPARE(Ide::bytesOf(s.a), QByteArray("a\n"));
        QCOMPARE(Ide::bytesOf(s.b), QByteArray("xb\n"));
        QCOMPARE(Ide::bytesOf(s.c), QByteArray("c\n"));
        // Close All never ends the program.
        QVERIFY(!nv::test::mainWindow()->shutdownDone());
    }

    // Two passes of File > Close All over the three modified scripts, the windows shown: every modified
    // script is asked in each pass, a refusal keeps only that window, and the next pass asks the kept
    // ones again.
    void closeAll_twoPasses_data()
    {
        QTest::addColumn<QList<int>>("firstAnswers");
        QTest::addColumn<QStringList>("firstAsked");
        QTest::addColumn<QStringList>("keptAfterFirst");
        QTest::addColumn<QList<int>>("secondAnswers");
        QTest::addColumn<QStringList>("secondAsked");
        QTest::addColumn<QStringList>("keptAfterSecond");
        QTest::addColumn<QStringList>("written");   // the files a Yes saved
        const int Y = nv::Prompts::Yes, N = nv::Prompts::No, C = nv::Prompts::Cancel;
        QTest::newRow("Cancel on the first, then No")
            << QList<int>{C, Y, N} << questions({"a.pl", "b.pl", "c.pl"}) << QStringList{"a.pl"} << QList<int>{N}
            << questions({"a.pl"}) << QStringList{} << QStringList{"b.pl"};
        QTest::newRow("Cancel in the middle, then Yes")
            << QList<int>{N, C, N} << questions({"a.pl", "b.pl", "c.pl"}) << QStringList{"b.pl"} << QList<int>{Y}
            << questions({"b.pl"}) << QStringList{} << QStringList{"b.pl"};
        QTest::newRow("Cancel on the last, then Cancel again")
            << QList<int>{Y, Y, C} << questions({"a.pl", "b.pl", "c.pl"}) << QStringList{"c.pl"} << QList<int>{C}
            << questions({"c.pl"}) << QStringList{"c.pl"} << QStringList{"a.pl", "b.pl"};
        QTest::newRow("Cancel on all, then Cancel on the middle one")
            << QList<int>{C, C, C} << questions({"a.pl", "b.pl", "c.pl"}) << QStringList{"a.pl", "b.pl", "c.pl"}
            << QList<int>{N, C, N} << questions({"a.pl", "b.pl", "c.pl"}) << QStringList{"b.pl"} << QStringList{};
        QTest::newRow("Cancel on the first two, then Yes and No")
            << QList<int>{C, C, N} << questions({"a.pl", "b.pl", "c.pl"}) << QStringList{"a.pl", "b.pl"}
            << QList<int>{Y, N} << questions({"a.pl", "b.pl"}) << QStringList{} << QStringList{"a.pl"};
    }
    void closeAll_twoPasses()
    {
        QFETCH(QList<int>, firstAnswers);
        QFETCH(QStringList, firstAsked);
        QFETCH(QStringList, keptAfterFirst);
        QFETCH(QList<int>, secondAnswers);
        QFETCH(QStringList, secondAsked);
        QFETCH(QStringList, keptAfterSecond);
        QFETCH(QStringList, written);
        Ide ide;
        // The main window and the three script windows are shown and exposed before closing, so
        // the closes act on real native windows.
        nv::test::mainWindow()->show();
        ThreeModified s(ide);
        const QStringList names{"a.pl", "b.pl", "c.pl"};
        for (int k = 0; k < 3; ++k)
            QVERIFY(QTest::qWaitForWindowExposed(nv::test::scriptWindow(k)));
        // Lists the names still open in the order a, b, c, so each expected kept list must be in
        // that order too.
        const auto kept = [&] {
            QStringList open;
            for (const QString& n : names)
                if (Ide::slotOf(n) >= 0)
                    open << n;
            return open;
        };

        for (int answer : firstAnswers)
            ide.prompts().pushMessageAnswer(answer);
        QVERIFY(ide.click("CloseAll1"));
        Ide::flushDeletes();
        // The first pass asks every modified window, even after a Cancel.
        QCOMPARE(ide.prompts().messageTexts(), firstAsked);
        QCOMPARE(kept(), keptAfterFirst);
        // The windows kept by a Cancel are still modified, so the second pass asks about them
        // again.
        for (const QString& n : keptAfterFirst)
            QVERIFY(nv::test::scriptWindow(Ide::slotOf(n))->ScriptModified);

        // Clearing here lets the second pass's question list stand alone.
        ide.prompts().clearShown();
        for (int answer : secondAnswers)
            ide.prompts().pushMessageAnswer(answer);
        QVERIFY(ide.click("CloseAll1"));
        Ide::flushDeletes();
        QCOMPARE(ide.prompts().messageTexts(), secondAsked);
        QCOMPARE(kept(), keptAfterSecond);
        // openCount matches the kept list, so no other window is left open.
        QCOMPARE(ide.openCount(), int(keptAfterSecond.size()));

        const QStringList paths{s.a, s.b, s.c};
        for (int i = 0; i < 3; ++i) {
            const QByteArray first = names[i].left(1).toLatin1();
            // Files named in written hold "x" plus their first letter; the others keep their first
            // letter followed by "\n".
            QCOMPARE(Ide::bytesOf(paths[i]), written.contains(names[i]) ? "x" + first + "\n" : first + "\n");
        }
        // Neither pass ends the program.
        QVERIFY(!nv::test::mainWindow()->shutdownDone());
    }

    void exit_afterARefusal_leavesTheFlagSetAndAsksAgain()
    {
        Ide ide;
        ThreeModified s(ide);
        // Only a is asked; the Cancel stops the exit there, with all three windows still open.
        ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        QVERIFY(ide.click("Exit1"));
        Ide::flushDeletes();
        QCOMPARE(ide.prompts().messageTexts(), questions({"a.pl"}));
        QCOMPARE(ide.openCount(), 3);
        // The refused pass ends with the flag set again.
        QVERIFY(nv::test::mainWindow()->mayClose());
        // Close All now asks every one of them.
        ide.prompts().clearShown();
        // No for a, Cancel for b and No for c leave only b open, in slot 1.
        for (int answer : {nv::Prompts::No, nv::Prompts::Cancel, nv::Prompts::No})
            ide.prompts().pushMessageAnswer(answer);
        QVERIFY(ide.click("CloseAll1"));
        Ide::flushDeletes();
        QCOMPARE(ide.prompts().messageTexts(), questions({"a.pl", "b.pl", "c.pl"}));
        QCOMPARE(ide.openCount(), 1);
        QCOMPARE(Ide::slotOf("b.pl"), 1);
        // And Exit asks the one left.
        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        // With b the only modified window left, Exit asks once, and No lets the program end.
        QVERIFY(ide.click("Exit1"));
        QCOMPARE(ide.prompts().messageTexts(), questions({"b.pl"}));
        QVERIFY(nv::test::mainWindow()->shutdownDone());
    }

    void saveAll_threeModified_writesEachWithoutAQuestion()
    {
        Ide ide;
        ThreeModified s(ide);
        // Save All writes each modified script without asking.
        QVERIFY(ide.click("TBXItem4"));   // the toolbar's Save All
        QVERIFY(ide.prompts().shown().isEmpty());
        QCOMPARE(Ide::bytesOf(s.a), QByteArray("xa\n"));
        QCOMPARE(Ide::bytesOf(s.b), QByteArray("xb\n"));
        QCOMPARE(Ide::bytesOf(s.c), QByteArray("xc\n"));
        for (int k = 0; k < 3; ++k)
            QVERIFY(!nv::test::scriptWindow(k)->ScriptModified);
        // Once nothing is modified, Save All is disabled.
        QVERIFY(!ide.command("SaveAll1")->isEnabled());
        // Nothing modified is left: Exit asks nothing and ends the program.
        QVERIFY(ide.click("Exit1"));
        QVERIFY(ide.prompts().shown().isEmpty());
        QVERIFY(nv::test::mainWindow()->shutdownDone());
    }

    void yes_withCancelledSaveAs_keepsTheWindow()
    {
        Ide ide;
        // New1 makes an unsaved script named Untitled1, so a Yes for it must go through Save As.
        ide.click("New1");
        Ide::type(0, "x");
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.prompts().pushSaveFile("");   // the Save As dialog is cancelled
        // mayClose is set before the close so the test can see the refused save clear it.
        nv::test::mainWindow()->setMayClose(true);
        // close() returns false because the window refused to close.
        QVERIFY(!nv::test::scriptWindow(0)->close());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Save changes to Untitled1?"});
        QCOMPARE(ide.openCount(), 1);
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QVERIFY(!nv::test::mainWindow()->mayClose());
    }

    void yes_withFailingSave_keepsTheWindowAndStopsTheExit()
    {
        Ide ide;
        ThreeModified s(ide);
        // No for a, Yes for b.
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        // The write failure is switched on only around the Exit click and set back to -1 right
        // after it.
        nv::setWriteFailureAfterBytesForTest(0);
        QVERIFY(ide.click("Exit1"));
        nv::setWriteFailureAfterBytesForTest(-1);
        Ide::flushDeletes();
        const QStringList texts = ide.prompts().messageTexts();
        // a is closed by No, and b's failed save ends the exit, so c is never asked.
        QCOMPARE(texts.size(), 3);   // a, b, the failure; c is not asked
        // The failure message names b's full path.
        QVERIFY(texts[2].startsWith("Cannot save file\r\n" + s.b + "."));
        QCOMPARE(Ide::slotOf("a.pl"), -1);
        QCOMPARE(Ide::slotOf("b.pl"), 1);
        QCOMPARE(Ide::slotOf("c.pl"), 2);
        // b's file keeps its old bytes; b stays open in slot 1, with c in slot 2.
        QCOMPARE(Ide::bytesOf(s.b), QByteArray("b\n"));
        QVERIFY(!nv::test::mainWindow()->shutdownDone());
    }
    // One close at a time: while the close question of a window is up, every other way to close it
    // (the window manager's close button, Ctrl+F4, Close All, Exit, a close from the program) is
    // refused; Cancel then leaves the window, its text and its Window menu entry as they were, and
    // Exit asks again.
    void secondClose_duringTheQuestion_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Four first ways times five second ways give 20 rows; close() appears only as the second
        // way.
        for (const char* first : {"Ctrl+F4", "frame", "Close All", "Exit"})
            for (const char* second : {"frame", "Ctrl+F4", "Close All", "Exit", "close()"})
                QTest::newRow(qPrintable(QString("%1, then %2").arg(first, second))) << QString(first) << QString(second);
    }
    void secondClose_duringTheQuestion()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        Ide ide;
        nv::test::mainWindow()->show();
        const QString path = ide.write("a.pl", "a\n");
        ide.click("Unix1");
        ide.open(path);
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Ide::type(0, "x");
        // The text is kept so it can be compared after the Cancel.
        const QString text = Ide::editor(0)->text();
        ide.prompts().clearShown();

        // The window manager's close button: a close event on the native window.
        const auto frameClose = [](QWidget* window) {
            QCloseEvent close;
            // The event goes to the QWindow rather than the widget, as the window manager's close
            // button does; whether it was accepted is returned, though closeBy ignores it.
            QCoreApplication::sendEvent(window->windowHandle(), &close);
            return close.isAccepted();
        };
        // Maps each way of closing onto its action; for close(), a direct call must either return
        // false or leave the window not closed.
        const auto closeBy = [&](const QString& how) {
            if (how == "frame")
                frameClose(w);
            else if (how == "Ctrl+F4")
                ide.click("TBXItem33");
            else if (how == "Close All")
                ide.click("CloseAll1");
            else if (how == "Exit")
                ide.click("Exit1");
            else
                QVERIFY(!w->close() || !w->isClosed());
        };

        // Counts the questions about a.pl.
        int questions = 0;
        ide.prompts().setMessageHook([&](const QString& shown) {
            // Only the first "Save changes to a.pl?" starts the second close; any other message,
            // and any later question, passes through untouched.
            if (shown != "Save changes to a.pl?" || questions++)
                return;
            // The second close runs while the first close's question is still up, and it must be
            // refused without asking again.
            closeBy(second);
            // The answer is queued inside the hook, so the question being shown receives Cancel.
            ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        });
        closeBy(first);
        // The hook is removed before the later Exit, whose question must be answered the normal
        // way.
        ide.prompts().setMessageHook({});
        Ide::flushDeletes();

        // One question, answered Cancel: everything as it was.
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Save changes to a.pl?"});
        // Slot 0 still holds the same window object.
        QCOMPARE(nv::test::scriptWindow(0), w);
        QVERIFY(!w->isClosed());
        QVERIFY(w->isVisible());
        QVERIFY(w->windowHandle() && w->windowHandle()->handle());   // the native window is still there
        QVERIFY(w->ScriptModified);
        QCOMPARE(Ide::editor(0)->text(), text);
        QCOMPARE(ide.openCount(), 1);
        QCOMPARE(Ide::bytesOf(path), QByteArray("a\n"));
        QVERIFY(!nv::test::mainWindow()->shutdownDone());
        QVERIFY(nv::test::mainWindow()->isVisible());
        // The Window menu still names it, and its entry brings it up.
        nv::Command* entry = nullptr;
        // The Window menu's entries are named "N10" + k + "1" for k from 0 to 9; the first visible
        // one is taken.
        for (int k = 0; k <= 9 && !entry; ++k)
            if (nv::Command* item = ide.command(QStringLiteral("N10%1").arg(k) + "1"); item && item->isVisible())
                entry = item;
        QVERIFY(entry);
        QCOMPARE(entry->caption(), QString("a.pl"));
        // Clicking the entry makes slot 0 active.
        QVERIFY(entry->click());
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);

        // A later close is asked as usual: Exit asks about the modified window, and No ends.
        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        QVERIFY(ide.click("Exit1"));
        Ide::flushDeletes();
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Save changes to a.pl?"});
        QCOMPARE(ide.openCount(), 0);
        QVERIFY(nv::test::mainWindow()->shutdownDone());
    }

    // A window manager's close of the main window while Exit asks about a script: refused, the
    // question decides (Cancel keeps the program with its window).
    void frameCloseOfTheMainWindow_duringExitsQuestion_isRefused()
    {
        Ide ide;
        nv::test::mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::mainWindow()));
        ide.open(ide.write("a.pl", "a\n"));
        Ide::type(0, "x");
        ide.prompts().clearShown();
        bool refused = false;
        // When the question is shown, the hook sends a close event to the main window's QWindow,
        // as the window manager would, and records whether it was refused.
        ide.prompts().setMessageHook([&](const QString&) {
            QCloseEvent close;
            QCoreApplication::sendEvent(nv::test::mainWindow()->windowHandle(), &close);
            refused = !close.isAccepted();
            // Cancel then answers the question, so Exit stops with the script still open.
            ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        });
        QVERIFY(ide.click("Exit1"));
        ide.prompts().setMessageHook({});
        Ide::flushDeletes();
        QVERIFY(refused);
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Save changes to a.pl?"});
        QCOMPARE(ide.openCount(), 1);
        QVERIFY(nv::test::mainWindow()->isVisible());
        // The main window's native window still exists.
        QVERIFY(nv::test::mainWindow()->windowHandle()->handle());
        QVERIFY(!nv::test::mainWindow()->shutdownDone());
    }
};

QTEST_MAIN(CloseScriptsTest)
#include "tst_closescripts.moc"
