// The tip of the day: which tip shows, how the index cycles and is stored, the "Show tips at startup"
// box (it shows whether tips will show, from the first start on), the dialog's place, its keys and
// focus, and the one-shot start-up timer.
#include <QtTest>

#include "app/TipOfDay.h"
#include "app/MainWindow.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Settings section that holds the tip index (CTip) and the two start-up flags (DTip, ChBTip); the
// settings-failure test below names the same section by its literal.
const QString Tips = "\\Tips";

QString shownTip(TMF_Tips* d)
{
    return d->memo()->toPlainText();
}

// tipText separates lines with "\r\n", but the text edit's plain text uses "\n", so the expected
// text is converted before comparing.
QString tip(int i)
{
    return TMF_Tips::tipText(i).replace("\r\n", "\n");
}

} // namespace

class TipsTest : public QObject {
    Q_OBJECT
    nv::test::Fakes fakes;

    // A fresh in-memory store from installFakes each time init runs, so no stored index or flag
    // carries over from one test to the next.
    nv::MemorySettingsStore& store() { return *fakes.settings; }
    QString value(const QString& name) { return store().read(Tips, name); }

    // Opens the dialog and runs the hook while it is up; returns what the hook saw.
    void open(const std::function<void(TMF_Tips*)>& hook, int mainHeight = 51)
    {
        // Stands in for the modal run: any other dialog is rejected untouched, and the tips dialog
        // counts as accepted once the hook has run against the live widgets.
        fakes.prompts->setDialogHook([hook](QWidget* w) {
            auto* d = qobject_cast<TMF_Tips*>(w);
            if (!d)
                return int(QDialog::Rejected);
            hook(d);
            return int(QDialog::Accepted);
        });
        // The default height of 51 puts the dialog at (211, 83), as in the placement table.
        nv::ShowTipOfDay(mainHeight);
        // Runs pending deleteLater calls, so a dialog closed in the hook is destroyed before the
        // test reads the store or opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init() { fakes = nv::test::installFakes(); }

    void tipTexts_areTheTenTipsWithTheirHeading()
    {
        // Each tip starts with two blank lines and the heading, all separated by "\r\n".
        QCOMPARE(TMF_Tips::tipText(0), QString("\r\n\r\nDid you know...\r\n\r\nTo display the code templates press Ctrl+J in the code editor."));
        QCOMPARE(TMF_Tips::tipText(9), QString("\r\n\r\nDid you know...\r\n\r\nTo toggle between debugger and Interactive I/O use a check box on tab Std. Output."));
        // Any index past the ninth tip gives an empty text.
        QVERIFY(TMF_Tips::tipText(10).isEmpty());
    }

    // The tips speak of this system: no advice for other systems' versions, and the debugger's tip
    // leads to what decides the debugger here (the perl of the Options' Perl page).
    void tipTexts_giveAdviceForThisSystem()
    {
        for (int i = 0; i < 10; ++i) {
            const QString text = TMF_Tips::tipText(i);
            for (const char* other : {"Windows", "98/Me", "2000/XP", ".exe", "C:\\"})
                QVERIFY2(!text.contains(QLatin1String(other), Qt::CaseInsensitive), qPrintable(text));
        }
        QVERIFY(TMF_Tips::tipText(2).contains("If the debugger does not work correctly"));
        QVERIFY(TMF_Tips::tipText(2).contains("page Perl of the Options"));
        QVERIFY(!TMF_Tips::tipText(2).contains("Interval"));
    }

    void firstStart_showsTipZeroWithTheBoxTickedAndClosingKeepsTipsOn()
    {
        // DTip holds the inverse of the box: "f" while tips show at start-up, "t" once the box is
        // cleared.
        store().write(Tips, "DTip", "f");   // written by the start-up read
        bool seen = false;
        open([&](TMF_Tips* d) {
            seen = true;
            QCOMPARE(d->windowTitle(), QString("Tip"));
            QCOMPARE(shownTip(d), tip(0));
            QVERIFY(d->showAtStartup()->isChecked());
            // Written when the dialog opens.
            QCOMPARE(value("CTip"), QString("0"));
            QCOMPARE(value("ChBTip"), QString("f"));
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        });
        QVERIFY(seen);
        QCOMPARE(value("CTip"), QString("1"));
        QCOMPARE(value("DTip"), QString("f"));
        QCOMPARE(value("ChBTip"), QString("f"));
    }

    void emptyStore_boxTickedToo()
    {
        // With nothing stored, the box is ticked and DTip is written as "f".
        open([](TMF_Tips* d) { QVERIFY(d->showAtStartup()->isChecked()); });
        QCOMPARE(value("DTip"), QString("f"));
    }

    void storedIndex_choosesTheTip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("written");
        // Any stored value from 0 to 9 shows that tip and stores the one after it, so 9 shows tip
        // 9 and stores 10.
        QTest::newRow("5") << "5" << 5 << "6";
        QTest::newRow("9") << "9" << 9 << "10";
        // Anything outside 0..9 falls back to tip 0 and stores 1. This covers the 10 left after
        // the last tip, text, negatives and larger numbers.
        QTest::newRow("10 after the last") << "10" << 0 << "1";
        QTest::newRow("not a number") << "abc" << 0 << "1";
        QTest::newRow("negative") << "-3" << 0 << "1";
        QTest::newRow("too large") << "12" << 0 << "1";
    }
    void storedIndex_choosesTheTip()
    {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(QString, written);
        store().write(Tips, "CTip", stored);
        open([&](TMF_Tips* d) { QCOMPARE(shownTip(d), tip(shown)); });
        QCOMPARE(value("CTip"), written);
    }

    void nextTip_cyclesAndTheIndexIsStoredOnClose()
    {
        // From 9, Next wraps around, 9 to 0 to 1, and closing stores 2, the index after the last
        // tip seen.
        store().write(Tips, "CTip", "9");
        open([](TMF_Tips* d) {
            QCOMPARE(shownTip(d), tip(9));
            QTest::mouseClick(d->nextButton(), Qt::LeftButton);
            QCOMPARE(shownTip(d), tip(0));
            QTest::mouseClick(d->nextButton(), Qt::LeftButton);
            QCOMPARE(shownTip(d), tip(1));
        });
        QCOMPARE(value("CTip"), QString("2"));
        open([](TMF_Tips* d) { QCOMPARE(shownTip(d), tip(2)); });
    }

    void untickingAndEsc_turnTipsOffAndTheBoxStaysCleared()
    {
        store().write(Tips, "DTip", "f");
        open([](TMF_Tips* d) {
            d->showAtStartup()->click();
            // Escape closes the dialog like the close button, and the cleared box is still saved:
            // DTip and ChBTip become "t".
            QTest::keyClick(d, Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(value("DTip"), QString("t"));
        QCOMPARE(value("ChBTip"), QString("t"));
        QCOMPARE(value("CTip"), QString("1"));
        open([](TMF_Tips* d) {
            QVERIFY(!d->showAtStartup()->isChecked());
            // Ticking the box on a later open writes "f" to both flags again.
            d->showAtStartup()->click();   // ticked again from the menu
        });
        QCOMPARE(value("DTip"), QString("f"));
        QCOMPARE(value("ChBTip"), QString("f"));
    }

    void place_followsTheMainWindowHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("top");
        // The rows fit top = max(height, 75) + 8, so 51 and 75 both give 83 and 120 gives 128; the
        // left edge stays at 211.
        QTest::newRow("51") << 51 << 83;
        QTest::newRow("75") << 75 << 83;
        QTest::newRow("76") << 76 << 84;
        QTest::newRow("120") << 120 << 128;
    }
    void place_followsTheMainWindowHeight()
    {
        QFETCH(int, height);
        QFETCH(int, top);
        QPoint place;
        open([&](TMF_Tips* d) { place = d->pos(); }, height);
        QCOMPARE(place, QPoint(211, top));
    }

    void clickIntoTheText_leavesTheFocusOnNextTip()
    {
        open([](TMF_Tips* d) {
            d->activateWindow();
            QTest::mouseClick(d->memo()->viewport(), Qt::LeftButton, {}, QPoint(100, 40));
            // Neither the click nor an explicit focus request keeps the focus in the text; it
            // stays on Next.
            d->memo()->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->nextButton()));
        });
    }

    // The lined paper with the lamp's gutter fills the pane up to its right edge, from one texture no
    // wider than the pane (the gutter does not come back at the right).
    void paneBackground_gutterAtTheLeftLinedPaperUpToTheRightEdge()
    {
        QImage pane;
        int textureWidth = 0;
        int paneWidth = 0;
        open([&](TMF_Tips* d) {
            QTextEdit* memo = d->memo();
            // Width of the tile the pane's background is painted from; it must fit inside the
            // pane.
            textureWidth = memo->palette().brush(QPalette::Base).texture().width();
            paneWidth = memo->width();
            pane = memo->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            pane.setDevicePixelRatio(1);
        });
        QVERIFY(!pane.isNull());
        QVERIFY2(textureWidth > 0 && textureWidth <= paneWidth, qPrintable(QString("%1 > %2").arg(textureWidth).arg(paneWidth)));
        // Gutter blue, paper cream and rule line colours as exact RGB values of the grabbed
        // pixels.
        const QRgb gutter = qRgb(0xE4, 0xEC, 0xF7), paper = qRgb(0xFF, 0xFE, 0xF4), line = qRgb(0xF2, 0xEE, 0xD8);
        // A row below the lamp: the gutter at the left (its edge line at 57), then paper to the right edge.
        const int row = pane.height() - 4;
        for (int x = 0; x < pane.width(); ++x) {
            const QRgb at = pane.pixel(x, row);
            // Columns 57 and 58 go unchecked: the gutter's edge line sits there.
            if (x < 57)
                QVERIFY2(at == gutter, qPrintable(QString("column %1: %2").arg(x).arg(at, 0, 16)));
            else if (x > 58)
                QVERIFY2(at == paper || at == line, qPrintable(QString("column %1: %2").arg(x).arg(at, 0, 16)));
        }
        int lines = 0;
        // Two pixels in from the right edge. Each row there must be paper or a rule, with at least
        // two rules, so the ruled paper reaches the edge.
        const int right = pane.width() - 2;
        for (int y = 0; y < pane.height(); ++y) {
            const QRgb at = pane.pixel(right, y);
            QVERIFY2(at == paper || at == line, qPrintable(QString("row %1: %2").arg(y).arg(at, 0, 16)));
            lines += at == line;
        }
        QVERIFY(lines >= 2);
    }

    void settingsFailure_stillShowsTipZero()
    {
        // Every read or write in the tips section fails, yet the dialog still opens with the
        // defaults: tip 0 and the box ticked.
        store().failOnKey("\\Tips");
        open([](TMF_Tips* d) {
            QCOMPARE(shownTip(d), tip(0));
            QVERIFY(d->showAtStartup()->isChecked());
        });
    }

    void startUpTimer_showsTheTipOnceAfterHalfASecond()
    {
        QWidget main;
        int shown = 0;
        fakes.prompts->setDialogHook([&](QWidget* w) {
            shown += qobject_cast<TMF_Tips*>(w) ? 1 : 0;
            return int(QDialog::Accepted);
        });
        // Creates a child timer named "Timer3" on the given widget, and that timer shows the
        // dialog.
        nv::StartTipTimer(&main);
        auto* timer = main.findChild<QTimer*>("Timer3");
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 500);
        // Waits up to 3 s for the 500 ms shot.
        QTRY_COMPARE_WITH_TIMEOUT(shown, 1, 3000);
        // Once: the timer went off and nothing started it again.
        QVERIFY(!timer->isActive());
        // Any further queued events get their chance, yet the dialog is still counted once.
        QCoreApplication::processEvents();
        QCOMPARE(shown, 1);
        QVERIFY(!timer->isActive());
    }

    void helpMenuTips_opensTheDialogUnderTheMainWindow()
    {
        nv::test::ProgramFixture program({.folder = nv::test::ProgramFixture::Folder::Bare});
        // The fixture's program uses its own fakes, so these are adopted to read its store.
        fakes = program.fakes;
        TMF_Start* main = nv::test::mainWindow();
        // A height of 120 gives the top of 128 from the placement table.
        main->setMainWindowHeightForTest(120);
        QPoint place;
        QString text;
        fakes.prompts->setDialogHook([&](QWidget* w) {
            if (auto* d = qobject_cast<TMF_Tips*>(w)) {
                place = d->pos();
                text = shownTip(d);
            }
            return int(QDialog::Accepted);
        });
        // The Help menu's Tips command; click reports whether the command ran.
        QVERIFY(main->commands()->command("Tips1")->click());
        QCOMPARE(place, QPoint(211, 128));
        QCOMPARE(text, tip(0));
        // From the fixture's empty store, tip 0 was shown, so 1 is stored.
        QCOMPARE(value("CTip"), QString("1"));
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot_tipDialog()
    {
        // Index 3 makes the screenshot show the fourth tip.
        store().write(Tips, "CTip", "3");
        QString path;
        open([&](TMF_Tips* d) { path = nv::test::saveScreenshot(d, "tip_of_the_day"); });
        QVERIFY(!path.isEmpty());
    }
#endif
};

QTEST_MAIN(TipsTest)
#include "tst_tips.moc"
