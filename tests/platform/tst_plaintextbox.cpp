// The program's plain-text boxes take a paste or a drop as the data's text, asked for once, whatever the
// data answers (text announced or not, another text at each question, nothing, a great deal); a
// read-only box takes nothing. No other kind of plain-text box is made anywhere in the program.
// No box lays out a line longer than its bound: a paste, drop or key that would make one is refused with
// a message, a value given with one is held whole and shown shortened, read-only.
#include <QInputMethodEvent>
#include <QTextLayout>
#include <QtTest>

#include "platform/PlainTextBox.h"
#include "platform/Prompts.h"
#include "support/FickleMimeData.h"
#include "support/ScriptedPrompts.h"

#include <QClipboard>
#include <QDirIterator>
#include <QMimeData>
#include <QTextBlock>

namespace {

using nv::test::FickleMimeData;

// A megabyte of lines (a box lays out a line of a megabyte for minutes: long values have a form of
// their own where they are expected, the query grid's cells).
QString hugeLines()
{
    QString text;
    for (int i = 0; i < 13000; ++i)
        text += QString(79, QChar('h')) + QLatin1Char('\n');
    return text;
}

// The longest line a box shows of a held value (the note's line aside).
qsizetype longestShownLine(const QPlainTextEdit& box)
{
    qsizetype longest = 0;
    for (QTextBlock b = box.document()->firstBlock().next(); b.isValid(); b = b.next())
        longest = std::max<qsizetype>(longest, b.length() - 1);
    return longest;
}

// Test prompts installed for one test: what the box said is recorded, never shown.
struct RecordedPrompts {
    nv::test::ScriptedPrompts* prompts = new nv::test::ScriptedPrompts;
    RecordedPrompts() { nv::installPrompts(std::unique_ptr<nv::Prompts>(prompts)); }
    ~RecordedPrompts() { nv::installPrompts(nullptr); }
};

FickleMimeData* fickleData(FickleMimeData::Kind kind)
{
    return new FickleMimeData(kind, QStringLiteral("late\r\nanswer"), hugeLines());
}

// A drag of the data entering the box, moving to the point and dropped there.
void dropAt(QPlainTextEdit& box, QPoint point, QMimeData* data)
{
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(box.viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(box.viewport(), &move);
    QDropEvent dropped(point, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(box.viewport(), &dropped);
}

} // namespace

class PlainTextBoxTest : public QObject {
    Q_OBJECT
private slots:
    void paste_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("expected");
        using K = FickleMimeData::Kind;
        QTest::newRow("no text") << int(K::NoTextAnnounced) << false << QString("ab");
        QTest::newRow("text not announced") << int(K::TextNotAnnounced) << false << QString("alate\nanswerb");
        QTest::newRow("another text at each question") << int(K::ChangesEachTime) << false << QString("afirstb");
        QTest::newRow("empty") << int(K::Empty) << false << QString("ab");
        QTest::newRow("huge") << int(K::Huge) << false << QString("a" + hugeLines() + "b");
        QTest::newRow("read-only box") << int(K::ChangesEachTime) << true << QString("ab");
    }
    // Ctrl+V with the data on the clipboard, the caret between "a" and "b"; then Ctrl+Z.
    void paste()
    {
        QFETCH(int, kind);
        QFETCH(bool, readOnly);
        QFETCH(QString, expected);
        nv::PlainTextBox box;
        box.setPlainText("ab");
        box.setReadOnly(readOnly);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.moveCursor(QTextCursor::Start);
        box.moveCursor(QTextCursor::NextCharacter);
        auto* data = fickleData(FickleMimeData::Kind(kind));
        QGuiApplication::clipboard()->setMimeData(data);   // the clipboard owns it
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.toPlainText(), expected);
        QVERIFY(data->textAsked <= 1);
        if (!readOnly && !expected.isEmpty() && expected != "ab")
            QCOMPARE(data->textAsked, 1);
        // Whatever the paste did, Ctrl+Z takes it back in one step.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.toPlainText(), QString("ab"));
        QGuiApplication::clipboard()->clear();
    }

    // A drop: the same, once; data that does not say it holds text is not taken.
    void drop_data()
    {
        paste_data();
        using K = FickleMimeData::Kind;
        QTest::newRow("text not announced, dropped") << int(K::TextNotAnnounced) << false << QString("ab");
    }
    void drop()
    {
        QFETCH(int, kind);
        QFETCH(bool, readOnly);
        QFETCH(QString, expected);
        if (QByteArray(QTest::currentDataTag()) == "text not announced")
            QSKIP("a paste's case: a drop asks first whether the data holds text");
        nv::PlainTextBox box;
        box.setPlainText("ab");
        box.setReadOnly(readOnly);
        box.resize(300, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const std::unique_ptr<FickleMimeData> owned(fickleData(FickleMimeData::Kind(kind)));
        FickleMimeData& data = *owned;
        // Between "a" and "b": just right of the first character.
        QTextCursor at = box.textCursor();
        at.setPosition(1);
        const QPoint point = box.cursorRect(at).center();
        dropAt(box, point, &data);
        QCOMPARE(box.toPlainText(), expected);
        QVERIFY(data.textAsked <= 1);
    }

    void longestLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("longest");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one line") << QString("abc") << 3;
        QTest::newRow("LF") << QString("ab\ncdef") << 4;
        QTest::newRow("CR LF") << QString("a\r\nbcd") << 3;
        QTest::newRow("CR alone") << QString("ab\rcde") << 3;
        QTest::newRow("paragraph separator") << (QString("ab") + QChar(0x2029) + "cde") << 3;
        QTest::newRow("line separator ends no line") << (QString("ab") + QChar(0x2028) + "cde") << 6;
        QTest::newRow("final line break") << QString("abc\n") << 3;
        QTest::newRow("middle longest") << QString("a\nbcdefg\nhi") << 6;
    }
    void longestLine()
    {
        QFETCH(QString, text);
        QFETCH(int, longest);
        QCOMPARE(nv::longestLine(text), qsizetype(longest));
        QCOMPARE(nv::hasLineLongerThan(text, longest), false);
        if (longest > 0)
            QVERIFY(nv::hasLineLongerThan(text, longest - 1));
    }

    // Ctrl+V of a text between "a" and "b": a line past the bound is refused with a message and the
    // box's text stays; anything else goes in as it is.
    void pasteLongLine_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("taken");
        const qsizetype bound = nv::BoxLineBound;
        QTest::newRow("300 KB line") << QString(300 * 1024, QChar('x')) << false;
        QTest::newRow("one character too many with the box's own") << QString(bound - 1, QChar('x')) << false;
        QTest::newRow("just within the bound") << QString(bound - 2, QChar('x')) << true;
        QTest::newRow("long last line joined to the box's tail")
            << (QString("short\n") + QString(bound, QChar('y'))) << false;
        QTest::newRow("many short lines") << QString("0123456789\n").repeated(100000) << true;
        QTest::newRow("short lines ended by CR") << QString("0123456789\r").repeated(10000) << true;
        QTest::newRow("line separators end no line")
            << (QString(100, QChar('z')) + QChar(0x2028)).repeated(400) << false;
    }
    void pasteLongLine()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, taken);
        RecordedPrompts recorded;
        nv::PlainTextBox box;
        box.setPlainText("a\nab");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.moveCursor(QTextCursor::End);
        box.moveCursor(QTextCursor::PreviousCharacter);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        const QStringList said = recorded.prompts->messageTexts();
        if (taken) {
            QVERIFY(said.isEmpty());
            QString expected = pasted;
            expected.replace('\r', '\n');
            QCOMPARE(box.toPlainText(), "a\na" + expected + "b");
            QCOMPARE(box.value(), box.toPlainText());
        } else {
            QCOMPARE(box.toPlainText(), QString("a\nab"));
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().contains("a line in this box holds at most 16,384 characters"), qPrintable(said.first()));
            QVERIFY(!box.document()->isUndoAvailable());
        }
        QGuiApplication::clipboard()->clear();
    }

    // A drop is the same insertion as a paste: the long line is refused.
    void dropLongLine_isRefused()
    {
        RecordedPrompts recorded;
        nv::PlainTextBox box;
        box.setPlainText("ab");
        box.resize(300, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QMimeData data;
        data.setText(QString(nv::BoxLineBound * 20, QChar('d')));
        const QPoint point = box.cursorRect(box.textCursor()).center();
        dropAt(box, point, &data);
        QCOMPARE(box.toPlainText(), QString("ab"));
        QCOMPARE(recorded.prompts->messageTexts().size(), 1);
    }

    // Keys that would join two lines into one past the bound, or lengthen a full line, are refused the
    // same way; the same keys on short lines act as ever.
    void keysMakingALongLine_data()
    {
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("atSecondLineStart");   // else at the end of the first line
        QTest::addColumn<bool>("refused");
        const int half = int(nv::BoxLineBound / 2) + 10;
        QTest::newRow("Backspace joins long") << half << int(Qt::Key_Backspace) << 0 << true << true;
        QTest::newRow("Delete joins long") << half << int(Qt::Key_Delete) << 0 << false << true;
        QTest::newRow("Ctrl+Backspace joins long") << half << int(Qt::Key_Backspace) << int(Qt::ControlModifier) << true << true;
        QTest::newRow("Ctrl+Delete joins long") << half << int(Qt::Key_Delete) << int(Qt::ControlModifier) << false << true;
        QTest::newRow("Backspace joins short") << 100 << int(Qt::Key_Backspace) << 0 << true << false;
        QTest::newRow("Delete joins short") << 100 << int(Qt::Key_Delete) << 0 << false << false;
        QTest::newRow("typed at a full line's end") << int(nv::BoxLineBound) << int(Qt::Key_X) << 0 << false << true;
        QTest::newRow("Tab at a full line's end") << int(nv::BoxLineBound) << int(Qt::Key_Tab) << 0 << false << true;
        QTest::newRow("typed at a nearly full line's end") << int(nv::BoxLineBound) - 1 << int(Qt::Key_X) << 0 << false << false;
        // Keys with Alt or Ctrl+Alt (AltGr) bring their character as a plain key does: the same bound.
        QTest::newRow("Alt+key at a full line's end") << int(nv::BoxLineBound) << int(Qt::Key_X) << int(Qt::AltModifier) << false << true;
        QTest::newRow("Ctrl+Alt+key at a full line's end") << int(nv::BoxLineBound) << int(Qt::Key_X)
                                                           << int(Qt::ControlModifier | Qt::AltModifier) << false << true;
        QTest::newRow("Alt+Shift+key at a full line's end") << int(nv::BoxLineBound) << int(Qt::Key_X)
                                                            << int(Qt::AltModifier | Qt::ShiftModifier) << false << true;
        QTest::newRow("Ctrl+Alt+key at a nearly full line's end") << int(nv::BoxLineBound) - 1 << int(Qt::Key_X)
                                                                  << int(Qt::ControlModifier | Qt::AltModifier) << false << false;
    }
    void keysMakingALongLine()
    {
        QFETCH(int, lineLength);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, atSecondLineStart);
        QFETCH(bool, refused);
        RecordedPrompts recorded;
        nv::PlainTextBox box;
        // Words at both ends: Ctrl+Backspace and Ctrl+Delete take one word and the line break.
        const QString line = "start " + QString(lineLength - 10, QChar('k')) + " end";
        const QString text = line + "\n" + line;
        box.setPlainText(text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTextCursor at = box.textCursor();
        at.setPosition(atSecondLineStart ? lineLength + 1 : lineLength);
        box.setTextCursor(at);
        QTest::keyClick(&box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (refused) {
            QCOMPARE(box.toPlainText(), text);
            QCOMPARE(recorded.prompts->messageTexts().size(), 1);
        } else {
            QVERIFY(box.toPlainText() != text);
            QVERIFY(recorded.prompts->messageTexts().isEmpty());
        }
    }

    // Text an input method commits is typed text: refused at a full line (the composition ends, the text
    // stays), taken where it fits.
    void inputMethodCommit_makingALongLine_isRefused_data()
    {
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<bool>("refused");
        QTest::newRow("full line") << int(nv::BoxLineBound) << true;
        QTest::newRow("room for it") << int(nv::BoxLineBound) - 2 << false;
    }
    void inputMethodCommit_makingALongLine_isRefused()
    {
        QFETCH(int, lineLength);
        QFETCH(bool, refused);
        RecordedPrompts recorded;
        nv::PlainTextBox box;
        const QString text = QString(lineLength, QChar('k')) + "\nnext";
        box.setPlainText(text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTextCursor at = box.textCursor();
        at.setPosition(lineLength);
        box.setTextCursor(at);
        QInputMethodEvent composing(QStringLiteral("\u304b"), {});
        QApplication::sendEvent(&box, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("\u304b\u306a"));
        QApplication::sendEvent(&box, &committed);
        if (refused) {
            QCOMPARE(box.toPlainText(), text);
            QCOMPARE(recorded.prompts->messageTexts().size(), 1);
        } else {
            QCOMPARE(box.toPlainText(), QString(lineLength, QChar('k')) + QString::fromUtf8("\u304b\u306a") + "\nnext");
            QVERIFY(recorded.prompts->messageTexts().isEmpty());
        }
        QVERIFY(box.textCursor().block().layout()->preeditAreaText().isEmpty());
    }

    // A value with a long line is held whole: shown shortened under a note, read-only, read back and
    // copied whole; a short value later makes the box editable again (a read-only box stays so).
    void longValue_isHeldWholeAndShownShortened_data()
    {
        QTest::addColumn<bool>("readOnlyBox");
        QTest::newRow("editable box") << false;
        QTest::newRow("read-only box") << true;
    }
    void longValue_isHeldWholeAndShownShortened()
    {
        QFETCH(bool, readOnlyBox);
        RecordedPrompts recorded;
        nv::PlainTextBox box;
        box.setReadOnly(readOnlyBox);
        QString value = "#!/usr/bin/perl\r\nmy $data = '";
        for (int i = 0; value.size() < 1024 * 1024; ++i)
            value += QString::number(i) + QChar(0xe9) + QChar(0xd83d) + QChar(0xde00);   // é and a pair
        value += "';\nprint $data;\n" + QString(nv::BoxLineBound + 1, QChar('z'));
        box.setValue(value);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.holdsLongValue());
        QVERIFY(box.isReadOnly());
        QCOMPARE(box.value(), value);
        QVERIFY(box.toPlainText().startsWith("[A line of "));
        QVERIFY(box.toPlainText().contains("#!/usr/bin/perl\nmy $data = '0"));
        QVERIFY(longestShownLine(box) <= nv::BoxLineBound);
        QVERIFY(box.toPlainText().contains(QChar(0x2026)));
        // Keys change nothing; Copy takes the whole value.
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_X);
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(box.value(), value);
        QCOMPARE(QGuiApplication::clipboard()->text(), value);
        QGuiApplication::clipboard()->clear();
        // A short value: shown as it is, the box as it was before the hold.
        box.setValue("short\ntext");
        QVERIFY(!box.holdsLongValue());
        QCOMPARE(box.isReadOnly(), readOnlyBox);
        QCOMPARE(box.toPlainText(), QString("short\ntext"));
        QCOMPARE(box.value(), QString("short\ntext"));
        // The program's own clear() ends a hold too.
        box.setValue(value);
        QVERIFY(box.holdsLongValue());
        box.clear();
        QVERIFY(!box.holdsLongValue());
        QCOMPARE(box.value(), QString());
        QCOMPARE(box.isReadOnly(), readOnlyBox);
        QVERIFY(recorded.prompts->messageTexts().isEmpty());
    }

    // Every plain-text box of the program is one of these: no other is made in the sources or forms.
    void noOtherPlainTextBoxIsMade()
    {
        QStringList found;
        const QRegularExpression made(
            QStringLiteral(R"(new\s+QPlainTextEdit\b|new\s+QTextEdit\b|public\s+QPlainTextEdit\b|public\s+QTextEdit\b|class="QPlainTextEdit"|class="QTextEdit")"));
        for (const char* folder : {"platform", "process", "editor", "help", "forms", "settings", "app", "scriptwin", "run",
                                   "editing", "sidepanel", "tools", "web"}) {
            QDirIterator it(QStringLiteral(NORVANE_SOURCE_DIR "/") + folder, {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                if (file.endsWith("platform/PlainTextBox.h") || file.endsWith("platform/PlainTextBox.cpp"))
                    continue;
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(f.readAll());
                auto m = made.globalMatch(text);
                while (m.hasNext()) {
                    const auto hit = m.next();
                    // A read-only view (a tip, a page) takes no paste: it may be a plain QTextEdit when
                    // the form says so.
                    const int line = int(text.left(hit.capturedStart()).count('\n')) + 1;
                    const QString around = text.mid(hit.capturedStart(), 400);
                    if (file.endsWith(".ui") && around.contains("name=\"readOnly\""))
                        continue;
                    found << QStringLiteral("%1:%2").arg(file.mid(qstrlen(NORVANE_SOURCE_DIR) + 1)).arg(line);
                }
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable("plain-text boxes that are no nv::PlainTextBox: " + found.join(", ")));
    }
};

QTEST_MAIN(PlainTextBoxTest)
#include "tst_plaintextbox.moc"
