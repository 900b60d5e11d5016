/*
 * Implements the test Prompts. Each push method queues an answer for one kind of prompt. Each
 * prompt method builds a Shown record, takes the next answer of its kind if one is queued
 * (otherwise a cancel, or defaultAnswer for message boxes), appends the record to shown_, and
 * returns the answer through its return value and reference arguments. openFile and openFiles
 * share one queue, so either can take an answer pushed by pushFile or pushFiles. Hooks for message
 * boxes, dialogs and progress boxes let a test act while a prompt is "shown".
 */
#include "ScriptedPrompts.h"

#include <QDialog>

namespace nv::test {

// A box offering Cancel answers Cancel whatever else it offers. One offering No but not Cancel
// answers No. Anything else, including a mask of 0, answers Ok.
int ScriptedPrompts::defaultAnswer(int buttons)
{
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    return Ok;
}

void ScriptedPrompts::pushMessageAnswer(int button) { messageAnswers_.enqueue(button); }
void ScriptedPrompts::pushInput(const QString& value) { inputs_.enqueue(value); }
void ScriptedPrompts::pushInputCancel() { inputs_.enqueue(std::nullopt); }
void ScriptedPrompts::pushFile(const QString& path, int filterIndex)
{
    // An empty path is queued as an empty list, which the file prompts return as a cancel.
    openFiles_.enqueue({ path.isEmpty() ? QStringList() : QStringList { path }, filterIndex });
}
void ScriptedPrompts::pushFiles(const QStringList& paths, int filterIndex) { openFiles_.enqueue({ paths, filterIndex }); }
void ScriptedPrompts::pushSaveFile(const QString& path, int filterIndex)
{
    saveFiles_.enqueue({ path.isEmpty() ? QStringList() : QStringList { path }, filterIndex });
}
void ScriptedPrompts::pushFolder(const QString& path) { folders_.enqueue(path); }
// An empty face means the whole queued font replaces the caller's.
void ScriptedPrompts::pushFont(const QFont& font) { fonts_.enqueue({font, {}}); }
void ScriptedPrompts::pushFontFace(const QString& family) { fonts_.enqueue({QFont(), family}); }
void ScriptedPrompts::pushFontCancel() { fonts_.enqueue({std::nullopt, {}}); }
void ScriptedPrompts::pushColor(const QColor& color) { colors_.enqueue(color); }
void ScriptedPrompts::pushColorCancel() { colors_.enqueue(std::nullopt); }
void ScriptedPrompts::pushPrint(bool accept) { prints_.enqueue(accept); }
void ScriptedPrompts::pushDialogResult(int result) { dialogResults_.enqueue(result); }
void ScriptedPrompts::setDialogHook(std::function<int(QWidget*)> hook) { dialogHook_ = std::move(hook); }

QList<ScriptedPrompts::Shown> ScriptedPrompts::messages() const
{
    QList<Shown> list;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Message)
            list.append(s);
    return list;
}

QStringList ScriptedPrompts::messageTexts() const
{
    QStringList list;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Message)
            list.append(s.text);
    return list;
}

int ScriptedPrompts::unusedAnswers() const
{
    return int(messageAnswers_.size() + inputs_.size() + openFiles_.size() + saveFiles_.size() + folders_.size()
               + fonts_.size() + colors_.size() + prints_.size() + dialogResults_.size());
}

void ScriptedPrompts::setMessageHook(std::function<void(const QString& text)> hook)
{
    messageHook_ = std::move(hook);
}

int ScriptedPrompts::message(const QString& text, Icon icon, int buttons, const QString& caption)
{
    Shown s;
    s.kind = Kind::Message;
    s.text = text;
    s.caption = caption;
    s.icon = icon;
    s.buttons = buttons;
    if (messageHook_) {
        // The hook may show boxes of its own (nested): this one is recorded after them.
        const std::function<void(const QString&)> hook = messageHook_;
        hook(text);
    }
    // The answer is taken after the hook, so an answer the hook pushes itself is the one used.
    s.scripted = !messageAnswers_.isEmpty();
    s.answer = s.scripted ? messageAnswers_.dequeue() : defaultAnswer(buttons);
    shown_.append(s);
    return s.answer;
}

bool ScriptedPrompts::input(const QString& caption, const QString& prompt, QString& value)
{
    Shown s;
    s.kind = Kind::Input;
    s.text = prompt;
    s.caption = caption;
    s.value = value;
    s.scripted = !inputs_.isEmpty();
    // With no queued answer the prompt acts as cancelled: value is left untouched and false is
    // returned.
    const std::optional<QString> answer = s.scripted ? inputs_.dequeue() : std::nullopt;
    s.answer = answer.has_value();
    shown_.append(s);
    if (answer)
        value = *answer;
    return answer.has_value();
}

namespace {
template <typename Queue>
QStringList takeFiles(Queue& queue, Prompts::FileRequest& request, bool& scripted)
{
    // scripted is set even for a queued empty (cancelling) answer, so the record tells it apart
    // from a default.
    scripted = !queue.isEmpty();
    if (!scripted)
        return {};
    const auto answer = queue.dequeue();
    // The request's filter index changes only on an accepted answer that gives one:
    // pushFile("a.pl", 2) sets it to 2, while pushFile("a.pl") keeps the caller's.
    if (!answer.paths.isEmpty() && answer.filterIndex >= 0)
        request.filterIndex = answer.filterIndex;
    return answer.paths;
}
} // namespace

QString ScriptedPrompts::openFile(FileRequest& request)
{
    Shown s;
    s.kind = Kind::OpenFile;
    s.caption = request.caption;
    // The request is copied before takeFiles, so the record holds the index the program passed,
    // not the scripted one.
    s.request = request;
    const QStringList paths = takeFiles(openFiles_, request, s.scripted);
    s.answer = !paths.isEmpty();
    shown_.append(s);
    // value(0) gives "" for an empty list, meaning cancel; any further paths pushed by pushFiles
    // are dropped here.
    return paths.value(0);
}

QStringList ScriptedPrompts::openFiles(FileRequest& request)
{
    Shown s;
    s.kind = Kind::OpenFiles;
    s.caption = request.caption;
    s.request = request;
    const QStringList paths = takeFiles(openFiles_, request, s.scripted);
    s.answer = !paths.isEmpty();
    shown_.append(s);
    return paths;
}

QString ScriptedPrompts::saveFile(FileRequest& request)
{
    Shown s;
    s.kind = Kind::SaveFile;
    s.caption = request.caption;
    s.request = request;
    const QStringList paths = takeFiles(saveFiles_, request, s.scripted);
    s.answer = !paths.isEmpty();
    shown_.append(s);
    return paths.value(0);
}

QString ScriptedPrompts::folder(const QString& caption, const QString& start, std::optional<QPoint> place)
{
    Shown s;
    s.kind = Kind::Folder;
    s.place = place;
    s.caption = caption;
    s.value = start;
    s.scripted = !folders_.isEmpty();
    const QString path = s.scripted ? folders_.dequeue() : QString();
    s.answer = !path.isEmpty();
    shown_.append(s);
    return path;
}

bool ScriptedPrompts::font(QFont& font, const FontRequest& request)
{
    Shown s;
    s.kind = Kind::Font;
    s.fontRequest = request;
    s.value = font.toString();
    s.scripted = !fonts_.isEmpty();
    const FontAnswer answer = s.scripted ? fonts_.dequeue() : FontAnswer{};
    s.answer = answer.font.has_value();
    shown_.append(s);
    if (!answer.font)
        return false;
    if (answer.faceOnly.isEmpty()) {
        font = *answer.font;
    } else {
        // Only the family changes; size and style stay those of the font the program handed in.
        QFont picked = font;
        picked.setFamily(answer.faceOnly);
        font = picked;
    }
    return true;
}

bool ScriptedPrompts::color(QColor& color)
{
    Shown s;
    s.kind = Kind::Color;
    s.value = color.name();
    s.scripted = !colors_.isEmpty();
    const std::optional<QColor> answer = s.scripted ? colors_.dequeue() : std::nullopt;
    s.answer = answer.has_value();
    shown_.append(s);
    if (answer)
        color = *answer;
    return answer.has_value();
}

bool ScriptedPrompts::print(QPrinter&)
{
    Shown s;
    s.kind = Kind::Print;
    s.scripted = !prints_.isEmpty();
    // A queued false and an empty queue both answer false; the queue is dequeued only when it is
    // not empty.
    s.answer = s.scripted && prints_.dequeue();
    shown_.append(s);
    return s.answer;
}

void ScriptedPrompts::setProgressHook(std::function<bool(int permille)> hook)
{
    progressHook_ = std::move(hook);
}

namespace {

// A progress box that is not shown: it takes no input, so the program holds the user's input back.
class ScriptedProgress final : public nv::Prompts::Progress {
public:
    // The box holds references to this object's hook and value list, so it must not outlive it. A
    // hook set after the box is made still applies to the box.
    ScriptedProgress(std::function<bool(int)>& hook, QList<int>& values) : hook_(hook), values_(values) {}
    bool update(int permille) override
    {
        // After one cancel, later updates are neither recorded nor passed to the hook.
        if (cancelled_)
            return false;
        values_ << permille;
        cancelled_ = hook_ && !hook_(permille);
        return !cancelled_;
    }
    bool takesInput() const override { return false; }

private:
    std::function<bool(int)>& hook_;
    QList<int>& values_;
    bool cancelled_ = false;
};

} // namespace

std::unique_ptr<nv::Prompts::Progress> ScriptedPrompts::progress(const QString& text, const QString& caption)
{
    Shown s;
    s.kind = Kind::Progress;
    s.text = text;
    s.caption = caption;
    // Here scripted means a progress hook was already set when the box was made.
    s.scripted = bool(progressHook_);
    shown_.append(s);
    return std::make_unique<ScriptedProgress>(progressHook_, progressValues_);
}

int ScriptedPrompts::execDialog(QWidget* dialog)
{
    Shown s;
    s.kind = Kind::Dialog;
    if (!dialog) {
        s.answer = QDialog::Rejected;
        shown_.append(s);
        return s.answer;
    }
    s.dialogName = dialog->objectName();
    s.caption = dialog->windowTitle();
    // Shown as exec would show it, so a hook can click its controls.
    dialog->show();
    auto* d = qobject_cast<QDialog*>(dialog);
    // With neither a hook nor a queued result, the answer stays Rejected.
    int result = QDialog::Rejected;
    if (dialogHook_) {
        s.scripted = true;
        result = dialogHook_(dialog);
    } else if (!dialogResults_.isEmpty()) {
        s.scripted = true;
        result = dialogResults_.dequeue();
    }
    // A hidden QDialog keeps the result it was closed with. A visible one is closed by done with
    // the chosen result. A widget that is not a QDialog is only hidden.
    if (d && !d->isVisible()) {
        result = d->result();           // the hook closed it: exec would give the dialog's own result
    } else if (d) {
        d->done(result);                // closed with that result, as by its buttons
    } else {
        dialog->hide();
    }
    s.answer = result;
    shown_.append(s);
    return result;
}

} // namespace nv::test
