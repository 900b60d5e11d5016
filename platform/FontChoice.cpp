// The font dialog for a request, and the fixed-pitch fallback face.
#include "platform/FontChoice.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

#include <algorithm>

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
    return true;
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

// The face's style name for the weight and slant, so the dialog shows that style.
QString styleNameFor(const QString& family, bool bold, bool italic)
{
    for (const QString& style : QFontDatabase::styles(family)) {
        // An oblique style counts as slanted too.
        const QFont f = QFontDatabase::font(family, style, 10);
        if ((f.weight() >= QFont::DemiBold) == bold && (f.style() != QFont::StyleNormal) == italic)
            return style;
    }
    return {};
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

} // namespace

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
    limitSizes(&dialog, request);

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
