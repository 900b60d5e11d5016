// The program's plain-text boxes take a paste or a drop as the data's text, asked for once, whatever the
// data answers (text announced or not, another text at each question, nothing, a great deal); a
// read-only box takes nothing. No other kind of plain-text box is made anywhere in the program.
#include <QtTest>

#include "platform/PlainTextBox.h"
#include "support/FickleMimeData.h"

#include <QClipboard>
#include <QDirIterator>
#include <QMimeData>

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

FickleMimeData* fickleData(FickleMimeData::Kind kind)
{
    return new FickleMimeData(kind, QStringLiteral("late\r\nanswer"), hugeLines());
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
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(box.viewport(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(box.viewport(), &move);
        QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(box.viewport(), &dropped);
        QCOMPARE(box.toPlainText(), expected);
        QVERIFY(data.textAsked <= 1);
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
