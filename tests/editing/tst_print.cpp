// File > Print... through the real menu item and key: the "Print Selection" dialog offers the selected
// block only with a selection, keeps the chosen options with the window's editor, and prints the whole
// script or the block to the printer kept with the editor (here a PDF file in place of a printer).
#include "editing/FileFixture.h"
#include "editing/PrintScript.h"
#include "support/AccessKeys.h"
#include "support/Screenshot.h"

#include <QCheckBox>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

#include <sys/stat.h>
#include <unistd.h>

using filetest::Ide;

namespace {

// Builds a script of `lines` CRLF-ended lines: two fixed opening lines (one comment carrying a
// non-ASCII character, '&' and '<...>'), then one print statement per line. longScript(150) gives
// 2 + 148 lines, and longScript(2) or less gives only the two fixed lines.
QByteArray longScript(int lines)
{
    QByteArray text = "#!/usr/bin/perl\r\n# caf\xc3\xa9 & <tags>\r\n";
    for (int i = 3; i <= lines; ++i)
        text += "print \"line " + QByteArray::number(i) + "\\n\";   # comment " + QByteArray::number(i) + "\r\n";
    return text;
}

// Counts the page objects in a PDF by searching for the exact spelling "/Type /Page" and skipping
// "/Type /Pages", the page-tree node.
int pdfPageCount(const QByteArray& pdf)
{
    int pages = 0;
    // Each search starts at at + 1 so one match is never counted twice. mid(at, 12) takes exactly
    // the length of "/Type /Pages", which tells the two spellings apart.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at, 12) != "/Type /Pages")
            ++pages;
    return pages;
}

// Points the printer kept with the editor at a PDF file and returns that path. The printer is
// taken by reference, so the setting lasts for every later print of that editor in the same test.
QString printTo(nv::ScriptEditor* editor, const QString& pdf)
{
    QPrinter& printer = nv::editorPrinter(editor);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return pdf;
}

// Finds a check box of the dialog by its object name, or returns null if there is none.
QCheckBox* box(QWidget* dialog, const char* name)
{
    return dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
}

} // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void print_wholeScript_toPdf_withTheChosenOptions()
    {
        Ide ide;
        ide.open(ide.write("long.pl", longScript(150)));
        nv::ScriptEditor* editor = Ide::editor(0);
        const QString pdf = printTo(editor, ide.files + "/out.pdf");
        bool seen = false;
        // The hook stands in for showing the dialog; its int return is taken as the dialog's
        // result.
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            seen = true;
            // QVERIFY and QCOMPARE return from the function they sit in. The immediately called
            // void lambda lets a failed check end only the checks, so the hook still presses OK
            // and returns a result.
            [&] {
                QCOMPARE(dialog->objectName(), QStringLiteral("PrintSelection"));
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Selection"));
                // No selection: the block box is off and cannot be ticked. The options start as the
                // print progress alone.
                QVERIFY(!box(dialog, "SelectedBlock")->isEnabled());
                QVERIFY(!box(dialog, "SelectedBlock")->isChecked());
                QVERIFY(box(dialog, "ProgressBox")->isChecked());
                for (const char* name : {"HeaderBox", "LineNumbersBox", "SyntaxBox", "WrapBox", "ColorBox"})
                    QVERIFY2(!box(dialog, name)->isChecked(), name);
                NV_EXPECT_SCREENSHOT(dialog, QStringLiteral("print_selection"));
                const QStringList clashes = nv::test::accessKeyClashes(dialog);
                QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
                for (const char* name : {"HeaderBox", "LineNumbersBox", "SyntaxBox", "ColorBox"})
                    QTest::mouseClick(box(dialog, name), Qt::LeftButton, {}, QPoint(4, 4));
                // The progress box starts ticked, so this click clears it. WrapBox is never
                // clicked and stays off, which gives lineWrap false below.
                QTest::mouseClick(box(dialog, "ProgressBox"), Qt::LeftButton, {}, QPoint(4, 4));
                dialog->findChild<QSpinBox*>(QStringLiteral("LeftMargin"))->setValue(12);
            }();
            // Pressed outside the checking lambda, so the print runs even when a check above
            // failed.
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        QVERIFY(ide.command("Print1")->isEnabled());
        editor->setFocus();
        // Ctrl+P goes to the script window while its editor has focus, through the real shortcut
        // rather than a direct call.
        QTest::keyClick(nv::test::scriptWindow(0), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(seen);
        QVERIFY(ide.prompts().messages().isEmpty());
        const QByteArray bytes = Ide::bytesOf(pdf);
        QVERIFY2(bytes.startsWith("%PDF-"), bytes.left(20).constData());
        QVERIFY(bytes.size() > 2000);
        // 150 lines are expected to need at least two pages; the count is shown if the check
        // fails.
        QVERIFY2(pdfPageCount(bytes) >= 2, qPrintable(QString::number(pdfPageCount(bytes))));

        // The editor keeps the options for its next print.
        const nv::PrintOptions& kept = nv::editorPrintOptions(editor);
        QVERIFY(kept.headerAndPageNumbers && kept.lineNumbers && kept.syntaxPrint && kept.colour);
        QVERIFY(!kept.lineWrap && !kept.showProgress);
        QCOMPARE(kept.leftMargin, 12);
        // The reopened dialog must show the kept options; Rejected stands for Cancel.
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            [&] {
                QVERIFY(box(dialog, "HeaderBox")->isChecked());
                QVERIFY(box(dialog, "ColorBox")->isChecked());
                QVERIFY(!box(dialog, "ProgressBox")->isChecked());
                QCOMPARE(dialog->findChild<QSpinBox*>(QStringLiteral("LeftMargin"))->value(), 12);
            }();
            return int(QDialog::Rejected);
        });
        // The old PDF is removed so that its absence afterwards shows the cancelled print wrote
        // nothing.
        QFile::remove(pdf);
        QVERIFY(ide.click("Print1"));
        QVERIFY2(!QFileInfo::exists(pdf), "Cancel prints nothing");
    }

    void selection_offersTheBlockTicked_andPrintsOnlyIt()
    {
        Ide ide;
        ide.open(ide.write("long.pl", longScript(150)));
        nv::ScriptEditor* editor = Ide::editor(0);
        const QString pdf = printTo(editor, ide.files + "/block.pdf");
        editor->setSelection(10, 0, 13, 4);
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            [&] {
                QVERIFY(box(dialog, "SelectedBlock")->isEnabled());
                QVERIFY(box(dialog, "SelectedBlock")->isChecked());
            }();
            return int(QDialog::Accepted);
        });
        QVERIFY(ide.click("Print1"));
        const QByteArray bytes = Ide::bytesOf(pdf);
        QVERIFY(bytes.startsWith("%PDF-"));
        QCOMPARE(pdfPageCount(bytes), 1);
        QVERIFY(editor->hasSelectedText());   // printing leaves the selection alone

        // The block box unticked: the whole script again.
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            // Unticking the block box before accepting prints the whole script again into the same
            // file.
            box(dialog, "SelectedBlock")->setChecked(false);
            return int(QDialog::Accepted);
        });
        QFile::remove(pdf);
        QVERIFY(ide.click("Print1"));
        QVERIFY(pdfPageCount(Ide::bytesOf(pdf)) >= 2);
    }

    void unwritableOutput_isReported()
    {
        Ide ide;
        ide.open(ide.write("s.pl", longScript(5)));
        // The folder does not exist, so writing the PDF fails and one "Printing failed." message
        // is expected.
        printTo(Ide::editor(0), ide.files + "/no/such/folder/x.pdf");
        // Answers the Print Selection dialog with Accepted without a hook, so the default options
        // are used.
        ide.prompts().pushDialogResult(QDialog::Accepted);
        QVERIFY(ide.click("Print1"));
        QCOMPARE(ide.prompts().messages().size(), 1);
        QVERIFY(ide.prompts().messages().first().text.startsWith("Printing failed."));
    }

    // Printing into a file goes through the one writer of the user's files: onto another user's link in
    // a folder others can write (sticky, world-writable) that leads to the user's own file, nothing is
    // written and the box names the link and where it leads; onto the user's own link there the PDF
    // replaces the file it leads to, the link kept.
    void printIntoAFile_throughALinkInASharedFolder_data()
    {
        QTest::addColumn<bool>("others");
        QTest::newRow("another user's link") << true;
        QTest::newRow("my link") << false;
    }
    void printIntoAFile_throughALinkInASharedFolder()
    {
        QFETCH(bool, others);
        // Only root may hand a link to another owner with lchown, so that row is skipped for other
        // users.
        if (others && ::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        Ide ide;
        ide.open(ide.write("s.pl", longScript(5)));
        const QString victim = ide.write("home/notes.txt", "private\n");
        const QString shared = ide.files + "/shared";
        QVERIFY(QDir().mkpath(shared));
        // 01777 makes the folder sticky and writable by everyone.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString link = shared + "/out.pdf";
        QVERIFY(QFile::link(victim, link));
        if (others)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        printTo(Ide::editor(0), link);
        ide.prompts().pushDialogResult(QDialog::Accepted);
        QVERIFY(ide.click("Print1"));
        QVERIFY(QFileInfo(link).isSymLink());
        // Only the link remains in the shared folder, so no temporary or extra file was left
        // beside it.
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"out.pdf"});
        if (!others) {
            QVERIFY(ide.prompts().messages().isEmpty());
            QVERIFY(Ide::bytesOf(victim).startsWith("%PDF-"));
            return;
        }
        QCOMPARE(Ide::bytesOf(victim), QByteArray("private\n"));
        QCOMPARE(ide.prompts().messages().size(), 1);
        const QString box = ide.prompts().messages().first().text;
        QVERIFY2(box.startsWith("Printing failed."), qPrintable(box));
        QVERIFY2(box.contains(link + " is another user's link in " + shared + ", a folder other users can write; it leads to "
                              + victim + ", which the link's owner does not own. Nothing was written."),
                 qPrintable(box));
        ::chmod(QFile::encodeName(shared).constData(), 0700);
    }

    void printerNotSetUp_isChosenFirst_andCancelPrintsNothing()
    {
        Ide ide;
        ide.open(ide.write("s.pl", longScript(5)));
        QPrinter& printer = nv::editorPrinter(Ide::editor(0));
        // A valid native printer would print for real instead of asking, so the test is skipped
        // there.
        if (printer.outputFormat() == QPrinter::NativeFormat && printer.isValid())
            QSKIP("a printer is installed here");
        // Clearing the output file name leaves no file to print to.
        printer.setOutputFileName({});
        ide.prompts().pushDialogResult(QDialog::Accepted);
        // The print dialog is answered with Cancel.
        ide.prompts().pushPrint(false);
        ide.prompts().clearShown();
        QVERIFY(ide.click("Print1"));
        // Two prompts are shown: the selection dialog first, then the print dialog asking for a
        // printer.
        QCOMPARE(ide.prompts().shown().size(), 2);
        QCOMPARE(ide.prompts().shown().at(1).kind, nv::test::ScriptedPrompts::Kind::Print);
        QVERIFY(ide.prompts().messages().isEmpty());
    }

    void printerSetup_goesThroughThePrintDialog()
    {
        Ide ide;
        ide.open(ide.write("s.pl", longScript(5)));
        ide.prompts().pushPrint(false);
        // The hook clicks Setup inside the selection dialog and then cancels that dialog.
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SetupButton")), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        ide.prompts().clearShown();
        QVERIFY(ide.click("Print1"));
        QList<nv::test::ScriptedPrompts::Kind> kinds;
        for (const auto& s : ide.prompts().shown())
            kinds << s.kind;
        // The print dialog opened through Setup is recorded before the selection dialog that
        // opened it.
        QCOMPARE(kinds, (QList<nv::test::ScriptedPrompts::Kind>{nv::test::ScriptedPrompts::Kind::Print,
                                                                 nv::test::ScriptedPrompts::Kind::Dialog}));
    }
};

QTEST_MAIN(PrintTest)
#include "tst_print.moc"
