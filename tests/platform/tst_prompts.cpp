// The Prompts seam: the real Qt dialogs (driven with keys and clicks while they are up), the wrappers,
// and the scripted prompts tests use everywhere else.
#include "platform/Prompts.h"
#include "support/ScriptedPrompts.h"
#include "support/WaitBounds.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using nv::Prompts;
using nv::test::ScriptedPrompts;

namespace {

// Runs `act` on the modal dialog of type T as soon as it is up (from the dialog's own event loop).
template <typename T>
void whenShown(std::function<void(T*)> act, bool* reached = nullptr)
{
    // Polls with a heap timer that has no parent, because the caller then blocks inside the prompt
    // call and only the dialog's own nested event loop can run these checks. The timer ends itself
    // only when a modal widget of type T becomes active.
    auto* timer = new QTimer;
    // Ten milliseconds keeps the wait for a freshly shown dialog short. A tick that finds no
    // dialog costs only one cast.
    timer->setInterval(10);
    // The lambda copies `act` and the raw pointers. It outlives the caller's statement that set it
    // up, because the test function has moved on into the blocking prompt call.
    QObject::connect(timer, &QTimer::timeout, [timer, act, reached] {
        // qobject_cast returns null for any other kind of modal widget, so the timer keeps
        // polling. With T as QDialog, every dialog subclass matches.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopping before `act` runs matters because `act` may spin nested loops, through
            // waitUntil or a message box. A running timer would fire again inside them and drive
            // the dialog twice.
            timer->stop();
            // deleteLater, not delete: the timer's own timeout lambda is still executing here.
            timer->deleteLater();
            // Lets a test prove that the dialog really appeared. Otherwise its captured values
            // could stay at their initial values and still be compared.
            if (reached)
                *reached = true;
            // Whatever `act` does that closes the dialog (a click, Esc, Return) ends the dialog's
            // loop and returns control to the prompt call.
            act(d);
        }
    });
    // Starts only the polling. Nothing happens until the caller enters an event loop, which the
    // prompt call provides.
    timer->start();
}

// Spins the event loop until `cond` holds or `ms` milliseconds pass. The default bound comes from
// the shared test wait limits.
bool waitUntil(const std::function<bool()>& cond, int ms = nv::test::ProcessBound)
{
    // The clock is measured from the first check, so the wait is bounded even if each
    // processEvents pass returns at once.
    QElapsedTimer t;
    t.start();
    // Each pass handles events for at most 20 ms, so `cond` is re-checked often while the file
    // system model fills in.
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Evaluated once more so that a condition that turned true during the last pass still counts,
    // even after the time ran out.
    return cond();
}

// Returns the entry names the widget-based file dialog currently shows, sorted. The list is empty
// when the dialog has no such view or the view has no model yet.
QStringList listedNames(QFileDialog* dlg)
{
    QStringList names;
    // "listView" is the object name of the list in Qt's own non-native file dialog. A native
    // dialog has no such child.
    auto* view = dlg->findChild<QListView*>("listView");
    // Both pointers are checked because the view can exist before its model is set.
    if (!view || !view->model())
        return names;
    // The root index is the folder being shown. Rows under the model's invisible root would be the
    // file system roots instead.
    const QModelIndex root = view->rootIndex();
    // Column 0 holds the file name. The other columns hold size, type and date.
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        names << view->model()->index(r, 0, root).data().toString();
    // Sorted because the file system model adds rows in whatever order its background scan finds
    // them.
    names.sort();
    return names;
}

} // namespace

// Drives the real dialogs with QTest key and mouse events while they are up. It then checks
// ScriptedPrompts, which the other tests use in place of dialogs.
class TestPrompts : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so a ScriptedPrompts installed by one test never answers the next
    // test's real dialogs.
    void init() { nv::installPrompts(nullptr); }
    // Leaves the real prompts installed after the last test.
    void cleanupTestCase() { nv::installPrompts(nullptr); }

    // With nothing installed, the prompts in use must not be scripted. Installing one must take
    // effect at once.
    void prompts_withoutInstalled_isTheRealOne()
    {
        // dynamic_cast on the reference's address gives null when the object is not a
        // ScriptedPrompts.
        QVERIFY(dynamic_cast<ScriptedPrompts*>(&nv::prompts()) == nullptr);
        nv::installPrompts(std::make_unique<ScriptedPrompts>());
        QVERIFY(dynamic_cast<ScriptedPrompts*>(&nv::prompts()) != nullptr);
    }

    // Pairs each Prompts icon with the QMessageBox icon the real box must show. Both are stored as
    // int so QTest can fetch them.
    void message_showsSystemTextIconAndCaption_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("expectedIcon");
        QTest::newRow("error") << int(Prompts::Icon::Error) << int(QMessageBox::Critical);
        QTest::newRow("information") << int(Prompts::Icon::Information) << int(QMessageBox::Information);
        QTest::newRow("warning") << int(Prompts::Icon::Warning) << int(QMessageBox::Warning);
        QTest::newRow("question") << int(Prompts::Icon::Question) << int(QMessageBox::Question);
        QTest::newRow("none") << int(Prompts::Icon::None) << int(QMessageBox::NoIcon);
    }
    // Checks that the real box shows the text with its line breaks, the mapped icon, and a title
    // drawn from the application display name when no caption is given.
    void message_showsSystemTextIconAndCaption()
    {
        QFETCH(int, icon);
        QFETCH(int, expectedIcon);
        // Gives the default title something to check. The test accepts any title that begins with
        // this name.
        QGuiApplication::setApplicationDisplayName("Norvane");
        QString text, title;
        int shownIcon = -1;
        bool reached = false;
        // Everything is read while the box is up, because the box is gone once message() returns.
        whenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            shownIcon = box->icon();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }, &reached);
        // The text is passed with a "\r\n" break. The box is expected to show "\n", so the
        // Windows-style pair turns into a single line break.
        const int answer = nv::prompts().message("You can work only with\r\none copy of the program.",
                                                 Prompts::Icon(icon), Prompts::Ok);
        // Without this check, a box that never appeared would only be caught by the less clear
        // comparisons below.
        QVERIFY(reached);
        QCOMPARE(answer, int(Prompts::Ok));
        QCOMPARE(text, QString("You can work only with\none copy of the program."));
        QCOMPARE(shownIcon, expectedIcon);
        QVERIFY(title.startsWith("Norvane"));
    }

    // A caption passed to message() becomes the whole window title, with no display name added.
    void message_givenCaption_isTheTitle()
    {
        QString title;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            // Esc closes an Ok-only box. The answer is not checked here.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        nv::prompts().message("x", Prompts::Icon::Warning, Prompts::Ok, "Confirm");
        QCOMPARE(title, QString("Confirm"));
    }

    // Esc answers with the least committal button offered. Ok alone gives Ok, Yes/No gives No, and
    // any set holding Cancel gives Cancel.
    void message_answers_data()
    {
        QTest::addColumn<int>("buttons");
        // 0 is free to mean Esc because every Button is a nonzero flag.
        QTest::addColumn<int>("press");   // a Button to click, or 0 for Esc
        QTest::addColumn<int>("expected");
        // Button sets are bit masks: yn holds two flags and ync holds three.
        const int yn = Prompts::Yes | Prompts::No, ync = yn | Prompts::Cancel;
        QTest::newRow("Esc on Ok") << int(Prompts::Ok) << 0 << int(Prompts::Ok);
        QTest::newRow("Esc on Yes/No") << yn << 0 << int(Prompts::No);
        QTest::newRow("Esc on Yes/No/Cancel") << ync << 0 << int(Prompts::Cancel);
        QTest::newRow("Esc on Ok/Cancel") << int(Prompts::Ok | Prompts::Cancel) << 0 << int(Prompts::Cancel);
        QTest::newRow("click Yes") << ync << int(Prompts::Yes) << int(Prompts::Yes);
        QTest::newRow("click No") << ync << int(Prompts::No) << int(Prompts::No);
        QTest::newRow("click Cancel") << int(Prompts::Ok | Prompts::Cancel) << int(Prompts::Cancel) << int(Prompts::Cancel);
    }
    // Presses Esc or clicks the named button, then checks the answer and that the box showed
    // exactly the buttons asked for.
    void message_answers()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, expected);
        QStringList shownButtons;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            // Records each shown button as its QMessageBox standard button code. Only the count is
            // compared below.
            for (QAbstractButton* b : box->buttons())
                shownButtons << QString::number(box->standardButton(b));
            if (press == 0) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // Maps the Prompts flag to the QMessageBox button to click. Anything else falls back
            // to Ok.
            const QMessageBox::StandardButton sb = press == Prompts::Yes ? QMessageBox::Yes
                : press == Prompts::No                                 ? QMessageBox::No
                : press == Prompts::Cancel                             ? QMessageBox::Cancel
                                                                       : QMessageBox::Ok;
            QTest::mouseClick(box->button(sb), Qt::LeftButton);
        });
        QCOMPARE(nv::prompts().message("Save changes?", Prompts::Icon::Question, buttons), expected);
        // One shown button per flag set. For Yes|No|Cancel, qPopulationCount gives 3, so the box
        // may add no extra button.
        QCOMPARE(shownButtons.size(), qPopulationCount(quint32(buttons)));
    }

    // "Enter" accepts the typed text and "Esc" cancels.
    void input_typedValue_orCancel_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Enter") << true;
        QTest::newRow("Esc") << false;
    }
    // The value passed in fills the field. It is changed only when the user accepts.
    void input_typedValue_orCancel()
    {
        QFETCH(bool, accept);
        QString initial;
        whenShown<QInputDialog>([&](QInputDialog* dlg) {
            // The input dialog has a single line edit, so the first QLineEdit child is the one
            // used.
            auto* edit = dlg->findChild<QLineEdit*>();
            // Records the starting text, which must be the caller's "7".
            initial = edit->text();
            // Selecting all first makes the typed "42" replace the "7" instead of giving "742".
            edit->selectAll();
            QTest::keyClicks(edit, "42");
            QTest::keyClick(edit, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        QString value = "7";
        // input() returns true on Return and false on Esc.
        QCOMPARE(nv::prompts().input("Go to Line", "Line number:", value), accept);
        QCOMPARE(initial, QString("7"));
        // On cancel the caller's variable keeps its old value.
        QCOMPARE(value, accept ? QString("42") : QString("7"));
    }

    // Checks that the open dialog is Qt's own widget dialog, starts on the filter picked by
    // filterIndex, matches patterns regardless of case, and writes back the index of the filter
    // finally used.
    void openFile_nonNative_filterIndexKnown_patternsIgnoreCase()
    {
        QTemporaryDir dir;
        // Three names end in .pl with different case, and one does not, so a case-sensitive match
        // would list fewer than three.
        for (const char* name : { "a.PL", "b.pl", "c.txt", "d.Pl" }) {
            QFile f(dir.filePath(name));
            // Opening for writing creates an empty file. QFile closes it when it goes out of
            // scope.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        bool native = true;
        QString initialFilter;
        QStringList perlListed;
        whenShown<QFileDialog>([&](QFileDialog* dlg) {
            // The widget lookups below need the non-native dialog, so the test records which kind
            // came up.
            native = !dlg->testOption(QFileDialog::DontUseNativeDialog);
            // With filterIndex 1 the dialog must start on the second filter, "Text files (*.txt)".
            initialFilter = dlg->selectedNameFilter();
            // "fileTypeCombo" is the filter list of Qt's widget file dialog.
            auto* combo = dlg->findChild<QComboBox*>("fileTypeCombo");
            combo->setCurrentIndex(0);
            // setCurrentIndex does not emit activated. The dialog applies a new filter on
            // activated, so the signal is emitted as a user's pick would emit it.
            emit combo->activated(0);      // as a user's choice in the list
            // The directory model fills in the background. The test waits for the three .pl files
            // before reading the list.
            waitUntil([&] { return listedNames(dlg).size() == 3; });
            perlListed = listedNames(dlg);
            auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
            // Typing the full name and pressing Return accepts it.
            QTest::keyClicks(name, "d.Pl");
            QTest::keyClick(name, Qt::Key_Return);
        });
        Prompts::FileRequest r;
        r.caption = "Open";
        r.folder = dir.path();
        r.filter = "Perl files (*.pl);;Text files (*.txt);;All files (*)";
        // The index is zero-based: 1 selects "Text files".
        r.filterIndex = 1;
        const QString chosen = nv::prompts().openFile(r);
        // If the dialog had been native, the findChild lookups would have found nothing, so this
        // check explains such a failure.
        QVERIFY(!native);
        QCOMPARE(initialFilter, QString("Text files (*.txt)"));
        // "a.PL" and "d.Pl" are listed under "*.pl", so matching ignores case.
        QCOMPARE(perlListed, (QStringList { "a.PL", "b.pl", "d.Pl" }));
        QCOMPARE(chosen, dir.filePath("d.Pl"));
        // The filter in use when the dialog closed, "Perl files" at index 0, is written back into
        // the request.
        QCOMPARE(r.filterIndex, 0);
    }

    // An open dialog with a default suffix takes a typed name whose file exists only with the suffix;
    // a name that names no file either way is refused by the dialog, which stays up.
    void openFile_nameWithoutItsSuffix_opensTheFileWithIt_data()
    {
        // "typed" is what the user enters. "chosen" is the file name expected back, and an empty
        // name means the dialog refuses the name.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        // Only "q1.mrb" exists, so "q1" opens it.
        QTest::newRow("no extension") << "q1" << "q1.mrb";
        // Only "notes.txt.mrb" exists, so a name with another extension still gets ".mrb".
        QTest::newRow("another extension") << "notes.txt" << "notes.txt.mrb";
        QTest::newRow("with the extension") << "q1.mrb" << "q1.mrb";
        // Both "plain" and "plain.mrb" exist, and the suffixed file is the one opened.
        QTest::newRow("a name without a dot takes the suffix") << "plain" << "plain.mrb";
        // Neither "q2" nor "q2.mrb" exists, so the dialog refuses the name.
        QTest::newRow("no such file") << "q2" << "";
    }
    // Types the name, presses Return, and closes whatever is left up: a refusal box, then the
    // dialog. openFile() can then return.
    void openFile_nameWithoutItsSuffix_opensTheFileWithIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        // The files that exist on disk for the rows above.
        for (const char* name : {"q1.mrb", "notes.txt.mrb", "plain", "plain.mrb"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        bool stayedUp = false;
        whenShown<QFileDialog>([&](QFileDialog* dlg) {
            auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
            QTest::keyClicks(name, typed);
            // A refused name shows the dialog's own "File not found" box; it is closed, then the dialog.
            QTimer::singleShot(0, dlg, [&, dlg] {
                // A message box active at this point is the refusal, which shows that the dialog
                // stayed up.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    stayedUp = true;
                    box->accept();
                }
                // The second hop runs after the box has closed. It rejects the file dialog only if
                // it is still visible, so an accepted name is left alone.
                QTimer::singleShot(0, dlg, [dlg] {
                    if (dlg->isVisible())
                        dlg->reject();
                });
            });
            // On an accepted name this closes the dialog, and the queued timer finds neither a box
            // nor a visible dialog.
            QTest::keyClick(name, Qt::Key_Return);
        });
        Prompts::FileRequest r;
        r.folder = dir.path();
        r.filter = "Input Values (*.mrb)";
        r.defaultSuffix = "mrb";
        // defaultSuffix "mrb" is what lets a typed name resolve to the .mrb file.
        const QString result = nv::prompts().openFile(r);
        QCOMPARE(result, chosen.isEmpty() ? QString() : dir.filePath(chosen));
        // The refusal box appears exactly for the row that expects no file.
        QCOMPARE(stayedUp, chosen.isEmpty());
    }

    // Cancelling returns an empty path and leaves the caller's filterIndex as it was.
    void openFile_cancel_keepsFilterIndex()
    {
        whenShown<QFileDialog>([](QFileDialog* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
        Prompts::FileRequest r;
        r.filter = "Perl files (*.pl);;All files (*)";
        r.filterIndex = 1;
        QCOMPARE(nv::prompts().openFile(r), QString());
        // Compare the accepted case in the earlier test, where the index was overwritten.
        QCOMPARE(r.filterIndex, 1);
    }

    // A bare name typed into the save dialog comes back with the default suffix, "new" giving
    // "new.pl".
    void saveFile_addsDefaultSuffix()
    {
        QTemporaryDir dir;
        whenShown<QFileDialog>([](QFileDialog* dlg) {
            auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
            // Cleared first so that any name the dialog filled in is not kept in front of the
            // typed text.
            name->clear();
            QTest::keyClicks(name, "new");
            QTest::keyClick(name, Qt::Key_Return);
        });
        Prompts::FileRequest r;
        r.folder = dir.path();
        r.filter = "Perl files (*.pl)";
        r.defaultSuffix = "pl";
        // The full path in the chosen folder, with the suffix added.
        QCOMPARE(nv::prompts().saveFile(r), dir.filePath("new.pl"));
    }

    // Clicking Open with nothing typed accepts the folder being shown. The folder prompt must also
    // use the widget dialog.
    void folder_acceptsTheShownFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        bool native = true;
        whenShown<QFileDialog>([&](QFileDialog* dlg) {
            native = !dlg->testOption(QFileDialog::DontUseNativeDialog);
            // "buttonBox" is the button row of Qt's widget file dialog. In folder mode its accept
            // button is the Open standard button.
            auto* buttons = dlg->findChild<QDialogButtonBox*>("buttonBox");
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
        const QString chosen = nv::prompts().folder("Choose", dir.filePath("sub"));
        QVERIFY(!native);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(dir.filePath("sub")).canonicalFilePath());
    }

    // execDialog() shows the given dialog modally and returns its exec() result.
    void execDialog_runsTheDialogModally()
    {
        QDialog dlg;
        // Parented to the dialog, so it is destroyed with the dialog on the stack.
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        bool wasVisible = false;
        // A plain QDialog is itself the type waited for. Any active modal dialog matches.
        whenShown<QDialog>([&](QDialog* d) {
            wasVisible = d->isVisible();
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // Clicking Ok fires accepted, which calls accept(), so exec() returns Accepted.
        QCOMPARE(nv::prompts().execDialog(&dlg), int(QDialog::Accepted));
        QVERIFY(wasVisible);
        QVERIFY(!dlg.isVisible());
    }

    // "which" picks a wrapper. The other columns hold the icon, the buttons and the answer it must
    // pass to the installed prompts.
    void wrappers_showTheRightKindOfBox_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultAnswer");
        // Information and error boxes offer only Ok. askYesNoCancel defaults to Cancel and
        // askYesNo to No, matching the Esc answers of the real box.
        QTest::newRow("showInformation") << 0 << int(Prompts::Icon::Information) << int(Prompts::Ok) << int(Prompts::Ok);
        QTest::newRow("showError") << 1 << int(Prompts::Icon::Error) << int(Prompts::Ok) << int(Prompts::Ok);
        QTest::newRow("askYesNoCancel") << 2 << int(Prompts::Icon::Question)
                                        << int(Prompts::Yes | Prompts::No | Prompts::Cancel) << int(Prompts::Cancel);
        QTest::newRow("askYesNo") << 3 << int(Prompts::Icon::Question) << int(Prompts::Yes | Prompts::No)
                                  << int(Prompts::No);
    }
    // Runs each wrapper against a ScriptedPrompts with nothing queued, so every call records what
    // it asked for and receives the default answer.
    void wrappers_showTheRightKindOfBox()
    {
        QFETCH(int, which);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, defaultAnswer);
        auto owned = std::make_unique<ScriptedPrompts>();
        // The raw pointer is taken before ownership moves into installPrompts, and stays valid
        // while that store holds the object.
        ScriptedPrompts* p = owned.get();
        // From here on, the global prompts used by the wrappers is this instance.
        nv::installPrompts(std::move(owned));
        int answer = Prompts::Ok;
        switch (which) {
        case 0: nv::showInformation("Info\r\ntext"); break;
        case 1: nv::showError("Error text"); break;
        case 2: answer = nv::askYesNoCancel("Save?"); break;
        case 3: answer = nv::askYesNo("Sure?"); break;
        }
        // Each wrapper shows exactly one prompt.
        QCOMPARE(p->shown().size(), 1);
        const auto& s = p->last();
        QCOMPARE(int(s.icon), icon);
        QCOMPARE(s.buttons, buttons);
        QCOMPARE(s.answer, defaultAnswer);
        QCOMPARE(answer, defaultAnswer);
        // The answer came from the default, not from a queued answer.
        QVERIFY(!s.scripted);
        // The scripted prompts record the text unchanged, while the real box shows "\r\n" as "\n".
        if (which == 0)
            QCOMPARE(s.text, QString("Info\r\ntext"));   // recorded as the program passed it
    }

    // Queued answers are used in order. Once the queue is empty, each call falls back to a
    // default: No for a Yes/No message and cancel for input.
    void scripted_answersInOrder_thenDefaults()
    {
        ScriptedPrompts p;
        p.pushMessageAnswer(Prompts::Yes);
        p.pushMessageAnswer(Prompts::No);
        p.pushInput("abc");
        p.pushInputCancel();
        QCOMPARE(p.message("1", Prompts::Icon::Question, Prompts::Yes | Prompts::No), int(Prompts::Yes));
        QCOMPARE(p.message("2", Prompts::Icon::Question, Prompts::Yes | Prompts::No), int(Prompts::No));
        // The third message finds the queue empty and gets No.
        QCOMPARE(p.message("3", Prompts::Icon::Question, Prompts::Yes | Prompts::No), int(Prompts::No));
        QString v = "x";
        QVERIFY(p.input("c", "p", v));
        QCOMPARE(v, QString("abc"));
        QVERIFY(!p.input("c", "p", v));
        QCOMPARE(v, QString("abc"));
        // The queue is empty, and the caller's value stays "abc".
        QVERIFY(!p.input("c", "p", v));   // default: cancel
        QCOMPARE(p.messageTexts(), (QStringList { "1", "2", "3" }));
        QCOMPARE(p.messages().at(2).scripted, false);
        // Every queued answer was consumed, so none were left over.
        QCOMPARE(p.unusedAnswers(), 0);
    }

    // Checks that queued file answers set the request's filterIndex, while the record keeps the
    // index as asked, and the defaults of unscripted folder, font and colour prompts.
    void scripted_fileAnswers_setFilterIndex()
    {
        ScriptedPrompts p;
        // The second argument is the filter index to report as chosen. pushFile("") stands for a
        // cancelled dialog.
        p.pushFile("/a/b.pl", 2);
        p.pushFile("");                  // cancel
        p.pushSaveFile("/a/c.txt");
        Prompts::FileRequest r;
        r.filter = "A (*.a);;B (*.b);;C (*.c)";
        QCOMPARE(p.openFile(r), QString("/a/b.pl"));
        QCOMPARE(r.filterIndex, 2);
        // The record holds the request as it was asked, with index 0, before the answer changed
        // it.
        QCOMPARE(p.last().request.filterIndex, 0);   // recorded as asked
        QCOMPARE(p.openFile(r), QString());
        // A cancelled open leaves the index where the previous answer put it.
        QCOMPARE(r.filterIndex, 2);
        QCOMPARE(p.saveFile(r), QString("/a/c.txt"));
        // An unscripted folder prompt returns empty and records the starting folder as its value.
        QCOMPARE(p.folder("F", "/start"), QString());
        QCOMPARE(p.last().value, QString("/start"));
        QFont f("Courier New", 10);
        // An unscripted font prompt returns false.
        QVERIFY(!p.font(f));
        QColor c(Qt::red);
        p.pushColor(Qt::blue);
        QVERIFY(p.color(c));
        QCOMPARE(c, QColor(Qt::blue));
    }

    // Checks that the hook receives the dialog while it is visible, that the dialog's own result
    // wins once the hook has closed it, and that a queued result is applied as if the dialog were
    // accepted.
    void scripted_execDialog_hookDrivesTheVisibleDialog()
    {
        ScriptedPrompts p;
        QDialog dlg;
        dlg.setObjectName("MF_Options");
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        bool visibleInHook = false;
        // The hook runs with the dialog shown, so it can click its buttons like a user.
        p.setDialogHook([&](QWidget* w) {
            visibleInHook = w->isVisible();
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
            // The hook's own return value is ignored here because the click already closed the
            // dialog as Accepted.
            return int(QDialog::Rejected);   // the dialog's own result counts once it closed itself
        });
        // Accepted comes from the dialog's own result, since the hook returned Rejected.
        QCOMPARE(p.execDialog(&dlg), int(QDialog::Accepted));
        QVERIFY(visibleInHook);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(p.last().dialogName, QString("MF_Options"));

        // A second instance, so its queue holds only the result pushed here.
        ScriptedPrompts q;
        q.pushDialogResult(QDialog::Accepted);
        int accepted = 0;
        // Connected only now, so only this run's accept is counted.
        connect(&dlg, &QDialog::accepted, this, [&] { ++accepted; });
        QCOMPARE(q.execDialog(&dlg), int(QDialog::Accepted));
        QCOMPARE(accepted, 1);
        QVERIFY(!dlg.isVisible());
        // With the queue empty, execDialog() returns Rejected.
        QCOMPARE(q.execDialog(&dlg), int(QDialog::Rejected));   // nothing scripted
    }
};

// QTEST_MAIN makes a QApplication, which the real dialogs need.
QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
