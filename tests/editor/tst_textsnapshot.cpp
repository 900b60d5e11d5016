// A copy of a script editor's text taken a slice per turn of the event loop: whatever is edited while it
// goes on (before the part copied, inside it, after it, the whole text replaced), the finished copy is
// the text as the editor holds it when the copy ends, byte for byte; an editor that goes first takes
// its copy with it.
#include <QtTest>

#include "editor/ScriptEditor.h"
#include "editor/TextSnapshot.h"

#include <optional>

using nv::ScriptEditor;
using nv::TextSnapshot;

namespace {

QByteArray sample(int bytes)
{
    QByteArray text;
    for (int i = 0; text.size() < bytes; ++i) {
        text += "line " + QByteArray::number(i) + " caf\xc3\xa9 ";
        text += '\0';   // a NUL byte is text like any other
        text += " end\n";
    }
    return text;
}

} // namespace

class TextSnapshotTest : public QObject {
    Q_OBJECT
private slots:
    void copy_isTheTextWhenItEnds_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("afterSlices");
        QTest::newRow("no edit") << "none" << 0;
        QTest::newRow("typed at the start, copy half done") << "start" << 5;
        QTest::newRow("typed at the end, copy half done") << "end" << 5;
        QTest::newRow("deleted across the copied part") << "delete" << 5;
        QTest::newRow("whole text replaced") << "reload" << 5;
        QTest::newRow("typed before the first slice") << "start" << 0;
        QTest::newRow("undone after the copy passed it") << "undo" << 7;
    }
    void copy_isTheTextWhenItEnds()
    {
        QFETCH(QString, edit);
        QFETCH(int, afterSlices);
        ScriptEditor editor;
        editor.loadUtf8(sample(100000));
        std::optional<QByteArray> copy;
        TextSnapshot* running = TextSnapshot::take(&editor, [&copy](QByteArray bytes) { copy = std::move(bytes); }, 1000);
        QVERIFY(running);
        if (edit == "undo") {
            editor.moveCaret(0, 0);
            editor.insertText(QStringLiteral("typed "));
        }
        // The slices go on while the event loop turns; the edit comes after some of them.
        for (int turn = 0; turn < afterSlices && !copy; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(!copy);
        QVERIFY(running->copiedBytes() > 0 || afterSlices == 0);
        if (edit == "start") {
            editor.moveCaret(0, 0);
            editor.insertText(QStringLiteral("x\xe9"));
        } else if (edit == "end") {
            editor.moveCaret(editor.lineCount() - 1, 0);
            editor.insertText(QStringLiteral("tail"));
        } else if (edit == "delete") {
            editor.select(1, 2, editor.lineCount() / 2, 3);
            editor.deleteSelection();
        } else if (edit == "reload") {
            editor.loadUtf8(sample(3000));
        } else if (edit == "undo") {
            editor.undo();
        }
        QTRY_VERIFY(copy.has_value());
        QCOMPARE(*copy, editor.wholeTextBytes());
    }

    void copy_goesWithItsEditor()
    {
        auto* editor = new ScriptEditor;
        editor->loadUtf8(sample(5000));
        bool done = false;
        QPointer<TextSnapshot> running = TextSnapshot::take(editor, [&done](QByteArray) { done = true; }, 100);
        QCoreApplication::processEvents();
        delete editor;
        QTRY_VERIFY(running.isNull());
        QCoreApplication::processEvents();
        QVERIFY(!done);
    }

    void cancelledCopy_neverEnds()
    {
        ScriptEditor editor;
        editor.loadUtf8(sample(5000));
        bool done = false;
        QPointer<TextSnapshot> running = TextSnapshot::take(&editor, [&done](QByteArray) { done = true; }, 100);
        running->cancel();
        QTRY_VERIFY(running.isNull());
        QVERIFY(!done);
    }

    void emptyText_givesAnEmptyCopy()
    {
        ScriptEditor editor;
        std::optional<QByteArray> copy;
        TextSnapshot::take(&editor, [&copy](QByteArray bytes) { copy = std::move(bytes); });
        QTRY_VERIFY(copy.has_value());
        QVERIFY(copy->isEmpty());
    }
};

QTEST_MAIN(TextSnapshotTest)
#include "tst_textsnapshot.moc"
