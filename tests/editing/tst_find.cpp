// Search > Find and Find Next (F3) as the user meets them: the "Find Text" dialog filled through its
// controls, script windows made with File > New, the search going on through the open windows.
#include "editing/SearchFixture.h"
#include "settings/EditorAppliers.h"

using searchtest::Answer;
using searchtest::SearchIde;

class TestFind : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::qWait(0); }

    // Case and whole-word options decide which occurrence is found.
    void find_options_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("regExpr");
        QTest::addColumn<int>("line");     // -1: not found
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("match");
        const QString text = "my $Count;\nmy $counter = 1;\nprint $count;\n";
        QTest::newRow("any case finds the first") << text << "count" << false << false << false << 0 << 4 << "Count";
        QTest::newRow("case sensitive skips Count") << text << "count" << true << false << false << 1 << 4 << "count";
        QTest::newRow("whole word skips counter") << text << "count" << true << true << false << 2 << 7 << "count";
        QTest::newRow("whole word any case") << text << "COUNT" << false << true << false << 0 << 4 << "Count";
        QTest::newRow("absent") << text << "total" << false << false << false << -1 << 0 << "";
        QTest::newRow("regular expression") << text << "\\$c\\w+ =" << false << false << true << 1 << 3 << "$counter =";
        QTest::newRow("non-ASCII any case") << QString("# é\nmy $Größe = 2;\n") << QString("GRÖßE") << false << false << false << 1 << 4 << QString("Größe");
        QTest::newRow("non-ASCII columns count characters") << QString("# é größe\n") << QString("größe") << true << false << false << 0 << 4 << QString("größe");
        QTest::newRow("ss is not sharp s") << QString("my $größe;\n") << QString("GRÖSSE") << false << false << false << -1 << 0 << "";
        QTest::newRow("Greek any case") << QString("# x\nmy $ΣΟΦΊΑ;\n") << QString("σοφία") << false << false << false << 1 << 4 << QString("ΣΟΦΊΑ");
        QTest::newRow("ASCII pattern in text beyond ASCII") << QString("# é\nmy $CAFÉ = $Cafe;\n") << QString("cafe") << false << false << false << 1 << 12 << QString("Cafe");
        QTest::newRow("non-ASCII whole word") << QString("größer _größe Größe") << QString("GRÖßE") << false << true << false << 0 << 14 << QString("Größe");
        QTest::newRow("outside the basic plane") << QString("a \U00010400b") << QString("\U00010428B") << false << false << false << 0 << 2 << QString("\U00010400b");
        QTest::newRow("whole word among many parts") << QString("ab abc xab ab_ ab") << "ab" << true << true << false << 0 << 0 << "ab";
        QTest::newRow("whole word only at the end") << QString("abc xab ab_ ab") << "ab" << true << true << false << 0 << 12 << "ab";
    }
    void find_options()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);
        QFETCH(bool, regExpr);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, match);
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, text);
        ide.find({.text = find, .caseSensitive = caseSensitive, .wholeWords = wholeWords, .regExpr = regExpr});
        if (line < 0) {
            QCOMPARE(ide.messages(), QStringList{QString("Search string '%1' not found").arg(find)});
            QVERIFY(!ide.findNextEnabled());
            return;
        }
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        QCOMPARE(SearchIde::selected(0), match);
        const auto range = SearchIde::editor(0)->selectionRange();
        QVERIFY(range.has_value());
        QCOMPARE(range->firstLine, line);
        QCOMPARE(range->firstColumn, column);
        QVERIFY(ide.findNextEnabled());
        // The found text carries the "Search Match" style.
        nv::ScriptEditor* e = SearchIde::editor(0);
        const long at = e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, nv::EditorIndicators::SearchMatchBack, at), 1L);
    }

    // One script, "All open scripts" off: F3 repeats the search, then says "not found" once and stops.
    void findNext_singleScript_endsWithMessage()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "a = x;\nb = x;\nc = y;\n");
        ide.pending = Answer{.text = "x", .close = Answer::Close::Enter};
        QTest::keyClick(SearchIde::editor(0), Qt::Key_F, Qt::ControlModifier);   // Search > Find...
        QCOMPARE(ide.seen.size(), 1);
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstLine, 0);
        ide.pressF3(0);
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstLine, 1);
        QVERIFY(ide.messages().isEmpty());
        ide.pressF3(0);
        QCOMPARE(ide.messages(), QStringList{"Search string 'x' not found"});
        QVERIFY(!ide.findNextEnabled());
        ide.pressF3(0);   // disabled: nothing happens
        QCOMPARE(ide.messages().size(), 1);
    }

    // Slots 0, 2, 5 open, the active one slot 2, the text only in slot 0.
    void findAllScripts_wrapsToSlotBeforeStart()
    {
        SearchIde ide;
        ide.newScripts(6);
        ide.keepOnly({0, 2, 5});
        SearchIde::fill(0, "first\nneedle here\n");
        SearchIde::fill(2, "nothing\n");
        SearchIde::fill(5, "nothing either\n");
        SearchIde::activate(2);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 2);
        ide.find({.text = "needle", .allScripts = true});
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        QCOMPARE(SearchIde::selected(0), QString("needle"));
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        QCOMPARE(filetest::editing().search.StartSlot, 2);
        QCOMPARE(filetest::editing().search.CurrentSlot, 0);
        QVERIFY(filetest::editing().search.Wrapped);
        QVERIFY(ide.findNextEnabled());
        // F3: the rest of slot 0 holds nothing, and slot 2 (the start) is not searched again.
        ide.pressF3(0);
        QCOMPARE(ide.messages(), QStringList{"Search string 'needle' not found"});
        QVERIFY(!ide.findNextEnabled());
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
    }

    void findAllScripts_nowhere_oneMessage()
    {
        SearchIde ide;
        ide.newScripts(6);
        ide.keepOnly({0, 2, 5});
        for (int k : {0, 2, 5})
            SearchIde::fill(k, "text\n");
        SearchIde::activate(2);
        ide.find({.text = "absent", .allScripts = true});
        QCOMPARE(ide.messages(), QStringList{"Search string 'absent' not found"});
        QVERIFY(!ide.findNextEnabled());
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);   // the last window visited stays in front
        QCOMPARE(filetest::editing().search.StartSlot, nv::NoSearchSlot);
    }

    // F3 goes through the windows after the start, wraps past slot 9 to the ones before it, and stops
    // before the start window.
    void findNext_visitsWindowsInSlotOrder()
    {
        SearchIde ide;
        ide.newScripts(4);
        for (int k = 0; k < 4; ++k)
            SearchIde::fill(k, QString("slot %1 key\n").arg(k));
        SearchIde::activate(1);
        ide.find({.text = "key", .allScripts = true});
        QCOMPARE(filetest::editing().search.CurrentSlot, 1);
        QList<int> visited{nv::test::mainWindow()->ActiveSlot()};
        for (int i = 0; i < 3; ++i) {
            ide.pressF3(nv::test::mainWindow()->ActiveSlot());
            visited << filetest::editing().search.CurrentSlot;
            QCOMPARE(SearchIde::selected(visited.last()), QString("key"));
        }
        QCOMPARE(visited, (QList<int>{1, 2, 3, 0}));
        QVERIFY(ide.messages().isEmpty());
        ide.pressF3(0);
        QCOMPARE(ide.messages(), QStringList{"Search string 'key' not found"});
        QVERIFY(!ide.findNextEnabled());
    }

    // After a match in slot 2, F3 pressed in another window continues in slot 2 and brings it back,
    // showing its "Script" page.
    void findNext_continuesInMatchWindow()
    {
        SearchIde ide;
        ide.newScripts(3);
        SearchIde::fill(2, "one\ntwo\none\n");
        SearchIde::activate(2);
        ide.find({.text = "one"});
        SearchIde::activate(0);
        nv::test::scriptWindow(2)->setPage(TMF_Cod::PageStdOutput);
        ide.pressF3(0);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 2);
        QCOMPARE(nv::test::scriptWindow(2)->pageIndex(), int(TMF_Cod::PageScript));
        QCOMPARE(SearchIde::editor(2)->selectionRange()->firstLine, 2);
    }

    // Closing the window of the current match: F3 only disables Find Next.
    void findNext_windowClosed_stopsSilently()
    {
        SearchIde ide;
        ide.newScripts(2);
        SearchIde::fill(1, "match\n");
        SearchIde::activate(1);
        ide.find({.text = "match"});
        QVERIFY(ide.findNextEnabled());
        nv::test::mainWindow()->slotWindows().close(1);
        SearchIde::flushDeletes();
        // Find Next stays enabled while a script is open; its use ends the search without a message.
        if (ide.findNextEnabled())
            ide.pressF3(0);
        QVERIFY(!ide.findNextEnabled());
        QVERIFY(ide.messages().isEmpty());
    }

    void find_emptyText_onlyDisablesFindNext()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "abc abc\n");
        ide.find({.text = "abc"});
        QVERIFY(ide.findNextEnabled());
        ide.find({.text = ""});
        QVERIFY(!ide.findNextEnabled());
        QVERIFY(ide.messages().isEmpty());
        QCOMPARE(filetest::editing().search.FindText, QString());
    }

    void find_cancelKeepsSearch()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "abc abc\n");
        ide.find({.text = "abc"});
        ide.find({.text = "zzz", .close = Answer::Close::Cancel});
        QVERIFY(SearchIde::closedByAnswer);   // Esc in the text box closed the dialog
        QVERIFY(ide.findNextEnabled());
        QCOMPARE(filetest::editing().search.FindText, QString("abc"));
        ide.pressF3(0);
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstColumn, 4);
    }

    void find_backward_fromCaret()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "x1\nx2\nx3\n");
        nv::EditorMoveCaret(*SearchIde::editor(0), 0, 2);
        ide.find({.text = "x", .backward = true});
        QCOMPARE(SearchIde::selected(0), QString("x"));
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstLine, 1);
        ide.pressF3(0);
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstLine, 0);
        ide.pressF3(0);
        QCOMPARE(ide.messages(), QStringList{"Search string 'x' not found"});
    }

    // A pattern over a long run of one character (a line of 20,000 characters, a line of a megabyte):
    // the search neither recurses per character nor gives up where a match is there; forward and
    // backward.
    void find_regexOverLongRun_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("tail");      // after the run of "a"
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("column");       // -1: not found; -3: at 0 or too complex; -4: too complex
        QTest::addColumn<int>("length");
        for (const int run : {20000, 1 << 20}) {
            const QByteArray n = QByteArray::number(run);
            auto row = [&](const char* name) { return &QTest::newRow((n + " " + name).constData()); };
            *row("a+\\( absent") << run << "" << "a+\\(" << false << -1 << 0;
            *row("a+\\( at the end") << run << "(" << "a+\\(" << false << 0 << run + 1;
            *row(".*x absent") << run << "" << ".*x" << false << -1 << 0;
            *row(".*x at the end") << run << "x" << ".*x" << false << 0 << run + 1;
            // Over a megabyte the matcher's limit is reached before it can tell: too complex, not "not found".
            *row("(a|b)*c absent") << run << "" << "(a|b)*c" << false << (run > 20000 ? -4 : -1) << 0;
            *row(".* the whole line") << run << "" << ".*" << false << 0 << run;
            *row("a+$ backward") << run << "" << "a+$" << true << 0 << run;
            *row("a\\(? backward, last") << run << "(" << "a\\(?" << true << run - 1 << 2;
        }
        QTest::newRow("2000 (a|b)*c at the end") << 2000 << "c" << "(a|b)*c" << false << 0 << 2001;
        // Past the matcher's limit on its work the search cannot decide, and the user learns that the
        // pattern is too complex (where the matcher's limit allows more, the match is found).
        QTest::newRow("20000 (a|b)*c at the end, much work") << 20000 << "c" << "(a|b)*c" << false << -3 << 20001;
    }
    void find_regexOverLongRun()
    {
        QFETCH(int, run);
        QFETCH(QString, tail);
        QFETCH(QString, pattern);
        QFETCH(bool, backward);
        QFETCH(int, column);
        QFETCH(int, length);
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, QString(run, 'a') + tail + "\nmy $y = 1;\n");
        nv::ScriptEditor* e = SearchIde::editor(0);
        if (backward)
            nv::EditorMoveCaret(*e, run + int(tail.size()), 0);
        ide.find({.text = pattern, .regExpr = true, .backward = backward});
        if (column == -1) {
            QCOMPARE(ide.messages(), QStringList{QString("Search string '%1' not found").arg(pattern)});
            return;
        }
        if (column == -4 || (column == -3 && !ide.messages().isEmpty())) {
            QCOMPARE(ide.messages(),
                     QStringList{QString("Regular expression '%1' is too complex to search this text").arg(pattern)});
            return;
        }
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        column = qMax(column, 0);
        const auto range = e->selectionRange();
        QVERIFY(range.has_value());
        QCOMPARE(range->firstLine, 0);
        QCOMPARE(range->firstColumn, column);
        QCOMPARE(range->lastLine, 0);
        QCOMPARE(range->lastColumn, column + length);
    }

    // A pattern that would try more ways than the matcher allows: in ordinary text its match is found;
    // where the matcher reaches its limit before a match (a long run of "a" without "b"), the user
    // learns that the pattern is too complex, never "not found" for a text that may hold a match.
    void find_nestedRepetition_foundOrTooComplex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QList<int>>("expected");   // line, column, length; empty: too complex
        const QString run(40, 'a');
        QTest::newRow("ab among words") << "print 1;\nmy $x = 'ab';\n" << false << QList<int>{1, 9, 2};
        QTest::newRow("ab after a short run") << "aaaa ab\n" << false << QList<int>{0, 5, 2};
        QTest::newRow("ab after a short run, backward") << "aaaa ab\n" << true << QList<int>{0, 5, 2};
        QTest::newRow("aab, backward") << "x aab y\n" << true << QList<int>{0, 2, 3};
        QTest::newRow("a long run without b before it") << run + " ab\n" << false << QList<int>{};
        QTest::newRow("a long run without b, backward") << "ab\n" + run + " ab\n" << true << QList<int>{};
        QTest::newRow("a long run ending in b") << run + "b\n" << false << QList<int>{0, 0, 41};
        QTest::newRow("a long run on a line without b") << run + "\nab\n" << false << QList<int>{1, 0, 2};
    }
    void find_nestedRepetition_foundOrTooComplex()
    {
        QFETCH(QString, text);
        QFETCH(bool, backward);
        QFETCH(QList<int>, expected);
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, text);
        nv::ScriptEditor* e = SearchIde::editor(0);
        if (backward)
            nv::EditorMoveCaret(*e, 0, int(text.count('\n')));
        ide.find({.text = "(a+)+b", .regExpr = true, .backward = backward});
        if (expected.isEmpty()) {
            QCOMPARE(ide.messages(), QStringList{"Regular expression '(a+)+b' is too complex to search this text"});
            return;
        }
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        const auto range = e->selectionRange();
        QVERIFY(range.has_value());
        QCOMPARE((QList<int>{range->firstLine, range->firstColumn, range->lastColumn - range->firstColumn}), expected);
    }

    // Backward by a pattern from a caret inside the line: what is found is a whole match of the line (the
    // text after the caret belongs to it), the last one that ends at or before the caret.
    void find_backwardPattern_wholeMatchesBeforeTheCaret_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("found");   // empty: not found
        QTest::newRow("a word cut by the caret is not a match") << "\\w+" << 8 << "hello";
        QTest::newRow("the word that ends at the caret") << "\\w+" << 11 << "world";
        QTest::newRow("$ only at the line's end") << "o$" << 5 << "";
        QTest::newRow("a lookahead sees past the caret") << "l+(?=d)" << 10 << "l";
    }
    void find_backwardPattern_wholeMatchesBeforeTheCaret()
    {
        QFETCH(QString, pattern);
        QFETCH(int, caret);
        QFETCH(QString, found);
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "hello world\n");
        nv::EditorMoveCaret(*SearchIde::editor(0), caret, 0);
        ide.find({.text = pattern, .regExpr = true, .backward = true});
        if (found.isEmpty()) {
            QCOMPARE(ide.messages(), QStringList{QString("Search string '%1' not found").arg(pattern)});
            return;
        }
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        QCOMPARE(SearchIde::selected(0), found);
    }

    // Classes of a pattern take letters, digits and spaces of every script, as ignoring case folds them.
    void find_patternClasses_everyScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("found");
        QTest::newRow("\\w") << QString("my $café = 1;") << QString("\\$\\w+") << true << QString("$café");
        QTest::newRow("\\w, capital") << QString("le Éléphant") << QString("\\w+nt") << true << QString("Éléphant");
        QTest::newRow("\\b") << QString("xété été") << QString("\\bété") << true << QString("été");
        QTest::newRow("\\d") << QString("n = \u0663\u0664;") << QString("\\d+") << true << QString("\u0663\u0664");
        QTest::newRow("\\s") << QString("a\u00a0b") << QString("a\\sb") << true << QString("a\u00a0b");
        QTest::newRow("[[:upper:]]") << QString("le Éléphant") << QString("[[:upper:]]\\w+") << true << QString("Éléphant");
        QTest::newRow("\\w without case") << QString("un ÉTÉ") << QString("é\\w+") << false << QString("ÉTÉ");
    }
    void find_patternClasses_everyScript()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, found);
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, text + "\n");
        ide.find({.text = pattern, .caseSensitive = caseSensitive, .regExpr = true});
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        QCOMPARE(SearchIde::selected(0), found);
    }

    // Patterns by lines: "^" only at a line's start (not when the search starts inside the line), "$"
    // before CR LF,
    // matches in text beyond ASCII and invalid UTF-8 land on the right characters, F3 goes on after
    // the match, backward too.
    void find_regexLines_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QList<int>>("expected");   // line, column, length of each match F3 visits
        QTest::newRow("^ per line") << "^\\w+" << false << QList<int>{0, 0, 2, 1, 0, 5, 2, 0, 1};
        QTest::newRow("$ per line, backward") << "\\w+$" << true << QList<int>{2, 4, 1, 1, 0, 5, 0, 3, 2};
        QTest::newRow("beyond ASCII") << "ö\\w*" << false << QList<int>{0, 3, 2, 1, 1, 4, 2, 4, 1};
        QTest::newRow("case") << "Ö" << false << QList<int>{0, 3, 1, 1, 1, 1, 1, 2, 1, 2, 4, 1};
    }
    void find_regexLines()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, backward);
        QFETCH(QList<int>, expected);
        SearchIde ide;
        ide.newScripts(1);
        nv::ScriptEditor* e = SearchIde::editor(0);
        // A byte that is no UTF-8 stays in the text as it is.
        e->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, "ab \xc3\xb6x\r\nz\xc3\xb6\xc3\xb6" "dd\nc \xff \xc3\xb6\n");
        if (backward)
            nv::EditorMoveCaret(*e, 0, 3);
        ide.find({.text = pattern, .regExpr = true, .backward = backward});
        for (qsizetype i = 0; i < expected.size(); i += 3) {
            if (i > 0)
                ide.pressF3(0);
            QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
            const auto range = e->selectionRange();
            QVERIFY(range.has_value());
            QCOMPARE((QList<int>{range->firstLine, range->firstColumn, range->lastColumn - range->firstColumn}),
                     expected.mid(i, 3));
        }
        ide.pressF3(0);
        QCOMPARE(ide.messages(), QStringList{QString("Search string '%1' not found").arg(pattern)});
    }

    // Opening the dialog: a one-line selection presets its text; a selection over three lines keeps the
    // previous text, proposes "Selected text" and clears "All open scripts" (also after Cancel).
    void dialog_seededFromSelection()
    {
        SearchIde ide;
        ide.newScripts(2);
        SearchIde::fill(0, "alpha beta\ngamma\ndelta\n");
        SearchIde::activate(0);
        ide.find({.text = "gamma", .allScripts = true});
        SearchIde::editor(0)->select(0, 6, 0, 10);
        ide.find({.text = "beta", .close = Answer::Close::Cancel});
        QCOMPARE(ide.seen.last().text, QString("beta"));
        QVERIFY(!ide.seen.last().selectedChecked);
        QVERIFY(ide.seen.last().allChecked);
        SearchIde::editor(0)->select(0, 2, 2, 3);
        ide.find({.text = "x", .close = Answer::Close::Cancel});
        QCOMPARE(ide.seen.last().text, QString("beta"));
        QVERIFY(ide.seen.last().selectedChecked);
        QVERIFY(ide.seen.last().selectedEnabled);
        QVERIFY(!ide.seen.last().allChecked);
        QVERIFY(!filetest::editing().search.AllScripts);
    }

    // A one-line selection longer than a one-line box holds by itself (32,767 characters) presets the
    // whole text, not its start.
    void dialog_seededFromALongSelection_whole()
    {
        SearchIde ide;
        ide.newScripts(1);
        const QString line = "x" + QString(40000, QChar('a')) + "y";
        SearchIde::fill(0, line + "\nnext\n");
        SearchIde::activate(0);
        SearchIde::editor(0)->select(0, 0, 0, int(line.size()));
        ide.find({.text = "z", .close = Answer::Close::Cancel});
        QCOMPARE(ide.seen.last().text, line);
    }

    // With one script open "All open scripts" is unchecked and disabled; the stored option stays.
    void dialog_oneScript_allScriptsDisabled()
    {
        SearchIde ide;
        ide.newScripts(2);
        ide.find({.text = "a", .allScripts = true});
        QVERIFY(filetest::editing().search.AllScripts);
        nv::test::mainWindow()->slotWindows().close(1);
        SearchIde::flushDeletes();
        ide.find({.text = "a", .close = Answer::Close::Cancel});
        QVERIFY(!ide.seen.last().allChecked);
        QVERIFY(!ide.seen.last().allEnabled);
        QVERIFY(ide.seen.last().backwardEnabled);
        QVERIFY(filetest::editing().search.AllScripts);
    }

    // The "F" history: a, b, c stored; accepting b stores b, a, "-", c and the next opening lists b, a, c.
    void history_movesChosenTextToTop()
    {
        SearchIde ide;
        ide.newScripts(1);
        ide.find({.text = "x", .close = Answer::Close::Cancel});
        QCOMPARE(ide.store().read("\\Search", "F30"), QString("-"));   // created with "-" entries
        ide.store().write("\\Search", "F1", "a");
        ide.store().write("\\Search", "F2", "b");
        ide.store().write("\\Search", "F3", "c");
        ide.find({.text = "b"});
        QStringList stored;
        for (int n = 1; n <= 4; ++n)
            stored << ide.store().read("\\Search", QString("F%1").arg(n));
        QCOMPARE(stored, (QStringList{"b", "a", "-", "c"}));
        ide.find({.text = "-", .close = Answer::Close::Ok});
        ide.find({.text = "", .close = Answer::Close::Cancel});
        QCOMPARE(ide.seen.last().history, (QStringList{"b", "a", "c"}));
    }

    // A failure other than "not found" (a broken pattern) is shown for every window, even while further
    // windows remain to be searched; nothing crashes and Find Next stays off.
    void brokenPattern_shownForEveryWindow()
    {
        SearchIde ide;
        ide.newScripts(2);
        SearchIde::fill(0, "(a\n");
        SearchIde::fill(1, "(b\n");
        SearchIde::activate(0);
        ide.find({.text = "(", .regExpr = true, .allScripts = true});
        QVERIFY2(ide.messages() == QStringList(2, "Invalid regular expression '('"), qPrintable(ide.messages().join('|')));
        QVERIFY(!ide.findNextEnabled());
    }

    // Entire scope ignores the caret; "Selected text" searches only inside the selection.
    void find_originAndScope()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "k1 k2\nk3 k4\nk5\n");
        nv::EditorMoveCaret(*SearchIde::editor(0), 0, 2);
        ide.find({.text = "k", .entireScope = true});
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstLine, 0);
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstColumn, 0);
        SearchIde::editor(0)->select(1, 0, 1, 5);   // "k3 k4"
        QString preset;
        ide.prompts().setDialogHook([&preset](QWidget* w) {
            auto* d = qobject_cast<TMF_Search*>(w);
            preset = d->ComboBox1->currentText();
            searchtest::typeInto(d->ComboBox1, "k");
            QTest::mouseClick(d->RadioButton8, Qt::LeftButton);   // "Selected text"
            QTest::mouseClick(d->RadioButton4, Qt::LeftButton);   // "Entire scope"
            QTest::mouseClick(d->Button1, Qt::LeftButton);
            return d->result();
        });
        ide.click("Find2");
        QCOMPARE(preset, QString("k3 k4"));   // the one-line selection
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstColumn, 0);
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstLine, 1);
        ide.pressF3(0);
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstLine, 1);
        QCOMPARE(SearchIde::editor(0)->selectionRange()->firstColumn, 3);
        ide.pressF3(0);   // k5 lies outside the selection
        QCOMPARE(ide.messages(), QStringList{"Search string 'k' not found"});
    }

    void noActiveScript_errors()
    {
        SearchIde ide;
        nv::Find2Click(filetest::editing());
        nv::FindNext1Click(filetest::editing());
        QCOMPARE(ide.messages(), (QStringList{nv::errorCodeText(1057), nv::errorCodeText(1058)}));
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot_dialog()
    {
        SearchIde ide;
        ide.newScripts(2);
        ide.prompts().setDialogHook([](QWidget* w) {
            NV_EXPECT_SCREENSHOT(w, "find_dialog");
            return int(QDialog::Rejected);
        });
        ide.click("Find2");
    }
#endif
};

QTEST_MAIN(TestFind)
#include "tst_find.moc"
