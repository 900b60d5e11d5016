// The form page's source view: an HTML form opened there, edited with keys and saved, is written back
// in the encoding it was read in.
#include "editing/FileFixture.h"

#include "platform/NativePath.h"
#include "platform/TextCodec.h"
#include "platform/UserTextFile.h"
#include "scriptwin/FormCapture.h"

#include <Qsci/qsciscintilla.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A form in a folder whose name is not UTF-8, beside one whose name differs only in encoding: its
    // source is that file's, Save writes it in place (no Save As), the other form keeps its bytes, and
    // leaving Edit shows the page again with no error.
    void formInAFolderNotUtf8_savesInPlace_data()
    {
        QTest::addColumn<bool>("latin");
        QTest::newRow("Windows-1252 folder") << true;
        QTest::newRow("UTF-8 folder") << false;
    }
    void formInAFolderNotUtf8_savesInPlace()
    {
        QFETCH(bool, latin);
        Ide ide;
        TMF_Cod* w = filetest::newScript(ide, "1;\n");
        QVERIFY(w);
        const QByteArray base = QFile::encodeName(ide.files);
        const QByteArray latinForm = base + "/caf\xe9/form.htm";
        const QByteArray utf8Form = base + "/caf\xc3\xa9/form.htm";
        const QByteArray latinText("<form>latin</form>\n");
        const QByteArray utf8Text("<form>utf8</form>\n");
        const auto writeRaw = [](const QByteArray& path, const QByteArray& bytes) {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            const bool ok = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
            return fd >= 0 && ::close(fd) == 0 && ok;
        };
        const auto remove = qScopeGuard([&] {   // names QTemporaryDir may not remove
            for (const QByteArray& f : {latinForm, utf8Form}) {
                ::unlink(f.constData());
                ::rmdir(f.left(f.lastIndexOf('/')).constData());
            }
        });
        QCOMPARE(::mkdir((base + "/caf\xe9").constData(), 0755), 0);
        QCOMPARE(::mkdir((base + "/caf\xc3\xa9").constData(), 0755), 0);
        QVERIFY(writeRaw(latinForm, latinText));
        QVERIFY(writeRaw(utf8Form, utf8Text));
        const QByteArray form = latin ? latinForm : utf8Form;
        const QByteArray text = latin ? latinText : utf8Text;
        const QString path = nv::pathFromNativeBytes(form);

        w->item("TBXItem21")->setChecked(true);
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::FormInActive, path);
        QCOMPARE(w->FormFileName, path);
        QCOMPARE(w->formSourcePane()->text().toUtf8(), text);
        w->formSourcePane()->setFocus();
        w->formSourcePane()->setCursorPosition(0, 0);
        QTest::keyClicks(w->formSourcePane(), "X");
        QVERIFY(w->item("TBXItem20")->click());
        QFile byBytes;
        const int fd = ::open(form.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0 && byBytes.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(byBytes.readAll(), "X" + text);
        QFile other;
        const int otherFd = ::open((latin ? utf8Form : latinForm).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(otherFd >= 0 && other.open(otherFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(other.readAll(), latin ? utf8Text : latinText);
        for (const auto& shown : ide.prompts().shown())
            QVERIFY(shown.kind != nv::test::ScriptedPrompts::Kind::SaveFile);
        QVERIFY(!w->item("TBXItem20")->isEnabled());

        // Leaving Edit goes back to the page, which is this file's.
        QVERIFY(w->item("TBXItem21")->click());
        QCOMPARE(ide.prompts().messageTexts(), QStringList());
    }
};

QTEST_MAIN(FormSourceTest)
#include "tst_formsource.moc"
