// Code templates: expanding the word left of the caret into a template's code, with the caret
// where "|" stood, in a real editor.
#include <QtTest>

#include "editor/LongLines.h"
#include "settings/CodeTemplates.h"

#include <Qsci/qsciscintilla.h>

using namespace nv;

class CodeTemplatesTest : public QObject {
    Q_OBJECT
private slots:
    void expandTemplate_data();
    void expandTemplate();
    void editor_expandsWordLeftOfCaret();
    void editor_undoRestoresWordInOneStep();
    void editor_withoutTemplateChangesNothing_data();
    void editor_withoutTemplateChangesNothing();
    void editor_usesItsLineEnds();
    void editor_readOnlyChangesNothing();
    void editor_wordInALongLinesUnseenPart_isReplaced();
};

// Each row gives a one-line text, the caret column, the expected expansion, the column where the
// replaced word starts and where "|" lands. caretColumn is counted in the line, not in the
// expansion: for "indented ife" the word starts at 4 and "|" sits after "if (", so 4 + 4 = 8.
// Later template lines take the line's leading whitespace ("    } else {", "\t}"), while the first
// line keeps only what stood before the word.
void CodeTemplatesTest::expandTemplate_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wordStart");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("caretColumn");

    QTest::newRow("if") << "if" << 2 << "if () {\n\n}" << 0 << 0 << 4;
    QTest::newRow("indented ife") << "    ife" << 7 << "if () {\n\n    } else {\n\n    }" << 4 << 0 << 8;
    QTest::newRow("foreach caret before parens") << "foreach" << 7 << "foreach  () {\n\n}" << 0 << 0 << 8;
    QTest::newRow("for") << "\tfor" << 4 << "for (;;) {\n\n\t}" << 1 << 0 << 6;
    QTest::newRow("after code") << "$x = 1; while" << 13 << "while () {\n\n}" << 8 << 0 << 15;
    QTest::newRow("caret mid-line") << "until rest" << 5 << "until () {\n\n}" << 0 << 0 << 7;
}

// The word always ends at the caret, so wordEnd is compared with the caret column. The line end
// passed is "\n", which is why every expected text uses it.
void CodeTemplatesTest::expandTemplate()
{
    QFETCH(QString, line);
    QFETCH(int, caret);
    QFETCH(QString, text);
    QFETCH(int, wordStart);
    QFETCH(int, caretLine);
    QFETCH(int, caretColumn);
    const auto e = nv::expandTemplate(builtinCodeTemplates(), line, caret, QStringLiteral("\n"));
    QVERIFY(e.has_value());
    QCOMPARE(e->text, text);
    QCOMPARE(e->wordStart, wordStart);
    QCOMPARE(e->wordEnd, caret);
    QCOMPARE(e->caretLine, caretLine);
    QCOMPARE(e->caretColumn, caretColumn);
}

// The caret at (1, 9) sits just after "  unlesse": two blanks and seven letters. The expected
// column 10 is the length of "  unless (", where "|" stood in the template.
void CodeTemplatesTest::editor_expandsWordLeftOfCaret()
{
    QsciScintilla ed;
    ed.setEolMode(QsciScintilla::EolUnix);
    ed.setText(QStringLiteral("my $ü = 1;\n  unlesse\nprint;"));
    ed.setCursorPosition(1, 9);
    QVERIFY(expandCodeTemplate(ed, builtinCodeTemplates()));
    QCOMPARE(ed.text(), QStringLiteral("my $ü = 1;\n  unless () {\n\n  } else {\n\n  }\nprint;"));
    int line = -1, col = -1;
    ed.getCursorPosition(&line, &col);
    QCOMPARE(line, 1);
    QCOMPARE(col, 10);
    // Typing goes where "|" stood.
    ed.insert(QStringLiteral("$ok"));
    QVERIFY(ed.text(1).startsWith(QStringLiteral("  unless ($ok) {")));

    // A caret mark on a later line of a user template, non-ASCII text before it.
    CodeTemplateList list{{QStringLiteral("pr"), QStringLiteral("print"), {QStringLiteral("print <<END;"), QStringLiteral("é|"), QStringLiteral("END")}}};
    ed.setText(QStringLiteral("é pr"));
    ed.setCursorPosition(0, 4);
    QVERIFY(expandCodeTemplate(ed, list));
    QCOMPARE(ed.text(), QStringLiteral("é print <<END;\né\nEND"));
    // Column 1 counts "é" as one column, the same way setCursorPosition(0, 4) counts it in "é pr".
    ed.getCursorPosition(&line, &col);
    QCOMPARE(line, 1);
    QCOMPARE(col, 1);
}

// A single undo restores "while", so removing the word and inserting the template make one undo
// step.
void CodeTemplatesTest::editor_undoRestoresWordInOneStep()
{
    QsciScintilla ed;
    ed.setText(QStringLiteral("while"));
    ed.setCursorPosition(0, 5);
    QVERIFY(expandCodeTemplate(ed, builtinCodeTemplates()));
    QVERIFY(ed.text() != QStringLiteral("while"));
    ed.undo();
    QCOMPARE(ed.text(), QStringLiteral("while"));
}

// Rows where no template may apply. Names are matched whole and by case. A caret after a blank has
// no word to its left. In the last row the caret at 305 (2 blanks + 300 letters + "for") ends one
// long word, and its tail "for" alone is not taken as a name.
void CodeTemplatesTest::editor_withoutTemplateChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::newRow("unknown word") << "iff" << 3;
    QTest::newRow("letter case counts") << "IF" << 2;
    QTest::newRow("no word") << "if " << 3;
    QTest::newRow("empty line") << "" << 0;
    QTest::newRow("a long word ending in a name") << QString("  " + QString(300, 'a') + "for") << 305;
}

// A refusal returns false and leaves the text exactly as it was.
void CodeTemplatesTest::editor_withoutTemplateChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QsciScintilla ed;
    ed.setText(text);
    ed.setCursorPosition(0, caret);
    QVERIFY(!expandCodeTemplate(ed, builtinCodeTemplates()));
    QCOMPARE(ed.text(), text);
}

// Line ends come from the editor's EOL mode, here "\r\n", not from the template.
void CodeTemplatesTest::editor_usesItsLineEnds()
{
    QsciScintilla ed;
    ed.setEolMode(QsciScintilla::EolWindows);
    ed.setText(QStringLiteral("if"));
    ed.setCursorPosition(0, 2);
    QVERIFY(expandCodeTemplate(ed, builtinCodeTemplates()));
    QCOMPARE(ed.text(), QStringLiteral("if () {\r\n\r\n}"));
}

// "if" is a known template, yet a read-only editor makes the call return false with no change.
void CodeTemplatesTest::editor_readOnlyChangesNothing()
{
    QsciScintilla ed;
    ed.setText(QStringLiteral("if"));
    ed.setReadOnly(true);
    ed.setCursorPosition(0, 2);
    QVERIFY(!expandCodeTemplate(ed, builtinCodeTemplates()));
    QCOMPARE(ed.text(), QStringLiteral("if"));
}

// A long line's end is unseen in the view and protected from Scintilla's own deletions: the word there
// goes as in a line shown whole.
void CodeTemplatesTest::editor_wordInALongLinesUnseenPart_isReplaced()
{
    QsciScintilla ed;
    ed.setEolMode(QsciScintilla::EolUnix);
    // The long-line guard is installed before the text is set and marked, as a script editor would
    // have it.
    nv::guardLongLines(&ed);
    // The head is 100 characters longer than LongLineShownBytes, so the word after it lies in the
    // part of the line that is not shown.
    const QString head = QStringLiteral("\tmy $s = '") + QString(LongLineShownBytes + 100, QLatin1Char('x')) + QStringLiteral("'; ");
    ed.setText(head + QStringLiteral("ife rest\nprint;"));
    nv::markLongLines(&ed);
    ed.grab();
    // The head ends in "'; ", so head.size() + 3 puts the caret just after "ife".
    const long caret = long(head.size()) + 3;
    ed.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    // The low byte of the style at the word's last character is LongLineRestStyle, which shows the
    // word really is in the marked, unseen part.
    QCOMPARE(ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(caret - 1)) & 0xFF, long(LongLineRestStyle));
    QCOMPARE(wordLeftOfCaret(ed).text, QStringLiteral("ife"));
    QVERIFY(expandCodeTemplate(ed, builtinCodeTemplates()));
    ed.insert(QStringLiteral("$ok"));
    // The tab that starts the line indents the closing lines ("\t}").
    QCOMPARE(ed.text(), head + QStringLiteral("if ($ok) {\n\n\t} else {\n\n\t} rest\nprint;"));
    // The first undo removes only the typed "$ok". The second, below, brings back "ife", so the
    // expansion itself stays one step.
    ed.undo();
    QCOMPARE(ed.text(), head + QStringLiteral("if () {\n\n\t} else {\n\n\t} rest\nprint;"));
    ed.undo();
    QCOMPARE(ed.text(), head + QStringLiteral("ife rest\nprint;"));

    // Chosen from the list: the word left of the caret is replaced whatever it is.
    ed.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    // A template chosen from the list replaces "ife" even though its name differs from the word.
    QVERIFY(expandChosenTemplate(ed, builtinCodeTemplates().at(4)));   // while
    QCOMPARE(ed.text(), head + QStringLiteral("while () {\n\n\t} rest\nprint;"));
}

QTEST_MAIN(CodeTemplatesTest)
#include "tst_codetemplates.moc"
