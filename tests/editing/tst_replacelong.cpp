// Replace All over long texts as the user meets it: forward and backward, plain text and patterns,
// over a line of half a megabyte, each search linear in the text (a quadratic one would not end within
// the test's time); a Replace All that takes more than a moment shows its progress, Cancel leaves the
// text consistent (whole lines replaced, in the search's order) and undoable in one step, and a
// termination signal (the real handler, through its pipe) arriving meanwhile keeps the recovery copy
// and ends the program.
#include "editing/SearchFixture.h"

#include "editing/Recovery.h"
#include "editing/RecoveryCopy.h"
#include "platform/LongOperation.h"
#include "support/WaitBounds.h"

#include <csignal>

using searchtest::Answer;
using searchtest::SearchIde;

namespace {

QString textOf(int slot) { return SearchIde::editor(slot)->wholeText(); }

// The ending after a signal, caught: records the signal instead of ending the test program.
struct CaughtEnd {
    QList<int> signals_;
    CaughtEnd()
    {
        nv::setRecoveryEndForTest([this](int sig) { signals_ << sig; });
    }
    ~CaughtEnd() { nv::setRecoveryEndForTest({}); }
};

// The progress box comes at the first step, and every step answers events.
struct EveryStepATurn {
    EveryStepATurn() { nv::LongOperation::setTimingForTest(0, 0); }
    ~EveryStepATurn() { nv::LongOperation::setTimingForTest(-1, -1); }
};

QList<nv::test::ScriptedPrompts::Shown> progressBoxes(SearchIde& ide)
{
    QList<nv::test::ScriptedPrompts::Shown> boxes;
    for (const auto& s : ide.prompts().shown())
        if (s.kind == nv::test::ScriptedPrompts::Kind::Progress)
            boxes << s;
    return boxes;
}

} // namespace

class TestReplaceLong : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        nv::installRecovery([]() -> nv::EditingSubsystem* {
            return nv::test::mainWindow() ? &nv::test::ProgramFixture::editing() : nullptr;
        });
    }

    // One line of 2^18 pairs after a first line: every match replaced, backward from the end as forward
    // from the start, each with its own groups; one undo step gives the text back.
    void replaceAll_longLine_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("regExpr");
        QTest::addColumn<QString>("replacedPair");
        QTest::addColumn<int>("after");   // the characters of a pair after its match
        for (const bool backward : {false, true}) {
            const QByteArray way = backward ? "backward" : "forward";
            auto row = [&](const char* name) { return &QTest::newRow((QByteArray(name) + ", " + way).constData()); };
            *row("plain, case sensitive") << "ab" << "a" << "Z" << true << false << "Zb" << 1;
            *row("plain, any case") << "ab" << "A" << "Z" << false << false << "Zb" << 1;
            *row("plain beyond ASCII, any case") << QString("éb") << QString("É") << "Z" << false << false << "Zb" << 1;
            *row("pattern") << "ab" << "a" << "Z" << false << true << "Zb" << 1;
            *row("pattern with groups") << "ab" << "(a)(b)" << "\\2\\1" << true << true << "ba" << 0;
            *row("pattern at the line's end only") << "ab" << "ab$" << "." << true << true << "ab" << 0;
            *row("pattern, a class beyond ASCII") << QString("éb") << "\\w(b)" << "\\1" << true << true << "b" << 0;
        }
    }
    void replaceAll_longLine()
    {
        QFETCH(QString, pair);
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, regExpr);
        QFETCH(QString, replacedPair);
        QFETCH(int, after);
        const bool backward = QByteArray(QTest::currentDataTag()).endsWith("backward");
        const int pairs = 1 << 18;
        SearchIde ide;
        ide.newScripts(1);
        const QString original = "print 1;\n" + pair.repeated(pairs) + "\n";
        SearchIde::fill(0, original);
        nv::ScriptEditor* e = SearchIde::editor(0);
        if (backward)
            nv::EditorMoveCaret(*e, 0, 2);   // column, line
        ide.replace({.text = find, .replaceWith = with, .caseSensitive = caseSensitive, .regExpr = regExpr,
                     .backward = backward, .close = Answer::Close::ReplaceAll});
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        const bool lastOnly = find.endsWith('$');
        const QString expected = "print 1;\n"
                                 + (lastOnly ? pair.repeated(pairs - 1) + with : replacedPair.repeated(pairs)) + "\n";
        QCOMPARE(textOf(0), expected);
        QCOMPARE(filetest::editing().engine.replaceCount, lastOnly ? 1 : pairs);
        QVERIFY(!filetest::editing().engine.stopped);
        // The caret after the last replacement made: the line's end forward, its first match backward.
        QCOMPARE(e->caretLine(), 1);
        const int replacementLength = int(lastOnly ? with.size() : replacedPair.size() - (pair.size() - find.size()));
        if (!backward)
            QCOMPARE(e->caretColumn(), int(expected.size()) - 10 - after);
        else if (!lastOnly && !regExpr)
            QCOMPARE(e->caretColumn(), replacementLength);
        e->undo();
        QCOMPARE(textOf(0), original);
        QVERIFY(!e->isUndoAvailable());
    }

    // A long Replace All shows its progress; Cancel in it stops the work: the lines it reached are
    // replaced whole, the others untouched, in the search's order; the script is modified, and one
    // undo step gives the text back (redo the replaced part). A replace through the open scripts stops
    // there too.
    void replaceAll_cancelInItsProgress_keepsTheTextWholeAndUndoable_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<bool>("regExpr");
        QTest::newRow("forward, plain") << false << false;
        QTest::newRow("backward, plain") << true << false;
        QTest::newRow("forward, pattern") << false << true;
        QTest::newRow("backward, pattern") << true << true;
    }
    void replaceAll_cancelInItsProgress_keepsTheTextWholeAndUndoable()
    {
        QFETCH(bool, backward);
        QFETCH(bool, regExpr);
        const EveryStepATurn turns;
        SearchIde ide;
        ide.newScripts(2);
        const int lines = 3000;
        const QString line = "my $self = shift; # self self\n";
        const QString original = line.repeated(lines);
        SearchIde::fill(0, original);
        SearchIde::fill(1, original);
        SearchIde::activate(0);
        nv::ScriptEditor* e = SearchIde::editor(0);
        if (backward)
            nv::EditorMoveCaret(*e, 0, lines);
        int updates = 0;
        ide.prompts().setProgressHook([&](int permille) {
            ++updates;
            return permille < 700;   // Cancel once the replacing is under way
        });
        // (Through the open scripts the replace goes forward.)
        ide.replace({.text = "self", .replaceWith = "this", .caseSensitive = true, .regExpr = regExpr,
                     .allScripts = !backward, .backward = backward, .close = Answer::Close::ReplaceAll});
        ide.prompts().setProgressHook({});
        QVERIFY(filetest::editing().engine.stopped);
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        QCOMPARE(progressBoxes(ide).size(), 1);
        QCOMPARE(progressBoxes(ide)[0].text, QString("Replacing 'self'..."));
        QCOMPARE(progressBoxes(ide)[0].caption, QString("Replace"));
        QVERIFY(updates > 2);

        const QString replaced = "my $this = shift; # this this\n";
        const QStringList now = textOf(0).split('\n');
        QCOMPARE(now.size(), lines + 1);
        int done = 0;
        for (int i = 0; i < lines; ++i) {
            const bool isReplaced = now[i] + '\n' == replaced;
            QVERIFY2(isReplaced || now[i] + '\n' == line, qPrintable(now[i]));
            done += isReplaced;
        }
        QVERIFY(done > 0 && done < lines);
        // Forward the replaced lines come first, backward last.
        const QString expected = backward ? line.repeated(lines - done) + replaced.repeated(done)
                                          : replaced.repeated(done) + line.repeated(lines - done);
        QCOMPARE(textOf(0), expected);
        QCOMPARE(filetest::editing().engine.replaceCount, 3 * done);
        QCOMPARE(textOf(1), original);   // the replace through the open scripts went no further
        QCoreApplication::processEvents();
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(0), original);
        QVERIFY(!e->isUndoAvailable());
        QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(textOf(0), expected);
    }

    // A termination signal while a long Replace All goes on: the end runs as the work answers its
    // events, keeps the script's text (what was typed, and the replacing as far as it went) as a
    // recovery copy, and the work stops; nothing is written into the script's file.
    void replaceAll_terminationSignalMeanwhile_keepsTheCopyAndEnds_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<bool>("backward");
        QTest::newRow("SIGTERM, backward") << int(SIGTERM) << true;
        QTest::newRow("SIGHUP, forward") << int(SIGHUP) << false;
        QTest::newRow("SIGINT, backward") << int(SIGINT) << true;
    }
    void replaceAll_terminationSignalMeanwhile_keepsTheCopyAndEnds()
    {
        QFETCH(int, sig);
        QFETCH(bool, backward);
        const EveryStepATurn turns;
        SearchIde ide;
        const QString a = ide.write("a.pl", "1;\n");
        ide.open(a);
        const int pairs = 1 << 16;
        nv::ScriptEditor* e = SearchIde::editor(0);
        e->moveCaret(0, 0);
        e->insert("rint 1;\n" + QString("ab").repeated(pairs) + "\n");   // as pasted
        SearchIde::type(0, "p");
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        if (backward)
            nv::EditorMoveCaret(*e, 0, 2);   // column, line
        else
            nv::EditorMoveCaret(*e, 0, 0);
        CaughtEnd end;
        QString textAtTheSignal;
        ide.prompts().setProgressHook([&](int permille) {
            if (permille > 600 && textAtTheSignal.isEmpty()) {
                textAtTheSignal = e->wholeText();
                [&] { QVERIFY(::raise(sig) == 0); }();   // the real handler, the real pipe
            }
            return true;
        });
        ide.replace({.text = "a", .replaceWith = "Z", .regExpr = true, .backward = backward,
                     .close = Answer::Close::ReplaceAll});
        ide.prompts().setProgressHook({});
        QVERIFY(!textAtTheSignal.isEmpty());
        QCOMPARE(end.signals_, QList<int>{sig});
        QVERIFY(nv::test::mainWindow()->shutdownDone());
        QVERIFY(filetest::editing().engine.stopped);
        const QList<nv::RecoveryCopy> copies = nv::readRecoveryCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies[0].path, a);
        QCOMPARE(copies[0].text, textAtTheSignal);
        QVERIFY(copies[0].text.startsWith("print 1;\nab") || copies[0].text.startsWith("print 1;\nZb"));
        QVERIFY(copies[0].text.endsWith("1;\n"));
        QVERIFY(copies[0].text.contains("Zb") && copies[0].text.contains("ab"));   // stopped on its way
        QCOMPARE(SearchIde::bytesOf(a), QByteArray("1;\n"));
    }
};

QTEST_MAIN(TestReplaceLong)
#include "tst_replacelong.moc"
