// The form page's source view: an HTML form opened there, edited with keys and saved, is written back
// in the encoding it was read in.
#include "editing/FileFixture.h"

#include "platform/TextCodec.h"
#include "platform/UserTextFile.h"
#include "scriptwin/FormCapture.h"

#include <Qsci/qsciscintilla.h>

using filetest::Ide;

class FormSourceTest : public QObject {
    Q_OBJECT
private slots:
    void editedSource_isWrittenBackInItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("UTF-8") << QByteArray("<html><title>Caf\xc3\xa9</title></html>\n")
                               << QByteArray("X<html><title>Caf\xc3\xa9</title></html>\n");
        QTest::newRow("Windows-1252") << QByteArray("<html><title>Caf\xe9 \x80</title></html>\n")
                                      << QByteArray("X<html><title>Caf\xe9 \x80</title></html>\n");
        QTest::newRow("plain ASCII") << QByteArray("<html></html>\n") << QByteArray("X<html></html>\n");
        QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xef\xbb\xbf<html></html>\n")
                                                      << QByteArray("\xef\xbb\xbfX<html></html>\n");
    }
    void editedSource_isWrittenBackInItsEncoding()
    {
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, saved);
        Ide ide;
        TMF_Cod* w = filetest::newScript(ide, "1;\n");
        QVERIFY(w);
        const QString path = ide.write("form.htm", original);
        // The form page shows its source: the file goes to the source pane only.
        w->item("TBXItem21")->setChecked(true);
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::FormInActive, path);
        QCOMPARE(w->FormFileName, path);
        QCOMPARE(w->formSourcePane()->text(), nv::decodeUserText(original).text);   // the mark is no character
        w->formSourcePane()->setFocus();
        w->formSourcePane()->setCursorPosition(0, 0);
        QTest::keyClicks(w->formSourcePane(), "X");
        QVERIFY(w->item("TBXItem20")->isEnabled());
        QVERIFY(w->item("TBXItem20")->click());
        QCOMPARE(Ide::bytesOf(path), saved);
        QVERIFY(ide.prompts().messageTexts().isEmpty());
    }

    // A character Windows-1252 has no byte for: Save asks first. No leaves the file byte for byte and
    // Save on; Yes writes it as UTF-8.
    void characterOutsideTheCodePage_asksBeforeTheFileBecomesUtf8_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("No") << int(nv::Prompts::No) << QByteArray("<p>caf\xe9</p>\n");
        QTest::newRow("Yes") << int(nv::Prompts::Yes) << QByteArray("\xe2\x86\x92<p>caf\xc3\xa9</p>\n");
    }
    void characterOutsideTheCodePage_asksBeforeTheFileBecomesUtf8()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, saved);
        Ide ide;
        TMF_Cod* w = filetest::newScript(ide, "1;\n");
        QVERIFY(w);
        const QString path = ide.write("form.htm", "<p>caf\xe9</p>\n");
        w->item("TBXItem21")->setChecked(true);
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::FormInActive, path);
        w->formSourcePane()->setFocus();
        w->formSourcePane()->setCursorPosition(0, 0);
        // An arrow, typed as a key with its text: not in Windows-1252.
        QTest::sendKeyEvent(QTest::Click, w->formSourcePane(), Qt::Key_unknown, QString::fromUtf8("\xe2\x86\x92"), Qt::NoModifier);
        ide.prompts().pushMessageAnswer(answer);
        QVERIFY(w->item("TBXItem20")->click());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"form.htm is saved in Windows-1252, which has no '" + QString(QChar(0x2192))
                                                           + "'. Save it as UTF-8? Other characters of the file change too."});
        QCOMPARE(Ide::bytesOf(path), saved);
        QCOMPARE(w->item("TBXItem20")->isEnabled(), answer != nv::Prompts::Yes);
    }
};

QTEST_MAIN(FormSourceTest)
#include "tst_formsource.moc"
