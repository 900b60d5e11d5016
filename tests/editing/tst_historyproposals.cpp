// The history boxes of Go to Line, Find and Replace while their list of proposals is open (the typed
// text begins an entry of the history): one Enter acts on the typed text, and a click on OK is not
// taken by the list. Keys and clicks go through the dialog's window, as the window system delivers
// them, so the open list receives them first as it does for a user.
#include "SearchFixture.h"

#include "editing/GoToLineDialog.h"
#include "support/WaitBounds.h"

#include <QAbstractItemView>
#include <QCompleter>

using filetest::Ide;

namespace {

const QString SearchKey = QStringLiteral("\\Search");

QString fortyLines()
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("print %1; # ab%1").arg(i);
    return lines.join('\n');
}

// Fills a history with one entry, the others empty.
void storeHistory(Ide& ide, const QString& prefix, int length, const QString& entry)
{
    ide.store().write(SearchKey, prefix + "1", entry);
    for (int n = 2; n <= length; ++n)
        ide.store().write(SearchKey, prefix + QString::number(n), "-");
}

enum class Close { Enter, ClickOk };

struct Seen {
    bool proposed = false;      // the list of proposals was open when the answer was given
    bool closedAtOnce = false;  // the dialog had closed right after it
};

// Shows the dialog, types the text into the box with the window's keys and closes it as asked.
int typeAndClose(QDialog* d, QComboBox* box, QPushButton* ok, const QString& text, Close close, Seen& seen,
                 const std::function<void()>& shown = {})
{
    d->show();
    d->activateWindow();
    if (!QTest::qWaitForWindowActive(d))
        return -1;
    if (shown)
        shown();
    box->setFocus();
    box->lineEdit()->selectAll();
    QWindow* window = d->windowHandle();
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(window, char(c.unicode()));
    QAbstractItemView* list = box->completer() ? box->completer()->popup() : nullptr;
    if (!list || !QTest::qWaitFor([list] { return list->isVisible(); }, nv::test::ProcessBound))
        return -2;
    seen.proposed = true;
    if (close == Close::Enter)
        QTest::keyClick(window, Qt::Key_Return);
    else
        QTest::mouseClick(window, Qt::LeftButton, {}, ok->mapTo(d, ok->rect().center()));
    seen.closedAtOnce = !d->isVisible();
    return d->result();
}

// What the open list of proposals covers of the dialog's buttons: the names of those it lies over.
QStringList buttonsUnder(QDialog* d, QAbstractItemView* list)
{
    QStringList covered;
    const QRect shown(list->mapToGlobal(QPoint(0, 0)), list->size());
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && shown.intersects(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
            covered << b->objectName();
    }
    return covered;
}

} // namespace

Q_DECLARE_METATYPE(Close)

class HistoryProposalsTest : public QObject {
    Q_OBJECT
private slots:
    void goToLine_data()
    {
        QTest::addColumn<Close>("close");
        QTest::newRow("one Enter") << Close::Enter;
        QTest::newRow("a click on OK") << Close::ClickOk;
    }
    // "5000" in the history, "5" typed: the caret goes to line 5 at once.
    void goToLine()
    {
        QFETCH(Close, close);
        Ide ide;
        TMF_Cod* w = newScript(ide, fortyLines());
        QVERIFY(w);
        storeHistory(ide, "G", 10, "5000");
        Seen seen;
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            auto* d = qobject_cast<TMF_GotoLineNumber*>(dialog);
            return d ? typeAndClose(d, d->ComboBox1, d->Button1, "5", close, seen) : int(QDialog::Rejected);
        });
        QTest::keyClick(w->editor(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(seen.proposed);
        QVERIFY(seen.closedAtOnce);
        QCOMPARE(w->editor()->caretPosition(), (nv::TextPosition{4, 0}));
        QCOMPARE(ide.store().read(SearchKey, "G1"), QString("5"));
        QVERIFY(ide.prompts().messageTexts().isEmpty());
    }

    void listLeavesButtonsFree_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Go to Line") << "Go to Line";
        QTest::newRow("Find") << "Find";
        QTest::newRow("Replace") << "Replace";
    }
    // "5000" and "5" in a history, "5" typed: the list of both proposals opens where it leaves every
    // button of the dialog free, and a click where OK shows reaches OK.
    void listLeavesButtonsFree()
    {
        QFETCH(QString, dialog);
        Ide ide;
        TMF_Cod* w = newScript(ide, fortyLines());
        QVERIFY(w);
        for (const char* prefix : {"G", "F", "T"}) {
            const int length = QString(prefix) == "G" ? 10 : 30;
            storeHistory(ide, prefix, length, "5000");
            ide.store().write(SearchKey, QString(prefix) + "2", "5");
        }
        storeHistory(ide, "R", 30, "-");
        QStringList covered{"not checked"};
        bool listShown = false;
        const auto check = [&](QDialog* d, QComboBox* box, QPushButton* ok) {
            d->show();
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d))
                return -1;
            box->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClick(d->windowHandle(), Qt::Key_Backspace);
            QTest::keyClick(d->windowHandle(), '5');
            QAbstractItemView* list = box->completer()->popup();
            if (!QTest::qWaitFor([list] { return list->isVisible(); }, nv::test::ProcessBound))
                return -2;
            listShown = list->model()->rowCount() == 2;
            covered = buttonsUnder(d, list);
            // The click, where OK shows, as the window system delivers it: to the open list first.
            QSignalSpy pressed(ok, &QPushButton::clicked);
            const QPoint at = ok->mapToGlobal(ok->rect().center());
            QTest::mouseClick(list->window()->windowHandle(), Qt::LeftButton, {}, list->window()->mapFromGlobal(at));
            if (pressed.count() != 1)
                covered << "the click missed OK";
            return d->isVisible() ? int(QDialog::Rejected) : d->result();
        };
        ide.prompts().setDialogHook([&](QWidget* shown) {
            if (auto* d = qobject_cast<TMF_GotoLineNumber*>(shown))
                return check(d, d->ComboBox1, d->Button1);
            if (auto* d = qobject_cast<TMF_Search*>(shown))
                return check(d, d->ComboBox1, d->Button1);
            if (auto* d = qobject_cast<TMF_Replace*>(shown))
                return check(d, d->ComboBox1, d->Button1);
            return int(QDialog::Rejected);
        });
        ide.prompts().pushMessageAnswer(nv::Prompts::No);   // Replace's question, should it come
        if (dialog == "Go to Line")
            QTest::keyClick(w->editor(), Qt::Key_G, Qt::ControlModifier);
        else
            QVERIFY(ide.click(dialog == "Find" ? "Find2" : "Replace2"));
        QVERIFY(listShown);
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(", ")));
    }

    void find_data()
    {
        QTest::addColumn<Close>("close");
        QTest::addColumn<bool>("replace");
        QTest::newRow("Find, one Enter") << Close::Enter << false;
        QTest::newRow("Find, a click on OK") << Close::ClickOk << false;
        QTest::newRow("Replace, one Enter") << Close::Enter << true;
    }
    // "ab3" in the history, "ab" typed: the search (or the replacement) takes "ab" at once.
    void find()
    {
        QFETCH(Close, close);
        QFETCH(bool, replace);
        Ide ide;
        TMF_Cod* w = newScript(ide, fortyLines());
        QVERIFY(w);
        storeHistory(ide, "F", 30, "ab3");
        storeHistory(ide, "T", 30, "ab3");
        storeHistory(ide, "R", 30, "-");
        Seen seen;
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            if (auto* d = qobject_cast<TMF_Search*>(dialog))
                return typeAndClose(d, d->ComboBox1, d->Button1, "ab", close, seen);
            if (auto* d = qobject_cast<TMF_Replace*>(dialog))
                return typeAndClose(d, d->ComboBox1, d->Button1, "ab", close, seen, [d] { d->ComboBox2->setEditText("AB"); });
            return int(QDialog::Rejected);
        });
        w->editor()->moveCaret(0, 0);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);   // Replace: "Replace this occurence of 'ab'?"
        QVERIFY(ide.click(replace ? "Replace2" : "Find2"));
        QVERIFY(seen.proposed);
        QVERIFY(seen.closedAtOnce);
        if (replace) {
            QCOMPARE(w->editor()->lineText(0), QString("print 1; # AB1"));
        } else {
            QCOMPARE(w->editor()->selectionLines(), QStringList{"ab"});
            QCOMPARE(w->editor()->selectionRange()->firstLine, 0);
        }
        QCOMPARE(ide.store().read(SearchKey, replace ? "T1" : "F1"), QString("ab"));
        QCOMPARE(ide.prompts().unusedAnswers(), replace ? 0 : 1);
    }
};

QTEST_MAIN(HistoryProposalsTest)
#include "tst_historyproposals.moc"
