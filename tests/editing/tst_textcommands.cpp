// The Edit menu's text commands through their real keys on script windows made by File > New:
// Toggle Comment (Ctrl+T) on tables of lines and selections, Block Indent (Ctrl+I) and Outdent
// (Ctrl+B), the case commands, URL Encode and Decode, Select All and Column Select; the comment and
// URL rules on their own; the error of each command when no script is open.
#include "FileFixture.h"

#include "editing/TextCommands.h"

namespace {

using filetest::Ide;

// A selection "l1,c1-l2,c2" made with Shift and the arrow keys from its start, or a caret "l,c".
void place(nv::ScriptEditor* e, const QString& where)
{
    const QStringList parts = where.split('-');
    const QStringList a = parts.at(0).split(',');
    e->moveCaret(a.at(0).toInt(), a.at(1).toInt());
    if (parts.size() == 1)
        return;
    const QStringList b = parts.at(1).split(',');
    const nv::TextPosition to{b.at(0).toInt(), b.at(1).toInt()};
    // One Shift+Down for each line between the caret's line and the end line; "0,0-2,1" presses it
    // twice.
    for (int i = e->caretLine(); i < to.line; ++i)
        QTest::keyClick(e, Qt::Key_Down, Qt::ShiftModifier);
    // The two column loops move the end to the wanted column from either side, whatever column the
    // Down keys left the caret on.
    while (e->caretColumn() < to.column)
        QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
    while (e->caretColumn() > to.column)
        QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
}

} // namespace

class TextCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row's lines go to nv::ToggleCommentLines and come back joined by CR LF. Only the first
    // line's leading '#' picks comment or uncomment mode for all of them.
    void toggleCommentLines_rules_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("result");
        QTest::newRow("first line decides: comment") << QStringList{"a", "#b", "c"} << "#a\r\n#b\r\n#c";
        // Uncomment mode takes off just one '#': "##b" becomes "#b", and "c", which has none, is
        // left as it is.
        QTest::newRow("first line decides: uncomment") << QStringList{"#a", "##b", "c"} << "a\r\n#b\r\nc";
        QTest::newRow("empty first line comments") << QStringList{"", "x"} << "#\r\n#x";
        // "  #a" starts with a blank, not '#', so the first line puts the block in comment mode.
        QTest::newRow("blanks before # do not count") << QStringList{"  #a", "#b"} << "#  #a\r\n#b";
        // In uncomment mode an empty last line, or one that becomes empty, gives an extra CR LF at
        // the end; in comment mode (row 47) it gets its '#' like any other line.
        QTest::newRow("emptied last line keeps its break") << QStringList{"#a", "#"} << "a\r\n\r\n";
        QTest::newRow("empty last line in uncomment mode") << QStringList{"#a", "#b", ""} << "a\r\nb\r\n\r\n";
        QTest::newRow("empty last line in comment mode") << QStringList{"a", "b", ""} << "#a\r\n#b\r\n#";
        QTest::newRow("no lines") << QStringList{} << "";
    }
    void toggleCommentLines_rules()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, result);
        QCOMPARE(nv::ToggleCommentLines(lines), result);
    }

    // A selection ending at column 0 of a line still takes in that line (rows 64 and 65). A caret
    // with no selection toggles its own line at any column (rows 66 to 69).
    void toggleComment_byKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three whole lines, comment") << "a\n#b\nc\nd" << "0,0-2,1" << "#a\n#b\n#c\nd";
        QTest::newRow("three whole lines, uncomment") << "#a\n##b\nc\nd" << "0,0-2,1" << "a\n#b\nc\nd";
        QTest::newRow("to the start of line 3, comment") << "a\nb\nc\nd" << "0,0-2,0" << "#a\n#b\n#c\nd";
        QTest::newRow("to the start of line 3, uncomment") << "#a\n#b\nc\nd" << "0,0-2,0" << "a\nb\nc\nd";
        QTest::newRow("caret at column 0 of #x") << "#x\ny" << "0,0" << "x\ny";
        QTest::newRow("caret at column 0 of an empty line") << "a\n\nb" << "1,0" << "a\n#\nb";
        QTest::newRow("caret at column 3 of abcdef") << "abcdef\n" << "0,3" << "#abcdef\n";
        QTest::newRow("caret at column 1 of #x") << "#x\n" << "0,1" << "x\n";
        // A selection that starts mid-line treats the text from its start as the first line: '#'
        // goes in at column 3 of "my $a", and in row 71 the "#a" after column 2 is uncommented.
        QTest::newRow("selection from mid-line, comment") << "my $a = 1;\nb" << "0,3-1,1" << "my #$a = 1;\n#b";
        QTest::newRow("selection from mid-line, uncomment") << "x #a\n#b\nc" << "0,2-1,2" << "x a\nb\nc";
    }
    void toggleComment_byKey()
    {
        QFETCH(QString, text);
        QFETCH(QString, where);
        QFETCH(QString, expected);
        Ide ide;
        // newScript gives null when no script window could be made; the QVERIFY stops the row
        // there so the editor is never used.
        TMF_Cod* w = newScript(ide, text);
        QVERIFY(w);
        place(w->editor(), where);
        QTest::keyClick(w->editor(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(w->editor()->wholeText(), expected);
        // The command has to mark the script as modified, not only change the text.
        QVERIFY(w->ScriptModified);
        // One undo step brings the text back.
        QTest::keyClick(w->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->editor()->wholeText(), text);
    }

    void blockIndentAndOutdent_byKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("indent two lines") << "a\nb\nc" << "0,0-1,1" << int(Qt::Key_I) << "  a\n  b\nc";
        QTest::newRow("outdent by two") << "    a\n    b\nc" << "0,0-1,5" << int(Qt::Key_B) << "  a\n  b\nc";
        // A line with less indent than the step loses only what it has: " a" becomes "a", and "
        // b" becomes " b".
        QTest::newRow("outdent a one-blank line") << " a\n   b" << "0,0-1,2" << int(Qt::Key_B) << "a\n b";
        QTest::newRow("indent without selection") << "a\nb" << "0,0" << int(Qt::Key_I) << "a\nb";
        QTest::newRow("outdent without selection") << "  a\nb" << "0,0" << int(Qt::Key_B) << "  a\nb";
        QTest::newRow("indent tab-indented lines after the tabs")
            << "\tif ($x) {\n\t\tprint;\n\t}" << "0,0-2,2" << int(Qt::Key_I)
            << "\t  if ($x) {\n\t\t  print;\n\t  }";
        QTest::newRow("outdent blanks after a tab") << "\t    a\n\t b" << "0,0-1,3" << int(Qt::Key_B)
                                                    << "\t  a\n       b";
        // A tab is 8 columns. "\ta" goes from 8 to 6 columns, so it becomes six blanks, and
        // "\t\tb" goes from 16 to 14, so it becomes a tab and six blanks.
        QTest::newRow("outdent a tab-only indent") << "\ta\n\t\tb" << "0,0-1,3" << int(Qt::Key_B)
                                                   << "      a\n\t      b";
        QTest::newRow("indent leaves white-only lines alone") << "a\n\n  \n\t\nb" << "0,0-4,1" << int(Qt::Key_I)
                                                              << "  a\n\n  \n\t\n  b";
        QTest::newRow("outdent leaves white-only lines alone") << "  a\n  \n\t\n  b" << "0,0-3,3" << int(Qt::Key_B)
                                                               << "a\n  \n\t\nb";
    }

    void blockIndentAndOutdent_byKeys()
    {
        QFETCH(QString, text);
        QFETCH(QString, where);
        QFETCH(int, key);
        QFETCH(QString, expected);
        Ide ide;
        TMF_Cod* w = newScript(ide, text);
        QVERIFY(w);
        place(w->editor(), where);
        QTest::keyClick(w->editor(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(w->editor()->wholeText(), expected);
        // No prompt may show, not even in the rows with no selection, where the key does nothing.
        QVERIFY(ide.prompts().shown().isEmpty());
    }

    // Block Outdent (Ctrl+B) takes one indent step of columns off every line, whatever mix of tabs and
    // blanks makes the indent (tabs of 8 columns): the block keeps its shape. The leading white space
    // before and after, and the column the text then starts on.
    void blockOutdent_columns_data()
    {
        // The rows show how the new indent is built: it keeps the longest head of the old white
        // space that still fits in the new column, then adds blanks up to that column. "   \t\t"
        // is 16 columns; 14 keeps "   \t" (8) and adds six blanks.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("white");
        QTest::addColumn<QString>("whiteAfter");
        QTest::addColumn<int>("column");
        QTest::newRow("no indent") << 2 << "" << "" << 0;
        QTest::newRow("one blank") << 2 << " " << "" << 0;
        QTest::newRow("four blanks") << 2 << "    " << "  " << 2;
        QTest::newRow("one tab") << 2 << "\t" << "      " << 6;
        QTest::newRow("two tabs") << 2 << "\t\t" << "\t      " << 14;
        QTest::newRow("tab, two blanks") << 2 << "\t  " << "\t" << 8;
        QTest::newRow("tab, one blank") << 2 << "\t " << "       " << 7;
        QTest::newRow("two blanks, tab") << 2 << "  \t" << "      " << 6;
        QTest::newRow("three blanks, two tabs") << 2 << "   \t\t" << "   \t      " << 14;
        // "       \t" ends at column 8; taking 2 off leaves 6. The seven blanks would go past 6,
        // so none of them is kept and six blanks are written instead.
        QTest::newRow("seven blanks, tab") << 2 << "       \t" << "      " << 6;
        QTest::newRow("step 4, one tab") << 4 << "\t" << "    " << 4;
        QTest::newRow("step 8, two tabs") << 8 << "\t\t" << "\t" << 8;
        QTest::newRow("step 8, blank and tab") << 8 << " \t" << "" << 0;
        // "\t\t " is 17 columns; with a step of 3 that gives 14, written as a tab and six blanks.
        QTest::newRow("step 3, tab, blank") << 3 << "\t\t " << "\t      " << 14;
    }
    void blockOutdent_columns()
    {
        QFETCH(int, step);
        QFETCH(QString, white);
        QFETCH(QString, whiteAfter);
        QFETCH(int, column);
        Ide ide;
        // The line under test between lines indented by a tab and by blanks: each loses its step too.
        TMF_Cod* w = newScript(ide, "\t\tif ($x) {\n" + white + "print;\n        }\n");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        // The step under test replaces the editor's step of two columns.
        e->setBlockIndent(step);
        // The table's columns count tabs as 8 wide, so the test requires that width first.
        QCOMPARE(int(e->SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH)), 8);
        // SCI_GETLINEINDENTPOSITION gives the position just after a line's leading white space;
        // SCI_GETCOLUMN turns it into a screen column with tabs expanded, so "\t " gives 9.
        const auto textColumn = [e](int line) {
            const long pos = e->SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line);
            return int(e->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, pos));
        };
        const int columns[] = {textColumn(0), textColumn(1), textColumn(2)};
        place(e, "0,0-2,9");
        QTest::keyClick(e, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(e->lineText(1), whiteAfter + "print;");
        QCOMPARE(textColumn(1), column);
        // qMax keeps the column at 0 for lines with less indent than the step, such as one blank
        // with a step of 2.
        QCOMPARE(column, qMax(0, columns[1] - step));
        QCOMPARE(textColumn(0), 16 - step);
        QCOMPARE(textColumn(2), 8 - step);
        // The empty line after the final line break stays empty.
        QCOMPARE(e->lineText(3), QString());
        // One undo step gives the bytes back.
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e->wholeText(), "\t\tif ($x) {\n" + white + "print;\n        }\n");
    }

    // Block Indent then Block Outdent, by keys, gives back the very bytes, whatever the lines' indents.
    void blockOutdentUndoesBlockIndent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tabs") << "sub f {\n\tmy $x = 1;\n\t\treturn $x;\n}";
        QTest::newRow("tabs and blanks") << "\t  a\n  \tb\n\t\n \t c";
        QTest::newRow("blanks") << "a\n  b\n    c";
        QTest::newRow("white-only lines") << "\ta\n\n   \n\t \n\t\tb\n";
        QTest::newRow("seven blanks, tab") << "       \tx\n\t       y";
    }
    void blockOutdentUndoesBlockIndent()
    {
        QFETCH(QString, text);
        Ide ide;
        TMF_Cod* w = newScript(ide, text);
        QVERIFY(w);
        const int lines = w->editor()->lineCount();
        // The selection runs to the end of the last line. When the text ends in "\n", that line is
        // empty and the end is column 0.
        place(w->editor(), QStringLiteral("0,0-%1,%2").arg(lines - 1).arg(w->editor()->lineLength(lines - 1)));
        QTest::keyClick(w->editor(), Qt::Key_I, Qt::ControlModifier);
        // The indent must have changed something; otherwise getting the same bytes back after the
        // outdent would prove nothing.
        QVERIFY(w->editor()->wholeText() != text);
        for (int line = 0; line < lines; ++line) {
            // The two blanks stand after the line's tabs and blanks, so the text moves on screen.
            const QString before = text.split('\n').at(line);
            qsizetype white = 0;
            while (white < before.size() && (before.at(white) == ' ' || before.at(white) == '\t'))
                ++white;
            // A line of white space only gets no trailing blanks.
            QCOMPARE(w->editor()->lineText(line),
                     white == before.size() ? before : before.left(white) + "  " + before.mid(white));
        }
        // The selection has to outlive Ctrl+I, because Ctrl+B works only on a selection (row
        // "outdent without selection").
        QVERIFY(w->editor()->hasSelection());
        QVERIFY(ide.command("BlockOutdent1")->isEnabled());
        // With "       \tx", the indent gives column 10 and the outdent goes back to 8, where the
        // kept head "       \t" fits exactly, so the bytes come back unchanged.
        QTest::keyClick(w->editor(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(w->editor()->wholeText(), text);
    }

    // The selection "0,1-0,9" covers "Rint éTé"; the leading 'p' and the trailing "; x" lie
    // outside it and keep their case.
    void caseCommands_byKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper") << int(Qt::Key_U) << "pRINT ÉTÉ; x";
        QTest::newRow("lower") << int(Qt::Key_L) << "print été; x";
        QTest::newRow("invert") << int(Qt::Key_I) << "prINT ÉtÉ; x";
    }
    void caseCommands_byKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, expected);
        Ide ide;
        TMF_Cod* w = newScript(ide, "pRint éTé; x");
        QVERIFY(w);
        place(w->editor(), "0,1-0,9");
        QTest::keyClick(w->editor(), Qt::Key(key), Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(w->editor()->wholeText(), expected);
    }

    // Encoding keeps ASCII letters and digits, turns a blank into '+', and writes every other byte
    // as '%' with two upper-case hex digits, including "-_.~". Decoding each encoded row must give
    // back the plain bytes.
    void urlCodec_rules_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("blank, ampersand, line break") << QByteArray("a b\r\nc&d") << QByteArray("a+b%0D%0Ac%26d");
        QTest::newRow("unreserved marks are escaped") << QByteArray("-_.~") << QByteArray("%2D%5F%2E%7E");
        QTest::newRow("bytes above 127") << QByteArray("\xC3\xA9") << QByteArray("%C3%A9");
        QTest::newRow("letters and digits stay") << QByteArray("Az09") << QByteArray("Az09");
    }
    void urlCodec_rules()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, encoded);
        QCOMPARE(nv::urlEncodeBytes(plain), encoded);
        QCOMPARE(nv::urlDecodeBytes(encoded), std::optional<QByteArray>(plain));
    }

    // Decoding turns '+' into a blank and takes hex digits of either case. A '%' at the end, or
    // one followed by a non-hex character, makes the result empty (std::nullopt). A single hex
    // digit is decoded only at the very end.
    void urlDecode_rules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("decoded");
        QTest::newRow("escapes and plus") << QByteArray("%41%42+c") << true << QByteArray("AB c");
        QTest::newRow("lower-case hex") << QByteArray("%4a") << true << QByteArray("J");
        QTest::newRow("percent at the end") << QByteArray("100%") << false << QByteArray();
        QTest::newRow("percent before a non-hex") << QByteArray("50%G") << false << QByteArray();
        QTest::newRow("one final digit") << QByteArray("a%4") << true << QByteArray("a\x04");
        QTest::newRow("one digit not at the end") << QByteArray("%4x") << false << QByteArray();
    }
    void urlDecode_rules()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QByteArray, decoded);
        const std::optional<QByteArray> result = nv::urlDecodeBytes(text);
        QCOMPARE(result.has_value(), ok);
        // The decoded bytes are compared only when a value is expected; a failed decode has none.
        if (ok)
            QCOMPARE(*result, decoded);
    }

    // The editor's "\n" is encoded as %0D%0A, and decoding %0D%0A writes "\n" back.
    void urlEncodeAndDecode_byKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("encode two lines") << "a b\nc&d\n" << "0,0-1,3" << int(Qt::Key_E) << "a+b%0D%0Ac%26d\n";
        // A selection up to column 0 of the next line takes in the line break, so "next" comes
        // right after the encoded break on the same line.
        QTest::newRow("encode to the next line's start joins it") << "a b\nnext" << "0,0-1,0" << int(Qt::Key_E)
                                                                     << "a+b%0D%0Anext";
        QTest::newRow("encode é as UTF-8") << "été" << "0,0-0,3" << int(Qt::Key_E) << "%C3%A9t%C3%A9";
        QTest::newRow("decode") << "x %41%42+c y" << "0,2-0,10" << int(Qt::Key_D) << "x AB c y";
        QTest::newRow("decode a line break") << "a%0D%0Ab" << "0,0-0,8" << int(Qt::Key_D) << "a\nb";
        QTest::newRow("decode 100% stays") << "100%" << "0,0-0,4" << int(Qt::Key_D) << "100%";
        QTest::newRow("decode 50%G stays") << "50%G" << "0,0-0,4" << int(Qt::Key_D) << "50%G";
        QTest::newRow("encode without selection") << "a b" << "0,1" << int(Qt::Key_E) << "a b";
    }
    void urlEncodeAndDecode_byKeys()
    {
        QFETCH(QString, text);
        QFETCH(QString, where);
        QFETCH(int, key);
        QFETCH(QString, expected);
        Ide ide;
        TMF_Cod* w = newScript(ide, text);
        QVERIFY(w);
        place(w->editor(), where);
        QTest::keyClick(w->editor(), Qt::Key(key), Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(w->editor()->wholeText(), expected);
        QVERIFY(ide.prompts().shown().isEmpty());
    }

    void selectAll_andColumnSelect_byKeys()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "abcd\nefgh\nijkl");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A selects every line whole.
        QCOMPARE(e->selectionLines(), (QStringList{"abcd", "efgh", "ijkl"}));
        // A stream selection becomes a block over the same corners.
        e->select(0, 1, 2, 3);
        QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
        QVERIFY(e->isBlockSelection());
        QCOMPARE(e->selectionLines(), (QStringList{"bc", "fg", "jk"}));
    }

    void noActiveScript_showsTheCommandsError_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("error");
        // errors[i] and names[i] belong to the command at index i of the commands array in the
        // test below, so the three lists must stay in the same order.
        const int errors[] = {1049, 1050, 1155, 1156, 1157, 1051, 1052, 1053, 1054, 1055};
        const char* names[] = {"Select All", "Column Select", "Block Outdent", "Block Indent", "Toggle Comment",
                               "Upper Case", "Lower Case", "Invert Case", "URL Encode", "URL Decode"};
        for (int i = 0; i < 10; ++i)
            QTest::newRow(names[i]) << i << errors[i];
    }
    void noActiveScript_showsTheCommandsError()
    {
        QFETCH(int, command);
        QFETCH(int, error);
        Ide ide;
        // The command functions are called directly on the main window's slot table, with no
        // script window opened first.
        const std::function<void(nv::ScriptSlotTable&)> commands[] = {nv::SelectAllCommand, nv::ColumnSelectCommand,
                                                  nv::BlockOutdentCommand, nv::BlockIndentCommand,
                                                  nv::ToggleCommentCommand, nv::UpperCaseCommand,
                                                  nv::LowerCaseCommand, nv::InvertCaseCommand,
                                                  nv::UrlEncodeCommand, nv::UrlDecodeCommand};
        commands[command](*nv::test::mainWindow());
        // Exactly one message must be shown, with the command's number in this exact spacing and
        // CR LF.
        QCOMPARE(ide.prompts().messageTexts(), QStringList{QStringLiteral("\r\n   Error: %1     ").arg(error)});
    }
};

QTEST_MAIN(TextCommandsTest)
#include "tst_textcommands.moc"
