// The Options dialog opened through View > Options...: OK applies the Perl and Editor pages to every
// open script window and writes the store; Cancel changes nothing; bad editor numbers are refused with
// their messages; the debugger choice and the association boxes.
#include "tst_options_fixture.h"

#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include <QGroupBox>
#include "platform/Shell.h"
#include "settings/EditorAppliers.h"

using optest::Ide;

// Each private slot builds its own Ide fixture, drives the Options dialog from inside the callback
// passed to openOptions (or to driveOptions), and checks the result afterwards. It inspects
// ide.last for whether the dialog was accepted and whether options changed, reads stored values
// with ide.stored, and checks the prompts recorded by ide.fakes.prompts.
class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Both Smart tab (Op2) and Use tab character (Op3) are set in memory before opening. The
    // dialog then shows the tab-character box unchecked and disabled, and afterwards Op3 reads
    // false.
    void loading_showsTheSettingsWithFlagsClear()
    {
        Ide ide;
        nv::test::mainWindow()->settings().setOp(2, true);   // Smart tab and Use tab character both set
        nv::test::mainWindow()->settings().setOp(3, true);
        bool checked = false;
        // The callback runs while the dialog is open. Setting checked here proves it ran, because
        // a QCOMPARE failing inside it only returns from the lambda.
        ide.openOptions([&](TMF_Options* d) {
            checked = true;
            QCOMPARE(d->windowTitle(), QString("Options"));
            QCOMPARE(d->PageControl1->currentIndex(), int(TMF_Options::PagePerl));
            QCOMPARE(d->DCFileNameEdit1->text(), QString("/usr/bin/perl"));
            QCOMPARE(d->ComboBox3->currentText(), QString("Default (perl5db.pl)"));
            QCOMPARE(d->ComboBox2->currentText(), QString("80"));
            QVERIFY(d->CheckBox23->isChecked());
            QCOMPARE(d->Edit1->text(), QString("2"));
            QCOMPARE(d->Edit3->text(), QString("32"));
            QCOMPARE(d->Memo1->toPlainText(), QString("#!/usr/bin/perl\n\n\n"));
            QVERIFY(d->CheckBox3->isChecked());
            QVERIFY(!d->CheckBox4->isChecked());
            QVERIFY(!d->CheckBox4->isEnabled());
            QVERIFY(d->CheckBox10->isChecked());   // Op10 "f": the caret may pass the line end
            QCOMPARE(d->Label18->text(), QString("Courier New"));
            QCOMPARE(d->Label19->text(), QString("10"));
            QCOMPARE(d->ComboBox1->count(), 10);    // the shipped templates
            QVERIFY(d->Button5->isEnabled());
            // Loading the widgets must not raise any change flag; otherwise OK would rewrite files
            // and options that nobody touched.
            QVERIFY(!d->SchemeChanged && !d->TextStylesChanged && !d->FontChanged && !d->TemplatesChanged
                    && !d->EditorOptionsChanged && !d->EditorColorChanged);
            // OK with nothing edited is accepted, but ide.last.options stays false.
            optest::click(d->Button1);
        });
        QVERIFY(checked);
        QVERIFY(ide.last.accepted);
        QVERIFY(!ide.last.options);
        QVERIFY(!nv::test::mainWindow()->settings().op(3));   // loading cleared Use tab character
        // Loading the shipped values shows no message at all.
        QVERIFY(ide.fakes.prompts->messageTexts().isEmpty());
    }

    // Two script windows are opened so the test can prove the Editor page reaches every open
    // window, not just the active one.
    void ok_appliesEditorPageToEveryWindowAndStoresIt()
    {
        Ide ide;
        ide.newScript();
        ide.newScript();
        QVERIFY(nv::test::scriptWindow(0) && nv::test::scriptWindow(1));
        // The scheme file is read before the dialog opens, so the test can show that OK leaves
        // Syntax files alone when nothing on their pages changed.
        const QByteArray schemeBefore = optest::readAll(ide.syntaxFile("perl.sch"));
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageEditor);
            // The padded text " 4 " is trimmed, so Ed2 becomes 4 and is stored as "4".
            optest::retype(d->Edit2, " 4 ");
            optest::click(d->CheckBox6);    // Show line numbers off
            optest::click(d->CheckBox12);   // Word wrap on
            // CheckBox10 shows Op10 inverted, so unticking it stores Op10 as "t" and gives each
            // editor the LimitEOL option.
            optest::click(d->CheckBox10);   // Cursor beyond EOL off
            optest::click(d->Button1);
        });
        QVERIFY(ide.last.accepted);
        QVERIFY(ide.last.options);
        // Numbers are stored as decimal text and flags as "t" or "f" under \View\Editor. Op5
        // follows the line-number box and Op17 follows word wrap.
        QCOMPARE(ide.stored("\\View\\Editor", "Ed2"), QString("4"));
        QCOMPARE(ide.stored("\\View\\Editor", "Op5"), QString("f"));
        QCOMPARE(ide.stored("\\View\\Editor", "Op17"), QString("t"));
        QCOMPARE(ide.stored("\\View\\Editor", "Op10"), QString("t"));
        QCOMPARE(ide.stored("\\View\\Editor", "Op1"), QString("t"));   // all 18 written
        QCOMPARE(nv::test::mainWindow()->settings().Ed2, 4);
        // The Linenumber1 and Wordwrap1 menu commands follow the new flags, not only the editors.
        QVERIFY(!ide.command("Linenumber1")->isChecked());
        QVERIFY(ide.command("Wordwrap1")->isChecked());
        // Each window's editor gets the tab width, the option set and a wrap mode other than
        // WrapNone.
        for (int slot : {0, 1}) {
            nv::ScriptEditor* e = nv::test::scriptWindow(slot)->editor();
            QCOMPARE(e->tabWidth(), 4);
            const nv::EditorOptionSets o = nv::editorOptionSets(e);
            QVERIFY(!o.has(nv::EditorOption::LineNumbers));
            QVERIFY(o.has(nv::EditorOption::LimitEOL));
            QVERIFY(o.wordWrap);
            QVERIFY(e->wrapMode() != QsciScintilla::WrapNone);
        }
        // Nothing of the Syntax files changed, so none was written.
        QCOMPARE(optest::readAll(ide.syntaxFile("perl.sch")), schemeBefore);
    }

    // The Perl page values and the File Template page are stored under \View\Perl and copied into
    // the in-memory settings.
    void ok_writesPerlPageAndFileTemplate()
    {
        Ide ide;
        ide.openOptions([](TMF_Options* d) {
            optest::retype(d->DCFileNameEdit1->lineEdit(), "/opt/perl/bin/perl");
            d->ComboBox2->setFocus();
            // The combo shows 70, but DInt is stored as "7" and held in memory as 7.
            QTest::keyClick(d->ComboBox2, Qt::Key_Up);   // 80 -> 70
            optest::click(d->CheckBox24);                // Restore associations clears Associate
            QVERIFY(!d->CheckBox23->isChecked());
            optest::showPage(d, TMF_Options::PageFileTemplate);
            d->Memo1->setFocus();
            // Ctrl+End puts the caret after the template's three line ends, so the typed text is
            // appended to the default template.
            QTest::keyClick(d->Memo1, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(d->Memo1, "use strict;");
            optest::click(d->Button1);
        });
        QCOMPARE(ide.stored("\\View\\Perl", "Exe"), QString("/opt/perl/bin/perl"));
        QCOMPARE(ide.stored("\\View\\Perl", "DInt"), QString("7"));
        QCOMPARE(ide.stored("\\View\\Perl", "PAs"), QString("f"));
        // The template is stored with \r\n line ends even though the memo shows \n. A new script
        // then gets the \n form back, as checked below.
        QCOMPARE(ide.stored("\\View\\Perl", "New"), QString("#!/usr/bin/perl\r\n\r\n\r\nuse strict;"));
        QCOMPARE(nv::test::mainWindow()->settings().Exe, QString("/opt/perl/bin/perl"));
        QCOMPARE(nv::test::mainWindow()->settings().DInt, 7);
        QVERIFY(!nv::test::mainWindow()->settings().PAs);
        // A new script starts with the new template.
        ide.newScript();
        QCOMPARE(nv::test::scriptWindow(0)->editor()->wholeText(), QString("#!/usr/bin/perl\n\n\nuse strict;"));
    }

    // The test edits four pages, including a scheme colour, then presses Cancel. Store, memory,
    // Syntax files and the open editor must all keep their earlier values.
    void cancel_changesNothing()
    {
        Ide ide;
        ide.newScript();
        const QString ed1 = ide.stored("\\View\\Editor", "Ed1");
        const QByteArray ctm = optest::readAll(ide.syntaxFile("perl.ctm"));
        const QByteArray sch = optest::readAll(ide.syntaxFile("perl.sch"));
        const int tabs = nv::test::scriptWindow(0)->editor()->tabWidth();
        // The queued red is the answer the colour dialog gives when DCColorEdit1's button opens
        // it.
        ide.fakes.prompts->pushColor(QColor(Qt::red));
        ide.openOptions([](TMF_Options* d) {
            optest::retype(d->DCFileNameEdit1->lineEdit(), "/elsewhere/perl");
            optest::showPage(d, TMF_Options::PageEditor);
            optest::retype(d->Edit1, "7");
            optest::retype(d->Edit2, "3");
            optest::click(d->CheckBox2);
            optest::showPage(d, TMF_Options::PageColors);
            optest::clickElement(d, 1);
            optest::click(d->DCColorEdit1->dialogButton());
            // This confirms the colour edit really registered, so the later equality of perl.sch
            // shows that Cancel discarded a real change.
            QVERIFY(d->SchemeChanged);
            optest::showPage(d, TMF_Options::PageCodeTemplates);
            optest::click(d->Button5);
            optest::click(d->Button2);   // Cancel
        });
        QVERIFY(!ide.last.accepted);
        QCOMPARE(ide.stored("\\View\\Editor", "Ed1"), ed1);
        QCOMPARE(ide.stored("\\View\\Perl", "Exe"), QString("/usr/bin/perl"));
        QCOMPARE(nv::test::mainWindow()->settings().Exe, QString("/usr/bin/perl"));
        // Ed2 stays at 8 and Op1 stays true, even though the dialog had 3 and a toggled CheckBox2
        // when Cancel was pressed.
        QCOMPARE(nv::test::mainWindow()->settings().Ed2, 8);
        QVERIFY(nv::test::mainWindow()->settings().op(1));
        QCOMPARE(optest::readAll(ide.syntaxFile("perl.ctm")), ctm);
        QCOMPARE(optest::readAll(ide.syntaxFile("perl.sch")), sch);
        QCOMPARE(nv::test::scriptWindow(0)->editor()->tabWidth(), tabs);
    }

    // Escape closes the dialog at once, so it is hidden inside the callback. The typed 5 never
    // reaches Ed1, which stays 2.
    void escape_closesLikeCancel()
    {
        Ide ide;
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageEditor);
            optest::retype(d->Edit1, "5");
            QTest::keyClick(d->Edit1, Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        });
        QVERIFY(!ide.last.accepted);
        QCOMPARE(nv::test::mainWindow()->settings().Ed1, 2);
    }

    // Every option box shows its own flag as the settings in memory hold it (two of them inverted), and
    // OK stores what it shows under that flag's name.
    void eachOptionBox_showsAndStoresItsOwnFlag_data()
    {
        // Each row names an Op number, the checkbox object that shows it, and whether that box
        // shows the flag inverted.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("negated");
        // Box numbers do not follow Op numbers; for example Op17 is CheckBox12. Only Op10 and Op11
        // are shown inverted.
        const struct { int op; const char* box; bool negated; } rows[] = {
            {1, "CheckBox2", false},   {2, "CheckBox3", false},   {3, "CheckBox4", false},
            {4, "CheckBox5", false},   {5, "CheckBox6", false},   {6, "CheckBox7", false},
            {7, "CheckBox9", false},   {8, "CheckBox14", false},  {9, "CheckBox8", false},
            {10, "CheckBox10", true},  {11, "CheckBox11", true},  {12, "CheckBox13", false},
            {13, "CheckBox15", false}, {14, "CheckBox18", false}, {15, "CheckBox19", false},
            {16, "CheckBox20", false}, {17, "CheckBox12", false}, {18, "CheckBox16", false},
        };
        // Rows are named Op1 to Op18, matching the stored key names.
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QString("Op%1").arg(r.op))) << r.op << QString(r.box) << r.negated;
    }
    // For one flag, the flag is set opposite to its stored value. The test checks the box shows
    // it, clicks the box twice, presses OK, and checks that the stored value matches the flag.
    void eachOptionBox_showsAndStoresItsOwnFlag()
    {
        QFETCH(int, op);
        QFETCH(QString, box);
        QFETCH(bool, negated);
        Ide ide;
        const QString name = QString("Op%1").arg(op);
        // The flag away from its default.
        const bool flag = ide.stored("\\View\\Editor", qPrintable(name)) != "t";
        nv::test::mainWindow()->settings().setOp(op, flag);
        // shown starts opposite to what the compare expects when the flag is not inverted, so a
        // callback that never ran is less likely to pass.
        bool shown = !flag;
        ide.openOptions([&](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageEditor);
            // The box is found by object name, so a renamed checkbox fails QVERIFY here instead of
            // crashing.
            QCheckBox* b = d->findChild<QCheckBox*>(box);
            QVERIFY(b);
            shown = b->isChecked();
            // Twice: the box is back as it was, and the editor options count as changed.
            optest::click(b);
            optest::click(b);
            optest::click(d->Button1);
        });
        // Worked example: for Op10 (inverted) with flag true, the box must show unchecked, since
        // true != true is false.
        QCOMPARE(shown, flag != negated);
        QVERIFY(ide.last.accepted && ide.last.options);
        // The two clicks leave the box as loaded, yet OK still writes the flag. This shows the
        // click marks the options changed and that the loaded value round-trips.
        QCOMPARE(ide.stored("\\View\\Editor", qPrintable(name)), QString(flag ? "t" : "f"));
        QCOMPARE(nv::test::mainWindow()->settings().op(op), flag);
    }

    void ok_refusesBadNumbers_data()
    {
        // The five texts go to Edit1, Edit2, Edit3, Edit4 and Edit6 in that order. The message is
        // the single error expected when OK is pressed.
        QTest::addColumn<QStringList>("texts");   // Edit1, Edit2, Edit3, Edit4, Edit6
        QTest::addColumn<QString>("message");
        QTest::newRow("block indent 17") << QStringList{"17", "8", "32", "80", "4"}
                                         << "Block indent must be between 1 and 16.";
        QTest::newRow("block indent 0") << QStringList{"0", "8", "32", "80", "4"}
                                        << "Block indent must be between 1 and 16.";
        // Edit1 is out of range at 0, yet the expected message is Tab stop's parse error. So a
        // text that is not a number is reported before any range is checked.
        QTest::newRow("tab stop no number before a range") << QStringList{"0", "x8", "32", "80", "4"}
                                                           << "Tab stop: \"x8\" is not a valid integer value.";
        QTest::newRow("tab stop 33") << QStringList{"2", "33", "32", "80", "4"} << "Tab stop must be between 1 and 32.";
        // The gutter range is 32 to 100, so 31 is just below the lower bound.
        QTest::newRow("gutter 31") << QStringList{"2", "8", "31", "80", "4"} << "Gutter width must be between 32 and 100.";
        QTest::newRow("gutter empty") << QStringList{"2", "8", "", "80", "4"}
                                      << "Gutter width: \"\" is not a valid integer value.";
        // The margin range is 40 to 320, so 321 is one above the upper bound.
        QTest::newRow("margin 321") << QStringList{"2", "8", "32", "321", "4"}
                                    << "Margin position must be between 40 and 320.";
        QTest::newRow("left indent -1") << QStringList{"2", "8", "32", "80", "-1"}
                                        << "Left indent must be between 0 and 32.";
        // "1.5" is not an integer, so it is refused as text rather than range-checked.
        QTest::newRow("left indent 1.5") << QStringList{"2", "8", "32", "80", "1.5"}
                                         << "Left indent: \"1.5\" is not a valid integer value.";
    }

    // A bad number keeps the dialog open on the Editor page and shows exactly one Error message.
    // After Cancel, the store is unchanged.
    void ok_refusesBadNumbers()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        Ide ide;
        const QString ed1 = ide.stored("\\View\\Editor", "Ed1");
        ide.openOptions([&](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageEditor);
            QLineEdit* edits[] = {d->Edit1, d->Edit2, d->Edit3, d->Edit4, d->Edit6};
            for (int i = 0; i < 5; ++i) optest::retype(edits[i], texts[i]);
            optest::click(d->Button1);
            // OK must not close the dialog when a value is refused, so the user can correct it on
            // the same page.
            QVERIFY(d->isVisible());   // the dialog stays open on its page
            QCOMPARE(d->PageControl1->currentIndex(), int(TMF_Options::PageEditor));
            optest::click(d->Button2);
        });
        QVERIFY(!ide.last.accepted);
        const auto shown = ide.fakes.prompts->messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].icon, nv::Prompts::Icon::Error);
        QCOMPARE(ide.stored("\\View\\Editor", "Ed1"), ed1);
    }

    // Each bound is accepted: block indent 16 (given as " 16 " to show trimming), gutter 32,
    // margin 320 and left indent 0. OK shows no message.
    void ok_acceptsBoundsAndTrimmedNumbers()
    {
        Ide ide;
        ide.openOptions([](TMF_Options* d) {
            optest::showPage(d, TMF_Options::PageEditor);
            optest::retype(d->Edit1, " 16 ");
            optest::retype(d->Edit3, "32");
            optest::retype(d->Edit4, "320");
            optest::retype(d->Edit6, "0");
            optest::click(d->Button1);
        });
        QVERIFY(ide.last.accepted);
        QCOMPARE(ide.stored("\\View\\Editor", "Ed1"), QString("16"));
        // Edit6 (left indent) is stored under Ed5, and Edit4 (margin) appears in memory as Ed4.
        QCOMPARE(ide.stored("\\View\\Editor", "Ed5"), QString("0"));
        QCOMPARE(nv::test::mainWindow()->settings().Ed4, 320);
        QVERIFY(ide.fakes.prompts->messageTexts().isEmpty());
    }

    // The interpreter path has no folder with a debugger loader, so choosing the second debugger
    // item asks a Yes/No question. The queued No puts the combo back on item 0.
    void debugger_outsideWithoutItsFile_asksAndNoReturnsToDefault()
    {
        Ide ide;
        ide.fakes.prompts->pushMessageAnswer(nv::Prompts::No);
        ide.openOptions([](TMF_Options* d) {
            optest::retype(d->DCFileNameEdit1->lineEdit(), "/no/such/perl");
            d->ComboBox3->setFocus();
            QTest::keyClick(d->ComboBox3, Qt::Key_Down);   // "ActiveState PD"
            QCOMPARE(d->ComboBox3->currentIndex(), 0);      // No: back to the default
            // The interval combo is enabled again once the default debugger is back.
            QVERIFY(d->ComboBox2->isEnabled());
            optest::click(d->Button2);
        });
        const auto shown = ide.fakes.prompts->messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("The file 'PerlDB.pl' is not found.\r\nIs ActiveState`s Perl Debugger installed?"));
        QCOMPARE(shown[0].buttons, int(nv::Prompts::Yes | nv::Prompts::No));
    }

    // The outside debugger is there when its loader lies beside the interpreter, as a run loads it.
    void debugger_outside_looksForTheLoaderBesideTheInterpreter_data()
    {
        // Each listed file is created in a fresh perlbin folder, and the interpreter path is set
        // to perlbin/perl.
        QTest::addColumn<QStringList>("files");   // in the interpreter's folder
        QTest::addColumn<bool>("asked");
        // The loader is found whether its name starts with P or p, as long as the interpreter file
        // is beside it.
        QTest::newRow("PerlDB.pl beside perl") << QStringList{"perl", "PerlDB.pl"} << false;
        QTest::newRow("perlDB.pl beside perl") << QStringList{"perl", "perlDB.pl"} << false;
        // Only a .pl loader counts. A PerlDB.exe beside perl still leads to the question.
        QTest::newRow("only the other system's PerlDB.exe") << QStringList{"perl", "PerlDB.exe"} << true;
        // Without the interpreter file in the folder, a PerlDB.pl there is not enough.
        QTest::newRow("no interpreter") << QStringList{"PerlDB.pl"} << true;
        QTest::newRow("nothing") << QStringList{} << true;
    }
    void debugger_outside_looksForTheLoaderBesideTheInterpreter()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, asked);
        Ide ide;
        const QString folder = ide.root.path() + "/perlbin";
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : files) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each file holds two bytes, "#\n", so it exists and is not empty.
            QVERIFY(f.write("#\n") == 2);
        }
        // The queued No is used only in the rows where the question is asked.
        ide.fakes.prompts->pushMessageAnswer(nv::Prompts::No);
        ide.openOptions([&](TMF_Options* d) {
            optest::retype(d->DCFileNameEdit1->lineEdit(), folder + "/perl");
            d->ComboBox3->setFocus();
            QTest::keyClick(d->ComboBox3, Qt::Key_Down);   // "ActiveState PD"
            // Found: the choice stays and the interval goes; asked and answered No: back to the default.
            QCOMPARE(d->ComboBox3->currentIndex(), asked ? 0 : 1);
            QCOMPARE(d->ComboBox2->isEnabled(), asked);
            optest::click(d->Button2);
        });
        QCOMPARE(ide.fakes.prompts->messageTexts(),
                 asked ? QStringList{"The file 'PerlDB.pl' is not found.\r\nIs ActiveState`s Perl Debugger installed?"}
                       : QStringList{});
    }

    // The Perl page names the interpreter as this system has it: no program-file extension, no drive.
    void perlPage_namesTheInterpreterForThisSystem()
    {
        Ide ide;
        ide.fakes.prompts->pushFile("");   // the file dialog is cancelled
        ide.openOptions([](TMF_Options* d) {
            auto* label = d->findChild<QLabel*>("Label1");
            QVERIFY(label);
            QCOMPARE(label->text(), QString("Perl:"));
            optest::click(d->DCFileNameEdit1->browseButton());
            // The test collects every visible text: labels, buttons, group box titles, combo items
            // and tab names. None may contain an .exe extension, "Windows" or a drive prefix.
            QStringList texts;
            for (const QLabel* l : d->findChildren<QLabel*>())
                texts << l->text();
            for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
                texts << b->text();
            for (const QGroupBox* g : d->findChildren<QGroupBox*>())
                texts << g->title();
            for (const QComboBox* c : d->findChildren<QComboBox*>())
                for (int i = 0; i < c->count(); ++i)
                    texts << c->itemText(i);
            for (int i = 0; i < d->PageControl1->count(); ++i)
                texts << d->PageControl1->tabText(i);
            for (const QString& text : texts)
                for (const char* other : {".exe", ".EXE", "Windows", "C:\\"})
                    QVERIFY2(!text.contains(QLatin1String(other)), qPrintable(text));
            optest::click(d->Button2);
        });
        // Only prompts of the OpenFile kind are kept. Exactly one is expected, with caption "Perl"
        // and a filter for files named perl or perl5*.
        QList<nv::test::ScriptedPrompts::Shown> files;
        for (const auto& shown : ide.fakes.prompts->shown())
            if (shown.kind == nv::test::ScriptedPrompts::Kind::OpenFile)
                files << shown;
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].request.caption, QString("Perl"));
        QCOMPARE(files[0].request.filter, QString("Perl (perl perl5*);;All files (*)"));
    }

    void debugger_outsideChosen_disablesStepsAndClearsBreakpoints()
    {
        Ide ide;
        ide.newScript();
        nv::test::scriptWindow(0)->editor()->setText("print 1;\nprint 2;\nprint 3;\n");
        nv::test::scriptWindow(0)->editor()->setBreakPoint(2, true);
        // Yes keeps the choice even though no loader was created beside /usr/bin/perl.
        ide.fakes.prompts->pushMessageAnswer(nv::Prompts::Yes);
        ide.openOptions([](TMF_Options* d) {
            d->ComboBox3->setFocus();
            QTest::keyClick(d->ComboBox3, Qt::Key_Down);
            QCOMPARE(d->ComboBox3->currentIndex(), 1);
            QVERIFY(!d->ComboBox2->isEnabled());
            optest::click(d->Button1);
        });
        // The outside debugger is stored as "1", and PERL5DB then requires perlDB.pl.
        QCOMPARE(ide.stored("\\View\\Perl", "Debugger"), QString("1"));
        QCOMPARE(nv::EnvModel::instance().value("PERL5DB"), QString("BEGIN { require 'perlDB.pl' }"));
        // Every stepping and breakpoint command, in the menu or toolbar, is checked by name; the
        // failing name is reported.
        for (const char* item : {"StepInto1", "StepOver1", "TBXItem14", "TBXItem15", "TBXItem17", "ToggleBreakpoint1",
                                 "ClearallBreakpoint1"})
            QVERIFY2(!ide.command(item)->isEnabled(), item);
        QVERIFY(nv::test::scriptWindow(0)->editor()->linesWithStyle(nv::LineStyle::BreakPoint).isEmpty());
    }

    // A preset PERLDB_OPTS value of NonStop is replaced by an empty value, not removed. Choosing
    // the last combo item stores Debugger as "2" and points PERL5DB at perl5db.pl.
    void debugger_perl5db_setsTheVariables()
    {
        Ide ide;
        nv::EnvModel::instance().set("PERLDB_OPTS", "NonStop");
        ide.openOptions([](TMF_Options* d) {
            d->ComboBox3->setFocus();
            // End selects the last combo item. This choice asks no question, so no answer is
            // queued.
            QTest::keyClick(d->ComboBox3, Qt::Key_End);   // "perl5db.pl"
            optest::click(d->Button1);
        });
        QCOMPARE(nv::test::mainWindow()->settings().Debugger, QString("2"));
        QCOMPARE(nv::EnvModel::instance().value("PERL5DB"), QString("BEGIN { require 'perl5db.pl' }"));
        QVERIFY(nv::EnvModel::instance().contains("PERLDB_OPTS"));
        QCOMPARE(nv::EnvModel::instance().value("PERLDB_OPTS"), QString());
    }

    // driveOptions is set instead of calling openOptions, because here the dialog is opened by the
    // keyboard shortcut from the script editor.
    void ctrlF11_inTheScriptEditor_opensOptions()
    {
        Ide ide;
        ide.newScript();
        // The main window is shown so that the Ctrl+F11 key event reaches the editor's shortcut
        // handling.
        nv::test::mainWindow()->show();
        bool opened = false;
        ide.driveOptions = [&](TMF_Options* d) {
            opened = true;
            optest::click(d->Button2);
        };
        QTest::keyClick(nv::test::scriptWindow(0)->editor(), Qt::Key_F11, Qt::ControlModifier);
        QVERIFY(opened);
    }

    // The Shell open hook records each opened URL instead of launching anything, so the test can
    // count how many URLs a click opens.
    void downloadLink_hoverPressAndClick()
    {
        Ide ide;
        QList<QUrl> urls;
        nv::Shell::setOpenHook([&](const QUrl& u) { urls << u; return true; });
        ide.openOptions([](TMF_Options* d) {
            QLabel* link = d->Label6;
            QVERIFY(!link->font().underline());
            QTest::mouseMove(link, QPoint(5, 5));
            // Enter and Leave are sent directly rather than relied on from the mouse move, so the
            // underline change is tested on its own events.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(link, &enter);
            QVERIFY(link->font().underline());
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            // A press turns the link red and a release turns it blue; the release also opens
            // exactly one http URL.
            QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(link->styleSheet().contains("red"));
            QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(link->styleSheet().contains("blue"));
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(link, &leave);
            QVERIFY(!link->font().underline());
            optest::click(d->Button2);
        });
        // The hook captures the local urls list by reference, so it is cleared before that list
        // goes out of scope.
        nv::Shell::setOpenHook({});
        QCOMPARE(urls.size(), 1);
        QVERIFY(urls[0].toString().startsWith("http"));
    }

    // CheckBox1 starts unticked, so the first click ticks it and loads the factory values.
    void default_untickKeepsValues_tickAgainReloads()
    {
        Ide ide;
        ide.openOptions([](TMF_Options* d) {
            optest::click(d->CheckBox1);
            optest::retype(d->DCFileNameEdit1->lineEdit(), "/mine/perl");
            optest::click(d->CheckBox1);   // untick: nothing undone, nothing loaded
            QCOMPARE(d->DCFileNameEdit1->text(), QString("/mine/perl"));
            // Only ticking loads factory values: the typed /mine/perl survives the untick and is
            // replaced by /usr/bin/perl on the second tick.
            optest::click(d->CheckBox1);   // tick again: the factory values again
            QCOMPARE(d->DCFileNameEdit1->text(), QString("/usr/bin/perl"));
            optest::click(d->Button2);
        });
    }

    // Exe is blanked and Op2 is set to "x" in the store behind the dialog. OK with no edits
    // rewrites Exe from memory but leaves Op2 and perl.sch as they were.
    void okWithoutChange_rewritesPerlAndNumbersOnly()
    {
        Ide ide;
        ide.newScript();
        ide.fakes.settings->write("\\View\\Perl", "Exe", "");
        ide.fakes.settings->write("\\View\\Editor", "Op2", "x");
        const QByteArray sch = optest::readAll(ide.syntaxFile("perl.sch"));
        ide.openOptions([](TMF_Options* d) { optest::click(d->Button1); });
        QCOMPARE(ide.stored("\\View\\Perl", "Exe"), QString("/usr/bin/perl"));
        QCOMPARE(ide.stored("\\View\\Editor", "Op2"), QString("x"));   // options unchanged: not written
        QCOMPARE(optest::readAll(ide.syntaxFile("perl.sch")), sch);
        // The debugger choice is unchanged, so the step commands stay enabled.
        QVERIFY(ide.command("StepInto1")->isEnabled());
    }

    // Each of the five pages opens its own help topic, numbered 411 plus the page index.
    void help_opensTheTopicOfThePage()
    {
        Ide ide;
        QStringList opened;
        ide.openOptions([&](TMF_Options* d) {
            for (int page = 0; page < 5; ++page) {
                optest::showPage(d, page);
                optest::click(d->Button3);
                QVERIFY(nv::help::window());
                opened << nv::help::window()->currentTopic();
            }
            optest::click(d->Button2);
        });
        QCOMPARE(opened, (QStringList{"411", "412", "413", "414", "415"}));
        // The help system is shut down so its window does not outlive this test.
        nv::help::quit();
    }
};

// QTEST_MAIN creates the application and runs every private slot; each _data slot feeds the slot
// of the same name row by row. The moc include that follows is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
