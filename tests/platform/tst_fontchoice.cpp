// The font dialog the real Prompts shows for the editor font (fixed-pitch scalable faces, 8 to 24
// points, no effects), driven with clicks while it is up, and the fixed-pitch face used in place of a
// face this machine does not have.
#include "platform/FontChoice.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The request used for the editor font: scalable fixed-pitch faces only, sizes 8 to 24, effects
// off, and only faces that cover the ANSI character set.
nv::FontRequest editorFontRequest()
{
    nv::FontRequest r;
    r.fixedPitchOnly = true;
    r.scalableOnly = true;
    r.minSize = 8;
    r.maxSize = 24;
    r.effects = false;
    r.ansiOnly = true;
    return r;
}

// Runs `act` on the font dialog as soon as it is up (from the dialog's own event loop).
void whenShown(std::function<void(QFontDialog*)> act, bool* reached)
{
    // The timer has no parent because it must outlive this function and keep running through the
    // blocking call that shows the dialog; it deletes itself once the dialog is found.
    auto* timer = new QTimer;
    // Polling every 10 ms is needed because the dialog only exists inside the modal call, so
    // whenShown must be armed before prompts().font is called, and that call's event loop fires
    // the timer.
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, reached] {
        // Until the dialog is up and modal, activeModalWidget is not a QFontDialog, and those
        // ticks do nothing.
        if (auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            // The timer is stopped before act runs, because the clicks in act process events and
            // could fire another tick; deleteLater is used because this code runs inside the
            // timer's own signal.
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

// The dialog's lists are told apart by their content: all positive integers means sizes, a first
// entry that is an installed family means faces, and anything else means styles.
Lists listsOf(QFontDialog* d)
{
    Lists l;
    for (QListView* view : d->findChildren<QListView*>()) {
        auto* model = qobject_cast<QStringListModel*>(view->model());
        // Empty lists and views whose model is not a QStringListModel are skipped, so a field
        // stays null when no list of its kind has entries.
        if (!model || model->rowCount() == 0)
            continue;
        bool numbers = true;
        // toInt gives 0 for text that is not a number, so one entry such as "Bold" sets numbers to
        // false. Worked: {"8","9","10"} is the size list, {"Regular","Bold"} is not.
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
    // The static_cast relies on listsOf, which returns only views whose model is a
    // QStringListModel; a null view reads as an empty list.
    return view ? static_cast<QStringListModel*>(view->model())->stringList() : QStringList();
}

void clickEntry(QListView* view, const QString& text)
{
    // indexOf gives -1 for a missing entry, which fails the check with the text as the message;
    // QVERIFY2 leaves only this helper, and the caller carries on.
    const int row = int(entries(view).indexOf(text));
    QVERIFY2(row >= 0, qPrintable(text));
    const QModelIndex index = view->model()->index(row, 0);
    // The row is scrolled into view first so that it has an on-screen rectangle; otherwise the
    // click would land on another row or on nothing.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void clickOk(QFontDialog* d)
{
    auto* box = d->findChild<QDialogButtonBox*>();
    // This is a real mouse click on OK, so the dialog closes through its normal accept path.
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// The face as the font database names it: the name itself, or the name with a foundry in brackets
// where several foundries have it ("Nimbus Mono PS [urw]"). Empty when it is not installed.
QString installedFace(const QString& name)
{
    // The " [" test keeps a longer family name that begins with the same words from matching. When
    // several foundries have the face, only the first matching family is returned.
    for (const QString& f : QFontDatabase::families())
        if (f == name || f.startsWith(name + " ["))
            return f;
    return {};
}

// A fixed-pitch face other than the one given, if the machine has one.
QString otherFixedFace(const QStringList& offered, const QString& not1)
{
    // The first offered face that is not the excluded one is returned, in the dialog's order; the
    // result is empty when the list holds nothing else.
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
        // sizeAfter is the size expected after OK. Worked: 30 lies outside 8 to 24, and pressing
        // OK without a choice gives back 24, the top of the range.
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
        // The font is passed by reference to prompts().font, which is expected to write the result
        // into it only on OK.
        QFont font(face, size);
        bool reached = false;
        QStringList faces, sizes;
        QString currentFace;
        bool effectsShown = true;
        // The action is armed before the font call because that call blocks in the dialog's event
        // loop until the lambda clicks OK.
        whenShown(
            [&](QFontDialog* d) {
                const Lists l = listsOf(d);
                faces = entries(l.faces);
                sizes = entries(l.sizes);
                currentFace = l.faces ? l.faces->currentIndex().data().toString() : QString();
                // The flag starts false and turns true if any check box is visible; the effects
                // options are check boxes in QFontDialog, so none may be shown.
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
        // Both ends of the range must be offered, so the list is not cut short at either end.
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
                // The new face comes from what the dialog offers, so the test runs with whatever
                // fixed-pitch faces this machine has; an empty result fails the check after the
                // dialog closes.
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
                // Size 14 must be on the list; if it is missing, clickEntry fails the test.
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

    // The Sample box shows text in the face, style and size chosen, from the start and after each
    // choice.
    void sampleShowsTheChosenFaceStyleAndSize()
    {
        QFont font("DejaVu Sans Mono", 12);
        // Bold is set before the dialog opens so that the second look can show the style surviving
        // a change of face.
        font.setBold(true);
        bool reached = false;
        struct Seen {
            QString text;
            QString face;
            int size = 0;
            bool bold = false;
            bool visible = false;
            bool roomForText = false;   // the box is tall enough for a line of its font
            bool inked = false;         // dark pixels are painted in it: the text is seen
        };
        QList<Seen> seen;
        QString chosenFace;
        auto look = [&](QFontDialog* d) {
            Seen s;
            // The sample is found by the object name QFontDialog gives its sample line edit; if it
            // is missing, an all-empty Seen is recorded and the checks below fail.
            if (auto* sample = d->findChild<QLineEdit*>("qt_fontDialog_sampleEdit")) {
                s.text = sample->text();
                // QFontInfo reports the face actually used for drawing, so a substituted face
                // shows up as the substitute and not as the requested name.
                s.face = QFontInfo(sample->font()).family();
                s.size = sample->font().pointSize();
                s.bold = sample->font().bold();
                s.visible = sample->isVisibleTo(d);
                // contentsRect leaves out the frame; a box shorter than one line of its font would
                // clip the text.
                s.roomForText = sample->contentsRect().height() >= QFontMetrics(sample->font()).height();
                const QImage image = sample->grab().toImage();
                // The scan stops at the first pixel with a gray value under 80 out of 255; a grab
                // that holds only background leaves inked false.
                for (int y = 0; y < image.height() && !s.inked; ++y)
                    for (int x = 0; x < image.width() && !s.inked; ++x)
                        s.inked = qGray(image.pixel(x, y)) < 80;
            }
            seen << s;
        };
        whenShown(
            [&](QFontDialog* d) {
                // The sample is looked at twice: as the dialog opens, and after a new face and
                // size 18 are chosen. That is why seen must hold exactly two entries.
                look(d);
                const Lists l = listsOf(d);
                chosenFace = otherFixedFace(entries(l.faces), "DejaVu Sans Mono");
                if (!chosenFace.isEmpty())
                    clickEntry(l.faces, chosenFace);
                clickEntry(listsOf(d).sizes, "18");
                look(d);
                clickOk(d);
            },
            &reached);
        QVERIFY(nv::prompts().font(font, editorFontRequest()));
        QVERIFY(reached);
        QVERIFY(!chosenFace.isEmpty());
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0].visible);
        QVERIFY(!seen[0].text.trimmed().isEmpty());
        QVERIFY(seen[0].roomForText);
        QVERIFY(seen[0].inked);
        QCOMPARE(seen[0].face, QString("DejaVu Sans Mono"));
        QCOMPARE(seen[0].size, 12);
        QVERIFY(seen[0].bold);
        QVERIFY(!seen[1].text.trimmed().isEmpty());
        QVERIFY(seen[1].roomForText);
        QVERIFY(seen[1].inked);
        // Both sides go through font resolution: QFontInfo here and on the sample, so both name
        // the face as it is actually drawn.
        QCOMPARE(seen[1].face, QFontInfo(QFont(chosenFace)).family());
        QCOMPARE(seen[1].size, 18);
        QVERIFY(seen[1].bold);   // the style chosen so far stays with the new face
    }

    // The size list offers only 8 to 24 points whatever is picked before: a style, a size, then each
    // other face in turn (the dialog refills the list for every face and style).
    void sizeList_staysWithinTheRange_afterEveryChoice()
    {
        QFont font("Liberation Mono", 10);
        bool reached = false;
        // Each entry is the name of the click, then the sizes offered after it, joined with
        // spaces.
        QStringList outOfRange;   // "<after which click>: <sizes offered>"
        QStringList facesTried;
        auto check = [&](QFontDialog* d, const QString& after) {
            const QStringList sizes = entries(listsOf(d).sizes);
            bool ok = !sizes.isEmpty();
            // An empty size list also counts as out of range, since ok starts false for it.
            for (const QString& size : sizes)
                ok = ok && size.toInt() >= 8 && size.toInt() <= 24;
            if (!ok)
                outOfRange << after + ": " + sizes.join(' ');
        };
        whenShown(
            [&](QFontDialog* d) {
                check(d, "start");
                const QStringList styles = entries(listsOf(d).styles);
                // This looks for a bold italic style of the starting face; if the face has none,
                // the style step is skipped and the test carries on with the size.
                for (const QString& style : styles)
                    if (QFontDatabase::font(listsOf(d).faces->currentIndex().data().toString(), style, 10).bold()
                        && QFontDatabase::font(listsOf(d).faces->currentIndex().data().toString(), style, 10).italic()) {
                        clickEntry(listsOf(d).styles, style);
                        check(d, "style " + style);
                        break;
                    }
                // 24 is chosen before the faces are walked, so every refill of the list happens
                // with the top of the range selected.
                clickEntry(listsOf(d).sizes, "24");
                check(d, "size 24");
                const QString first = listsOf(d).faces->currentIndex().data().toString();
                // The starting face was already checked at "start", so only the other faces are
                // clicked, each followed by a check of the list just refilled.
                for (const QString& face : entries(listsOf(d).faces)) {
                    if (face == first)
                        continue;
                    clickEntry(listsOf(d).faces, face);
                    facesTried << face;
                    check(d, "face " + face);
                }
                clickOk(d);
            },
            &reached);
        QVERIFY(nv::prompts().font(font, editorFontRequest()));
        QVERIFY(reached);
        // At least one other face must have been clicked, or the walk checked nothing.
        QVERIFY(!facesTried.isEmpty());
        QVERIFY2(outOfRange.isEmpty(), qPrintable(outOfRange.join(" | ")));
    }

    // Picking only another face hands back the style the dialog started with, not the face's first
    // style; a style picked after the face is the one handed back.
    void anotherFace_keepsTheChosenStyle_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("pickStyle");   // "bold", "italic", "plain" or "" (untouched)
        // The names are given bare; the loop in the test swaps each for the name the font database
        // uses, foundry included where there is one.
        const QString dejavu = "DejaVu Sans Mono", liberation = "Liberation Mono", nimbus = "Nimbus Mono PS";
        QTest::newRow("plain, to DejaVu") << liberation << dejavu << false << false << "";
        QTest::newRow("plain, to Liberation") << dejavu << liberation << false << false << "";
        QTest::newRow("plain, to Nimbus") << dejavu << nimbus << false << false << "";
        QTest::newRow("bold, to DejaVu") << liberation << dejavu << true << false << "";
        QTest::newRow("italic, to DejaVu") << liberation << dejavu << false << true << "";
        QTest::newRow("bold italic, to Liberation") << dejavu << liberation << true << true << "";
        QTest::newRow("plain, to DejaVu, then italic") << liberation << dejavu << false << false << "italic";
        QTest::newRow("italic, to Liberation, then plain") << dejavu << liberation << false << true << "plain";
        QTest::newRow("plain, to Nimbus, then bold") << liberation << nimbus << false << false << "bold";
    }
    void anotherFace_keepsTheChosenStyle()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, pickStyle);
        // Pointers let one loop rewrite both fetched columns in place; a face that is not
        // installed fails the row here, before any dialog opens.
        for (QString* face : {&from, &to}) {
            const QString installed = installedFace(*face);
            QVERIFY2(!installed.isEmpty(), qPrintable(*face + " is not installed"));
            *face = installed;
        }
        QFont font(from, 10);
        font.setBold(bold);
        font.setItalic(italic);
        bool reached = false;
        bool styleShownAfterFace = false;
        whenShown(
            [&](QFontDialog* d) {
                clickEntry(listsOf(d).faces, to);
                // The style list shows the kept style once the face is picked.
                const QFont current = d->currentFont();
                styleShownAfterFace = current.family() == to && current.bold() == bold
                                      && (current.style() != QFont::StyleNormal) == italic;
                if (!pickStyle.isEmpty()) {
                    const bool wantBold = pickStyle == "bold", wantItalic = pickStyle == "italic";
                    for (const QString& style : entries(listsOf(d).styles)) {
                        const QFont f = QFontDatabase::font(to, style, 10);
                        // Bold means DemiBold weight or heavier. Worked: for "plain" both wants
                        // are false, so the first style that is neither bold nor slanted is
                        // clicked.
                        if ((f.weight() >= QFont::DemiBold) == wantBold && (f.style() != QFont::StyleNormal) == wantItalic) {
                            clickEntry(listsOf(d).styles, style);
                            break;
                        }
                    }
                }
                clickOk(d);
            },
            &reached);
        QVERIFY(nv::prompts().font(font, editorFontRequest()));
        QVERIFY(reached);
        QVERIFY(styleShownAfterFace);
        QCOMPARE(font.family(), to);
        QCOMPARE(font.pointSize(), 10);
        // With no style picked, the starting bold and italic come back; otherwise only the picked
        // one is on. Worked: "italic, to Liberation, then plain" starts italic and ends with
        // neither.
        QCOMPARE(font.bold(), pickStyle.isEmpty() ? bold : pickStyle == "bold");
        QCOMPARE(font.italic(), pickStyle.isEmpty() ? italic : pickStyle == "italic");
    }

    // "ANSI character set only": the faces offered are those with a glyph for every printable
    // Windows-1252 character; the writing-system choice that would bring the others back is hidden.
    void ansiOnly_offersOnlyFacesCoveringWindows1252()
    {
        // The dialog runs twice, with and without ansiOnly, and the two face lists are compared.
        // This request is not limited to fixed-pitch faces, so proportional faces appear as well.
        QStringList withAnsi, without;
        bool comboShown = true;
        for (bool ansi : {true, false}) {
            nv::FontRequest request;
            request.scalableOnly = true;
            request.ansiOnly = ansi;
            QFont font("DejaVu Sans Mono", 10);
            bool reached = false;
            whenShown(
                [&](QFontDialog* d) {
                    (ansi ? withAnsi : without) = entries(listsOf(d).faces);
                    if (ansi) {
                        comboShown = false;
                        // Every combo box is checked: with ansiOnly set, none may be visible.
                        for (QComboBox* box : d->findChildren<QComboBox*>())
                            comboShown = comboShown || box->isVisibleTo(d);
                    }
                    clickOk(d);
                },
                &reached);
            QVERIFY(nv::prompts().font(font, request));
            QVERIFY(reached);
        }
        QVERIFY(!comboShown);
        QVERIFY(withAnsi.contains("DejaVu Sans Mono"));
        QVERIFY(withAnsi.contains("DejaVu Sans"));
        // These symbol faces must be offered without the limit and gone with it, which shows that
        // the filter removes something.
        for (const QString& name : {QString("D050000L"), QString("Standard Symbols PS")}) {
            const QString symbols = installedFace(name);
            QVERIFY2(without.contains(symbols), qPrintable(name + " is not installed"));
            QVERIFY2(!withAnsi.contains(symbols), qPrintable(symbols));
        }
        for (const QString& face : withAnsi)
            QVERIFY2(nv::coversWindows1252(face), qPrintable(face));
        // For every face from the unlimited list, being in the limited list must match what
        // coversWindows1252 says, so the dialog and the function agree face by face.
        for (const QString& face : without)
            QCOMPARE(withAnsi.contains(face), nv::coversWindows1252(face));
    }

    void coversWindows1252_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("covers");
        QTest::newRow("DejaVu Sans Mono") << "DejaVu Sans Mono" << true;
        QTest::newRow("Liberation Mono") << "Liberation Mono" << true;
        QTest::newRow("dingbats") << "D050000L" << false;
        QTest::newRow("symbols") << "Standard Symbols PS" << false;
        QTest::newRow("a face of one foundry among several") << "Nimbus Mono PS" << true;
        QTest::newRow("a face the machine lacks") << "No Such Face Qx" << false;
        QTest::newRow("an alias of another face") << "Monospace" << false;
    }
    void coversWindows1252()
    {
        QFETCH(QString, face);
        QFETCH(bool, covers);
        // Only an installed face is swapped for its database name; a missing face is passed as
        // given and must give false.
        if (!installedFace(face).isEmpty())
            face = installedFace(face);
        QCOMPARE(nv::coversWindows1252(face), covers);
        QCOMPARE(nv::coversWindows1252(face), covers);   // the remembered answer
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
        // Cancel makes the call return false and leaves the font equal to what was passed in,
        // family and size alike.
        QVERIFY(!nv::prompts().font(font, editorFontRequest()));
        QVERIFY(reached);
        QCOMPARE(font, QFont("Courier New", 11));
    }

    void missingFace_showsInAFixedPitchFace_data()
    {
        QTest::addColumn<QString>("face");
        // kept means the family keeps the name it was given; otherwise some other family takes its
        // place.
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
        // In every row, the face actually used must be fixed-pitch and the point size must stay at
        // 10.
        QVERIFY(QFontInfo(shown).fixedPitch());
        QCOMPARE(shown.pointSize(), 10);
        QCOMPARE(shown.family() == face, kept);
    }
};

QTEST_MAIN(FontChoiceTest)
#include "tst_fontchoice.moc"
