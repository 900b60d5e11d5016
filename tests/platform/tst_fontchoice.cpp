// The font dialog the real Prompts shows for the editor font (fixed-pitch scalable faces, 8 to 24
// points, no effects), driven with clicks while it is up, and the fixed-pitch face used in place of a
// face this machine does not have.
#include "platform/FontChoice.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

nv::FontRequest editorFontRequest()
{
    nv::FontRequest r;
    r.fixedPitchOnly = true;
    r.scalableOnly = true;
    r.minSize = 8;
    r.maxSize = 24;
    r.effects = false;
    return r;
}

// Runs `act` on the font dialog as soon as it is up (from the dialog's own event loop).
void whenShown(std::function<void(QFontDialog*)> act, bool* reached)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, reached] {
        if (auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *reached = true;
            act(d);
        }
    });
    timer->start();
}

// The entries of the dialog's list views: faces and sizes.
struct Lists {
    QListView* faces = nullptr;
    QListView* styles = nullptr;
    QListView* sizes = nullptr;
};

Lists listsOf(QFontDialog* d)
{
    Lists l;
    for (QListView* view : d->findChildren<QListView*>()) {
        auto* model = qobject_cast<QStringListModel*>(view->model());
        if (!model || model->rowCount() == 0)
            continue;
        bool numbers = true;
        for (const QString& s : model->stringList())
            numbers = numbers && s.toInt() > 0;
        if (numbers)
            l.sizes = view;
        else if (QFontDatabase::families().contains(model->stringList().constFirst()))
            l.faces = view;
        else
            l.styles = view;
    }
    return l;
}

QStringList entries(QListView* view)
{
    return view ? static_cast<QStringListModel*>(view->model())->stringList() : QStringList();
}

void clickEntry(QListView* view, const QString& text)
{
    const int row = int(entries(view).indexOf(text));
    QVERIFY2(row >= 0, qPrintable(text));
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void clickOk(QFontDialog* d)
{
    auto* box = d->findChild<QDialogButtonBox*>();
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// A fixed-pitch face other than the one given, if the machine has one.
QString otherFixedFace(const QStringList& offered, const QString& not1)
{
    for (const QString& f : offered)
        if (f != not1)
            return f;
    return {};
}

} // namespace

class FontChoiceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { nv::installPrompts(nullptr); }

    void dialogOffersFixedPitchScalableFaces_8to24_noEffects_andOkKeepsTheFace_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("sizeAfter");
        QTest::newRow("a substituted face") << "Courier New" << 10 << 10;
        QTest::newRow("an installed fixed face") << "DejaVu Sans Mono" << 12 << 12;
        QTest::newRow("a face the machine lacks") << "No Such Face Qx" << 10 << 10;
        QTest::newRow("a size over the range") << "Courier New" << 30 << 24;
    }
    void dialogOffersFixedPitchScalableFaces_8to24_noEffects_andOkKeepsTheFace()
    {
        QFETCH(QString, face);
        QFETCH(int, size);
        QFETCH(int, sizeAfter);
        QFont font(face, size);
        bool reached = false;
        QStringList faces, sizes;
        QString currentFace;
        bool effectsShown = true;
        whenShown(
            [&](QFontDialog* d) {
                const Lists l = listsOf(d);
                faces = entries(l.faces);
                sizes = entries(l.sizes);
                currentFace = l.faces ? l.faces->currentIndex().data().toString() : QString();
                effectsShown = false;
                for (QCheckBox* box : d->findChildren<QCheckBox*>())
                    effectsShown = effectsShown || box->isVisibleTo(d);
                clickOk(d);
            },
            &reached);
        QVERIFY(nv::prompts().font(font, editorFontRequest()));
        QVERIFY(reached);
        QVERIFY(!faces.isEmpty());
        for (const QString& f : faces)
            QVERIFY2(QFontDatabase::isFixedPitch(f), qPrintable(f + " is offered but is not fixed-pitch"));
        QVERIFY(!faces.contains("DejaVu Sans"));
        QVERIFY(!sizes.isEmpty());
        for (const QString& s : sizes)
            QVERIFY2(s.toInt() >= 8 && s.toInt() <= 24, qPrintable(s));
        QVERIFY(sizes.contains("8") && sizes.contains("24"));
        QVERIFY(!effectsShown);
        // The dialog starts on the face, or on the fixed-pitch face shown for it.
        QCOMPARE(currentFace, nv::startingFace(QFont(face), editorFontRequest()));
        QVERIFY(QFontDatabase::isFixedPitch(currentFace));
        // OK without a choice keeps the stored face.
        QCOMPARE(font.family(), face);
        QCOMPARE(font.pointSize(), sizeAfter);
        QVERIFY(!font.italic() && !font.bold());
    }

    void choosingAnotherFaceAndSize_givesThem()
    {
        QFont font("DejaVu Sans Mono", 10);
        bool reached = false;
        QString chosenFace;
        whenShown(
            [&](QFontDialog* d) {
                const Lists l = listsOf(d);
                chosenFace = otherFixedFace(entries(l.faces), "DejaVu Sans Mono");
                if (!chosenFace.isEmpty())
                    clickEntry(l.faces, chosenFace);
                // The upright style of the new face.
                for (const QString& style : entries(listsOf(d).styles))
                    if (QFontDatabase::font(chosenFace, style, 10).style() == QFont::StyleNormal
                        && QFontDatabase::font(chosenFace, style, 10).weight() < QFont::DemiBold) {
                        clickEntry(listsOf(d).styles, style);
                        break;
                    }
                clickEntry(listsOf(d).sizes, "14");
                clickOk(d);
            },
            &reached);
        QVERIFY(nv::prompts().font(font, editorFontRequest()));
        QVERIFY(reached);
        QVERIFY(!chosenFace.isEmpty());
        QCOMPARE(font.family(), chosenFace);
        QCOMPARE(font.pointSize(), 14);
        QVERIFY(!font.underline() && !font.strikeOut());
        QVERIFY(!font.italic() && !font.bold());
    }

    void cancel_keepsTheFont()
    {
        QFont font("Courier New", 11);
        bool reached = false;
        whenShown(
            [](QFontDialog* d) {
                auto* box = d->findChild<QDialogButtonBox*>();
                QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            },
            &reached);
        QVERIFY(!nv::prompts().font(font, editorFontRequest()));
        QVERIFY(reached);
        QCOMPARE(font, QFont("Courier New", 11));
    }

    void missingFace_showsInAFixedPitchFace_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("kept");
        QTest::newRow("unknown face") << "No Such Face Qx" << false;
        QTest::newRow("proportional face") << "DejaVu Sans" << false;
        QTest::newRow("substituted face") << "Courier New" << true;
        QTest::newRow("fixed face") << "DejaVu Sans Mono" << true;
    }
    void missingFace_showsInAFixedPitchFace()
    {
        QFETCH(QString, face);
        QFETCH(bool, kept);
        const QFont shown = nv::withFixedPitchFace(QFont(face, 10));
        QVERIFY(QFontInfo(shown).fixedPitch());
        QCOMPARE(shown.pointSize(), 10);
        QCOMPARE(shown.family() == face, kept);
    }
};

QTEST_MAIN(FontChoiceTest)
#include "tst_fontchoice.moc"
