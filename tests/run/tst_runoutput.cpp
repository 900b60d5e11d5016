// Run output of any size and any bytes: the incremental reader (appends, rewrites, a shrunk or replaced
// file, jumping ahead), the bounded tail with its note line, per-line decoding and the exact bytes on
// Save As, a flood from the real perl with the IDE answering, and a pager file with NUL holes.
#include "RunFixture.h"

#include "run/SlotRunFiles.h"
#include "process/RunFileReader.h"
#include "run/RunFiles.h"
#include "process/RunOutputTail.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "scriptwin/StdOutputPage.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <Qsci/qsciscintilla.h>
#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>
#include <sys/mount.h>

using namespace nv;
using namespace nv::test;

namespace {

void writeFile(const QString& path, const QByteArray& bytes, bool append = false)
{
    QFile f(path);
    QVERIFY(f.open(append ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate)));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A literal's bytes, NUL bytes included.
template <size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, qsizetype(N - 1));
}

// Feeds `pieces` one after the other into a tail whose view is a list.
QStringList feed(RunOutputTail& tail, const QList<QByteArray>& pieces)
{
    QStringList view;
    ListTailView list(&view);
    for (const QByteArray& piece : pieces)
        tail.add(piece, 0, list);
    return view;
}

} // namespace

class RunOutputTest : public QObject {
    Q_OBJECT
private slots:
    void reader_readsOnlyWhatWasAppended()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Out10.txt");
        writeFile(path, "one\n");
        RunFileReader reader;
        RunFileReader::Chunk chunk;
        QCOMPARE(reader.read(path, &chunk, 1024), RunFileReader::Result::Replaced);
        QCOMPARE(chunk.bytes, QByteArray("one\n"));
        QCOMPARE(reader.read(path, &chunk, 1024), RunFileReader::Result::Unchanged);
        QVERIFY(chunk.bytes.isEmpty());

        writeFile(path, "two\nthree", true);
        QCOMPARE(reader.read(path, &chunk, 1024), RunFileReader::Result::Appended);
        QCOMPARE(chunk.bytes, QByteArray("two\nthree"));

        // At most the given bytes per read; the rest comes next time.
        writeFile(path, "0123456789", true);
        QCOMPARE(reader.read(path, &chunk, 4), RunFileReader::Result::Appended);
        QCOMPARE(chunk.bytes, QByteArray("0123"));
        QVERIFY(chunk.more);
        QCOMPARE(reader.read(path, &chunk, 100), RunFileReader::Result::Appended);
        QCOMPARE(chunk.bytes, QByteArray("456789"));
        QVERIFY(!chunk.more);
        QCOMPARE(reader.offset(), qint64(QFileInfo(path).size()));
    }

    void reader_readsFromTheStartAgain_data()
    {
        QTest::addColumn<QByteArray>("rewrite");
        QTest::addColumn<bool>("replaceFile");
        QTest::newRow("shrunk") << QByteArray("x\n") << false;
        QTest::newRow("same size, other bytes") << QByteArray("ONE\nTWO\n") << false;
        QTest::newRow("longer, other bytes") << QByteArray("other text\nand more\n") << false;
        QTest::newRow("replaced by another file") << QByteArray("one\ntwo\nmore\n") << true;
    }
    void reader_readsFromTheStartAgain()
    {
        QFETCH(QByteArray, rewrite);
        QFETCH(bool, replaceFile);
        QTemporaryDir dir;
        const QString path = dir.filePath("Out10.txt");
        writeFile(path, "one\ntwo\n");
        RunFileReader reader;
        RunFileReader::Chunk chunk;
        QCOMPARE(reader.read(path, &chunk, 1024), RunFileReader::Result::Replaced);
        if (replaceFile) {
            writeFile(dir.filePath("new"), rewrite);
            QVERIFY(::rename(QFile::encodeName(dir.filePath("new")).constData(), QFile::encodeName(path).constData()) == 0);
        } else {
            writeFile(path, rewrite);
        }
        QCOMPARE(reader.read(path, &chunk, 1024), RunFileReader::Result::Replaced);
        QCOMPARE(chunk.bytes, rewrite);
    }

    void reader_skipsWhatWouldNotBeKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Err10.txt");
        writeFile(path, QByteArray(10000, 'a'));
        RunFileReader reader;
        RunFileReader::Chunk chunk;
        QCOMPARE(reader.read(path, &chunk, 100, 300), RunFileReader::Result::Replaced);
        QCOMPARE(chunk.skipped, qint64(9700));
        QCOMPARE(chunk.bytes.size(), 100);
        QVERIFY(chunk.more);
        QVERIFY(QFile::link(path, dir.filePath("link")));
        RunFileReader other;
        QCOMPARE(other.read(dir.filePath("link"), &chunk, 100), RunFileReader::Result::Failed);
    }

    void tail_linesAndNote_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("view");
        QTest::addColumn<qint64>("leftOut");
        QTest::newRow("lines") << QList<QByteArray>{"a\nb\n"} << 10 << QStringList{"a", "b"} << qint64(0);
        QTest::newRow("unfinished line grows") << QList<QByteArray>{"a\nb", "c", "d\ne"} << 10
                                               << QStringList{"a", "bcd", "e"} << qint64(0);
        QTest::newRow("CR LF") << QList<QByteArray>{"a\r", "\nb\r\n"} << 10 << QStringList{"a", "b"} << qint64(0);
        // A lone CR ends a line, as the text panes count it; a CR at a piece's end waits for the next byte.
        QTest::newRow("lone CR") << QList<QByteArray>{"a\rb\n"} << 10 << QStringList{"a", "b"} << qint64(0);
        QTest::newRow("CR ends a piece, other byte next") << QList<QByteArray>{"a\r", "b\r", "\r\n"} << 10
                                                         << QStringList{"a", "b", ""} << qint64(0);
        QTest::newRow("CR CR LF") << QList<QByteArray>{"a\r\r\nb"} << 10 << QStringList{"a", "", "b"} << qint64(0);
        QTest::newRow("last CR: unfinished") << QList<QByteArray>{"x\ra\r"} << 10 << QStringList{"x", "a"} << qint64(0);
        QTest::newRow("CR lines bounded") << QList<QByteArray>{"1\r2\r", "3\r4\r5\r\n"} << 2
                                          << QStringList{"NOTE", "4", "5"} << qint64(6);
        QTest::newRow("each line decoded alone") << QList<QByteArray>{"caf\xc3\xa9\nna\xefve\n"} << 10
                                                 << QStringList{QString::fromUtf8("café"), QString::fromUtf8("naïve")}
                                                 << qint64(0);
        QTest::newRow("bounded tail") << QList<QByteArray>{"1\n2\n", "3\n4\n5\n"} << 2
                                      << QStringList{"NOTE", "4", "5"} << qint64(6);
        QTest::newRow("bounded in one piece") << QList<QByteArray>{"11\n22\n33\n"} << 1
                                              << QStringList{"NOTE", "33"} << qint64(6);
    }
    void tail_linesAndNote()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, maxLines);
        QFETCH(QStringList, view);
        QFETCH(qint64, leftOut);
        RunOutputTail tail(maxLines, 1 << 20);
        tail.setSourcePath("/run/x/Out10.txt");
        QStringList shown = feed(tail, pieces);
        QCOMPARE(tail.leftOutBytes(), leftOut);
        if (leftOut > 0) {
            QCOMPARE(shown.first(), tail.note());
            QVERIFY(tail.note().contains(QString::number(leftOut)));
            QVERIFY(tail.note().contains("/run/x/Out10.txt"));
            shown.first() = "NOTE";
        }
        QCOMPARE(shown, view);
        QCOMPARE(tail.viewLines(), int(view.size()));
    }

    // The view keeps the last maxLines lines: between trims it may hold up to an eighth more, never
    // fewer, and once the output is complete (settle) exactly the last maxLines under the note.
    void tail_keepsTheLastMaxLines_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("piece");   // lines a piece
        QTest::newRow("a little over, one piece") << 85 << 85;
        QTest::newRow("a little over, line by line") << 85 << 1;
        QTest::newRow("past the eighth, line by line") << 137 << 1;
        QTest::newRow("past the eighth, in pieces") << 250 << 7;
        QTest::newRow("within the bound") << 80 << 3;
    }
    void tail_keepsTheLastMaxLines()
    {
        QFETCH(int, total);
        QFETCH(int, piece);
        const int maxLines = 80;
        RunOutputTail tail(maxLines, 1 << 20);
        tail.setSourcePath("/run/x/Out10.txt");
        QStringList view;
        ListTailView list(&view);
        for (int i = 1; i <= total;) {
            QByteArray chunk;
            for (int j = 0; j < piece && i <= total; ++j, ++i)
                chunk += "line " + QByteArray::number(i) + "\n";
            tail.add(chunk, 0, list);
            const int shown = int(view.size()) - (tail.leftOutBytes() > 0 ? 1 : 0);
            QVERIFY2(shown >= std::min(i - 1, maxLines) && shown <= maxLines + maxLines / 8,
                     qPrintable(QString::number(shown)));
        }
        tail.settle(list);
        QCOMPARE(tail.viewLines(), int(view.size()));
        QStringList expected;
        for (int i = std::max(1, total - maxLines + 1); i <= total; ++i)
            expected << QString("line %1").arg(i);
        if (total > maxLines) {
            QCOMPARE(view.first(), tail.note());
            view.removeFirst();
            qint64 leftOut = 0;
            for (int i = 1; i <= total - maxLines; ++i)
                leftOut += QByteArray("line " + QByteArray::number(i) + "\n").size();
            QCOMPARE(tail.leftOutBytes(), leftOut);
        } else {
            QCOMPARE(tail.leftOutBytes(), qint64(0));
        }
        QCOMPARE(view, expected);
    }

    // Bytes left out in the middle of a line (the monitor read on from the output's last bytes): the
    // note stands on a line of its own, the rest of that line below it, and saving writes the line whole.
    void tail_skipIntoALine_noteOnALineOfItsOwn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Out10.txt");
        const QByteArray file = "first line\nthe cut line\nnext\n";
        writeFile(path, file);
        RunOutputTail tail;
        tail.setSourcePath(path);
        QStringList view;
        ListTailView list(&view);
        const qint64 skipped = QByteArray("first line\nthe ").size();
        tail.add(file.mid(skipped), skipped, list, true);
        QCOMPARE(view, (QStringList{tail.note(), "cut line", "next"}));
        QVERIFY(tail.note().contains(QString::number(skipped)));
        QCOMPARE(tail.rawLines().value("cut line"), QByteArray("the cut line"));
        // More output keeps the note where it is.
        tail.add("last\n", 0, list);
        QCOMPARE(view, (QStringList{tail.note(), "cut line", "next", "last"}));
        tail.settle(list);
        QCOMPARE(view.size(), 4);
    }

    // The pane shows what the list shows, edited in place, for a long sequence of pieces.
    void tail_paneMatchesList()
    {
        RunProgram p;
        TMF_Cod* w = p.open(1, {""});
        ensureTempFolder();
        QByteArray all;
        for (int i = 0; i < 3000; ++i)
            all += (i % 7 == 0 ? QByteArray("\xe9t\xe9 ") : QByteArray("line ")) + QByteArray::number(i)
                   + (i % 5 == 0 ? "\r\n" : "\n");
        // A process that lives while the pieces are written: every tick is a running refresh.
        auto sleeper = std::make_unique<ChildProcess>();
        ChildProcess::Options sleep;
        sleep.program = "sleep";
        sleep.arguments = {"60"};
        QVERIFY(sleeper->start(sleep));
        nv::test::runOf(1).processHandle() = std::move(sleeper);
        writeFile(errFilePath(1), "");
        FollowRun(nv::test::liveRun(), nv::test::liveRun().beginRun(nv::test::slotOf(1)), RunState::Running);
        QStringList expected;
        RunOutputTail reference;
        ListTailView list(&expected);
        for (qsizetype at = 0; at < all.size(); at += 997) {
            writeFile(outFilePath(1), all.mid(at, 997), at > 0);
            nv::test::liveRun().monitor().tick();
            QVERIFY(nv::test::runOf(1).OutputPolled);
        }
        reference.add(all, 0, list);
        QCOMPARE(OutputPaneLines(w), expected);

        // Lines typed into the pane meanwhile: the next tick shows the file's lines again, not a mix.
        w->outputPane()->setReadOnly(false);
        w->outputPane()->setCursorPosition(3, 0);
        w->outputPane()->insert("typed\nlines\n");
        writeFile(outFilePath(1), "last\n", true);
        reference.add("last\n", 0, list);
        nv::test::liveRun().monitor().tick();
        QCOMPARE(OutputPaneLines(w), expected);
        nv::test::runOf(1).processHandle().reset();
        QVERIFY(p.tickUntilIdle(1));
        QCOMPARE(OutputPaneLines(w), expected);
    }

    // What the script printed, valid UTF-8 or not, is what Save As writes, line ends as printed.
    void saveAs_keepsTheBytesOfEveryLine()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, {"", "binmode STDOUT;", "print \"caf\\xc3\\xa9\\n\";", "print \"bad \\xff\\xfe byte\\n\";",
                                "print \"1252 na\\xefve\\n\";", "print \"plain\\n\";"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        QCOMPARE(OutputPaneLines(w), (QStringList{QString::fromUtf8("café"), QString::fromUtf8("bad ÿþ byte"),
                                                  QString::fromUtf8("1252 naïve"), "plain"}));
        const QString saved = p.root.filePath("saved.txt");
        p.fakes.prompts->pushSaveFile(saved, 0);
        StdOutputSaveAsClick(w);
        QCOMPARE(readAll(saved), QByteArray("caf\xc3\xa9\nbad \xff\xfe byte\n1252 na\xefve\nplain\n"));

        // A line the user edits is written as its new text (UTF-8); the others keep their bytes.
        w->outputPane()->setReadOnly(false);
        w->outputPane()->setSelection(3, 0, 3, 5);
        w->outputPane()->replaceSelectedText(QString::fromUtf8("plaïn"));
        StdOutputSaveClick(w);
        QCOMPARE(readAll(saved), QByteArray("caf\xc3\xa9\nbad \xff\xfe byte\n1252 na\xefve\npla\xc3\xafn\n"));
    }

    // Save As writes every byte the script printed as it printed it, NUL bytes and line ends included
    // (LF stays LF, CR LF stays CR LF), and a last line printed without a line end gets none.
    void saveAs_writesEveryBytePrinted_data()
    {
        QTest::addColumn<QString>("print");      // Perl string literal
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("NUL bytes") << "\"a\\0b\\nc\\0\\0d\\n\\0tail\"" << bytes("a\0b\nc\0\0d\n\0tail");
        QTest::newRow("NUL and Windows-1252") << "\"caf\\xe9\\0x\\n\\0\\n\"" << bytes("caf\xe9\0x\n\0\n");
        QTest::newRow("NUL first") << "\"\\0\\0\"" << bytes("\0\0");
        QTest::newRow("last line ended") << "\"x\\ny\\n\"" << QByteArray("x\ny\n");
        QTest::newRow("last line not ended") << "\"x\\ny\"" << QByteArray("x\ny");
        QTest::newRow("CR LF printed") << "\"a\\r\\nb\\r\\n\"" << QByteArray("a\r\nb\r\n");
        QTest::newRow("empty lines at the end") << "\"a\\n\\n\\n\"" << QByteArray("a\n\n\n");
        QTest::newRow("lone CR kept") << "\"50%\\r100%\\n\"" << QByteArray("50%\r100%\n");
        QTest::newRow("nothing") << "\"\"" << QByteArray();
    }
    void saveAs_writesEveryBytePrinted()
    {
        QFETCH(QString, print);
        QFETCH(QByteArray, saved);
        RunProgram p;
        TMF_Cod* w = p.open(2, {"", "binmode STDOUT;", "print " + print + ";"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        const QString path = p.root.filePath("saved.txt");
        p.fakes.prompts->pushSaveFile(path, 0);
        StdOutputSaveAsClick(w);
        QCOMPARE(readAll(path), saved);
        // Save to the same file again: the same bytes.
        writeFile(path, "old");
        StdOutputSaveClick(w);
        QCOMPARE(readAll(path), saved);
    }

    // After the user edits the output pane, its text is saved: NUL bytes stay, the unchanged lines keep
    // their bytes, and the last line still gets no line end it did not have.
    void saveAfterEditing_keepsNulBytes()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, {"", "binmode STDOUT;", "print \"a\\0b\\nc\\xe9\\0\\n\\0tail\";"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        QsciScintilla* pane = w->outputPane();
        QVERIFY(!pane->isReadOnly());
        pane->setCursorPosition(0, 0);
        QTest::keyClick(pane, 'X');
        QVERIFY(pane->isModified());
        const QString path = p.root.filePath("edited.txt");
        p.fakes.prompts->pushSaveFile(path, 0);
        StdOutputSaveAsClick(w);
        QCOMPARE(readAll(path), bytes("Xa\0b\nc\xe9\0\n\0tail"));
        QCOMPARE(OutputPaneLines(w), (QStringList{QString("Xa") + QChar(0) + "b", QString("c\u00e9") + QChar(0),
                                                  QChar(0) + QString("tail")}));
    }

    // A script holding NUL bytes runs whole: its copy has every byte of the editor's text.
    void run_scriptWithNulBytes_runsWhole()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, {"", "binmode STDOUT;", "print \"top\\n\";", "print while <DATA>;", "__DATA__",
                                QString("A") + QChar(0) + "B", "end"});
        QCOMPARE(w->editor()->lineText(5), QString("A") + QChar(0) + "B");
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        const QString path = p.root.filePath("saved.txt");
        p.fakes.prompts->pushSaveFile(path, 0);
        StdOutputSaveAsClick(w);
        QCOMPARE(readAll(path), bytes("top\nA\0B\nend"));
    }

    // Output past the pane's bound: Save writes all of it from the run file, as the script printed it;
    // once the user edited the pane, its text is saved and a box says how much of the start is missing.
    void save_ofATrimmedPane_writesTheWholeOutput()
    {
        RunProgram p;
        const int lines = RunOutputTail::DefaultMaxLines + 5000;
        TMF_Cod* w = p.open(2, {"", "binmode STDOUT;", QString("print \"line $_\\n\" for 1 .. %1;").arg(lines)});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2, 120000));
        QVERIFY(OutputPaneLines(w).first().contains(outFilePath(2)));   // the pane was trimmed
        QByteArray expected;
        for (int i = 1; i <= lines; ++i)
            expected += "line " + QByteArray::number(i) + "\n";
        const QString path = p.root.filePath("whole.txt");
        p.fakes.prompts->pushSaveFile(path, 0);
        StdOutputSaveAsClick(w);
        QVERIFY(readAll(path) == expected);
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());

        QsciScintilla* pane = w->outputPane();
        pane->setCursorPosition(pane->lines() - 1, 0);
        QTest::keyClick(pane, 'X');
        StdOutputSaveClick(w);
        const QByteArray edited = readAll(path);
        QVERIFY(edited.endsWith("Xline " + QByteArray::number(lines) + "\n"));
        QVERIFY(edited.size() < expected.size());
        QCOMPARE(p.fakes.prompts->messageTexts().size(), 1);
        const QString box = p.fakes.prompts->messageTexts().first();
        QVERIFY2(box.startsWith(path + " holds the output as the pane shows it: the first "), qPrintable(box));
    }

    // Two million lines: the pane keeps a bounded tail under a note line naming the output file, the
    // last line printed is shown, and the window takes keys while the flood goes on.
    void flood_boundedPaneWithNote_andTheIdeAnswers()
    {
        RunProgram p;
        TMF_Cod* w = p.open(3, {"", "$| = 0;", "print \"line $_\\n\" for 1 .. 2_000_000;"});
        w->show();
        RunContinueClick(nv::test::liveRun());
        bool typed = false;
        QVERIFY(p.tickUntil([&] {
            if (!typed && w->outputPane()->lines() > 1000) {
                QTest::keyClicks(w->editor(), "#x");
                typed = true;
            }
            return nv::test::runOf(3).SlotRunState == RunState::Idle && !nv::test::runOf(3).OutputPolled;
        }, 120000));
        QVERIFY(w->editor()->text().contains("#x"));
        const QStringList lines = OutputPaneLines(w);
        QVERIFY2(lines.size() <= RunOutputTail::DefaultMaxLines + 1, qPrintable(QString::number(lines.size())));
        QVERIFY(lines.first().contains("not shown"));
        QVERIFY(lines.first().contains(outFilePath(3)));
        QCOMPARE(lines.last(), QString("line 2000000"));
        QCOMPARE(lines.at(lines.size() - 2), QString("line 1999999"));
        QVERIFY(w->outputPane()->length() <= RunOutputTail::DefaultMaxBytes + 200);
    }

    // A flood on standard error: the error lines stay bounded, the grid's first row is the note.
    void errorFlood_boundedLinesWithNote()
    {
        RunProgram p;
        TMF_Cod* w = p.open(4, {"", "print STDERR \"warn $_\\n\" for 1 .. 300_000;"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(4, 120000));
        const QStringList& err = nv::test::mainWindow()->scriptSlots()[4].StdErrLines;
        QVERIFY(err.size() <= RunOutputTail::DefaultMaxLines + 1);
        QVERIFY(err.first().contains(errFilePath(4)));
        QCOMPARE(err.last(), QString("warn 300000"));
        QCOMPARE(RunProgram::errorRows(w).first(), err.first());
    }

    // Error lines that arrive while the grid's rows are full change nothing on screen and repaint nothing;
    // a row that does change is repainted.
    void errorRowsPastTheGrid_repaintNothing()
    {
        RunProgram p;
        QTemporaryDir control;
        QVERIFY(control.isValid());
        const QString go = control.filePath("go"), end = control.filePath("end");
        TMF_Cod* w = p.open(6, {"", "print STDERR \"warn $_\\n\" for 1 .. 60;",
                                "select(undef, undef, undef, 0.02) until -e '" + go + "';",
                                "print STDERR \"more $_\\n\" for 1 .. 10;",
                                "select(undef, undef, undef, 0.02) until -e '" + end + "';"});
        RunContinueClick(nv::test::liveRun());
        const QStringList& err = nv::test::mainWindow()->scriptSlots()[6].StdErrLines;
        QVERIFY(p.tickUntil([&] { return err.size() == 60; }));
        QTableWidget* grid = w->errorGrid();
        QVERIFY(grid->isVisible());
        QCOMPARE(RunProgram::errorRows(w).size(), grid->rowCount());
        QCOMPARE(RunProgram::errorRows(w).last(), QString("warn %1").arg(grid->rowCount()));

        struct PaintCount final : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } count;
        grid->viewport()->installEventFilter(&count);
        QCoreApplication::processEvents();
        count.paints = 0;
        QVERIFY(QFile(go).open(QIODevice::WriteOnly));
        QVERIFY(p.tickUntil([&] { return err.size() == 70; }));
        QCoreApplication::processEvents();
        QCOMPARE(count.paints, 0);
        QCOMPARE(RunProgram::errorRows(w).last(), QString("warn %1").arg(grid->rowCount()));

        // The count sees a repaint where there is one.
        grid->item(0, 0)->setText("changed");
        QTRY_VERIFY(count.paints > 0);

        QVERIFY(QFile(end).open(QIODevice::WriteOnly));
        QVERIFY(p.tickUntilIdle(6));
    }

    // Stop during a flood ends the script and its children at once.
    void stopDuringFlood_endsScriptAndChildren()
    {
        RunProgram p;
        TMF_Cod* w = p.open(5, {"", "$| = 1;", "my $kid = fork();", "if (!$kid) { print STDERR \"x\" x 80, \"\\n\" while 1; }",
                                "print \"kid=$kid\\n\";", "print \"flood $_\\n\" for 1 .. 1e12;"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("kid=") || w->outputPane()->lines() > 100; }));
        QVERIFY(p.tickUntil([&] { return nv::test::mainWindow()->scriptSlots()[5].StdErrLines.size() > 10; }));
        const qint64 pid = p.process(5)->pid();
        StopClick(nv::test::liveRun());
        // "At once" for the user is Stop returning (checked by the bench); the ending itself is given a
        // bound a sanitizer build on a loaded machine keeps.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(nv::test::runOf(5)), nv::test::ProcessBound);
        const QByteArray out = readAll(outFilePath(5));
        const qint64 kid = out.mid(4, out.indexOf('\n') - 4).toLongLong();
        QVERIFY(kid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(kid), nv::test::ProcessBound);
        QVERIFY(p.tickUntilIdle(5));
    }

    // Stop of several flooding slots, one after the other as the user presses F4 in each window: each
    // slot is idle as its Stop returns, every process of every run goes, and the monitor's timers stop.
    void stopOfSeveralFloodingSlots_endsThemAll()
    {
        RunProgram p;
        const QList<int> flooding{0, 3, 6, 9};
        QList<TMF_Cod*> windows;
        for (int k : flooding)
            windows.append(p.open(k, {"", "$| = 1;", "my $kid = fork();", "if (!$kid) { sleep 1 while 1; }",
                                      "print \"kid=$kid\\n\";", "print \"flood $_\\n\" for 1 .. 1e12;"}));
        for (int k : flooding) {
            p.makeActive(k);
            RunContinueClick(nv::test::liveRun());
        }
        QVERIFY(p.tickUntil([&] {
            for (TMF_Cod* w : windows)
                if (w->outputPane()->lines() < 100)
                    return false;
            return true;
        }, nv::test::ProcessBound));
        QList<qint64> pids;
        for (int i = 0; i < flooding.size(); ++i) {
            QFile file(outFilePath(flooding[i]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray first = file.readLine();
            QVERIFY(first.startsWith("kid="));
            pids << p.process(flooding[i])->pid() << first.mid(4).trimmed().toLongLong();
        }
        QVERIFY(!pids.contains(0));
        for (int k : flooding) {
            p.makeActive(k);
            nv::test::mainWindow()->commands()->command("TBXItem16")->setEnabled(true);
            StopClick(nv::test::liveRun());
            QCOMPARE(nv::test::runOf(k).SlotRunState, RunState::Idle);
            QVERIFY(!windows[flooding.indexOf(k)]->outputPane()->isReadOnly());
        }
        for (qint64 pid : pids)
            QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);
        // The keepers end after their scripts, and are reaped from the event loop.
        for (int k : flooding)
            QTRY_VERIFY_WITH_TIMEOUT(!processAlive(nv::test::runOf(k)), nv::test::ProcessBound);
        QTRY_VERIFY_WITH_TIMEOUT(!nv::test::liveRun().monitor().timer1()->isActive() && !nv::test::liveRun().monitor().timer2()->isActive(), nv::test::ProcessBound);
        QVERIFY(!nv::test::mainWindow()->commands()->command("TBXItem16")->isEnabled());
    }

    // Several slots printing at once: one tick of the monitor changes the output of at most two windows
    // (each repaints after it, in the same turn of the event loop), and round by round every slot is shown;
    // the same with slots that flood.
    void severalPrintingSlots_aTickShowsTwoWindowsAtMost_andEachInTurn_data()
    {
        QTest::addColumn<QString>("loop");
        QTest::newRow("a line every 10 ms") << "for (1 .. 1e9) { print \"line $_\\n\"; select(undef, undef, undef, 0.01) }";
        QTest::newRow("flooding") << "print \"flood $_\\n\" for 1 .. 1e12;";
    }
    void severalPrintingSlots_aTickShowsTwoWindowsAtMost_andEachInTurn()
    {
        QFETCH(QString, loop);
        RunProgram p;
        const QList<int> printing{0, 2, 5, 7, 9};
        QList<TMF_Cod*> windows;
        for (int k : printing)
            windows.append(p.open(k, {"", "$| = 1;", loop}));
        for (int k : printing) {
            p.makeActive(k);
            RunContinueClick(nv::test::liveRun());
            QVERIFY(processAlive(nv::test::runOf(k)));
        }
        auto views = [&] {
            QList<QPair<long, QString>> seen;
            for (TMF_Cod* w : windows) {
                QsciScintilla* pane = w->outputPane();
                seen.append({long(pane->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)),
                             pane->text(std::max(0, pane->lines() - 2))});
            }
            return seen;
        };
        QList<int> shownTimes(printing.size(), 0);
        int mostInOneTick = 0;
        QDeadlineTimer deadline(60000);
        while (*std::min_element(shownTimes.cbegin(), shownTimes.cend()) < 3 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Every script prints meanwhile.
            QThread::msleep(150);
            const auto before = views();
            nv::test::liveRun().monitor().tick();
            const auto after = views();
            int changed = 0;
            for (int i = 0; i < printing.size(); ++i)
                if (after[i] != before[i]) {
                    ++changed;
                    ++shownTimes[i];
                }
            mostInOneTick = std::max(mostInOneTick, changed);
        }
        QVERIFY2(mostInOneTick <= 2, qPrintable(QString::number(mostInOneTick)));
        for (int i = 0; i < printing.size(); ++i)
            QVERIFY2(shownTimes[i] >= 3, qPrintable(QStringLiteral("slot %1 shown %2 times").arg(printing[i]).arg(shownTimes[i])));
        for (TMF_Cod* w : windows)
            QVERIFY2(RunProgram::output(w).contains(loop.contains("flood") ? "flood " : "line 1\n"),
                     qPrintable(RunProgram::output(w).left(200)));
        for (int k : printing)
            QVERIFY(TerminateScript(nv::test::liveRun(), nv::test::slotOf(k)));
        for (int k : printing)
            QVERIFY(p.tickUntilIdle(k));
    }

    // Output that goes on past the pane's bound: the pane stays bounded under its note, holds the newest
    // lines without a gap, and a trim leaves what the highlighter styled before it styled.
    void pastTheBound_newestLinesBoundedPane_andStylingKept()
    {
        RunProgram p;
        const QString gate = p.root.filePath("more");
        TMF_Cod* w = p.open(2, {"", "$| = 0;", "print \"line $_\\n\" for 1 .. 120_000;", "$| = 1;",
                                 "select(undef, undef, undef, 0.02) until -e '" + gate + "';",
                                "print \"line $_\\n\" for 120_001 .. 150_000;"});
        RunContinueClick(nv::test::liveRun());
        QsciScintilla* pane = w->outputPane();
        QVERIFY(p.tickUntil([&] { return pane->text(pane->lines() - 1).startsWith("line 120000"); }, 60000));
        // While output arrives the pane may hold up to an eighth more between its trims, never fewer.
        QVERIFY(pane->lines() <= RunOutputTail::DefaultMaxLines + RunOutputTail::DefaultMaxLines / 8 + 1);
        QVERIFY(pane->lines() >= RunOutputTail::DefaultMaxLines + 1);
        QVERIFY(pane->text(0).contains("not shown"));
        // The highlighter has styled all of it (as a paint of the whole pane would).
        pane->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        QCOMPARE(pane->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), pane->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        const QString firstNote = pane->text(0);

        writeFile(gate, "");
        QVERIFY(p.tickUntilIdle(2, 60000));
        const QStringList lines = OutputPaneLines(w);
        // Once it has ended: the note and exactly the last 100,000 lines.
        QCOMPARE(lines.size(), RunOutputTail::DefaultMaxLines + 1);
        QVERIFY(lines.first().contains("not shown"));
        QVERIFY(lines.first().contains(outFilePath(2)));
        QVERIFY(lines.first() != firstNote);
        QCOMPARE(lines.last(), QString("line 150000"));
        // Consecutive up to the last: nothing between the note and the end is left out.
        const int firstShown = lines.at(1).mid(5).toInt();
        for (int i = 1; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), QString("line %1").arg(firstShown + i - 1));
        // What was styled before the trim is still styled: the highlighter only has the new lines to do.
        QVERIFY(pane->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) > pane->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 4);
    }

    // The end of a run is shown when its process ends, without waiting for the monitor's timer.
    // Output of any bytes, more than one read of the monitor takes (64 KB): lone CRs (progress lines, old
    // Mac line ends), CR LF, binary data, Unicode separators. The pane shows it to its last line, Save
    // writes every byte, and once the script has ended the monitor is idle: its timers stop by themselves
    // and it has read the file to its end, once.
    void anyBytes_shownToTheEnd_savedWhole_andTheMonitorIdles_data()
    {
        QTest::addColumn<QString>("print");   // Perl statements printing more than 64 KB
        QTest::newRow("progress lines with CR")
            << "for my $n (1..5000) { print \"row $n: status\\rupdated $n with some text to make it longer\\n\" }";
        QTest::newRow("old Mac line ends") << "print \"line $_\\r\" for 1 .. 20000;";
        QTest::newRow("CR LF") << "print \"line $_\\r\\n\" for 1 .. 20000;";
        QTest::newRow("a CR at each read's end") << "print 'x' x 65535, \"\\r\" for 1 .. 3;";
        QTest::newRow("binary") << "srand(7); print map { chr(int(rand(256))) } 1 .. 300000;";
        QTest::newRow("Unicode separators") << "print \"a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9c\\xc2\\x85d $_\\n\" for 1 .. 5000;";
    }
    void anyBytes_shownToTheEnd_savedWhole_andTheMonitorIdles()
    {
        QFETCH(QString, print);
        RunProgram p;
        TMF_Cod* w = p.open(4, {"", "binmode STDOUT;", print, "print \"\\nLAST LINE\\n\";"});
        RunMonitor& monitor = nv::test::liveRun().monitor();
        RunContinueClick(nv::test::liveRun());
        // Real timers, no ticks of the test's own: the monitor has to find its way to idle.
        QTRY_VERIFY_WITH_TIMEOUT(nv::test::runOf(4).SlotRunState == RunState::Idle
                                     && !nv::test::runOf(4).OutputPolled
                                     && !monitor.timer2()->isActive() && !monitor.timer1()->isActive(),
                                 60000);
        const QByteArray printed = readAll(outFilePath(4));
        QVERIFY(printed.size() > 64 * 1024);
        QVERIFY(printed.endsWith("\nLAST LINE\n"));
        const SlotRunFiles& files = nv::test::runOf(4).runFiles();
        QCOMPARE(files.outReader.offset(), qint64(printed.size()));
        QCOMPARE(w->outputPane()->lines(), files.out.viewLines());
        QCOMPARE(OutputPaneLines(w).last(), QString("LAST LINE"));
        if (QTest::currentDataTag() == QLatin1String("progress lines with CR")) {
            QVERIFY(OutputPaneLines(w).contains("row 1077: status"));
            QVERIFY(OutputPaneLines(w).contains("updated 5000 with some text to make it longer"));
        }

        // Save writes every byte as the script printed it.
        const QByteArray& expected = printed;
        const QString path = p.root.filePath("saved.txt");
        p.fakes.prompts->pushSaveFile(path, 0);
        StdOutputSaveAsClick(w);
        QVERIFY(readAll(path) == expected);
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());

        // Idle means idle: a tick now reads nothing and changes nothing.
        const QString shown = w->outputPane()->text();
        monitor.tick();
        QCOMPARE(w->outputPane()->text(), shown);
        QCOMPARE(files.outReader.offset(), qint64(printed.size()));
        QVERIFY(!monitor.timer2()->isActive());
    }

    // The run folder's file system fills up while a script prints: the script's writes fail without a
    // word (its error file is in the same folder). The pane ends with a line saying the output stops
    // there and why, so does the error grid's first row, the monitor goes idle, and at the run's end the
    // output file the pane shows only the end of is removed, so the folder has room again; Save writes
    // what the pane shows and says what is missing.
    void fullRunFolder_cutIsShown_andTheFolderFreed()
    {
        RunProgram p;
        const QByteArray folder = QFile::encodeName(p.temp);
        if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=2m,mode=0700") != 0)
            QSKIP("this test needs to mount a small file system (root, or a user namespace)");
        const auto unmount = qScopeGuard([&] { ::umount2(folder.constData(), MNT_DETACH); });
        TMF_Cod* w = p.open(5, {"", "binmode STDOUT;", "print \"line $_\\n\" for 1 .. 500_000;", "print \"END\\n\";",
                                "print STDERR \"the end\\n\";"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(5, 120000));

        const QString cut = nv::test::liveRun().monitor().cutNote(nv::test::runOf(5));
        QVERIFY2(cut.contains("the run folder " + p.temp + " is full (No space left on device)"), qPrintable(cut));
        const QStringList lines = OutputPaneLines(w);
        QCOMPARE(lines.last(), cut);
        QVERIFY(!lines.contains("END"));
        QCOMPARE(w->outputPane()->lines(), nv::test::runOf(5).runFiles().out.viewLines());
        QVERIFY2(lines.first().contains("was removed to free its full folder"), qPrintable(lines.first()));
        QCOMPARE(RunProgram::errorRows(w).value(0), cut);
        // The output file is gone, the folder has room, and the monitor rests.
        QVERIFY(!QFile::exists(outFilePath(5)));
        QTRY_VERIFY_WITH_TIMEOUT(!tempFolderFull(), nv::test::ProcessBound);
        QTRY_VERIFY_WITH_TIMEOUT(!nv::test::liveRun().monitor().timer2()->isActive(), nv::test::ProcessBound);

        // Save writes the pane's lines, and a box says how much of the start is not in the file.
        const QString path = p.root.filePath("cut.txt");
        p.fakes.prompts->pushSaveFile(path, 0);
        StdOutputSaveAsClick(w);
        const QByteArray saved = readAll(path);
        QVERIFY(saved.contains("line 100000\n"));
        QVERIFY(saved.endsWith(cut.toUtf8() + "\n"));
        QCOMPARE(p.fakes.prompts->messageTexts().size(), 1);
        QVERIFY(p.fakes.prompts->messageTexts().first().startsWith(path + " holds the output as the pane shows it"));

        // The next run has room again and nothing of the cut.
        w->editor()->setText("print \"again\\n\";");
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(5));
        QCOMPARE(OutputPaneLines(w), QStringList{"again"});
        QVERIFY(RunProgram::errorRows(w).isEmpty());
        QVERIFY(nv::test::liveRun().monitor().cutNote(nv::test::runOf(5)).isEmpty());
    }

    // A script that keeps printing into a full run folder: the cut shows while it runs, and a stopped
    // run's end frees the folder as the end of every run does.
    void fullRunFolder_stopFreesIt()
    {
        RunProgram p;
        const QByteArray folder = QFile::encodeName(p.temp);
        if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=2m,mode=0700") != 0)
            QSKIP("this test needs to mount a small file system (root, or a user namespace)");
        const auto unmount = qScopeGuard([&] { ::umount2(folder.constData(), MNT_DETACH); });
        TMF_Cod* w = p.open(6, {"", "print \"x\\n\" while 1;"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntil([] { return !nv::test::liveRun().monitor().cutNote(nv::test::runOf(6)).isEmpty(); }, 60000));
        QTRY_COMPARE_WITH_TIMEOUT(OutputPaneLines(w).last(), nv::test::liveRun().monitor().cutNote(nv::test::runOf(6)), nv::test::ProcessBound);
        QCOMPARE(nv::test::runOf(6).SlotRunState, RunState::Running);
        StopClick(nv::test::liveRun());
        // Once what the script wrote is read to its end, the file the pane does not show whole goes.
        QVERIFY(p.tickUntilIdle(6));
        QVERIFY(!QFile::exists(outFilePath(6)));
        QTRY_VERIFY_WITH_TIMEOUT(!tempFolderFull(), nv::test::ProcessBound);
    }

    void processEnd_showsTheOutputAtOnce()
    {
        RunProgram p;
        TMF_Cod* w = p.open(7, {"", "print \"done\\n\";"});
        RunContinueClick(nv::test::liveRun());
        nv::test::liveRun().monitor().timer2()->stop();
        QTRY_COMPARE_WITH_TIMEOUT(RunProgram::output(w), QString("done"), nv::test::ProcessBound);
        QCOMPARE(nv::test::runOf(7).SlotRunState, RunState::Idle);
        QVERIFY(!nv::test::liveRun().monitor().timer2()->isActive());
    }

    // A line longer than the pane's bound stays one line: the pane shows a note and the line's last
    // part, and the bytes saved are the whole line, read from the run file. Fed in monitor-sized pieces,
    // from the file's start or after a jump into the middle of the line.
    void tail_longLineStaysOneLine_data()
    {
        QTest::addColumn<bool>("jump");
        QTest::newRow("read from the start") << false;
        QTest::newRow("jump into the line") << true;
    }
    void tail_longLineStaysOneLine()
    {
        QFETCH(bool, jump);
        QTemporaryDir dir;
        const QString path = dir.filePath("Out10.txt");
        QByteArray line;
        for (int i = 0; line.size() < 3 * RunOutputTail::MaxLineBytes; ++i)
            line += "part " + QByteArray::number(i) + " \xc3\xa9 ";
        const QByteArray file = "first\n" + line + "\nlast\n";
        writeFile(path, file);
        RunOutputTail tail;
        tail.setSourcePath(path);
        QStringList view;
        ListTailView list(&view);
        const qint64 piece = 256 * 1024;
        qint64 at = 0;
        if (jump) {
            at = 6 + RunOutputTail::MaxLineBytes;   // within the long line
            tail.add(file.mid(at, piece), at, list, true);
            at += piece;
        }
        for (; at < file.size(); at += piece)
            tail.add(file.mid(at, piece), 0, list);
        const QString shownTail = QString::fromUtf8(line.right(1000));
        if (jump) {
            // The note is a line of its own; the line begun in the left-out bytes shows its end below it.
            QCOMPARE(view.size(), 3);
            QCOMPARE(view[0], tail.note());
        } else {
            QCOMPARE(view.size(), 3);
            QCOMPARE(view[0], QString("first"));
            QVERIFY2(view[1].startsWith("[The first "), qPrintable(view[1].left(200)));
            QVERIFY(view[1].contains(path));
            QCOMPARE(tail.leftOutBytes(), qint64(0));
        }
        QCOMPARE(view.last(), QString("last"));
        const QString& shown = view[view.size() - 2];
        QVERIFY(shown.endsWith(shownTail));
        QVERIFY(shown.size() <= RunOutputTail::LongLineShownBytes + 300);
        QCOMPARE(tail.viewLines(), int(view.size()));
        const QHash<QString, QByteArray> raw = tail.rawLines();
        QVERIFY(raw.contains(shown));
        QCOMPARE(raw.value(shown), line);
    }

    // A 20 MB line from the real perl, with and without a line end: one line in the pane, ending with
    // what was printed last, and Save As writes it whole.
    void run_hugeLineIsOneLineAndSavesWhole_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("no line end") << "";
        QTest::newRow("line end") << "\\n";
    }
    void run_hugeLineIsOneLineAndSavesWhole()
    {
        QFETCH(QString, end);
        RunProgram p;
        TMF_Cod* w = p.open(5, {"", "binmode STDOUT;", "print 'ab' x 10_000_000, 'THE END', \"" + end + "\";"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(5, 120000));
        const QStringList lines = OutputPaneLines(w);
        // One line, under the note of the output's left-out bytes when the monitor read on from the
        // output's last bytes (the note on a line of its own), else with its own note of the line's
        // left-out bytes at its start.
        QVERIFY2(lines.size() == 1 || lines.size() == 2, qPrintable(QString::number(lines.size())));
        QVERIFY(lines[0].startsWith("[The first "));
        if (lines.size() == 2)
            QVERIFY2(lines[0].endsWith("]") && lines[0].contains("of this output"), qPrintable(lines[0]));
        QVERIFY(lines.last().endsWith("ababTHE END"));
        // Shown short, so the pane lays it out at no great cost.
        QVERIFY(lines.last().size() < RunOutputTail::LongLineShownBytes + 300);
        const QString saved = p.root.filePath("huge.txt");
        p.fakes.prompts->pushSaveFile(saved, 0);
        StdOutputSaveAsClick(w);
        const QByteArray bytes = readAll(saved);
        // The bytes as printed: a line end only where the script printed one.
        const bool lineEnd = !end.isEmpty();
        QCOMPARE(bytes.size(), 20000000 + 7 + (lineEnd ? 1 : 0));
        QVERIFY(bytes.startsWith("abab"));
        QVERIFY(bytes.endsWith(lineEnd ? QByteArray("ababTHE END\n") : QByteArray("ababTHE END")));
        QCOMPARE(bytes.count('\n'), lineEnd ? 1 : 0);
    }

    // The debugger's pager file written with gaps: the text after a hole is shown.
    void pagerWithNulHoles_showsThePrompt()
    {
        RunProgram p;
        TMF_Cod* w = p.open(6, {""});
        ensureTempFolder();
        QByteArray pager("  DB<1> x $i\n0  5\n");
        pager += QByteArray(4096, '\0');
        pager += "\n  DB<2> ";
        writeFile(pagerFilePath(6), pager);
        writeFile(outFilePath(6), "");
        writeFile(errFilePath(6), "");
        FollowRun(nv::test::liveRun(), nv::test::liveRun().beginRun(nv::test::slotOf(6)), RunState::Debugging);
        nv::test::liveRun().monitor().tick();
        QVERIFY(w->pagerPane()->text().endsWith("  DB<2> "));
        QVERIFY(w->pagerPane()->text().startsWith("  DB<1> x $i\n0  5"));
        QVERIFY(!w->pagerPane()->text().contains(QChar(0)));
    }
};

QTEST_MAIN(RunOutputTest)
#include "tst_runoutput.moc"
