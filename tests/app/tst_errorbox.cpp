// The one error box: its text, icon and single OK button, through the seam and as a real box.
#include <QtTest>
#include "platform/ErrorBox.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"
#include <QAbstractButton>
#include <QMessageBox>

class ErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("1001") << 1001 << "\r\n   Error: 1001     ";
        QTest::newRow("1314") << 1314 << "\r\n   Error: 1314     ";
        QTest::newRow("small number, no leading zeros") << 7 << "\r\n   Error: 7     ";
    }
    void text()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        auto fakes = nv::test::installFakes();
        nv::ShowErrorCode(number);
        QCOMPARE(fakes.prompts->messages().size(), 1);
        const auto shown = fakes.prompts->messages().first();
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.icon, nv::Prompts::Icon::Error);
        QCOMPARE(shown.buttons, int(nv::Prompts::Ok));
    }

    // The real box: an error box with one OK button; the caller goes on only after OK.
    void realBox_isModalWithOneOkButton()
    {
        nv::installPrompts(nullptr);   // the Qt dialogs
        QString seenText;
        QList<QMessageBox::StandardButton> seenButtons;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        bool clickedBeforeReturn = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenText = box->text();
            seenIcon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seenButtons << box->standardButton(b);
            clickedBeforeReturn = true;
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        nv::ShowErrorCode(1001);
        QVERIFY(clickedBeforeReturn);
        QVERIFY2(seenText.contains("Error: 1001     "), qPrintable(seenText));
        QVERIFY(!seenText.contains('\r'));   // CR LF is a line break on screen
        QCOMPARE(seenIcon, QMessageBox::Critical);
        QCOMPARE(seenButtons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "tst_errorbox.moc"
