// Search > Replace as the user meets it: the "Replace Text" dialog filled through its controls, OK and
// "Replace All", the confirmation question, undo, and the replace going on through the open scripts.
#include "editing/SearchFixture.h"

using searchtest::Answer;
using searchtest::SearchIde;

namespace {
QString textOf(int slot) { return SearchIde::editor(slot)->wholeText(); }
}

class TestReplace : public QObject {
    Q_OBJECT
private slots:
    // OK replaces the next match only; Ctrl+Z brings the text back.
    void replaceOk_oneMatch_thenUndo()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "my $a = 1;\nmy $a2 = $a;\n");
        ide.pending = Answer{.text = "$a", .replaceWith = "$total"};
        QTest::keyClick(SearchIde::editor(0), Qt::Key_R, Qt::ControlModifier);   // Search > Replace...
        QCOMPARE(ide.seen.size(), 1);
        QCOMPARE(textOf(0), QString("my $total = 1;\nmy $a2 = $a;\n"));
        QVERIFY(ide.messages().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QTest::keyClick(SearchIde::editor(0), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(0), QString("my $a = 1;\nmy $a2 = $a;\n"));
    }

    // "Replace All" with the options; all replacements of one script are one undo step.
    void replaceAll_options_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("regExpr");
        QTest::addColumn<QString>("expected");
        QTest::newRow("any case") << "cat" << "dog" << false << false << false << "dog dog dogalog\ndog\n";
        QTest::newRow("case sensitive") << "cat" << "dog" << true << false << false << "dog Cat dogalog\nCAT\n";
        QTest::newRow("whole words") << "cat" << "dog" << false << true << false << "dog dog catalog\ndog\n";
        QTest::newRow("regular expression groups") << "(c)(a)t" << "\\2\\1" << true << false << false << "cat Cat catalog\nCAT\n";
        QTest::newRow("regular expression") << "(c)(a)t" << "\\2\\1" << true << false << true << "ac Cat acalog\nCAT\n";
        QTest::newRow("regular expression, escapes") << "(c)(a)t" << "\\2\\t\\\\\\1\\q" << true << false << true
                                                     << "a\t\\c\\q Cat a\t\\c\\qalog\nCAT\n";
        QTest::newRow("regular expression, group that took no part") << "c(x)?at" << "<\\1>" << false << false << true
                                                                     << "<> <> <>alog\n<>\n";
        QTest::newRow("empty replacement") << "cat" << "" << false << true << false << " \ncatalog\n";
    }
    void replaceAll_options()
    {
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);
        QFETCH(bool, regExpr);
        QFETCH(QString, expected);
        SearchIde ide;
        ide.newScripts(1);
        const QString original = QByteArray(QTest::currentDataTag()) == "empty replacement" ? "cat Cat\ncatalog\n"
                                                                                             : "cat Cat catalog\nCAT\n";
        SearchIde::fill(0, original);
        ide.replace({.text = find, .replaceWith = with, .caseSensitive = caseSensitive, .wholeWords = wholeWords,
                     .regExpr = regExpr, .entireScope = true, .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(0), expected);
        if (expected == original)
            return;
        QVERIFY(ide.messages().isEmpty());
        SearchIde::editor(0)->undo();
        QCOMPARE(textOf(0), original);
    }

    // "Replace All" by a pattern with groups over a long run of one character (20,000 characters, a
    // megabyte): every match is replaced with its own groups, in one undo step.
    void replaceAll_regexOverLongRun_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("tail");   // after the run of "a"
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("expected");   // the first line after the replacement
        for (const int run : {20000, 1 << 20}) {
            const QByteArray n = QByteArray::number(run);
            auto row = [&](const char* name) { return &QTest::newRow((n + " " + name).constData()); };
            *row("every pair") << run << "" << "(a)(a)" << "\\2b" << QString("ab").repeated(run / 2);
            *row("a+\\( around the run") << run << "(" << "(a+)\\(" << "[\\1]" << "[" + QString(run, 'a') + "]";
            *row(".*x, the whole match") << run << "x" << ".*x" << "<\\0>" << "<" + QString(run, 'a') + "x>";
            *row("(a|b)*c absent") << run << "" << "(a|b)*c" << "z" << QString(run, 'a');
        }
    }
    void replaceAll_regexOverLongRun()
    {
        QFETCH(int, run);
        QFETCH(QString, tail);
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(QString, expected);
        SearchIde ide;
        ide.newScripts(1);
        const QString rest = "\nmy $y = 1;\n";
        const QString original = QString(run, 'a') + tail + rest;
        SearchIde::fill(0, original);
        ide.replace({.text = find, .replaceWith = with, .regExpr = true, .entireScope = true,
                     .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(0), expected + rest);
        if (expected + rest == original) {
            // Over a megabyte the matcher's limit is reached before it can tell: too complex.
            const QString message = run > 20000 ? QString("Regular expression '%1' is too complex to search this text")
                                                : QString("Search string '%1' not found");
            QCOMPARE(ide.messages(), QStringList{message.arg(find)});
            return;
        }
        QVERIFY2(ide.messages().isEmpty(), qPrintable(ide.messages().join('|')));
        SearchIde::editor(0)->undo();
        QCOMPARE(textOf(0), original);
    }

    // Replace with a pattern, one match after the other (OK, then the question "All"), backward too:
    // each replacement takes the groups of its own match, in text beyond ASCII.
    void replace_regexGroups_prompted_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forward") << false << "ö=ä; ü=z;\n";
        QTest::newRow("backward") << true << "ö=ä; ü=z;\n";
    }
    void replace_regexGroups_prompted()
    {
        QFETCH(bool, backward);
        QFETCH(QString, expected);
        SearchIde ide;
        ide.newScripts(1);
        const QString original = "ä=ö; z=ü;\n";
        SearchIde::fill(0, original);
        if (backward)
            nv::EditorMoveCaret(*SearchIde::editor(0), int(original.size()) - 1, 0);
        ide.prompts().pushMessageAnswer(nv::Prompts::All);
        ide.replace({.text = "(.)=(.)", .replaceWith = "\\2=\\1", .regExpr = true, .backward = backward,
                     .prompt = true, .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(0), expected);
    }

    // "Replace All" without case in text of any script: letters compare by Unicode case folding, the
    // pattern or the text (or both) beyond ASCII, forward and backward, whole words or not.
    void replaceAll_withoutCase_anyScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German") << "Größe GRÖßE größer\n" << "größe" << "Maß" << false << false << "Maß Maß Maßr\n";
        QTest::newRow("German, whole words") << "größe größer _Größe Größe\n" << "GRÖSSE" << "x" << true << false
                                             << "größe größer _Größe Größe\n";
        QTest::newRow("German, whole words, found") << "größe größer _Größe Größe\n" << "GRÖßE" << "x" << true
                                                    << false << "x größer _Größe x\n";
        QTest::newRow("Greek") << "ΣΟΦΊΑ σοφία Σοφία\n" << "σοφία" << "x" << false << false << "x x x\n";
        QTest::newRow("Cyrillic, backward") << "Мир МИР мир\n" << "мИр" << "m" << false << true << "m m m\n";
        QTest::newRow("ASCII pattern, text beyond ASCII") << "café CAFE Cafe\n" << "cafe" << "tea" << false
                                                          << false << "café tea tea\n";
        QTest::newRow("ASCII pattern, word beside a letter beyond ASCII")
            << "écat cat catè CAT\n" << "cat" << "dog" << true << false << "écat dog catè dog\n";
        QTest::newRow("overlapping, forward") << "äää x\n" << "ÄÄ" << "b" << false << false << "bä x\n";
        QTest::newRow("overlapping, backward") << "äää x\n" << "ÄÄ" << "b" << false << true << "äb x\n";
        QTest::newRow("outside the basic plane") << "\U00010400\U00010428 \U00010428\U00010400\n"
                                                 << "\U00010428\U00010428" << "x" << false << false << "x x\n";
    }
    void replaceAll_withoutCase_anyScript()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(bool, wholeWords);
        QFETCH(bool, backward);
        QFETCH(QString, expected);
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, text);
        ide.replace({.text = find, .replaceWith = with, .wholeWords = wholeWords, .backward = backward,
                     .entireScope = true, .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(0), expected);
        if (expected == text)
            return;
        QVERIFY(ide.messages().isEmpty());
        SearchIde::editor(0)->undo();
        QCOMPARE(textOf(0), text);
    }

    // "Prompt on replace": Yes, No, then All replaces the rest without asking.
    void replaceAll_prompted_yesNoAll()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "x x x x x\n");
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        ide.prompts().pushMessageAnswer(nv::Prompts::All);
        ide.replace({.text = "x", .replaceWith = "y", .entireScope = true, .prompt = true, .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(0), QString("y x y y y\n"));
        QCOMPARE(ide.messages(), QStringList(3, "Replace this occurence of 'x'?"));
        QCOMPARE(ide.prompts().messages().first().buttons,
                 int(nv::Prompts::Yes | nv::Prompts::No | nv::Prompts::Cancel | nv::Prompts::All));
    }

    void replaceAll_prompted_cancelStops()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "x x x\n");
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        ide.replace({.text = "x", .replaceWith = "y", .entireScope = true, .prompt = true, .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(0), QString("y x x\n"));
        QCOMPARE(ide.messages().size(), 2);
    }

    void replace_notFound_message()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "abc\n");
        ide.replace({.text = "zzz", .replaceWith = "y"});
        QCOMPARE(ide.messages(), QStringList{"Search string 'zzz' not found"});
        QCOMPARE(textOf(0), QString("abc\n"));
    }

    // Slots 1, 4, 7 open, the active one slot 4, "All open scripts": OK changes only the first script
    // (in the order 4, 7, 1) that has a match.
    void replaceOk_allScripts_firstScriptWithMatch()
    {
        SearchIde ide;
        ide.newScripts(8);
        ide.keepOnly({1, 4, 7});
        SearchIde::fill(1, "old one\n");
        SearchIde::fill(4, "nothing\n");
        SearchIde::fill(7, "old seven\n");
        SearchIde::activate(4);
        ide.replace({.text = "old", .replaceWith = "new", .allScripts = true});
        QCOMPARE(textOf(4), QString("nothing\n"));
        QCOMPARE(textOf(7), QString("new seven\n"));
        QCOMPARE(textOf(1), QString("old one\n"));
        QVERIFY(ide.messages().isEmpty());
        QCOMPARE(filetest::editing().search.StartSlot, nv::NoSearchSlot);
        QVERIFY(!ide.findNextEnabled());
    }

    // "Replace All" with "All open scripts" processes every open script, in the order 4, 7, 1; scripts
    // that had matches report nothing.
    void replaceAll_allScripts_everyScript()
    {
        SearchIde ide;
        ide.newScripts(8);
        ide.keepOnly({1, 4, 7});
        SearchIde::fill(1, "old old\n");
        SearchIde::fill(4, "old\n");
        SearchIde::fill(7, "old\n");
        SearchIde::activate(4);
        ide.replace({.text = "old", .replaceWith = "new", .allScripts = true, .close = Answer::Close::ReplaceAll});
        for (int k : {1, 4, 7})
            QVERIFY2(!textOf(k).contains("old"), qPrintable(textOf(k)));
        QCOMPARE(textOf(1), QString("new new\n"));
        QVERIFY(ide.messages().isEmpty());
        // Prompted, Cancel in one script goes on with the next.
        SearchIde::fill(1, "a\n");
        SearchIde::fill(4, "a\n");
        SearchIde::fill(7, "a\n");
        SearchIde::activate(4);
        ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);   // slot 4
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);      // slot 7
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);      // slot 1
        ide.replace({.text = "a", .replaceWith = "b", .allScripts = true, .prompt = true, .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(4), QString("a\n"));
        QCOMPARE(textOf(7), QString("b\n"));
        QCOMPARE(textOf(1), QString("b\n"));
    }

    // The active script in slot 9: slots 0 .. 8 follow in that order.
    void replaceOk_activeInSlot9_wrapsToSlot0()
    {
        SearchIde ide;
        ide.newScripts(10);
        for (int k = 0; k < 10; ++k)
            SearchIde::fill(k, k == 3 || k == 6 ? "hit\n" : "miss\n");
        SearchIde::activate(9);
        ide.replace({.text = "hit", .replaceWith = "done", .allScripts = true});
        QCOMPARE(textOf(3), QString("done\n"));
        QCOMPARE(textOf(6), QString("hit\n"));
    }

    // An empty "Replace with:" leaves the "R" history alone; the dialog shows the shared find text.
    void histories_andSharedFindText()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "abc\n");
        ide.replace({.text = "abc", .replaceWith = "", .close = Answer::Close::Cancel});
        ide.replace({.text = "abc", .replaceWith = ""});
        QCOMPARE(textOf(0), QString("\n"));
        QCOMPARE(ide.store().read("\\Search", "R1"), QString("-"));
        QCOMPARE(ide.store().read("\\Search", "T1"), QString("abc"));
        ide.replace({.text = "q", .replaceWith = "r", .close = Answer::Close::Enter});
        QCOMPARE(ide.store().read("\\Search", "R1"), QString("r"));
        ide.find({.text = "", .close = Answer::Close::Cancel});
        QCOMPARE(ide.seen.last().text, QString("q"));   // the Find dialog shows the replace dialog's text
    }

    // The histories only propose: a typed case-variant of an entry ("SELF" with "self" in the list) stays
    // what was typed when the user leaves the box with Tab, and Replace All acts on it.
    void replaceAll_typedCaseVariantOfAnEntry_staysAsTyped()
    {
        SearchIde ide;
        ide.newScripts(1);
        nv::test::mainWindow()->show();
        SearchIde::fill(0, "my $self = $SELF;\n");
        ide.store().write("\\Search", "T1", "self");
        ide.store().write("\\Search", "R1", "obj");
        QStringList shown;
        ide.prompts().setDialogHook([&](QWidget* w) {
            auto* d = qobject_cast<TMF_Replace*>(w);
            if (!d)
                return int(QDialog::Rejected);
            d->show();
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d))
                return -1;
            for (auto [box, text] : {std::pair{d->ComboBox1, QString("SELF")}, std::pair{d->ComboBox2, QString("OBJ")}}) {
                box->setFocus();
                box->lineEdit()->selectAll();
                QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
                QTest::keyClicks(box->lineEdit(), text);
                QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
                shown << box->currentText();
            }
            searchtest::setCheck(d->CheckBox1, true);
            searchtest::setCheck(d->CheckBox4, false);
            searchtest::choose(d->RadioButton6);
            QTest::mouseClick(d->Button2, Qt::LeftButton);
            return d->result();
        });
        ide.click("Replace2");
        QCOMPARE(shown, (QStringList{"SELF", "OBJ"}));
        QCOMPARE(textOf(0), QString("my $self = $OBJ;\n"));
        QCOMPARE(ide.store().read("\\Search", "T1"), QString("SELF"));
        QCOMPARE(ide.store().read("\\Search", "T2"), QString("self"));
    }

    // After a Replace Find Next is off; after a cancelled Replace the first F3 only disables it.
    void findNext_afterReplace()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "k k k\n");
        ide.find({.text = "k"});
        QVERIFY(ide.findNextEnabled());
        ide.replace({.text = "k", .replaceWith = "k", .close = Answer::Close::Cancel});
        QVERIFY(ide.findNextEnabled());
        const auto before = SearchIde::editor(0)->selectionRange();
        ide.pressF3(0);
        QVERIFY(!ide.findNextEnabled());
        QCOMPARE(SearchIde::editor(0)->selectionRange(), before);
        ide.find({.text = "k"});
        ide.replace({.text = "k", .replaceWith = "m"});
        QVERIFY(!ide.findNextEnabled());
    }

    // OK with "Prompt on replace": Cancel counts as no match, so the next open script is tried.
    void replaceOk_promptCancel_triesNextScript()
    {
        SearchIde ide;
        ide.newScripts(2);
        SearchIde::fill(0, "a\n");
        SearchIde::fill(1, "a\n");
        SearchIde::activate(0);
        ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.replace({.text = "a", .replaceWith = "b", .allScripts = true, .prompt = true});
        QCOMPARE(textOf(0), QString("a\n"));
        QCOMPARE(textOf(1), QString("b\n"));
        QCOMPARE(ide.prompts().unusedAnswers(), 0);
    }

    // Backward from the caret: only the matches before it.
    void replaceAll_backwardFromCaret()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, "a a a\n");
        nv::EditorMoveCaret(*SearchIde::editor(0), 3, 0);
        ide.replace({.text = "a", .replaceWith = "bb", .backward = true, .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(0), QString("bb bb a\n"));
    }

    // Without case, letters beyond ASCII match their other case too (but "SS" is not "ß").
    void replaceAll_nonAsciiAnyCase()
    {
        SearchIde ide;
        ide.newScripts(1);
        SearchIde::fill(0, QString("Größe GRÖSSE GRÖßE größer\n"));
        ide.replace({.text = QString("größe"), .replaceWith = "x", .wholeWords = true, .entireScope = true,
                     .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(0), QString("x GRÖSSE x größer\n"));
    }

    // "Replace All" over many lines: every match is replaced as one undo step, the bookmarks and
    // breakpoints stay on their lines, the caret stands after the last replacement, and a match made by
    // a replacement next to another is not taken again. Ctrl+Z gives the text back exactly in one step
    // and Ctrl+Y the replaced text, the marks staying on their lines and Edit > Undo and Redo enabled
    // as the history allows.
    void replaceAll_manyLines_keepsMarksAndIsOneUndoStep_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("written");   // how the text spells the word
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("selectedText");
        QTest::newRow("case sensitive") << "self" << "self" << "this" << true << false;
        QTest::newRow("any case") << "self" << "self" << "this" << false << false;
        QTest::newRow("in the selected text") << "self" << "self" << "this" << true << true;
        QTest::newRow("any case, beyond ASCII") << QString("größe") << QString("GRÖßE") << QString("maß") << false
                                                << false;
    }
    void replaceAll_manyLines_keepsMarksAndIsOneUndoStep()
    {
        QFETCH(QString, find);
        QFETCH(QString, written);
        QFETCH(QString, with);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, selectedText);
        SearchIde ide;
        ide.newScripts(1);
        auto line = [&](int n, const QString& word) {
            const QString k = QString::number(n);
            return "my ($" + word + ", $" + written + "ish) = @_; $" + word + "->{" + k + "} = " + written + "_" + k + ";\n";
        };
        const int lines = 2000;
        const int first = selectedText ? 10 : 0, last = selectedText ? 19 : lines - 1;   // the lines replaced
        QString text, expected;
        for (int n = 0; n < lines; ++n) {
            text += line(n, written);
            expected += line(n, n >= first && n <= last ? with : written);
        }
        SearchIde::fill(0, text);
        nv::ScriptEditor* e = SearchIde::editor(0);
        e->setBookmark(3, 1500, 4);
        e->setLineStyle(1700, nv::LineStyle::BreakPoint);
        e->setBreakPoint(1800, true);
        auto marksStay = [e] {
            return e->bookmark(3) && e->bookmark(3)->line == 1500
                   && e->linesWithStyle(nv::LineStyle::BreakPoint) == QList<int>({1700, 1800})
                   && e->breakPointLines() == QList<int>{1800};
        };
        if (selectedText)
            e->select(10, 0, 20, 0);
        ide.replace({.text = find, .replaceWith = with, .caseSensitive = caseSensitive, .wholeWords = true,
                     .entireScope = !selectedText, .selectedText = selectedText, .close = Answer::Close::ReplaceAll});
        QCOMPARE(textOf(0), expected);
        QCOMPARE(filetest::editing().engine.replaceCount, 2 * (last - first + 1));
        QVERIFY(ide.messages().isEmpty());
        QVERIFY(marksStay());
        QCOMPARE(e->caretLine(), last);
        QCOMPARE(e->caretColumn(), int(("my ($" + with + ", $" + written + "ish) = @_; $" + with).size()));
        QCoreApplication::processEvents();
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QVERIFY(ide.command("Undo1")->isEnabled());
        QVERIFY(!ide.command("Redo1")->isEnabled());

        // Undo and redo reach the widget's listeners only through the notifications sent before each
        // change: each one sent after a change makes QScintilla count the text from its start, which
        // over thousands of replacements took minutes.
        QSignalSpy changes(e, &QsciScintillaBase::SCN_MODIFIED);
        auto textChangesHeard = [&changes] {
            int heard = 0;
            for (const QList<QVariant>& c : std::as_const(changes))
                heard += (c.at(1).toInt() & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) != 0;
            changes.clear();
            return heard;
        };
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);   // Edit > Undo
        QCOMPARE(textOf(0), text);
        QVERIFY(marksStay());
        QVERIFY(!ide.command("Undo1")->isEnabled());   // one step: nothing left to undo
        QVERIFY(ide.command("Redo1")->isEnabled());
        QVERIFY(!changes.isEmpty());
        QCOMPARE(textChangesHeard(), 0);

        QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier);   // Edit > Redo
        QCOMPARE(textOf(0), expected);
        QVERIFY(marksStay());
        QVERIFY(ide.command("Undo1")->isEnabled());
        QVERIFY(!ide.command("Redo1")->isEnabled());
        QCOMPARE(textChangesHeard(), 0);

        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(0), text);
        QVERIFY(marksStay());
        QCoreApplication::processEvents();
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);   // undoing is an edit as well
    }

    void noActiveScript_error()
    {
        SearchIde ide;
        nv::Replace2Click(filetest::editing());
        QCOMPARE(ide.messages(), QStringList{nv::errorCodeText(1079)});
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot_dialog()
    {
        SearchIde ide;
        ide.newScripts(2);
        ide.prompts().setDialogHook([](QWidget* w) {
            NV_EXPECT_SCREENSHOT(w, "replace_dialog");
            return int(QDialog::Rejected);
        });
        ide.click("Replace2");
    }
#endif
};

QTEST_MAIN(TestReplace)
#include "tst_replace.moc"
