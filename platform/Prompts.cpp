/*
 * Supplies the program's dialogs: a Qt-backed Prompts used by default, a silent progress fallback,
 * and the small wrappers the rest of the code calls. prompts() makes the Qt implementation the
 * first time it is asked, unless installPrompts has put another one in, and every wrapper goes
 * through it. Each Qt dialog is parented to the active modal window when there is one, else to the
 * active window. Each also holds an ActiveWindowReturn for its whole life, so the window that was
 * active before gets the keys back afterwards. The file dialogs share one set-up that applies a
 * request's folder, name, filters and suffix, and they write the chosen filter back into the
 * request.
 */
#include "platform/Prompts.h"

#include "platform/ActivationRequest.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace nv {

namespace {

// Preferring the modal widget stacks a prompt over an open dialog rather than behind it, under the
// main window.
QWidget* dialogParent()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

// Only "\r\n" pairs are folded; a lone "\n" already breaks the line in a plain-text label.
QString screenText(const QString& text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// An empty caption falls back to the application's display name, so no box has a blank title.
QString captionOr(const QString& caption)
{
    return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

// "A (*.a) ;; B (*.b);;" gives ["A (*.a)", "B (*.b)"]: the trailing empty part is dropped and each
// filter is trimmed.
QStringList splitFilters(const QString& filter)
{
    QStringList list = filter.split(QLatin1String(";;"), Qt::SkipEmptyParts);
    for (QString& f : list)
        f = f.trimmed();
    return list;
}

// A non-native dialog, so the chosen filter is known and patterns match whatever the case of a name.
void prepareFileDialog(QFileDialog& dlg, const Prompts::FileRequest& r)
{
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    if (!r.caption.isEmpty())
        dlg.setWindowTitle(r.caption);
    if (!r.folder.isEmpty())
        dlg.setDirectory(r.folder);
    const QStringList filters = splitFilters(r.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // The index is clamped into the list, so with two filters an index of 5 selects the second
        // and -1 selects the first.
        dlg.selectNameFilter(filters.value(qBound(0, r.filterIndex, int(filters.size()) - 1)));
    }
    if (!r.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
}

// The index is read back from the dialog's own list, so it counts from 0 in the same split order
// as the request's filter; a filter that is not found leaves the request as it was.
void takeFilterIndex(const QFileDialog& dlg, Prompts::FileRequest& r)
{
    const int index = dlg.nameFilters().indexOf(dlg.selectedNameFilter());
    if (index >= 0)
        r.filterIndex = index;
}

// A modal prompt hands the keys back to the window the user was typing in when it closes. Window
// managers pass the activation on to the prompt's parent or to whatever they choose, which may be a
// window without anything to type into (the main window's strip under a dialog of its own).
class ActiveWindowReturn {
public:
    // The window is captured when the prompt starts, before the dialog exists and takes the
    // activation.
    ActiveWindowReturn() : before_(intendedActiveWindow()) {}
    ~ActiveWindowReturn()
    {
        QWidget* w = before_.data();
        // Hidden, minimised or deleted windows are left alone (the QPointer turns null on
        // deletion), as is a window that is already active, so no activation request is made
        // without need.
        if (w && w->isVisible() && !w->isMinimized() && QApplication::activeWindow() != w)
            w->activateWindow();
    }
    ActiveWindowReturn(const ActiveWindowReturn&) = delete;
    ActiveWindowReturn& operator=(const ActiveWindowReturn&) = delete;

private:
    QPointer<QWidget> before_;
};

// The open dialog of a request with a default suffix: a typed name that names no file is taken when
// the name with the suffix does (q1 for q1.mrb, notes.txt for notes.txt.mrb).
class OpenFileDialog final : public QFileDialog {
public:
    OpenFileDialog(QWidget* parent, const QString& suffix) : QFileDialog(parent), suffix_(suffix) {}
    const QString& withSuffix() const { return withSuffix_; }

    // Only a single typed name with a suffix set gets the extra try; everything else goes to the
    // normal file-dialog acceptance.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!suffix_.isEmpty() && files.size() == 1 && !QFileInfo::exists(files.constFirst())) {
            QString typed = files.constFirst();
            // The dialog has put the suffix on a name without a dot already.
            if (typed.endsWith(QLatin1Char('.') + suffix_) && !QFileInfo::exists(typed))
                typed.chop(suffix_.size() + 1);
            const QFileInfo with(typed + QLatin1Char('.') + suffix_);
            if (with.isFile()) {
                withSuffix_ = with.filePath();
                // Calling QDialog::done directly bypasses QFileDialog's own check of the typed
                // name, which would refuse a name with no file behind it.
                QDialog::done(QDialog::Accepted);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    QString suffix_;
    QString withSuffix_;
};

class QtPrompts final : public Prompts {
public:
    int message(const QString& text, Icon icon, int buttons, const QString& caption) override
    {
        // Declared first, so it is destroyed last, after the box has closed, and the activation it
        // restores is not taken back by the box.
        const ActiveWindowReturn keep;
        QMessageBox box(dialogParent());
        // fixedDialogFlags comes from WindowFrame.h.
        box.setWindowFlags(fixedDialogFlags());   // a box is not resized: no minimise or maximise button
        box.setWindowTitle(captionOr(caption));
        box.setText(screenText(text));
        box.setTextFormat(Qt::PlainText);
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        // A mask naming none of the four plain buttons still shows Ok, so the box can always be
        // closed; All alone gives Ok plus "Yes to all".
        if (!(buttons & (Ok | Cancel | Yes | No)))
            buttons = Ok;
        QMessageBox::StandardButtons sb;
        if (buttons & Yes) sb |= QMessageBox::Yes;
        if (buttons & No) sb |= QMessageBox::No;
        if (buttons & Ok) sb |= QMessageBox::Ok;
        if (buttons & Cancel) sb |= QMessageBox::Cancel;
        if (buttons & All) sb |= QMessageBox::YesToAll;
        box.setStandardButtons(sb);
        // The escape button follows the order the header promises: Cancel, then No, then Ok.
        if (buttons & Cancel)
            box.setEscapeButton(QMessageBox::Cancel);
        else if (buttons & No)
            box.setEscapeButton(QMessageBox::No);
        else
            box.setEscapeButton(QMessageBox::Ok);
        box.setDefaultButton(buttons & Yes ? QMessageBox::Yes : buttons & Ok ? QMessageBox::Ok
                                                                             : QMessageBox::NoButton);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        // clickedButton is null when the box is closed some other way; that case falls through to
        // the same escape-button order.
        switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
        case QMessageBox::Yes: return Yes;
        case QMessageBox::No: return No;
        case QMessageBox::Ok: return Ok;
        case QMessageBox::Cancel: return Cancel;
        case QMessageBox::YesToAll: return All;
        default: break;
        }
        return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    }

    bool input(const QString& caption, const QString& prompt, QString& value) override
    {
        const ActiveWindowReturn keep;
        bool ok = false;
        // The prompt starts with the current value, and value changes only on OK, so a cancel
        // leaves the caller's text untouched.
        const QString v = QInputDialog::getText(dialogParent(), captionOr(caption), screenText(prompt),
                                                QLineEdit::Normal, value, &ok);
        if (ok)
            value = v;
        return ok;
    }

    QString openFile(FileRequest& request) override
    {
        const ActiveWindowReturn keep;
        OpenFileDialog dlg(dialogParent(), request.defaultSuffix);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        prepareFileDialog(dlg, request);
        if (dlg.exec() != QDialog::Accepted)
            return {};
        // A name found through the suffix is returned as it is, before the filter index is read.
        if (!dlg.withSuffix().isEmpty())
            return dlg.withSuffix();
        if (dlg.selectedFiles().isEmpty())
            return {};
        takeFilterIndex(dlg, request);
        return dlg.selectedFiles().constFirst();
    }

    QStringList openFiles(FileRequest& request) override
    {
        const ActiveWindowReturn keep;
        QFileDialog dlg(dialogParent());
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFiles);
        prepareFileDialog(dlg, request);
        if (dlg.exec() != QDialog::Accepted)
            return {};
        takeFilterIndex(dlg, request);
        return dlg.selectedFiles();
    }

    QString saveFile(FileRequest& request) override
    {
        const ActiveWindowReturn keep;
        QFileDialog dlg(dialogParent());
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // The request's flag is inverted because the Qt option turns the question off.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        prepareFileDialog(dlg, request);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        takeFilterIndex(dlg, request);
        return dlg.selectedFiles().constFirst();
    }

    QString folder(const QString& caption, const QString& start, std::optional<QPoint> place) override
    {
        const ActiveWindowReturn keep;
        QFileDialog dlg(dialogParent());
        // The frame position is set before the dialog is shown.
        if (place)
            keepFrameAt(dlg, *place);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        dlg.setFileMode(QFileDialog::Directory);
        if (!caption.isEmpty())
            dlg.setWindowTitle(caption);
        if (!start.isEmpty())
            dlg.setDirectory(start);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        return dlg.selectedFiles().constFirst();
    }

    bool font(QFont& font) override { return this->font(font, FontRequest{}); }

    bool font(QFont& font, const FontRequest& request) override
    {
        const ActiveWindowReturn keep;
        // The dialog is run through exec here; chooseFont decides what it offers.
        return chooseFont(font, request, dialogParent(), [](QFontDialog* dialog) { return dialog->exec(); });
    }

    bool color(QColor& color) override
    {
        const ActiveWindowReturn keep;
        const QColor c = QColorDialog::getColor(color, dialogParent());
        if (!c.isValid())
            return false;
        color = c;
        return true;
    }

    bool print(QPrinter& printer) override
    {
        const ActiveWindowReturn keep;
        QPrintDialog dlg(&printer, dialogParent());
        return dlg.exec() == QDialog::Accepted;
    }

    std::unique_ptr<Progress> progress(const QString& text, const QString& caption) override;

    int execDialog(QWidget* dialog) override
    {
        const ActiveWindowReturn keep;
        if (!dialog)
            return QDialog::Rejected;
        if (auto* d = qobject_cast<QDialog*>(dialog))
            return d->exec();
        // A plain window shown modally: wait until it is hidden or destroyed.
        QPointer<QWidget> w(dialog);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        QEventLoop loop;
        // Each pass blocks until events arrive, so the wait does not spin; the loop ends on hide
        // or on deletion.
        while (w && w->isVisible())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        // A plain window has no result code, so this path always reports Accepted.
        return QDialog::Accepted;
    }
};

// A progress dialog of Qt's, modal over the window that was active.
class ProgressBox final : public Prompts::Progress {
public:
    // The range 0 to 1000 matches the permille that update takes, so values pass straight through.
    ProgressBox(const QString& text, const QString& caption)
        : box_(new QProgressDialog(screenText(text), QStringLiteral("Cancel"), 0, 1000, dialogParent()))
    {
        box_->setWindowTitle(captionOr(caption));
        box_->setWindowModality(Qt::ApplicationModal);
        // With auto-close and auto-reset off, reaching 1000 neither hides nor resets the box; it
        // stays until this object is destroyed.
        box_->setAutoClose(false);
        box_->setAutoReset(false);
        // A minimum duration of 0 together with show() puts the box up at once, rather than after
        // Qt's usual delay.
        box_->setMinimumDuration(0);
        box_->setValue(0);
        box_->show();
    }
    // The box is hidden at once but deleted later, so it is not destroyed while one of its own
    // events may still be in delivery.
    ~ProgressBox() override
    {
        if (box_) {
            box_->hide();
            box_->deleteLater();
        }
    }
    bool update(int permille) override
    {
        if (!box_)
            return false;
        // The value is set only when it changes; an out-of-range value is clamped, so 1500 shows
        // as full.
        if (permille != box_->value())
            box_->setValue(qBound(0, permille, 1000));
        // The result turns false once Cancel has been pressed and stays false, since wasCanceled
        // is not reset.
        return !box_->wasCanceled();
    }
    bool takesInput() const override { return box_ && box_->isVisible(); }

private:
    // Members are destroyed after the destructor body and in reverse order, so the activation is
    // handed back only after the box has been hidden.
    const ActiveWindowReturn keep_;
    QPointer<QProgressDialog> box_;
};

std::unique_ptr<Prompts::Progress> QtPrompts::progress(const QString& text, const QString& caption)
{
    return std::make_unique<ProgressBox>(text, caption);
}

std::unique_ptr<Prompts>& installed()
{
    // This holds whichever Prompts is current; installPrompts replaces it and prompts() fills it
    // when it is empty.
    static std::unique_ptr<Prompts> p;
    return p;
}

} // namespace

namespace {

// Used by the base class's default progress(): it never cancels and never claims input, so long
// operations run unattended.
class NoProgress final : public Prompts::Progress {
public:
    bool update(int) override { return true; }
    bool takesInput() const override { return false; }
};

} // namespace

std::unique_ptr<Prompts::Progress> Prompts::progress(const QString&, const QString&)
{
    return std::make_unique<NoProgress>();
}

Prompts& prompts()
{
    auto& p = installed();
    // Made lazily, so a test that installs its own Prompts before the first call never creates a
    // Qt dialog object.
    if (!p)
        p = std::make_unique<QtPrompts>();
    return *p;
}

void installPrompts(std::unique_ptr<Prompts> p)
{
    // Installing a null pointer clears the slot, and the next prompts() call creates the Qt
    // implementation again.
    installed() = std::move(p);
}

void showInformation(const QString& text)
{
    prompts().message(text, Prompts::Icon::Information, Prompts::Ok);
}

void showError(const QString& text)
{
    prompts().message(text, Prompts::Icon::Error, Prompts::Ok);
}

// The return value is one of Yes, No or Cancel; Esc and the close box give Cancel.
int askYesNoCancel(const QString& text)
{
    return prompts().message(text, Prompts::Icon::Question, Prompts::Yes | Prompts::No | Prompts::Cancel);
}

int askYesNo(const QString& text)
{
    // Without Cancel among the buttons, Esc and the close box give No.
    return prompts().message(text, Prompts::Icon::Question, Prompts::Yes | Prompts::No);
}

} // namespace nv
