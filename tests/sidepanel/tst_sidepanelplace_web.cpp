// The side panel in the running program on a real X server (xcb): the main window's first showing puts
// it under its strip at the left of the screen, on the Directory Window page.
#include <QtTest>
#include "support/WaitBounds.h"

#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/TestEnv.h"

#include <QScreen>

// Shows the main window of a program started with a side panel, then checks where and how the
// panel appears: its size, its left frame edge at x = 1 wholly below the main window's frame, and
// the Directory Window page with its caption, checked button and menu mark. Every wait is bounded
// by DisplayBound. The test ends by saving a grab of the screen's top-left 900 by 600 pixels.
class SidePanelPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void shownUnderTheMainWindow()
    {
        nv::test::ProgramFixture program({.folder = nv::test::ProgramFixture::Folder::Bare, .sidePanel = true});
        nv::test::mainWindow()->settings().TipsOff = true;
        nv::test::mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::sidePanel(), nv::test::DisplayBound));
        // The size is polled, because the panel may be exposed before it reaches its final size.
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::sidePanel()->size(), QSize(205, 480), nv::test::DisplayBound);

        QCOMPARE(nv::test::sidePanel()->frameGeometry().left(), 1);
        // A top strictly greater than the main window's bottom puts the panel entirely below the
        // main window.
        QVERIFY2(nv::test::sidePanel()->frameGeometry().top() > nv::test::mainWindow()->frameGeometry().bottom(),
                 qPrintable(QString("panel top %1, main window bottom %2")
                                .arg(nv::test::sidePanel()->frameGeometry().top()).arg(nv::test::mainWindow()->frameGeometry().bottom())));
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::DirectoryPage));
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString("Directory Window"));
        QVERIFY(nv::test::sidePanel()->PageButton(TMF_Sub::DirectoryPage)->isChecked());
        QCOMPARE(nv::test::mainWindow()->commands()->command("DirectoryWindow1")->imageIndex(), 31);

        QDir().mkpath(NORVANE_SCREENSHOT_DIR);
        // A short pause lets pending painting finish before the grab.
        QTest::qWait(200);
        const QPixmap screen = nv::test::sidePanel()->screen()->grabWindow(0, 0, 0, 900, 600);
        QVERIFY(screen.save(QStringLiteral(NORVANE_SCREENSHOT_DIR "/sidepanel_placed.png")));
    }
};

QTEST_MAIN(SidePanelPlaceTest)
#include "tst_sidepanelplace_web.moc"
