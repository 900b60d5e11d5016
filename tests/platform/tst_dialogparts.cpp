// The fixed dialogs' shared parts: the OK / Cancel / Help row (names, captions, order, the Enter rule),
// what the three presses do, and the place in the middle of the screen.
#include "platform/DialogParts.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

// Each test builds its own dialog or window on the stack, so buttons parented to it go with it and
// nothing carries from one case to the next.
class TestDialogParts : public QObject {
    Q_OBJECT

private slots:
    // The Enter rule is checked both ways: OK's isDefault must follow the flag, and Cancel and
    // Help must never be default.
    void row_namesCaptionsOrderAndEnter_data()
    {
        QTest::addColumn<bool>("okOnEnter");
        QTest::newRow("OK on Enter") << true;
        QTest::newRow("no default button") << false;
    }

    void row_namesCaptionsOrderAndEnter()
    {
        QFETCH(bool, okOnEnter);
        QDialog dialog;
        auto* row = new QHBoxLayout(&dialog);
        // The "Other" button already in the row shows that addOkCancelHelp appends to the row and
        // does not clear it or insert in front: it must stay at index 0.
        auto* before = new QPushButton(QStringLiteral("Other"), &dialog);
        row->addWidget(before);
        const nv::OkCancelHelp b = nv::addOkCancelHelp(row, &dialog, okOnEnter ? nv::OkOnEnter::Yes : nv::OkOnEnter::No);
        const QList<QPushButton*> buttons{b.ok, b.cancel, b.help};
        const QStringList names{"Button1", "Button2", "Button3"};
        const QStringList captions{"OK", "Cancel", "Help"};
        // For OK, Cancel and Help in turn: the button exists, belongs to the dialog, is named
        // Button1 to Button3, has its caption and has autoDefault off; findChild by that name must
        // return the same pointer.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(buttons[i]);
            QCOMPARE(buttons[i]->parent(), &dialog);
            QCOMPARE(buttons[i]->objectName(), names[i]);
            QCOMPARE(buttons[i]->text(), captions[i]);
            // A QPushButton in a QDialog is autoDefault unless told otherwise and would take Enter
            // while focused, so only OK's explicit default may decide what Enter does.
            QVERIFY(!buttons[i]->autoDefault());
            QCOMPARE(dialog.findChild<QPushButton*>(names[i]), buttons[i]);
        }
        QCOMPARE(b.ok->isDefault(), okOnEnter);
        QVERIFY(!b.cancel->isDefault() && !b.help->isDefault());
        // What the row held stays first; a stretch, then OK, Cancel and Help at the right.
        QCOMPARE(row->count(), 5);
        QCOMPARE(row->itemAt(0)->widget(), before);
        QVERIFY(row->itemAt(1)->spacerItem());
        QCOMPARE(row->itemAt(2)->widget(), b.ok);
        QCOMPARE(row->itemAt(3)->widget(), b.cancel);
        QCOMPARE(row->itemAt(4)->widget(), b.help);
    }

    // Without their own reactions OK accepts and Cancel rejects; given one, it runs instead and the
    // dialog is left to it. Help runs its reaction only.
    void presses_defaultAndOwnReactions()
    {
        // Six cases: each of the three buttons, first with empty reactions and then with own ones.
        // A new dialog for each case keeps the counters and the finished result apart.
        for (const bool own : {false, true}) {
            for (const int pressed : {0, 1, 2}) {
                QDialog dialog;
                auto* row = new QHBoxLayout(&dialog);
                const nv::OkCancelHelp b = nv::addOkCancelHelp(row, &dialog, nv::OkOnEnter::No);
                int ok = 0, cancel = 0, help = 0;
                // These stay empty when own is false; that is the case in which OK and Cancel must
                // fall back to accepting and rejecting.
                std::function<void()> onOk, onCancel;
                if (own) {
                    onOk = [&] { ++ok; };
                    onCancel = [&] { ++cancel; };
                }
                nv::connectOkCancelHelp(dialog, b, [&] { ++help; }, onOk, onCancel);
                // -1 means finished was never emitted; QDialog reports 0 for Rejected and 1 for
                // Accepted, so it cannot be mistaken for either.
                int finished = -1;
                connect(&dialog, &QDialog::finished, &dialog, [&](int result) { finished = result; });
                // The dialog is shown first so that a hide through accept or reject can be seen in
                // isVisible below.
                dialog.show();
                QList<QPushButton*>{b.ok, b.cancel, b.help}[pressed]->click();
                const QString where = QStringLiteral("own %1, button %2").arg(own).arg(pressed);
                QVERIFY2(help == (pressed == 2 ? 1 : 0), qPrintable(where));
                QVERIFY2(ok == (own && pressed == 0 ? 1 : 0), qPrintable(where));
                QVERIFY2(cancel == (own && pressed == 1 ? 1 : 0), qPrintable(where));
                // Worked: own false and OK pressed expects Accepted (1); own false and Cancel
                // pressed expects Rejected (0); Help pressed, or own true, expects -1 with the
                // dialog still open.
                const int expected = own || pressed == 2 ? -1 : pressed == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
                QVERIFY2(finished == expected, qPrintable(where + QStringLiteral(": finished %1").arg(finished)));
                QVERIFY2(dialog.isVisible() == (expected == -1), qPrintable(where));
            }
        }
    }

    void centre_inTheWorkArea()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // availableGeometry leaves out panels and docks, so the target is the middle of the work
        // area and not of the whole screen.
        const QPoint centre = screen->availableGeometry().center();
        for (const auto what : {nv::CentreOf::Window, nv::CentreOf::Frame}) {
            QWidget window;
            // An odd width and height put the exact centre between two pixels, which is why the
            // check below allows one pixel either way.
            window.resize(301, 157);
            window.move(0, 0);
            nv::centreOnScreen(window, what);
            // With Frame the outer frame, title bar included, must be centred; with Window only
            // the client area is, so the matching rectangle is compared.
            const QRect placed = what == nv::CentreOf::Frame ? window.frameGeometry() : window.geometry();
            QVERIFY2(qAbs(placed.center().x() - centre.x()) <= 1 && qAbs(placed.center().y() - centre.y()) <= 1,
                     qPrintable(QStringLiteral("%1,%2 against %3,%4").arg(placed.center().x()).arg(placed.center().y())
                                    .arg(centre.x()).arg(centre.y())));
        }
    }
};

QTEST_MAIN(TestDialogParts)
#include "tst_dialogparts.moc"
