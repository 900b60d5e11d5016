// The "Colors/Font" and "Code Templates" pages of the Options dialog and its "Default" box, through
// real clicks: what each edit changes in the working copies, which Syntax files OK writes, and what
// every open script window then shows. Also renders every page to a screenshot.
#include "tst_options_fixture.h"

#include "editor/VclColors.h"
#include "platform/AtomicWrite.h"
#include "platform/ErrorBox.h"
#include <cerrno>
#include <cstring>
#include <Qsci/qscilexer.h>
#include <QFontInfo>
#include "platform/Prompts.h"
#include "platform/TextCodec.h"
#include "settings/CodeTemplates.h"
#include "settings/EditorAppliers.h"
#include "settings/SchemeFile.h"
#include "settings/TextStyles.h"

using optest::Ide;

class OptionsPagesTest : public QObject {
    Q_OBJECT
private slots:
#ifdef NORVANE_SCREENSHOT_TOOL
    // Built only with the screenshot option. It opens the dialog twice: first to capture each of
    // the five pages, then to capture the template dialog, which is reached through the Code
    // Templates page.
    void screenshots_everyPage()
    {
        Ide ide;
        ide.openOptions([](TMF_Options* d) {
            // The names are indexed by page number, so their order must follow the page order that
            // showPage uses, 0 to 4.
            const char* names[] = {"options_perl", "options_editor", "options_colors", "options_filetemplate",
                                   "options_codetemplates"};
            for (int page = 0; page < 5; ++page) {
                optest::showPage(d, page);
                QVERIFY(!nv::test::saveScreenshot(d, names[page]).isEmpty());
            }
            // Button2 closes the dialog without OK, so this pass writes nothing.
            optest::click(d->Button2);
        });
        // driveTemplate must be set before the second openOptions, because clicking Button4 on the
        // Code Templates page opens the template dialog that this callback fills and captures.
        ide.driveTemplate = [](TMF_AddEditCT* t) {
            QTest::keyClicks(t->Edit1, "sub");
            QTest::keyClicks(t->Edit2, "subroutine");
            QTest::keyClicks(t->Memo1, "sub | {");
            QTest::keyClick(t->Memo1, Qt::Key_Return);
            QTest::keyClicks(t->Memo1, "}");
            QVERIFY(!nv::test::saveScreenshot(t, "options_templatedialog").isEmpty());
            optest::click(t->Button2);
        };
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageCodeTemplates);
            optest::click(d->Button4);
            optest::click(d->Button2);
        });
    }
#endif

    void clickingElements_showsThemAndChangesNothing()
    {
        Ide ide;
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            // The Colors list shows 17 elements, and the two rows checked here are compared with
            // their trailing spaces exactly.
            QCOMPARE(d->ListBox1->count(), 17);
            QCOMPARE(d->ListBox1->item(9)->text(), QString("\" String \" "));
            QCOMPARE(d->ListBox1->item(11)->text(), QString("` String ` "));
            // Clicking every row only selects it. The flags checked below prove that selecting
            // alone marks no scheme, text style or font change.
            for (int row = 0; row < 17; ++row) optest::clickElement(d, row);
            optest::clickElement(d, 1);   // "Comment": item 4, grey italic
            // Both sides go through colorFromText, so two spellings of the same colour still
            // compare equal.
            QCOMPARE(nv::colorFromText(d->DCColorEdit1->text()), nv::colorFromText(d->WorkingScheme.fontTable[4].fontColor));
            QVERIFY(d->CheckBox21->isChecked());
            QVERIFY(!d->SchemeChanged && !d->TextStylesChanged && !d->FontChanged);
            optest::click(d->Button1);
        });
        // ide.last records how the dialog ended: accepted, with neither the scheme nor the text
        // styles reported as changed.
        QVERIFY(ide.last.accepted && !ide.last.scheme && !ide.last.styles);
    }

    void commentForeground_writesOnlyTheScheme()
    {
        Ide ide;
        ide.newScript();
        const QByteArray rgb = optest::readAll(ide.syntaxFile("perl.rgb"));
        const QByteArray ctm = optest::readAll(ide.syntaxFile("perl.ctm"));
        // The queued colour answers the colour dialog that the dialogButton click opens.
        ide.fakes.prompts->pushColor(QColor(0x12, 0x34, 0x56));
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            optest::clickElement(d, 1);
            optest::click(d->DCColorEdit1->dialogButton());
            QVERIFY(d->SchemeChanged);
            QVERIFY(!d->TextStylesChanged);
            optest::click(d->Button1);
        });
        const auto scheme = nv::loadScheme(ide.syntaxFile("perl.sch"));
        QVERIFY(scheme.ok());
        // The colour 0x12, 0x34, 0x56 is stored as "$00563412": a 00 byte first, then the three
        // components in reverse order.
        QCOMPARE(scheme.value.fontTable[4].fontColor, QString("$00563412"));
        // perl.rgb and perl.ctm must stay byte-identical to their copies read before the dialog,
        // because only the scheme changed.
        QCOMPARE(optest::readAll(ide.syntaxFile("perl.rgb")), rgb);
        QCOMPARE(optest::readAll(ide.syntaxFile("perl.ctm")), ctm);
        // The open window reloaded the scheme: comments are painted in the new colour.
        QsciLexer* lexer = nv::test::scriptWindow(0)->editor()->lexer();
        QVERIFY(lexer);
        bool found = false;
        // The comment style number is not looked up by font id here, so the loop searches every
        // style from 0 to 63 for the new colour.
        for (int style = 0; style < 64; ++style)
            found = found || lexer->color(style) == QColor(0x12, 0x34, 0x56);
        QVERIFY(found);
    }

    // A syntax file that cannot be written: its number with the file and the system's reason, and the
    // file as it was.
    void schemeThatCannotBeWritten_showsItsNumberWithTheReason()
    {
        Ide ide;
        ide.newScript();
        const QString path = ide.syntaxFile("perl.sch");
        const QByteArray sch = optest::readAll(path);
        ide.fakes.prompts->pushColor(QColor(0x12, 0x34, 0x56));
        ide.fakes.prompts->clearShown();
        nv::setWriteFailureAfterBytesForTest(10);
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            optest::clickElement(d, 1);
            optest::click(d->DCColorEdit1->dialogButton());
            QVERIFY(d->SchemeChanged);
            optest::click(d->Button1);
        });
        nv::setWriteFailureAfterBytesForTest(-1);
        // Only messages containing this error number are kept. Exactly one must remain, with the
        // path and the text of EIO.
        QStringList errors = ide.fakes.prompts->messageTexts().filter("Error: 1081");
        QCOMPARE(errors, QStringList{nv::errorCodeText(1081) + "\r\nCannot write \"" + path + "\": "
                                     + QString::fromLocal8Bit(std::strerror(EIO))});
        // Even though the write was cut off, perl.sch still holds its earlier bytes.
        QCOMPARE(optest::readAll(path), sch);
    }

    void breakPointBackground_writesTheTextStyles()
    {
        Ide ide;
        // Two windows are opened so that the loop at the end can check that the new text styles
        // reach both of them.
        ide.newScript();
        ide.newScript();
        const QByteArray sch = optest::readAll(ide.syntaxFile("perl.sch"));
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            optest::clickElement(d, 12);   // "BreakPoint": text style 13
            // Editing the background of row 12 changes a text style and not the scheme. So
            // perl.rgb is written and perl.sch stays byte-identical.
            optest::typeColor(d->DCColorEdit2, "clFuchsia");
            QVERIFY(d->TextStylesChanged);
            QVERIFY(!d->SchemeChanged);
            optest::click(d->Button1);
        });
        const auto styles = nv::loadTextStyles(ide.syntaxFile("perl.rgb"));
        QVERIFY(styles.ok());
        QCOMPARE(styles.value[13].color, QString("clFuchsia"));
        QVERIFY(!styles.value[13].useMemoColor);
        QCOMPARE(optest::readAll(ide.syntaxFile("perl.sch")), sch);
        for (int slot : {0, 1})
            QCOMPARE(nv::editorTextStyles(nv::test::scriptWindow(slot)->editor())[13].color, QString("clFuchsia"));
    }

    void boldText_followsToSymbolsAndPreview()
    {
        Ide ide;
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            // Row 0 is the Text element. Making it bold also sets bold on font entry 9 and on both
            // preview labels, Label18 and Label19.
            optest::clickElement(d, 0);
            optest::click(d->CheckBox17);
            QVERIFY(d->WorkingScheme.fontTable[0].fontStyle.bold);
            QVERIFY(d->WorkingScheme.fontTable[9].fontStyle.bold);
            QVERIFY(d->Label18->font().bold());
            QVERIFY(d->Label19->font().bold());
            // An italic element made bold becomes bold italic.
            optest::clickElement(d, 1);
            optest::click(d->CheckBox17);
            QVERIFY(d->WorkingScheme.fontTable[4].fontStyle.bold);
            QVERIFY(d->WorkingScheme.fontTable[4].fontStyle.italic);
            optest::click(d->Button2);
        });
    }

    void font_choiceChangesPreviewAndEveryWindow()
    {
        Ide ide;
        ide.newScript();
        // The queued font answers the font dialog that Button6 opens. Size 12 then shows in
        // Label19 and in the stored Size.
        QFont chosen(QStringLiteral("DejaVu Sans Mono"), 12);
        ide.fakes.prompts->pushFont(chosen);
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            optest::click(d->Button6);
            QVERIFY(d->FontChanged);
            QCOMPARE(d->Label19->text(), QString("12"));
            QCOMPARE(d->ListBox1->currentRow(), 0);
            QVERIFY(!d->DCColorEdit2->isEnabled());   // locked until an element is clicked
            QCOMPARE(d->DCColorEdit2->text(), QString("clWindow"));
            optest::clickElement(d, 2);
            QVERIFY(d->DCColorEdit2->isEnabled());
            optest::click(d->Button1);
        });
        // OK stores both Size and Font under "\\View\\Font". The stored face must equal the one in
        // the main window's settings.
        QCOMPARE(ide.stored("\\View\\Font", "Size"), QString("12"));
        QCOMPARE(ide.stored("\\View\\Font", "Font"), nv::test::mainWindow()->settings().Font);
        QCOMPARE(nv::test::mainWindow()->settings().Size, QString("12"));
        QCOMPARE(nv::editorFont(nv::test::scriptWindow(0)->editor()).pointSize(), 12);
        // The dialog was asked for fixed-pitch scalable faces, 8 to 24 points, no effects.
        const nv::test::ScriptedPrompts::Shown* font = nullptr;
        // The last font request that was shown is kept. Its flags give the limits the dialog was
        // opened with.
        for (const auto& shown : ide.fakes.prompts->shown())
            if (shown.kind == nv::test::ScriptedPrompts::Kind::Font)
                font = &shown;
        QVERIFY(font);
        QVERIFY(font->fontRequest.fixedPitchOnly && font->fontRequest.scalableOnly);
        QCOMPARE(font->fontRequest.minSize, 8);
        QCOMPARE(font->fontRequest.maxSize, 24);
        QVERIFY(!font->fontRequest.effects);
    }

    // Choosing only another face in the font dialog keeps the styles stored for "Text" (and the
    // symbols and delimiters that follow it): the dialog starts on them and hands them back.
    void font_faceChangeAlone_keepsTheStoredStyles_data()
    {
        // Each row sets one mix of bold, italic and underline on the Text element before the
        // face-only change is tried.
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::newRow("plain") << false << false << false;
        QTest::newRow("italic") << false << true << false;
        QTest::newRow("bold") << true << false << false;
        QTest::newRow("underlined") << false << false << true;
        QTest::newRow("bold italic underlined") << true << true << true;
    }
    void font_faceChangeAlone_keepsTheStoredStyles()
    {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        Ide ide;
        // The Text style is stored first, by the boxes of a first visit.
        ide.openOptions([=](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            optest::clickElement(d, 0);
            if (bold) optest::click(d->CheckBox17);
            if (italic) optest::click(d->CheckBox21);
            if (underline) optest::click(d->CheckBox22);
            optest::click(d->Button1);
        });
        // The bytes of perl.sch from after the first visit are the baseline. A face-only change
        // must leave them unchanged.
        const QByteArray before = optest::readAll(ide.syntaxFile("perl.sch"));
        // Only a face is queued, not a full font, so the styles handed back by the dialog are the
        // ones it was opened with.
        ide.fakes.prompts->pushFontFace(QStringLiteral("DejaVu Sans Mono"));
        ide.openOptions([=](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            // Row 1 is selected, not Text. Yet the three boxes must still show the Text style
            // after the font is chosen.
            optest::clickElement(d, 1);   // another element is selected when the font is chosen
            optest::click(d->Button6);
            QVERIFY(d->FontChanged);
            QVERIFY(!d->SchemeChanged);
            QCOMPARE(d->Label18->text(), QString("DejaVu Sans Mono"));
            QCOMPARE(d->CheckBox17->isChecked(), bold);
            QCOMPARE(d->CheckBox21->isChecked(), italic);
            QCOMPARE(d->CheckBox22->isChecked(), underline);
            optest::click(d->Button1);
        });
        // The dialog was started on the stored style.
        const nv::test::ScriptedPrompts::Shown* font = nullptr;
        for (const auto& shown : ide.fakes.prompts->shown())
            if (shown.kind == nv::test::ScriptedPrompts::Kind::Font)
                font = &shown;
        QVERIFY(font);
        QFont handedIn;
        // The font handed to the dialog arrives as a string, and parsing it back shows that it was
        // opened bold and italic as stored.
        QVERIFY(handedIn.fromString(font->value));
        QCOMPARE(handedIn.bold(), bold);
        QCOMPARE(handedIn.italic(), italic);
        QVERIFY(font->fontRequest.ansiOnly);
        // perl.sch is as it was; the face is the new one.
        QCOMPARE(optest::readAll(ide.syntaxFile("perl.sch")), before);
        const auto scheme = nv::loadScheme(ide.syntaxFile("perl.sch"));
        QVERIFY(scheme.ok());
        // Entries 0 and 9 must keep all three stored styles after the reload.
        for (int i : {0, 9}) {
            QCOMPARE(scheme.value.fontTable[i].fontStyle.bold, bold);
            QCOMPARE(scheme.value.fontTable[i].fontStyle.italic, italic);
            QCOMPARE(scheme.value.fontTable[i].fontStyle.underline, underline);
        }
        QCOMPARE(nv::test::mainWindow()->settings().Font, QString("DejaVu Sans Mono"));
    }

    // A style chosen in the dialog is taken for Text and the symbols; underline stays as stored.
    void font_styleChosenInTheDialog_isTaken()
    {
        Ide ide;
        QFont chosen(QStringLiteral("Courier New"), 10);
        chosen.setBold(true);
        ide.fakes.prompts->pushFont(chosen);
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            optest::click(d->Button6);
            QVERIFY(d->SchemeChanged);
            // Courier New at 10 points leaves FontChanged unset, as the same-face test below also
            // shows. Only the bold taken from the dialog changes the scheme.
            QVERIFY(!d->FontChanged);
            for (int i : {0, 9}) {
                QVERIFY(d->WorkingScheme.fontTable[i].fontStyle.bold);
                QVERIFY(!d->WorkingScheme.fontTable[i].fontStyle.italic);
            }
            QVERIFY(d->Label18->font().bold());
            optest::click(d->Button2);
        });
    }

    // A face the machine does not have shows in a fixed-pitch face; the stored name stays.
    void missingFace_editorShowsAFixedPitchFace()
    {
        Ide ide;
        ide.newScript();
        // The face is not installed. The stored name keeps it, but the editor must draw with some
        // fixed-pitch face at size 11.
        QFont chosen(QStringLiteral("No Such Face Qx"), 11);
        ide.fakes.prompts->pushFont(chosen);
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            optest::click(d->Button6);
            optest::click(d->Button1);
        });
        QCOMPARE(nv::test::mainWindow()->settings().Font, QString("No Such Face Qx"));
        const QFont shown = nv::editorFont(nv::test::scriptWindow(0)->editor());
        QVERIFY2(QFontInfo(shown).fixedPitch(), qPrintable(QFontInfo(shown).family()));
        QCOMPARE(shown.pointSize(), 11);
        // What Scintilla draws the text with.
        char face[256] = {};
        // Scintilla is asked directly for style 0's face. The zeroed 256-byte buffer receives it
        // as a terminated UTF-8 string.
        nv::test::scriptWindow(0)->editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0UL, face);
        QVERIFY2(QFontInfo(QFont(QString::fromUtf8(face))).fixedPitch(), face);
    }

    void font_sameFaceAndSize_setsNoFontChange()
    {
        Ide ide;
        // This face and size match the current font, so choosing them must leave FontChanged
        // false.
        ide.fakes.prompts->pushFont(QFont(QStringLiteral("Courier New"), 10));
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            optest::click(d->Button6);
            QVERIFY(!d->FontChanged);
            optest::click(d->Button2);
        });
    }

    void font_sizeKeptWithinEightToTwentyFour()
    {
        Ide ide;
        // A size of 30 is clamped to the upper bound, so the preview shows 24.
        ide.fakes.prompts->pushFont(QFont(QStringLiteral("Courier New"), 30));
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            optest::click(d->Button6);
            QCOMPARE(d->Label19->text(), QString("24"));
            optest::click(d->Button2);
        });
    }

    void templateDialog_limitsAndEscape()
    {
        Ide ide;
        ide.driveTemplate = [](TMF_AddEditCT* t) {
            // Of the 26 letters typed, only 20 stay, so Edit1 holds at most 20 characters. Edit2's
            // limit is read directly as 40.
            QTest::keyClicks(t->Edit1, "abcdefghijklmnopqrstuvwxyz");
            QCOMPARE(t->Edit1->text(), QString("abcdefghijklmnopqrst"));
            QCOMPARE(t->Edit2->maxLength(), 40);
            QTest::keyClick(t->Edit1, Qt::Key_Escape);
            QVERIFY(!t->isVisible());
        };
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageCodeTemplates);
            const int before = d->ComboBox1->count();
            optest::click(d->Button4);
            // Escape ends the Add without a new entry and without setting TemplatesChanged.
            QCOMPARE(d->ComboBox1->count(), before);
            QVERIFY(!d->TemplatesChanged);
            QVERIFY(d->isVisible());   // Esc closed only the template dialog
            optest::click(d->Button2);
        });
    }

    void editorColor_setsTwelveBackgroundsAndEveryWindow()
    {
        Ide ide;
        ide.newScript();
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            // Entry 11's background is saved first so the check below can show that the editor
            // colour leaves it alone.
            const QString item11 = d->WorkingScheme.fontTable[11].backColor;
            optest::typeColor(d->DCColorEdit3, "clYellow");
            QVERIFY(d->EditorColorChanged);
            QCOMPARE(d->EditorColorName, QString("clYellow"));
            // These twelve entries take the editor colour. Entries 9 and 11 are not in the list.
            for (int i : {0, 4, 1, 2, 3, 8, 10, 12, 13, 5, 6, 7})
                QCOMPARE(d->WorkingScheme.fontTable[i].backColor, QString("clYellow"));
            QCOMPARE(d->WorkingScheme.fontTable[11].backColor, item11);
            QCOMPARE(d->DCColorEdit2->text(), QString("clYellow"));   // "Text" is selected
            optest::click(d->Button1);
        });
        // OK stores the colour name as EdColor and paints the open window's editor in the matching
        // colour.
        QCOMPARE(ide.stored("\\View\\Font", "EdColor"), QString("clYellow"));
        QCOMPARE(nv::editorColor(nv::test::scriptWindow(0)->editor()), QColor(Qt::yellow));
    }

    void fontAfterEditorColour_givesTextTheWindowColourAgain()
    {
        Ide ide;
        ide.fakes.prompts->pushFont(QFont(QStringLiteral("Courier New"), 10));
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageColors);
            // Typing the current colour changes nothing. Only a different colour, as in the next
            // step, rewrites the Text background.
            optest::typeColor(d->DCColorEdit3, "clWindow");   // the colour it already has
            QVERIFY(!d->EditorColorChanged);
            QVERIFY(!d->SchemeChanged);
            optest::typeColor(d->DCColorEdit3, "clLime");
            QCOMPARE(d->WorkingScheme.fontTable[0].backColor, QString("clLime"));
            // The flag is cleared by hand so the next assertion proves that Button6 alone sets it
            // again.
            d->SchemeChanged = false;
            optest::click(d->Button6);
            // The font choice puts clWindow back on Text's background even though the face and
            // size did not change, and this counts as a scheme change.
            QCOMPARE(d->WorkingScheme.fontTable[0].backColor, QString("clWindow"));
            QVERIFY(d->SchemeChanged);
            QVERIFY(!d->FontChanged);
            optest::click(d->Button2);
        });
    }

    void editorColor_pageNeverShown_staysUnchanged()
    {
        Ide ide;
        // Only the settings change here. Since the Colors page is never shown before OK, neither
        // the colour nor the scheme may be reported as changed.
        nv::test::mainWindow()->settings().EdColor = "clAqua";
        ide.openOptions([](TMF_Options* d) { optest::click(d->Button1); });
        QVERIFY(ide.last.accepted);
        QVERIFY(!ide.last.color);
        QVERIFY(!ide.last.scheme);
    }

    void templates_addEditDelete_writePerlCtm()
    {
        Ide ide;
        ide.newScript();
        // step counts the calls to the template callback. It is captured by reference so the test
        // can check afterwards that there were exactly two.
        int step = 0;
        ide.driveTemplate = [&](TMF_AddEditCT* t) {
            ++step;
            if (step == 1) {   // Add: a blank name is refused first
                QCOMPARE(t->windowTitle(), QString("Add Code Template"));
                // A name made only of spaces is refused with the "Name is empty" message and the
                // dialog stays open. The leading space of " pr" is kept, and it is stored at the
                // end of perl.ctm.
                QTest::keyClicks(t->Edit1, "   ");
                optest::click(t->Button1);
                QVERIFY(t->isVisible());
                optest::retype(t->Edit1, " pr");
                QTest::keyClicks(t->Edit2, "print a line");
                t->Memo1->setFocus();
                QTest::keyClicks(t->Memo1, "print \"|\\n\";");
                optest::click(t->Button1);
            } else if (step == 2) {   // Edit the first template
                QCOMPARE(t->windowTitle(), QString("Edit Code Template"));
                QCOMPARE(t->Edit1->text(), QString("if"));
                optest::retype(t->Edit2, "if block");
                optest::click(t->Button1);
            } else {
                optest::click(t->Button2);
            }
        };
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageCodeTemplates);
            const int before = d->ComboBox1->count();
            optest::click(d->Button4);
            QCOMPARE(d->ComboBox1->count(), before + 1);
            QCOMPARE(d->ComboBox1->currentText(), QString(" pr"));
            QCOMPARE(d->Edit5->text(), QString("print a line"));
            QCOMPARE(d->Memo2->toPlainText(), QString("print \"|\\n\";"));
            // Pick "if" with the keyboard, edit it, then delete "ife".
            d->ComboBox1->setFocus();
            // Home selects the first entry, "if", whose description shows in Edit5 before Button7
            // opens it for editing.
            QTest::keyClick(d->ComboBox1, Qt::Key_Home);
            QCOMPARE(d->Edit5->text(), QString("if statement"));
            optest::click(d->Button7);
            QCOMPARE(d->ComboBox1->currentIndex(), 0);
            QCOMPARE(d->Edit5->text(), QString("if block"));
            // Down moves to "ife", the entry after "if", and Button5 deletes it.
            QTest::keyClick(d->ComboBox1, Qt::Key_Down);
            QCOMPARE(d->ComboBox1->currentText(), QString("ife"));
            optest::click(d->Button5);
            // After the delete the selection goes back to index 0, not to the entry that followed
            // "ife".
            QCOMPARE(d->ComboBox1->currentIndex(), 0);   // the first, not the neighbour
            QVERIFY(d->TemplatesChanged);
            optest::click(d->Button1);
        });
        QCOMPARE(step, 2);
        const auto list = nv::loadCodeTemplates(ide.syntaxFile("perl.ctm"));
        QVERIFY(list.ok());
        // One template was added and "ife" was removed, so the list is back at 10 entries.
        QCOMPARE(list.value.size(), 10);
        QCOMPARE(list.value[0].description, QString("if block"));
        QCOMPARE(nv::findCodeTemplate(list.value, "ife"), -1);
        QCOMPARE(list.value.last().name, QString(" pr"));
        QCOMPARE(list.value.last().code, QStringList{"print \"|\\n\";"});
        // The open window got exactly the list now in perl.ctm.
        QCOMPARE(nv::editorCodeTemplates(nv::test::scriptWindow(0)->editor()), list.value);
        const auto messages = ide.fakes.prompts->messageTexts();
        // The blank name produced the only message shown during the test.
        QCOMPARE(messages, QStringList{"Error: \"Name\" is empty."});
    }

    // The code templates file in Windows-1252 (or UTF-8 with a byte order mark) keeps its encoding
    // through Options > OK: a typed character it holds is written in it and every other template keeps
    // its bytes; one it has no byte for is the encoding question first, and No leaves the file
    // byte-identical.
    void templates_fileKeepsItsEncodingOrAsks_data()
    {
        QTest::addColumn<bool>("byteOrderMark");   // else Windows-1252
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");           // -1: no question
        QTest::addColumn<QByteArray>("untouched"); // the other template's code as the file holds it; "" unchanged
        // The accented character exists in Windows-1252, so no question is asked. The other
        // template keeps its one-byte form in the file.
        QTest::newRow("1252, fits") << false << QString(QChar(0xe9)) << -1 << QByteArray("print 'Z\xfcrich';");
        // The arrow has no Windows-1252 byte. An empty expected value means the file must stay
        // byte-identical after No.
        QTest::newRow("1252, arrow, No") << false << QString(QChar(0x2192)) << int(nv::Prompts::No) << QByteArray();
        // After Yes the file is rewritten as UTF-8, so the other template's ü appears as two
        // bytes.
        QTest::newRow("1252, arrow, Yes") << false << QString(QChar(0x2192)) << int(nv::Prompts::Yes)
                                          << QByteArray("print 'Z\xc3\xbcrich';");
        // A file already in UTF-8 with its mark can hold the arrow, so there is no question and
        // the mark is kept.
        QTest::newRow("UTF-8 with its mark, arrow") << true << QString(QChar(0x2192)) << -1
                                                    << QByteArray("print 'Z\xc3\xbcrich';");
    }
    void templates_fileKeepsItsEncodingOrAsks()
    {
        QFETCH(bool, byteOrderMark);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QByteArray, untouched);
        Ide ide;
        const QString path = ide.syntaxFile("perl.ctm");
        const QString zurich = QString::fromUtf8("Z\xc3\xbcrich");
        // These are two templates: "zu" holds a non-ASCII character and "ar" is the one edited
        // below.
        const nv::CodeTemplateList list{{"zu", zurich, {"print '" + zurich + "';"}}, {"ar", "arrow", {"x"}}};
        QVERIFY(nv::saveCodeTemplates(path, list));
        const QString text = QString::fromUtf8(optest::readAll(path));
        // The file is rebuilt in the encoding under test: the UTF-8 text with a mark prepended, or
        // the same text converted to Windows-1252. It then replaces the file just saved.
        const QByteArray original = byteOrderMark ? "\xef\xbb\xbf" + text.toUtf8() : nv::TextCodec::toWindows1252(text);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(original), original.size());
        }
        ide.newScript();
        // The window opened after the rewrite reads the file back to the same list, whichever
        // encoding it is in.
        QCOMPARE(nv::editorCodeTemplates(nv::test::scriptWindow(0)->editor()), list);
        ide.driveTemplate = [&](TMF_AddEditCT* t) {
            t->Edit2->setFocus();
            QTest::keyClick(t->Edit2, Qt::Key_End);
            // The character is sent as event text with no key code, after End, so the description
            // becomes "arrow" followed by it, as checked at the end.
            QTest::sendKeyEvent(QTest::Click, t->Edit2, Qt::Key_unknown, typed, Qt::NoModifier);
            optest::click(t->Button1);
        };
        // An answer is queued only for rows that expect the encoding question. clearShown then
        // empties the record so that only messages from this visit are counted.
        if (answer >= 0)
            ide.fakes.prompts->pushMessageAnswer(answer);
        ide.fakes.prompts->clearShown();
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageCodeTemplates);
            QCOMPARE(d->ComboBox1->count(), 2);
            // "ar" picked with the keyboard.
            d->ComboBox1->setFocus();
            QTest::keyClick(d->ComboBox1, Qt::Key_Home);
            // The combo box may list "ar" first or second, so Down is pressed only when Home did
            // not land on it.
            if (d->ComboBox1->currentText() != "ar")
                QTest::keyClick(d->ComboBox1, Qt::Key_Down);
            QCOMPARE(d->ComboBox1->currentText(), QString("ar"));
            QCOMPARE(d->Edit5->text(), QString("arrow"));
            optest::click(d->Button7);   // Edit
            QVERIFY(d->TemplatesChanged);
            optest::click(d->Button1);   // OK
        });
        QVERIFY(ide.last.accepted);
        if (answer < 0) {
            QCOMPARE(ide.fakes.prompts->messageTexts(), QStringList());
        } else {
            QCOMPARE(ide.fakes.prompts->messageTexts(),
                     QStringList{"perl.ctm is saved in Windows-1252, which has no '" + typed
                                 + "'. Save it as UTF-8? Other characters of the file change too."});
        }
        const QByteArray saved = optest::readAll(path);
        // An empty expected value marks the No case. The file must equal the bytes written at the
        // start, and the window keeps the old description.
        if (untouched.isEmpty()) {
            QCOMPARE(saved, original);   // byte-identical
            // The open window keeps the templates it had.
            QCOMPARE(nv::editorCodeTemplates(nv::test::scriptWindow(0)->editor()).value(1).description, QString("arrow"));
            return;
        }
        QVERIFY2(saved.contains(untouched), saved.constData());
        // With Yes, a Windows-1252 file becomes UTF-8 without a mark. A file that had the mark
        // keeps it.
        QCOMPARE(saved.startsWith("\xef\xbb\xbf"), byteOrderMark);
        const auto back = nv::loadCodeTemplates(path);
        QVERIFY(back.ok());
        QCOMPARE(back.value.value(0).code, QStringList{"print '" + zurich + "';"});
        QCOMPARE(back.value.value(1).description, "arrow" + typed);
        QCOMPARE(nv::editorCodeTemplates(nv::test::scriptWindow(0)->editor()), back.value);
    }

    void templates_deleteAll_disablesButtons()
    {
        Ide ide;
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageCodeTemplates);
            while (d->Button5->isEnabled()) optest::click(d->Button5);
            QCOMPARE(d->ComboBox1->count(), 0);
            QVERIFY(!d->Button7->isEnabled());
            QVERIFY(d->Edit5->text().isEmpty());
            QVERIFY(d->Memo2->toPlainText().isEmpty());
            optest::click(d->Button1);
        });
        const auto list = nv::loadCodeTemplates(ide.syntaxFile("perl.ctm"));
        QVERIFY(list.ok());
        // OK with no templates writes a perl.ctm that loads back as an empty list, not one that
        // fails to load.
        QVERIFY(list.value.isEmpty());
    }

    void default_loadsFactoryValuesAndOkWritesThem()
    {
        Ide ide;
        // Working files that differ from the factory copies, and settings that differ from the defaults.
        nv::CodeTemplateList one{{"x", "y", {"z"}}};
        QVERIFY(nv::saveCodeTemplates(ide.syntaxFile("perl.ctm"), one));
        nv::test::mainWindow()->settings().Ed1 = 5;
        nv::test::mainWindow()->settings().Exe = "/opt/perl";
        nv::test::mainWindow()->settings().setOp(5, false);
        // The factory copies are read before the visit so the test can check afterwards that only
        // the working files were replaced.
        const QByteArray factoryCtm = optest::readAll(ide.syntaxFile("perld.ctm"));
        const QByteArray factorySch = optest::readAll(ide.syntaxFile("perld.sch"));
        ide.openOptions([](TMF_Options* d) {
            QCOMPARE(d->ComboBox1->count(), 1);
            // Ticking CheckBox1 loads the factory values into every page at once. Each flag
            // checked below must then be set, so OK writes all of them.
            optest::click(d->CheckBox1);
            QCOMPARE(d->DCFileNameEdit1->text(), QString("/usr/bin/perl"));
            QCOMPARE(d->Edit1->text(), QString("2"));
            QVERIFY(d->CheckBox6->isChecked());
            QVERIFY(!d->CheckBox3->isEnabled());
            QVERIFY(d->CheckBox10->isChecked());
            QCOMPARE(d->ComboBox2->currentText(), QString("80"));
            QCOMPARE(d->ComboBox1->count(), 10);
            QCOMPARE(d->Label18->text(), QString("Courier New"));
            QVERIFY(d->SchemeChanged && d->TextStylesChanged && d->FontChanged && d->TemplatesChanged
                    && d->EditorOptionsChanged && d->EditorColorChanged);
            optest::click(d->Button1);
        });
        QCOMPARE(optest::readAll(ide.syntaxFile("perl.ctm")), factoryCtm);
        // The schemes are compared as loaded values, not as bytes. The factory perld.sch itself
        // must remain byte-identical.
        QCOMPARE(nv::loadScheme(ide.syntaxFile("perl.sch")).value, nv::loadScheme(ide.syntaxFile("perld.sch")).value);
        QCOMPARE(optest::readAll(ide.syntaxFile("perld.sch")), factorySch);
        QCOMPARE(ide.stored("\\View\\Editor", "Ed1"), QString("2"));
        // Op5 was set to false before the visit, and the factory value puts it back as "t".
        QCOMPARE(ide.stored("\\View\\Editor", "Op5"), QString("t"));
        QCOMPARE(ide.stored("\\View\\Perl", "Exe"), QString("/usr/bin/perl"));
        QCOMPARE(ide.stored("\\View\\Font", "EdColor"), QString("clWindow"));
    }

    void missingWorkingFiles_reportedAndBuiltinsKept()
    {
        Ide ide;
        // With both working files removed, the dialog starts with no templates and the built-in
        // text styles. It shows one message for each file, in the order rgb then ctm.
        QFile::remove(ide.syntaxFile("perl.rgb"));
        QFile::remove(ide.syntaxFile("perl.ctm"));
        ide.openOptions([](TMF_Options* d) {
            QCOMPARE(d->ComboBox1->count(), 0);
            QVERIFY(!d->Button5->isEnabled());
            QCOMPARE(d->WorkingTextStyles, nv::builtinOptionsTextStyles());
            optest::click(d->Button2);
        });
        // The numbers with the file and the reason.
        const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
        QCOMPARE(ide.fakes.prompts->messageTexts(),
                 (QStringList{QStringLiteral("\r\n   Error: 1178     \r\nCannot open \"%1\": %2").arg(ide.syntaxFile("perl.rgb"), missing),
                              QStringLiteral("\r\n   Error: 1179     \r\nCannot open \"%1\": %2").arg(ide.syntaxFile("perl.ctm"), missing)}));
    }
};

QTEST_MAIN(OptionsPagesTest)
#include "tst_options_pages.moc"
