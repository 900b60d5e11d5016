// Long lines in the program's plain text boxes, in the real dialogs as a user opens them: a pasted line
// past the boxes' bound is refused with a message and the box keeps its text (the query string pane holds
// it whole instead); a short paste goes in as ever. A stored value with such a line (a setting, a code
// template, a code library file, a drop-down list) is shown shortened, read-only, and survives OK and
// saving exactly as it was.
#include "settings/tst_options_fixture.h"

#include "forms/ScriptItems.h"
#include "platform/PlainTextBox.h"
#include "scriptwin/DropDownLineEditor.h"
#include "scriptwin/QueryGrid.h"
#include "scriptwin/QueryRows.h"
#include "settings/CodeTemplates.h"
#include "sidepanel/CodeLibraryEditDialog.h"
#include "tools/NewProcedureDialog.h"

#include <QClipboard>
#include <QTreeWidget>

namespace {

using optest::Ide;

// A line of Perl of about 300 KB: a generated table, as tools write them.
QString longPerlLine()
{
    QString line = QStringLiteral("my @t = (");
    for (int i = 0; line.size() < 300 * 1024; ++i)
        line += QStringLiteral("'v%1', ").arg(i);
    return line + QStringLiteral(");");
}

template <class T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Ctrl+V into the box with `text` on the clipboard, the caret at the end.
void pasteInto(QPlainTextEdit* box, const QString& text)
{
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
}

void selectNode(QWidget* dialog, const QString& caption)
{
    auto* tree = child<QTreeWidget>(dialog, "TreeView1");
    const auto items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!items.isEmpty(), qPrintable(caption));
    tree->setCurrentItem(items.first());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Runs `check` on the named box while its dialog is open as the user opens it.
void withBox(Ide& ide, const QString& which, const std::function<void(nv::PlainTextBox*)>& check)
{
    if (which == "Options: file template") {
        ide.openOptions([&](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageFileTemplate);
            check(d->Memo1);
        });
        return;
    }
    if (which == "Code template dialog") {
        ide.driveTemplate = [&](TMF_AddEditCT* t) { check(t->Memo1); };
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageCodeTemplates);
            optest::click(d->Button4);   // Add...
        });
        ide.driveTemplate = {};
        return;
    }
    if (which == "Code library snippet") {
        writeFile(ide.exe + "/Code Library/Cat/short.txt", "print 1;\r\n");
        TMF_EditCodeLibrary dialog(nv::test::mainWindow());
        ide.prompts().setDialogHook([&](QWidget*) {
            selectNode(&dialog, "short");
            check(child<nv::PlainTextBox>(&dialog, "DCMemo1"));
            return 0;
        });
        nv::prompts().execDialog(&dialog);
        ide.prompts().setDialogHook({});
        return;
    }
    if (which == "New Procedure arguments") {
        TMF_New_subrout dialog(nv::test::mainWindow());
        dialog.Memo1->setValue("$arg1\n$arg2");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        check(dialog.Memo1);
        return;
    }
    if (which == "Drop-down lines") {
        TMF_KeysValues dialog(nv::test::mainWindow());
        dialog.setLines({"red", "green"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        check(child<nv::PlainTextBox>(&dialog, "Memo1"));
        return;
    }
    QFAIL(qPrintable("no such box: " + which));
}

} // namespace

class LongLineBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void pastedLongLine_isRefused_shortTextTaken_data()
    {
        QTest::addColumn<QString>("which");
        for (const char* box : {"Options: file template", "Code template dialog", "Code library snippet",
                                "New Procedure arguments", "Drop-down lines"})
            QTest::newRow(box) << QString::fromLatin1(box);
    }
    void pastedLongLine_isRefused_shortTextTaken()
    {
        QFETCH(QString, which);
        Ide ide;
        bool checked = false;
        withBox(ide, which, [&](nv::PlainTextBox* box) {
            checked = true;
            QVERIFY(!box->isReadOnly());
            const QString before = box->value();
            const int messagesBefore = int(ide.prompts().messageTexts().size());
            pasteInto(box, "\n" + longPerlLine());
            QCOMPARE(box->value(), before);
            QCOMPARE(box->toPlainText(), before);
            const QStringList said = ide.prompts().messageTexts().mid(messagesBefore);
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().startsWith("This would make a line of "), qPrintable(said.first()));
            pasteInto(box, "\nmy $ok = 1;");
            QCOMPARE(box->value(), before + "\nmy $ok = 1;");
            QCOMPARE(int(ide.prompts().messageTexts().size()), messagesBefore + 1);
        });
        QVERIFY(checked);
    }

    // The query string pane holds a long pasted value whole (shown shortened), as it holds one typed over.
    void queryStringPane_takesALongPasteWhole()
    {
        Ide ide;
        ide.newScript();
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        w->setPage(TMF_Cod::PageStdInput);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->item(QLatin1String(nv::scriptitem::QueryEditString))->click());
        QPlainTextEdit* pane = w->queryStringPane();
        QVERIFY(!pane->isReadOnly());
        pasteInto(pane, "a=1&b=2");
        QCOMPARE(w->queryString(), QString("a=1&b=2"));
        const QString value = "&c=" + QString(300 * 1024, QChar('c'));
        pasteInto(pane, value);
        QCOMPARE(w->queryString(), "a=1&b=2" + value);
        QVERIFY(pane->isReadOnly());
        QCOMPARE(pane->toPlainText(), nv::query::shownText("a=1&b=2" + value));
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        w->ScriptModified = false;
    }

    // A stored file template with a long line: shown shortened and read-only; OK keeps it as stored.
    void fileTemplate_withLongLine_survivesOk()
    {
        Ide ide;
        const QString stored = "#!/usr/bin/perl\r\n" + longPerlLine() + "\r\nprint 1;";
        nv::test::mainWindow()->settings().New = stored;   // as loaded from the settings at start-up
        ide.openOptions([&](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageFileTemplate);
            QVERIFY(d->Memo1->holdsLongValue());
            QVERIFY(d->Memo1->isReadOnly());
            QVERIFY(d->Memo1->toPlainText().size() < 20 * 1024);
            pasteInto(d->Memo1, "x");   // a read-only box takes nothing
            optest::click(d->Button1);
        });
        QVERIFY(ide.last.accepted);
        QCOMPARE(ide.stored("\\View\\Perl", "New"), stored);
        ide.newScript();
        QCOMPARE(nv::test::scriptWindow(0)->editor()->wholeText(), QString(stored).replace("\r\n", "\n"));
    }

    // A stored path longer than a one-line box holds by itself (32,767 characters): shown whole, and OK
    // stores it back as it was, not cut.
    void storedPath_longerThanALineBoxHolds_survivesOk()
    {
        Ide ide;
        const QString stored = "/opt/" + QString(40000, QChar('p')) + "/perl";
        nv::test::mainWindow()->settings().Doc = stored;   // as loaded from the settings at start-up
        ide.openOptions([&](TMF_Options* d) {
            QCOMPARE(d->DCFileNameEdit2->text(), stored);
            optest::click(d->Button1);
        });
        QVERIFY(ide.last.accepted);
        QCOMPARE(ide.stored("\\View\\Perl", "Doc"), stored);
    }

    // A code template with a long line in the templates file: shown shortened in Options and in its Edit
    // dialog; OK in both keeps its code as it was. Its name and description, written by hand longer than
    // the dialog lets one type, are kept whole too.
    void codeTemplate_withLongLine_survivesEditAndOk()
    {
        const QString name = QStringLiteral("long template name, 31 letters");
        const QString description = QStringLiteral("a description written by hand, longer than forty characters");
        QVERIFY(name.size() > nv::kTemplateNameMax && description.size() > nv::kTemplateDescriptionMax);
        Ide ide;
        const QString path = ide.syntaxFile("perl.ctm");
        QByteArray file = optest::readAll(path);
        const qsizetype end = file.lastIndexOf("end");
        QVERIFY(end > 0);
        const QString line = longPerlLine();
        file.insert(end, "  object Template\n    Name = \"" + name.toUtf8() + "\"\n    Description = \""
                             + description.toUtf8() + "\"\n    Code = \"" + line.toUtf8()
                             + "\"\n    Code = \"print 1;\"\n  end\n");
        writeFile(path, file);
        ide.driveTemplate = [&](TMF_AddEditCT* t) {
            QVERIFY(t->Memo1->holdsLongValue());
            QVERIFY(t->Memo1->isReadOnly());
            QCOMPARE(t->Edit1->text(), name);
            QCOMPARE(t->Edit2->text(), description);
            QTest::mouseClick(t->Button1, Qt::LeftButton);
        };
        ide.openOptions([&](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageCodeTemplates);
            const int index = d->ComboBox1->findText(name);
            QVERIFY(index >= 0);
            d->ComboBox1->setFocus();   // chosen with the keyboard
            while (d->ComboBox1->currentIndex() < index)
                QTest::keyClick(d->ComboBox1, Qt::Key_Down);
            QVERIFY(d->Memo2->holdsLongValue());
            QCOMPARE(d->Memo2->value(), line + "\nprint 1;");
            optest::click(d->Button7);   // Edit...
            QCOMPARE(d->Memo2->value(), line + "\nprint 1;");
            optest::click(d->Button1);
        });
        QVERIFY(ide.last.accepted);
        const auto loaded = nv::loadCodeTemplates(path);
        QVERIFY(loaded.ok());
        bool found = false;
        for (const nv::CodeTemplate& t : loaded.value)
            if (t.name == name) {
                found = true;
                QCOMPARE(t.description, description);
                QCOMPARE(t.code, QStringList({line, "print 1;"}));
            }
        QVERIFY(found);
    }

    // A code library file with a long line: shown shortened and read-only, never saved; the file stays
    // byte for byte. Another snippet is editable again.
    void codeLibrarySnippet_withLongLine_staysAsItIs()
    {
        Ide ide;
        const QByteArray bytes = "# table\r\n" + longPerlLine().toUtf8() + "\r\nprint 1;\r\n";
        const QString path = ide.exe + "/Code Library/Cat/long.txt";
        writeFile(path, bytes);
        writeFile(ide.exe + "/Code Library/Cat/short.txt", "print 2;\r\n");
        TMF_EditCodeLibrary dialog(nv::test::mainWindow());
        bool checked = false;
        const auto steps = [&] {
            checked = true;
            selectNode(&dialog, "long");
            auto* memo = child<nv::PlainTextBox>(&dialog, "DCMemo1");
            QVERIFY(memo->holdsLongValue());
            QVERIFY(memo->isReadOnly());
            QVERIFY(!child<QToolButton>(&dialog, "SpeedButton1")->isEnabled());
            pasteInto(memo, "x");
            QTest::keyClick(memo, Qt::Key_Delete);
            QVERIFY(!child<QToolButton>(&dialog, "SpeedButton1")->isEnabled());
            selectNode(&dialog, "short");
            QVERIFY(!memo->holdsLongValue());
            QVERIFY(!memo->isReadOnly());
            QCOMPARE(memo->value(), QString("print 2;"));
        };
        ide.prompts().setDialogHook([&](QWidget*) {
            steps();
            return 0;
        });
        nv::prompts().execDialog(&dialog);
        ide.prompts().setDialogHook({});
        QVERIFY(checked);
        QCOMPARE(optest::readAll(path), bytes);
    }

    // A drop-down list with a long entry: each line read back whole.
    void dropDownLines_withLongLine_readBackWhole()
    {
        Ide ide;
        const QString line = longPerlLine();
        TMF_KeysValues dialog(nv::test::mainWindow());
        dialog.setLines({"red", line, "blue"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* memo = child<nv::PlainTextBox>(&dialog, "Memo1");
        QVERIFY(memo->holdsLongValue());
        QCOMPARE(dialog.lineCount(), 3);
        QCOMPARE(dialog.line(0), QString("red"));
        QCOMPARE(dialog.line(1), line);
        QCOMPARE(dialog.line(2), QString("blue"));
        QCOMPARE(child<QLabel>(&dialog, "Label1")->text(), QString("3 lines"));
    }
};

QTEST_MAIN(LongLineBoxesTest)
#include "tst_longlineboxes.moc"
