// The About box: its picture decoded from the form's JPEG data through libjpeg, its texts, the link's
// look under the mouse, the link opening the maker's address, and Esc.
#include <QtTest>

#include "app/AboutBox.h"
#include "app/AboutBoxJpeg.h"
#include "platform/Shell.h"
#include "settings/SettingsTable.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QLabel>

// Each test opens the real box through ShowAboutBox, with the fake prompts' dialog hook running
// the checks while the box is up.
class AboutTest : public QObject {
    Q_OBJECT
    nv::test::Fakes fakes;
    // URLs handed to the shell's open hook, in order; cleared in init so each test starts empty.
    QStringList opened;

    void open(const std::function<void(TMF_About*)>& hook)
    {
        // Widgets other than the About box are passed over unchecked; every dialog is answered
        // with Accepted.
        fakes.prompts->setDialogHook([hook](QWidget* w) {
            if (auto* d = qobject_cast<TMF_About*>(w))
                hook(d);
            return int(QDialog::Accepted);
        });
        nv::ShowAboutBox();
        // Deletes whatever the box scheduled for deferred deletion before the test goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        fakes = nv::test::installFakes();
        opened.clear();
        // Opening a URL is only recorded and reported as successful, so nothing is launched.
        nv::Shell::setOpenHook([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }

    void picture_isDecodedFromTheFormsJpegData()
    {
        const QByteArray data = TMF_About::pictureData();
        QVERIFY(data.startsWith("\xFF\xD8"));
        const QImage image = nv::decodeJpeg(data);
        QCOMPARE(image.size(), QSize(265, 81));
        // Not one flat colour: the picture has content.
        QSet<QRgb> colours;
        // Samples every fifth pixel of the middle row, 53 samples for a width of 265; more than
        // five distinct colours rules out a blank or single-colour result.
        for (int x = 0; x < image.width(); x += 5)
            colours.insert(image.pixel(x, image.height() / 2));
        QVERIFY(colours.size() > 5);
        // The same pixels as another decoder reads (within JPEG's rounding).
        const QImage reference = QImage::fromData(data, "JPG");
        // Qt's own JPEG reader may be missing, and then this check is skipped; otherwise the pixel
        // at (130, 40) must agree with it within 7 in each channel.
        if (!reference.isNull()) {
            const QColor a = image.pixelColor(130, 40), b = reference.pixelColor(130, 40);
            QVERIFY(qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8);
        }
    }

    void decodeJpeg_refusesWhatIsNotAJpeg_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture at all, just text");
        // The real picture's first 20 bytes: a valid start with no image body, so the decoder must
        // refuse a truncated stream.
        QTest::newRow("header only") << TMF_About::pictureData().left(20);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A well-formed 4×4 image, but in PNG rather than JPEG.
        QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
        QTest::newRow("png") << png;
    }
    void decodeJpeg_refusesWhatIsNotAJpeg()
    {
        QFETCH(QByteArray, data);
        // Every refusal must come back as a null QImage.
        QVERIFY(nv::decodeJpeg(data).isNull());
    }

    void box_showsPictureVersionAndLink()
    {
        open([](TMF_About* d) {
            QCOMPARE(d->windowTitle(), QString("About Norvane"));
            QCOMPARE(d->size(), QSize(291, 256));
            QVERIFY(!d->pictureImage().isNull());
            QVERIFY(!d->picture()->pixmap().isNull());
            QCOMPARE(d->findChild<QLabel*>("Label1")->text(), QString("Version 2.1"));
            QCOMPARE(d->link()->text(), QString::fromLatin1(nv::MakerWebAddress));
            // Before any mouse movement the link is blue.
            QCOMPARE(d->link()->palette().color(QPalette::WindowText), QColor(Qt::blue));
        });
    }

    void link_underlinesUnderTheMouseAndTurnsRedWhilePressed()
    {
        open([this](TMF_About* d) {
            QLabel* link = d->link();
            QTest::mouseMove(link, QPoint(10, 8));
            // The move is also sent straight to the label, so the label itself receives a
            // MouseMove event.
            QMouseEvent move(QEvent::MouseMove, QPointF(10, 8), link->mapToGlobal(QPointF(10, 8)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(link, &move);
            QVERIFY(link->font().underline());
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            // Onto the picture: plain again.
            QMouseEvent overPicture(QEvent::MouseMove, QPointF(50, 30), d->picture()->mapToGlobal(QPointF(50, 30)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // A move over the picture is what clears the hover look; no leave event is sent here.
            QApplication::sendEvent(d->picture(), &overPicture);
            QVERIFY(!link->font().underline());
            QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
            QTest::mousePress(link, Qt::LeftButton, {}, QPoint(10, 8));
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::red));
            // The press only turns the link red; the address opens on release.
            QVERIFY(opened.isEmpty());
            QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(10, 8));
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
            // Exactly one open, of the maker's address, after the release over the link.
            QCOMPARE(opened, QStringList{QString::fromLatin1(nv::MakerWebAddress)});
        });
    }

    void esc_closesTheBox()
    {
        bool closed = false;
        open([&](TMF_About* d) {
            QTest::keyClick(d, Qt::Key_Escape);
            // Read inside the hook, while the box still exists.
            closed = !d->isVisible();
        });
        QVERIFY(closed);
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot_aboutBox()
    {
        QString path;
        // Built only with the screenshot tool; the path must not be empty.
        open([&](TMF_About* d) { path = nv::test::saveScreenshot(d, "about_box"); });
        QVERIFY(!path.isEmpty());
    }
#endif
};

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
