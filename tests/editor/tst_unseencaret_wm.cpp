// The tip beside a caret in a long line's unseen part, under a real window manager: the tip is a window
// of its own over every other, so it must never stand over another window the user turns to, and never
// take a click. A click on it reaches the editor under it; another window made the active one over it,
// or its window minimised, takes it off the screen, and a click there reaches that other window.
#include <QtTest>

#include "editor/PerlLexer.h"
#include "editor/ScriptEditor.h"
#include "support/WaitBounds.h"
#include "support/X11Frames.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QMouseEvent>

using SB = QsciScintillaBase;

namespace {

// Counts the left-button presses a widget gets.
class Presses final : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            ++count;
        return false;
    }
};

bool activate(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, nv::test::DisplayBound);
}

// The tip's window while it is on the screen (Scintilla makes one for each tip it shows).
QWidget* tipOf(nv::ScriptEditor* editor)
{
    for (QWidget* child : editor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->inherits("QsciSciCallTip") && child->isVisible())
            return child;
    return nullptr;
}

struct Fixture {
    nv::ScriptEditor editor;
    int needle = 0;
    Fixture()
    {
        editor.setHighlighter(new nv::PerlLexer(&editor));
        editor.setGeometry(100, 100, 700, 400);
        const QByteArray run(40000, 'a');
        editor.loadUtf8("my $y = q{" + run + " needle tail};\nprint 1;\n# more\n# lines\n");
        needle = 10 + run.size() + 1;
    }
    // The caret in the unseen part (as Find puts it there), the editor active and focused: the tip shown.
    QWidget* tipShown()
    {
        if (!activate(&editor))
            return nullptr;
        editor.setFocus();
        editor.select(0, needle, 0, needle + 6);
        if (!QTest::qWaitFor([&] { return tipOf(&editor) != nullptr; }, nv::test::DisplayBound))
            return nullptr;
        return tipOf(&editor);
    }
};

} // namespace

class UnseenCaretWmTest : public QObject {
    Q_OBJECT
private slots:
    void clickOnTheTip_reachesTheEditorUnderIt()
    {
        Fixture f;
        QWidget* tip = f.tipShown();
        QVERIFY(tip);
        const QPoint at = f.editor.viewport()->mapFromGlobal(tip->geometry().center());
        QVERIFY(f.editor.viewport()->rect().contains(at));
        Presses presses;
        f.editor.viewport()->installEventFilter(&presses);
        // (Bounded short: a tip that takes the pointer stays where it is.)
        QVERIFY2(nv::test::x11Click(f.editor.viewport(), at, 20000), "the tip stands in front of the editor for the pointer");
        QTRY_COMPARE_WITH_TIMEOUT(presses.count, 1, nv::test::DisplayBound);
    }

    void anotherWindowOverIt_tipGoesAndTheClickReachesThatWindow()
    {
        Fixture f;
        QWidget* tip = f.tipShown();
        QVERIFY(tip);
        const QPoint tipCentre = tip->geometry().center();
        QLabel other(QStringLiteral("another window"));
        other.setGeometry(QRect(tipCentre - QPoint(150, 60), QSize(300, 120)));
        QVERIFY(activate(&other));
        QTRY_VERIFY_WITH_TIMEOUT(!tipOf(&f.editor), nv::test::DisplayBound);
        QVERIFY(!f.editor.SendScintilla(SB::SCI_CALLTIPACTIVE));
        Presses presses;
        other.installEventFilter(&presses);
        const QPoint at = other.mapFromGlobal(tipCentre);
        QVERIFY(other.rect().contains(at));
        QVERIFY2(nv::test::x11Click(&other, at), "something stands in front of the other window");
        QTRY_COMPARE_WITH_TIMEOUT(presses.count, 1, nv::test::DisplayBound);

        // Back to the editor: the tip with it.
        QVERIFY(activate(&f.editor));
        f.editor.setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(tipOf(&f.editor), nv::test::DisplayBound);
    }

    void windowMinimised_tipGoes()
    {
        Fixture f;
        QWidget* tip = f.tipShown();
        QVERIFY(tip);
        nv::test::x11Iconify(&f.editor);
        QTRY_VERIFY_WITH_TIMEOUT(nv::test::x11Shown(&f.editor).minimised(), nv::test::DisplayBound);
        QTRY_VERIFY_WITH_TIMEOUT(!tipOf(&f.editor), nv::test::DisplayBound);
        QCoreApplication::processEvents();
        QVERIFY(!tipOf(&f.editor));
    }
};

QTEST_MAIN(UnseenCaretWmTest)
#include "tst_unseencaret_wm.moc"
