// The font dialog for a request, and the fixed-pitch fallback face.
#include "platform/FontChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QRawFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace nv {

namespace {

bool offered(const QString& family, const FontRequest& request)
{
    if (!QFontDatabase::families().contains(family))
        return false;
    if (request.fixedPitchOnly && !QFontDatabase::isFixedPitch(family))
        return false;
    if (request.scalableOnly && !QFontDatabase::isSmoothlyScalable(family))
        return false;
    if (request.ansiOnly && !coversWindows1252(family))
        return false;
    return true;
}

// The printable characters of Windows-1252: ASCII, 0x80 .. 0x9F where the code page defines them,
// and Latin-1 from the no-break space on.
QList<char32_t> windows1252Repertoire()
{
    QList<char32_t> chars;
    for (char32_t c = 0x20; c < 0x7f; ++c)
        chars << c;
    chars << 0x20AC << 0x201A << 0x0192 << 0x201E << 0x2026 << 0x2020 << 0x2021 << 0x02C6 << 0x2030 << 0x0160
          << 0x2039 << 0x0152 << 0x017D << 0x2018 << 0x2019 << 0x201C << 0x201D << 0x2022 << 0x2013 << 0x2014
          << 0x02DC << 0x2122 << 0x0161 << 0x203A << 0x0153 << 0x017E << 0x0178;
    for (char32_t c = 0xa0; c <= 0xff; ++c)
        chars << c;
    return chars;
}

bool isFixed(const QFont& font)
{
    const QFontInfo info(font);
    return info.fixedPitch() || QFontDatabase::isFixedPitch(info.family());
}

// The system's fixed-pitch face; where the system names one that is not fixed-pitch after all, the
// first scalable fixed-pitch face installed.
QString fixedPitchFamily()
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (isFixed(fixed))
        return QFontInfo(fixed).family();
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family) && QFontDatabase::isSmoothlyScalable(family))
            return family;
    return fixed.family();
}

bool isBold(const QFont& f) { return f.weight() >= QFont::DemiBold; }
// An oblique style counts as slanted too.
bool isSlanted(const QFont& f) { return f.style() != QFont::StyleNormal; }

// The face's style name for the weight and slant, so the dialog shows that style; where the face has
// no such style, the nearest (the slant matters more than the weight; a regular weight before a light
// or black one).
QString styleNameFor(const QString& family, bool bold, bool italic)
{
    QString best;
    int bestScore = -1;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont f = QFontDatabase::font(family, style, 10);
        const int distance = bold ? std::abs(f.weight() - QFont::Bold) : std::abs(f.weight() - QFont::Normal);
        const int score = (isSlanted(f) == italic ? 4000 : 0) + (isBold(f) == bold ? 2000 : 0) + 1000 - distance;
        if (score > bestScore) {
            bestScore = score;
            best = style;
        }
    }
    return best;
}

// The dialog's three lists: faces, styles, sizes (in the order the dialog makes them).
struct DialogLists {
    QListView* faces = nullptr;
    QListView* styles = nullptr;
    QListView* sizes = nullptr;
};

DialogLists dialogLists(QFontDialog* dialog)
{
    DialogLists lists;
    QList<QListView*> views;
    for (QListView* view : dialog->findChildren<QListView*>())
        if (qobject_cast<QStringListModel*>(view->model()))
            views << view;
    if (views.size() == 3) {
        lists.faces = views.at(0);
        lists.styles = views.at(1);
        lists.sizes = views.at(2);
    }
    return lists;
}

QString currentEntry(QListView* view) { return view ? view->currentIndex().data().toString() : QString(); }

void selectEntry(QListView* view, const QString& text)
{
    auto* model = static_cast<QStringListModel*>(view->model());
    const qsizetype row = model->stringList().indexOf(text);
    if (row >= 0 && view->currentIndex().row() != int(row))
        view->setCurrentIndex(model->index(int(row)));
}

// Keeps the faces list to the faces that hold Windows-1252; the writing-system choice, which would
// bring the others back, is not offered.
void limitFaces(QFontDialog* dialog, const DialogLists& lists, const FontRequest& request)
{
    if (!request.ansiOnly || !lists.faces)
        return;
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
        box->hide();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy() == box)
                label->hide();
    }
    auto* model = static_cast<QStringListModel*>(lists.faces->model());
    QStringList faces;
    for (const QString& face : model->stringList())
        if (coversWindows1252(face))
            faces << face;
    if (faces == model->stringList())
        return;
    const QString current = currentEntry(lists.faces);
    model->setStringList(faces);
    selectEntry(lists.faces, current);
}

bool inRange(int size, const FontRequest& request)
{
    return (request.minSize <= 0 || size >= request.minSize) && (request.maxSize <= 0 || size <= request.maxSize);
}

// The dialog's list of sizes: the one list view whose entries are all numbers.
QListView* sizeList(QFontDialog* dialog)
{
    for (QListView* view : dialog->findChildren<QListView*>()) {
        auto* model = qobject_cast<QStringListModel*>(view->model());
        if (!model || model->rowCount() == 0)
            continue;
        bool numbers = true;
        for (const QString& entry : model->stringList())
            numbers = numbers && entry.toInt() > 0;
        if (numbers)
            return view;
    }
    return nullptr;
}

// Keeps the dialog's size list within the request's range (the dialog refills it for every face).
void limitSizes(QFontDialog* dialog, const FontRequest& request)
{
    if (request.minSize <= 0 && request.maxSize <= 0)
        return;
    QListView* view = sizeList(dialog);
    if (!view)
        return;
    auto* model = static_cast<QStringListModel*>(view->model());
    QStringList sizes;
    for (const QString& entry : model->stringList())
        if (inRange(entry.toInt(), request))
            sizes << entry;
    if (sizes != model->stringList()) {
        const QString current = view->currentIndex().data().toString();
        model->setStringList(sizes);
        const qsizetype row = sizes.indexOf(current);
        if (row >= 0)
            view->setCurrentIndex(model->index(int(row)));
    }
}

// The dialog's sample line takes its height from the row it shares with the effects group: with the
// effects hidden, or a large size chosen, it would be too low to show its text. It is kept high enough
// for a line in the largest size offered.
void keepSampleHighEnough(QFontDialog* dialog, const QFont& start, const FontRequest& request)
{
    auto* sample = dialog->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    if (!sample)
        return;
    QFont largest = start;
    largest.setPointSize(request.maxSize > 0 ? request.maxSize : std::max(start.pointSize(), 24));
    largest.setBold(true);
    const QMargins margins = sample->textMargins();
    // The frame and the line edit's own inner margin (QLineEditPrivate's vertical margin, 1 pixel
    // on either side) come on top of a line of text.
    const int frame = sample->hasFrame() ? 2 * sample->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, sample) : 0;
    sample->setMinimumHeight(QFontMetrics(largest).height() + margins.top() + margins.bottom() + frame + 4);
}

} // namespace

bool coversWindows1252(const QString& family)
{
    static QHash<QString, bool> known;
    const auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    // A face the system does not have is answered by another one: that one does not count. (Either
    // name may carry the foundry, "Nimbus Mono PS [urw]".)
    const auto withoutFoundry = [](QString name) {
        if (const qsizetype bracket = name.indexOf(QLatin1String(" [")); bracket > 0)
            name.truncate(bracket);
        return name;
    };
    bool covers = raw.isValid()
                  && withoutFoundry(raw.familyName()).compare(withoutFoundry(family), Qt::CaseInsensitive) == 0;
    static const QList<char32_t> repertoire = windows1252Repertoire();
    for (qsizetype i = 0; covers && i < repertoire.size(); ++i)
        covers = raw.supportsCharacter(repertoire.at(i));
    known.insert(family, covers);
    return covers;
}

QFont withFixedPitchFace(const QFont& font)
{
    if (isFixed(font))
        return font;
    QFont fixed = font;
    fixed.setFamily(fixedPitchFamily());
    fixed.setStyleHint(QFont::TypeWriter);
    return fixed;
}

QString startingFace(const QFont& font, const FontRequest& request)
{
    for (const QString& family : {font.family(), QFontInfo(font).family(), fixedPitchFamily()})
        if (offered(family, request))
            return family;
    for (const QString& family : QFontDatabase::families())
        if (offered(family, request))
            return family;
    return font.family();
}

bool chooseFont(QFont& font, const FontRequest& request, QWidget* parent,
                const std::function<int(QFontDialog*)>& exec)
{
    QFontDialog dialog(parent);
    QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
    if (request.fixedPitchOnly)
        options |= QFontDialog::MonospacedFonts;
    if (request.scalableOnly)
        options |= QFontDialog::ScalableFonts;
    dialog.setOptions(options);

    QFont start(startingFace(font, request));
    const int pointSize = font.pointSize() > 0 ? font.pointSize() : 10;
    start.setPointSize(request.maxSize > 0 ? std::min(pointSize, request.maxSize) : pointSize);
    if (request.minSize > 0)
        start.setPointSize(std::max(start.pointSize(), request.minSize));
    start.setBold(font.bold());
    start.setItalic(font.italic());
    start.setStyleName(styleNameFor(start.family(), font.bold(), font.italic()));

    if (!request.effects) {
        // The group with the underline and strike-out boxes.
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
            if (!group->findChildren<QCheckBox*>().isEmpty())
                group->hide();
    }
    if (request.minSize > 0 || request.maxSize > 0) {
        QObject::connect(&dialog, &QFontDialog::currentFontChanged, &dialog,
                         [&dialog, request] { limitSizes(&dialog, request); });
        // The size box beside the list takes only sizes of the range.
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            if (qobject_cast<const QIntValidator*>(edit->validator()))
                edit->setValidator(new QIntValidator(std::max(1, request.minSize),
                                                     request.maxSize > 0 ? request.maxSize : 512, edit));
    }
    dialog.setCurrentFont(start);
    keepSampleHighEnough(&dialog, start, request);
    const DialogLists lists = dialogLists(&dialog);
    limitFaces(&dialog, lists, request);
    limitSizes(&dialog, request);
    if (request.minSize > 0 || request.maxSize > 0) {
        // Picking a face or a style refills the size list, and not every refill is followed by a
        // reported font change (after a face, the list came back with every size): the list is
        // limited again whenever it gets its current entry, which the dialog sets after each refill.
        if (QListView* sizes = sizeList(&dialog))
            QObject::connect(sizes->selectionModel(), &QItemSelectionModel::currentChanged, &dialog,
                             [&dialog, request] { limitSizes(&dialog, request); });
    }

    // The style is the user's: picking a face makes the dialog fall back to that face's first style
    // (an oblique one, for some), so the style chosen so far is put back; a style picked in the same
    // face is the new choice.
    struct ChosenStyle {
        QString face;
        bool bold = false;
        bool italic = false;
        bool restoring = false;
    } chosenStyle{currentEntry(lists.faces), start.bold(), start.italic(), false};
    if (lists.faces && lists.styles) {
        QObject::connect(&dialog, &QFontDialog::currentFontChanged, &dialog, [&chosenStyle, lists](const QFont& f) {
            if (chosenStyle.restoring)
                return;
            const QString face = currentEntry(lists.faces);
            if (face == chosenStyle.face) {
                chosenStyle.bold = isBold(f);
                chosenStyle.italic = isSlanted(f);
                return;
            }
            chosenStyle.face = face;
            const QString style = styleNameFor(face, chosenStyle.bold, chosenStyle.italic);
            if (style.isEmpty() || style == currentEntry(lists.styles))
                return;
            chosenStyle.restoring = true;
            selectEntry(lists.styles, style);
            chosenStyle.restoring = false;
        });
    }

    if (exec(&dialog) != QDialog::Accepted)
        return false;
    QFont chosen = dialog.selectedFont();
    const int size = chosen.pointSize() > 0 ? chosen.pointSize() : start.pointSize();
    const bool unchanged = chosen.family() == start.family() && size == start.pointSize()
                           && chosen.bold() == start.bold() && chosen.italic() == start.italic();
    if (unchanged) {
        // Nothing was chosen: the stored face stays, even where the dialog had to show another one
        // for it; only a size outside the range is brought into it.
        if (font.pointSize() != start.pointSize())
            font.setPointSize(start.pointSize());
        return true;
    }
    QFont result(chosen.family());
    result.setPointSize(inRange(size, request) ? size : start.pointSize());
    result.setBold(chosen.bold());
    result.setItalic(chosen.italic());
    if (request.effects) {
        result.setUnderline(chosen.underline());
        result.setStrikeOut(chosen.strikeOut());
    }
    font = result;
    return true;
}

} // namespace nv
