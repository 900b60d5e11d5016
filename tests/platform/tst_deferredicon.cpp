// Pictures made when first shown: a deferred icon reads nothing until it is drawn or measured, then
// looks exactly like the icon it stands for; the image lists' pictures and the bars' extension arrows
// are such icons, and making a window with a menu bar and tool bars loads no image reader.
#include <QtTest>

#include "platform/DeferredIcon.h"
#include "platform/ImageList.h"
#include "platform/ProgramStyle.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

using namespace nv;

namespace {

// A two-size icon drawn in code: a red 16x16 square, a blue 32x32 one.
QIcon twoSizes()
{
    QIcon icon;
    QPixmap small(16, 16);
    small.fill(Qt::red);
    QPixmap large(32, 32);
    large.fill(Qt::blue);
    icon.addPixmap(small);
    icon.addPixmap(large);
    return icon;
}

// Whether an image-format plugin (gif, jpeg, svg, ico reader...) is loaded into this process.
bool imageReaderLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return true;
    return maps.readAll().contains("/imageformats/");
}

QImage imageOf(const QIcon& icon, const QSize& size, qreal ratio = 1.0, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(size, ratio, mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class DeferredIconTest : public QObject {
    Q_OBJECT

private slots:
    // First, while nothing else in this process has drawn a picture.
    void windowWithBars_loadsNoImageReader();
    void madeOnceWhenFirstDrawn();
    void looksLikeTheIconItStandsFor_data();
    void looksLikeTheIconItStandsFor();
    void changedCopy_leavesTheOriginal();
    void imageListPictures_lookAsBefore_data();
    void imageListPictures_lookAsBefore();
    void extensionArrows_lookAsThePlatformStyles_data();
    void extensionArrows_lookAsThePlatformStyles();
};

void DeferredIconTest::windowWithBars_loadsNoImageReader()
{
    QVERIFY(!imageReaderLoaded());
    installProgramStyle();
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    ImageList list({{"document-open", "open.svg"}, {"edit-cut", "cut.svg"}});
    QAction* open = file->addAction(list.icon(0, ImageList::Variant::Plain), QStringLiteral("&Open"));
    QToolBar* bar = window.addToolBar(QStringLiteral("Standard"));
    bar->addAction(QStringLiteral("Run"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QVERIFY2(!imageReaderLoaded(), "making a window with a menu bar and a tool bar loaded an image reader");
    QVERIFY(!open->icon().isNull());
    // The picture is read once the menu shows it.
    QVERIFY(!imageOf(open->icon(), QSize(16, 16)).isNull());
}

void DeferredIconTest::madeOnceWhenFirstDrawn()
{
    int made = 0;
    const QIcon made16 = twoSizes();
    QIcon icon = deferredIcon([&] {
        ++made;
        return made16;
    });
    // Copied, set on an action and a menu that is not shown: nothing is made.
    QIcon copy = icon;
    QMenu menu;
    QAction* action = menu.addAction(icon, QStringLiteral("Item"));
    QVERIFY(!icon.isNull());
    QVERIFY(!copy.isNull());
    QVERIFY(!action->icon().isNull());
    QCOMPARE(made, 0);
    // Drawn: made once, for every copy.
    QCOMPARE(imageOf(icon, QSize(16, 16)), imageOf(made16, QSize(16, 16)));
    QCOMPARE(made, 1);
    QCOMPARE(imageOf(copy, QSize(32, 32)), imageOf(made16, QSize(32, 32)));
    QCOMPARE(imageOf(action->icon(), QSize(16, 16)), imageOf(made16, QSize(16, 16)));
    QCOMPARE(made, 1);
    // Shown in a menu.
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(made, 1);
    menu.close();

    // A deferred icon that turns out to have no picture is null once made.
    QIcon empty = deferredIcon([] { return QIcon(); });
    QVERIFY(!empty.isNull());
    QVERIFY(empty.pixmap(16, 16).isNull());
    QVERIFY(empty.isNull());
}

void DeferredIconTest::looksLikeTheIconItStandsFor_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("mode");
    QTest::newRow("16, normal") << QSize(16, 16) << 1.0 << int(QIcon::Normal);
    QTest::newRow("32, normal") << QSize(32, 32) << 1.0 << int(QIcon::Normal);
    QTest::newRow("22 (between), normal") << QSize(22, 22) << 1.0 << int(QIcon::Normal);
    QTest::newRow("16, disabled") << QSize(16, 16) << 1.0 << int(QIcon::Disabled);
    QTest::newRow("16, selected") << QSize(16, 16) << 1.0 << int(QIcon::Selected);
    QTest::newRow("16 at 2x") << QSize(16, 16) << 2.0 << int(QIcon::Normal);
    QTest::newRow("16 at 1.5x") << QSize(16, 16) << 1.5 << int(QIcon::Normal);
}

void DeferredIconTest::looksLikeTheIconItStandsFor()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, mode);
    const QIcon real = twoSizes();
    const QIcon icon = deferredIcon([real] { return real; });
    const auto m = QIcon::Mode(mode);
    const QPixmap mine = icon.pixmap(size, ratio, m);
    const QPixmap theirs = real.pixmap(size, ratio, m);
    QCOMPARE(mine.size(), theirs.size());
    QCOMPARE(mine.devicePixelRatio(), theirs.devicePixelRatio());
    QCOMPARE(imageOf(icon, size, ratio, m), imageOf(real, size, ratio, m));
    QCOMPARE(icon.actualSize(size, m), real.actualSize(size, m));
    QCOMPARE(icon.availableSizes(m), real.availableSizes(m));

    // Painted into a larger square: centred the same way.
    QImage a(48, 48, QImage::Format_ARGB32_Premultiplied);
    QImage b(48, 48, QImage::Format_ARGB32_Premultiplied);
    a.fill(Qt::transparent);
    b.fill(Qt::transparent);
    {
        QPainter p(&a);
        icon.paint(&p, QRect(QPoint(4, 4), size), Qt::AlignCenter, m);
    }
    {
        QPainter p(&b);
        real.paint(&p, QRect(QPoint(4, 4), size), Qt::AlignCenter, m);
    }
    QCOMPARE(a, b);
}

void DeferredIconTest::changedCopy_leavesTheOriginal()
{
    const QIcon original = deferredIcon([] { return twoSizes(); });
    QIcon changed = original;
    QPixmap big(48, 48);
    big.fill(Qt::green);
    changed.addPixmap(big);
    QCOMPARE(changed.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
    QCOMPARE(original.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    QCOMPARE(imageOf(changed, QSize(48, 48)).pixelColor(24, 24), QColor(Qt::green));
    QVERIFY(imageOf(original, QSize(48, 48)).pixelColor(24, 24) != QColor(Qt::green));
}

void DeferredIconTest::imageListPictures_lookAsBefore_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("open.svg") << QStringLiteral("open.svg");
    QTest::newRow("cut.svg") << QStringLiteral("cut.svg");
    QTest::newRow("run.svg") << QStringLiteral("run.svg");
}

void DeferredIconTest::imageListPictures_lookAsBefore()
{
    QFETCH(QString, file);
    const QString path = ImageList::iconsFolder() + QLatin1Char('/') + file;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QByteArray name = file.toLatin1();
    // No theme picture by this name: the high-colour and disabled pictures are ours too.
    ImageList list({{"no-such-theme-picture", name.constData()}});
    const QIcon read(path);
    for (const QSize& s : {QSize(16, 16), QSize(22, 22), QSize(32, 32)}) {
        QCOMPARE(imageOf(list.icon(0, ImageList::Variant::Plain), s), imageOf(read, s));
        QCOMPARE(imageOf(list.icon(0, ImageList::Variant::HighColour), s), imageOf(read, s));
        // The disabled list: our picture as it looks disabled, at each of its three sizes.
        QCOMPARE(imageOf(list.icon(0, ImageList::Variant::Disabled), s), imageOf(read, s, 1.0, QIcon::Disabled));
    }
}

void DeferredIconTest::extensionArrows_lookAsThePlatformStyles_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("left to right") << int(Qt::LeftToRight);
    QTest::newRow("right to left") << int(Qt::RightToLeft);
}

void DeferredIconTest::extensionArrows_lookAsThePlatformStyles()
{
    QFETCH(int, direction);
    installProgramStyle();
    const auto* program = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(program);
    std::unique_ptr<QStyle> platform(QStyleFactory::create(program->baseStyle()->name()));
    QVERIFY(platform);
    QApplication::setLayoutDirection(Qt::LayoutDirection(direction));
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    QToolBar* bar = window.addToolBar(QStringLiteral("Standard"));
    bar->addAction(QStringLiteral("Run"));
    const auto* menuArrows = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    const auto* barArrows = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(menuArrows);
    QVERIFY(barArrows);
    // The menu bar's arrows point the application's way; the tool bar's the way of its button as it
    // was made.
    QStyleOption option;
    option.direction = Qt::LayoutDirection(direction);
    const QIcon menuWay = platform->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
    option.direction = barArrows->layoutDirection();
    const QIcon barWay = platform->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
    for (const QSize& s : {QSize(8, 8), QSize(16, 16), QSize(32, 32)}) {
        QVERIFY(!imageOf(menuWay, s).isNull());
        QCOMPARE(imageOf(menuArrows->icon(), s), imageOf(menuWay, s));
        QCOMPARE(imageOf(barArrows->icon(), s), imageOf(barWay, s));
    }
}

QTEST_MAIN(DeferredIconTest)
#include "tst_deferredicon.moc"
