// The Edit Code Library and Add to Code Library dialogs on a real library folder: names, rename,
// delete, new folders, saving a snippet's text, adding the same name twice, and the opener's rebuild.
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "platform/ErrorBox.h"
#include "editing/FileFixture.h"
#include "sidepanel/CodeLibraryAddDialog.h"
#include "sidepanel/CodeLibraryEditDialog.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using filetest::Ide;

namespace {

using Files = QList<QPair<QString, QByteArray>>;

// Builds a library folder named "Code Library" under the fixture's exe folder from the given
// files. It does not create the side panel: each test opens the dialog it needs itself.
struct Fixture : Ide {
    QString lib;
    explicit Fixture(const Files& files = {})
    {
        lib = exe + "/Code Library";
        // Created first, so a fixture with no files still has an existing, empty library folder.
        QDir().mkpath(lib);
        for (const auto& f : files)
            put(f.first, f.second);
    }
    // A path ending in '/' makes only that folder, e.g. "Empty/" gives lib/Empty. Any other path
    // first gets its parent folders and then the bytes exactly as given, so the "\r\n" line ends
    // the tests compare against are really on disk.
    void put(const QString& rel, const QByteArray& bytes)
    {
        const QString path = lib + "/" + rel;
        if (rel.endsWith('/')) {
            QDir().mkpath(path);
            return;
        }
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // If the open fails, QVERIFY records the failure and returns from put, so nothing is
        // written.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList errors() { return prompts().messageTexts(); }
    // Relative to the library folder and true for files and folders alike, which the delete and
    // new-folder tests both rely on.
    bool exists(const QString& rel) { return QFileInfo::exists(lib + "/" + rel); }
};

// Finds a dialog control by its object name. A missing control stops the whole run with qFatal
// rather than handing back a null pointer for the test to dereference.
template <class T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Matches captions exactly and at any depth and takes the first match, so the captions used must
// be unique in the fixture. Setting the current item is what makes the dialog fill its name box
// and memo in the tests below.
void select(QWidget* dialog, const QString& caption)
{
    auto* tree = child<QTreeWidget>(dialog, "TreeView1");
    const auto items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!items.isEmpty(), qPrintable(caption));
    tree->setCurrentItem(items.first());
}

// Clears the box with Select All and Delete and then types, all as key events, so the dialog
// reacts as it would to typing. For example, "a.b" typed into Edit3 leaves Button6 off.
void typeInto(QWidget* dialog, const char* edit, const QString& text)
{
    auto* e = child<QLineEdit>(dialog, edit);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

void press(QWidget* dialog, const char* button)
{
    auto* b = child<QAbstractButton>(dialog, button);
    // Checks the button first: a click on a disabled button does nothing, and the test would go on
    // as if it had worked. On failure QVERIFY2 returns, so no click is sent.
    QVERIFY2(b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Runs the Edit dialog with the steps; returns its LibraryChanged.
bool runEdit(Fixture& f, const std::function<void(TMF_EditCodeLibrary*)>& steps)
{
    // The dialog is parented on the real main window. The hook runs the steps while execDialog has
    // the dialog open.
    TMF_EditCodeLibrary dialog(nv::test::mainWindow());
    f.prompts().setDialogHook([&](QWidget* w) {
        // In runEdit the widget handed to the hook is the Edit dialog passed to execDialog.
        steps(static_cast<TMF_EditCodeLibrary*>(w));
        return 0;
    });
    nv::prompts().execDialog(&dialog);
    // The hook is cleared so that later dialogs in the same test are not driven by these steps.
    // The steps' captures end with this call.
    f.prompts().setDialogHook({});
    // Read after execDialog returns, so it covers every step taken.
    return dialog.LibraryChanged;
}

} // namespace

class CodeLibraryDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void libraryName_rule_data()
    {
        // The rows expect letters, digits, '-', '_' and inner blanks to be accepted, with
        // surrounding whitespace trimmed. A dot, a slash, a backslash, a brace, an inner tab or an
        // accented letter is refused, and so is a name that is empty or blank after trimming.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Read file" << true;
        QTest::newRow("all kinds") << "a-Z_09 x" << true;
        QTest::newRow("trimmed") << "  name \t" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "    " << false;
        QTest::newRow("dot") << "a.b" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("dots only") << ".." << false;
        QTest::newRow("accent") << QString::fromUtf8("café") << false;
        QTest::newRow("brace") << "a{" << false;
        QTest::newRow("inner tab") << "a\tb" << false;
    }
    void libraryName_rule()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(nv::IsValidLibraryName(name), valid);
    }

    void edit_renameSnippet_keepsTheTreeAndRenamesTheFile()
    {
        // The caption is the name up to its first dot, so "old.b.TXT" shows as "old". The rename
        // writes the new name with a lowercase ".txt".
        Fixture f(Files{{"Cat/old.b.TXT", "text\r\n"}, {"Cat/Taken.txt", "t\r\n"}});
        const bool changed = runEdit(f, [&](TMF_EditCodeLibrary* d) {
            NV_EXPECT_SCREENSHOT(d, "codelibrary_edit_empty");
            select(d, "old");
            QCOMPARE(child<QLineEdit>(d, "Edit2")->text(), QString("old"));
            // Rename stays off while Edit2 still equals the selected caption.
            QVERIFY(!child<QPushButton>(d, "Button2")->isEnabled());   // same as the caption
            QCOMPARE(d->memo()->toPlainText(), QString("text"));
            NV_EXPECT_SCREENSHOT(d, "codelibrary_edit_snippet");
            typeInto(d, "Edit2", "Taken");
            press(d, "Button2");
            // The clash with "Taken" is reported, and both files and LibraryChanged are left
            // alone.
            QVERIFY(f.errors().contains(nv::errorCodeText(1236)));   // the name is taken
            QVERIFY(!d->LibraryChanged);
            typeInto(d, "Edit2", "OLD");   // a change of case is a new name
            press(d, "Button2");
            // After the rename the same node index names the new path, and the snippet being
            // edited follows it.
            QCOMPARE(d->library().NodeFiles.at(d->SelectedNode), f.lib + "/Cat/OLD.txt");
            QCOMPARE(d->CurrentSnippet, f.lib + "/Cat/OLD.txt");
            QVERIFY(child<QTreeWidget>(d, "TreeView1")->findItems("OLD", Qt::MatchExactly | Qt::MatchRecursive).size() == 1);
            // Edits made before Save go to the new name.
            d->memo()->setFocus();
            // The memo shows the text without its final line break, so Ctrl+End puts "!" straight
            // after "text". Save then writes "text!" followed by CRLF.
            QTest::keyClick(d->memo(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(d->memo(), "!");
            press(d, "SpeedButton1");
            // Save turns itself off once the text is written.
            QVERIFY(!child<QToolButton>(d, "SpeedButton1")->isEnabled());
        });
        QVERIFY(changed);
        QVERIFY(!f.exists("Cat/old.b.TXT"));
        QCOMPARE(Ide::bytesOf(f.lib + "/Cat/OLD.txt"), QByteArray("text!\r\n"));
        QCOMPARE(Ide::bytesOf(f.lib + "/Cat/Taken.txt"), QByteArray("t\r\n"));
    }

    void edit_save_keepsWindows1252()
    {
        Fixture f(Files{{"Latin.txt", QByteArray("caf\xe9\r\nline\r\n")}});
        runEdit(f, [&](TMF_EditCodeLibrary* d) {
            select(d, "Latin");
            // The byte 0xE9 is read through Windows-1252. The memo joins the lines with "\n" and
            // drops the final break.
            QCOMPARE(d->memo()->toPlainText(), QString::fromUtf8("café\nline"));
            QVERIFY(!child<QToolButton>(d, "SpeedButton1")->isEnabled());
            d->memo()->setFocus();
            // Selecting a snippet leaves the caret at the start, so "X" comes first. Save writes
            // back the same single-byte encoding and CRLF line ends.
            QTest::keyClicks(d->memo(), "X");
            press(d, "SpeedButton1");
        });
        QCOMPARE(Ide::bytesOf(f.lib + "/Latin.txt"), QByteArray("Xcaf\xe9\r\nline\r\n"));
    }

    // A Windows-1252 snippet edited with a character that code page has no byte for: Save asks first.
    // No leaves the file byte for byte and Save on; Yes writes it as UTF-8.
    void edit_save_characterOutsideTheEncoding_asksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("saved");
        // No keeps the file byte for byte. The Yes row expects the inserted character, then "café"
        // in UTF-8, then the unchanged CRLF lines.
        QTest::newRow("No") << int(nv::Prompts::No) << QByteArray("caf\xe9\r\nline\r\n");
        QTest::newRow("Yes") << int(nv::Prompts::Yes) << QByteArray("\xe2\x86\x92" "caf\xc3\xa9\r\nline\r\n");
    }
    void edit_save_characterOutsideTheEncoding_asksFirst()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, saved);
        Fixture f(Files{{"Latin.txt", QByteArray("caf\xe9\r\nline\r\n")}});
        // Queues the reply for the question Save asks. The question itself is recorded with the
        // other message texts checked below.
        f.prompts().pushMessageAnswer(answer);
        runEdit(f, [&](TMF_EditCodeLibrary* d) {
            select(d, "Latin");
            d->memo()->setFocus();
            // Key_unknown with a text inserts a character that no key produces, here one that
            // Windows-1252 cannot encode.
            QTest::sendKeyEvent(QTest::Click, d->memo(), Qt::Key_unknown, QString(QChar(0x2192)), Qt::NoModifier);
            press(d, "SpeedButton1");
            // After No the text is still unsaved, so Save stays on. After Yes it is written and
            // Save goes off.
            QCOMPARE(child<QToolButton>(d, "SpeedButton1")->isEnabled(), answer != nv::Prompts::Yes);
        });
        QCOMPARE(f.errors(), QStringList{"Latin.txt is saved in Windows-1252, which has no '" + QString(QChar(0x2192))
                                         + "'. Save it as UTF-8? Other characters of the file change too."});
        QCOMPARE(Ide::bytesOf(f.lib + "/Latin.txt"), saved);
    }

    void edit_renameCategory_rebuildsTheTree()
    {
        Fixture f(Files{{"Old/In.txt", "x\r\n"}, {"Other/", ""}});
        const bool changed = runEdit(f, [&](TMF_EditCodeLibrary* d) {
            select(d, "Old");
            typeInto(d, "Edit2", "Other");
            press(d, "Button2");
            // A category cannot take the name of an existing folder.
            QVERIFY(f.errors().contains(nv::errorCodeText(1237)));
            // The blanks are trimmed, so the folder becomes "New" and its snippet moves with it.
            typeInto(d, "Edit2", " New ");
            press(d, "Button2");
            // A category rename rebuilds the tree: nothing is selected, the name box is empty and
            // Delete is off.
            QCOMPARE(d->SelectedNode, -1);
            QVERIFY(child<QLineEdit>(d, "Edit2")->text().isEmpty());
            QVERIFY(!child<QPushButton>(d, "Button3")->isEnabled());
        });
        QVERIFY(changed);
        QVERIFY(f.exists("New/In.txt"));
        QVERIFY(f.exists("Other"));
    }

    void edit_addFolder_placesTheFolder_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("created");
        // Where Add Folder puts "Made": at the root with nothing selected, in a category when one
        // is selected, and beside a snippet, in that snippet's own folder ("Deep" gives Cat/Sub).
        QTest::newRow("nothing selected: root") << "" << "Made";
        QTest::newRow("snippet: beside it") << "Snip" << "Cat/Made";
        QTest::newRow("category: inside it") << "Cat" << "Cat/Made";
        QTest::newRow("nested snippet") << "Deep" << "Cat/Sub/Made";
    }
    void edit_addFolder_placesTheFolder()
    {
        QFETCH(QString, selected);
        QFETCH(QString, created);
        Fixture f(Files{{"Cat/Snip.txt", "s\r\n"}, {"Cat/Sub/Deep.txt", "d\r\n"}});
        const bool changed = runEdit(f, [&](TMF_EditCodeLibrary* d) {
            if (!selected.isEmpty())
                select(d, selected);
            typeInto(d, "Edit1", "Made");
            press(d, "Button1");
        });
        QVERIFY(changed);
        QVERIFY2(QFileInfo(f.lib + "/" + created).isDir(), qPrintable(created));
    }

    void edit_nameBoxesShowALongNameWhole()
    {
        Fixture f(Files{{"Cat/", ""}});
        runEdit(f, [&](TMF_EditCodeLibrary* d) {
            // Shown and exposed so that the layout gives the boxes their real sizes.
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            const QString name = "Form handling with CGI.pm 30";   // 28 characters
            for (const char* box : {"Edit1", "Edit2", "Edit3"}) {
                auto* e = child<QLineEdit>(d, box);
                typeInto(d, box, name);
                // The room for the text is the content width minus the text margins and 8 more
                // pixels. The 28-character name must fit in it in all three boxes.
                const int room = e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 8;
                QVERIFY2(e->fontMetrics().horizontalAdvance(name) <= room,
                         qPrintable(QString("%1: %2 of %3").arg(box).arg(e->fontMetrics().horizontalAdvance(name)).arg(room)));
                // geometry() is in parent coordinates. Shifting it by the parent's offset in the
                // dialog checks that no box reaches past the dialog's edge.
                QVERIFY(d->rect().contains(e->geometry().translated(e->parentWidget()->mapTo(d, QPoint(0, 0)))));
            }
        });
    }

    void edit_addRootFolder_andNameChecks()
    {
        Fixture f(Files{{"Cat/", ""}});
        runEdit(f, [&](TMF_EditCodeLibrary* d) {
            typeInto(d, "Edit3", "a.b");
            // Button6 goes off as soon as the typed name breaks the name rule, whether it has a
            // dot or only blanks.
            QVERIFY(!child<QPushButton>(d, "Button6")->isEnabled());
            typeInto(d, "Edit3", "   ");
            QVERIFY(!child<QPushButton>(d, "Button6")->isEnabled());
            typeInto(d, "Edit3", "Cat");
            press(d, "Button6");
            // A root folder that already exists is reported, and LibraryChanged stays false.
            QVERIFY(f.errors().contains(nv::errorCodeText(1313)));   // exists already
            QVERIFY(!d->LibraryChanged);
            typeInto(d, "Edit3", "Root2");
            press(d, "Button6");
            QVERIFY(d->LibraryChanged);
        });
        QVERIFY(f.exists("Root2"));
    }

    void edit_delete_snippetAndEmptyFolder_butNotAFullOne()
    {
        Fixture f(Files{{"Full/Keep.txt", "k\r\n"}, {"Empty/", ""}, {"Gone.txt", "g\r\n"}});
        const bool changed = runEdit(f, [&](TMF_EditCodeLibrary* d) {
            select(d, "Full");
            // A folder with contents is refused with an error-icon message and nothing changes. A
            // snippet and an empty folder are both deleted.
            press(d, "Button3");
            QVERIFY(f.errors().contains("The folder should be empty."));
            QCOMPARE(f.prompts().messages().last().icon, nv::Prompts::Icon::Error);
            QVERIFY(!d->LibraryChanged);
            select(d, "Gone");
            press(d, "Button3");
            select(d, "Empty");
            press(d, "Button3");
        });
        QVERIFY(changed);
        QVERIFY(f.exists("Full/Keep.txt"));
        QVERIFY(!f.exists("Gone.txt"));
        QVERIFY(!f.exists("Empty"));
    }

    void edit_closedWithoutChange_leavesThePageAlone()
    {
        Fixture f(Files{{"A.txt", "a\r\n"}});
        nv::test::createSidePanel();
        nv::CodeLibraryPage* page = nv::codeLibraryPage(nv::test::sidePanel());
        page->tree()->setCurrentItem(page->tree()->topLevelItem(0));
        QVERIFY(nv::test::sidePanel()->Commands->command("TBXItem35")->isEnabled());
        // This hook leaves the dialog untouched, so it closes with no change. The page keeps its
        // selection and Copy stays on.
        f.prompts().setDialogHook([](QWidget*) { return 0; });
        QVERIFY(nv::test::sidePanel()->Commands->command("TBXItem36")->click());
        QVERIFY(nv::test::sidePanel()->Commands->command("TBXItem35")->isEnabled());
        QCOMPARE(page->tree()->currentItem(), page->tree()->topLevelItem(0));
        // With a change: rebuilt, nothing selected, both buttons off.
        f.prompts().setDialogHook([&](QWidget* w) {
            // Adding a root folder counts as a change, so the page is rebuilt with "A" and "New"
            // at the top, nothing selected and Copy off.
            typeInto(w, "Edit3", "New");
            press(w, "Button6");
            return 0;
        });
        QVERIFY(nv::test::sidePanel()->Commands->command("TBXItem36")->click());
        QVERIFY(!nv::test::sidePanel()->Commands->command("TBXItem35")->isEnabled());
        QCOMPARE(page->tree()->topLevelItemCount(), 2);
        nv::test::destroySidePanel();
    }

    void add_sameNameTwice_reportsAndKeepsTheFirst_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("error");
        // Each row gives the place the name is added to, the file that the first add creates there
        // and the error the second add reports. For example, "Snip" puts Name.txt in Cat/Sub, its
        // own folder.
        QTest::newRow("root") << "" << "Name.txt" << 1231;
        QTest::newRow("beside a snippet") << "Snip" << "Cat/Sub/Name.txt" << 1226;
        QTest::newRow("in a category") << "Cat" << "Cat/Name.txt" << 1228;
    }
    void add_sameNameTwice_reportsAndKeepsTheFirst()
    {
        QFETCH(QString, selected);
        QFETCH(QString, file);
        QFETCH(int, error);
        Fixture f(Files{{"Cat/Sub/Snip.txt", "s\r\n"}});
        TMF_AddCodeLibrary dialog;
        // These are the bytes that an add writes.
        dialog.SelectionStream = "first\r\n";
        // The library is looked up under ProgramFolder.
        dialog.ProgramFolder = f.exe;
        f.prompts().setDialogHook([&](QWidget* d) {
            for (int round = 0; round < 2; ++round) {
                if (!selected.isEmpty())
                    select(d, selected);
                typeInto(d, "Edit1", "Name");
                press(d, "Button1");
                // Switched after each add, so an overwrite by the second add would show in the
                // file's bytes.
                static_cast<TMF_AddCodeLibrary*>(d)->SelectionStream = "second\r\n";
            }
            return 0;
        });
        nv::prompts().execDialog(&dialog);
        QVERIFY(dialog.LibraryChanged);
        // The first text survives, and only the one clash error is recorded.
        QCOMPARE(Ide::bytesOf(f.lib + "/" + file), QByteArray("first\r\n"));
        QCOMPARE(f.errors(), QStringList{nv::errorCodeText(error)});
    }

    void add_emptyProgramFolder_reports1225Then1232()
    {
        Fixture f;
        // ProgramFolder is left unset here.
        TMF_AddCodeLibrary dialog;
        dialog.SelectionStream = "x\r\n";
        int nodes = -1;
        f.prompts().setDialogHook([&](QWidget* d) {
            nodes = child<QTreeWidget>(d, "TreeView1")->topLevelItemCount();
            typeInto(d, "Edit1", "Name");
            press(d, "Button1");
            return 0;
        });
        nv::prompts().execDialog(&dialog);
        // With no program folder the tree is empty, and the add reports 1225 and then 1232 and
        // changes nothing.
        QCOMPARE(nodes, 0);
        QCOMPARE(f.errors(), (QStringList{nv::errorCodeText(1225), nv::errorCodeText(1232)}));
        QVERIFY(!dialog.LibraryChanged);
    }

    void add_rootWriteFailure_showsItsTextAndChangesNothing()
    {
        Fixture f;
        // With no library folder the write of Name.txt fails. The error text carries the path and
        // the ENOENT message.
        QDir(f.lib).removeRecursively();   // no library folder: the write fails
        TMF_AddCodeLibrary dialog;
        dialog.SelectionStream = "x\r\n";
        dialog.ProgramFolder = f.exe;
        f.prompts().setDialogHook([&](QWidget* d) {
            typeInto(d, "Edit1", "Name");
            press(d, "Button1");
            return 0;
        });
        nv::prompts().execDialog(&dialog);
        QCOMPARE(f.errors(), QStringList{nv::cannotSaveText(f.lib + "/Name.txt", QString::fromLocal8Bit(std::strerror(ENOENT)))});
        QVERIFY(!dialog.LibraryChanged);
    }

    void add_editButton_changesShowHereAndReachTheOpener()
    {
        Fixture f(Files{{"Cat/", ""}});
        TMF_AddCodeLibrary dialog;
        dialog.ProgramFolder = f.exe;
        // Main is set so that the Edit button can open the Edit dialog from inside this one.
        dialog.Main = nv::test::mainWindow();
        bool rebuilt = false;
        f.prompts().setDialogHook([&](QWidget* d) {
            // The hook runs again for the Edit dialog opened by Button2, within the first call.
            // Adding the root folder "Fresh" there sets its change flag.
            if (auto* edit = qobject_cast<TMF_EditCodeLibrary*>(d)) {
                typeInto(edit, "Edit3", "Fresh");
                press(edit, "Button6");
                return 0;
            }
            press(d, "Button2");
            auto* tree = child<QTreeWidget>(d, "TreeView1");
            // Read after the Edit dialog has closed: the Add dialog rebuilt its tree from the
            // changed library.
            rebuilt = !tree->findItems("Fresh", Qt::MatchExactly).isEmpty();
            return 0;
        });
        nv::prompts().execDialog(&dialog);
        // The Edit dialog's change reaches this dialog's LibraryChanged, so its own opener can
        // rebuild too.
        QVERIFY(dialog.LibraryChanged);
        QVERIFY(rebuilt);
        QVERIFY(f.exists("Fresh"));
        QVERIFY(dialog.library().NodeFolders.contains(f.lib + "/Fresh"));
    }
};

// Builds the application object and runs every private slot, feeding each test its rows from the
// matching _data slot.
QTEST_MAIN(CodeLibraryDialogsTest)
#include "tst_codelibrarydialogs.moc"
