#pragma once
// The test Prompts: answers from queues and records every prompt shown, so tests can assert on texts,
// icons and buttons. With no scripted answer it gives the default (Ok for a box with only Ok, else Cancel
// when offered, else No, else Ok; Cancel for every other prompt) and records that too.
#include "platform/Prompts.h"
#include <QDialog>
#include <QList>
#include <QQueue>
#include <functional>
#include <optional>

namespace nv::test {

class ScriptedPrompts final : public nv::Prompts {
public:
    enum class Kind { Message, Input, OpenFile, OpenFiles, SaveFile, Folder, Font, Color, Print, Dialog, Progress };

    // One prompt that was shown.
    struct Shown {
        Kind kind = Kind::Message;
        QString text;       // message text, or input prompt
        QString caption;
        Icon icon = Icon::None;
        int buttons = 0;
        int answer = 0;     // message: the button answered; others: 1 accepted, 0 cancelled
        bool scripted = false;  // false: answered by default
        FileRequest request;    // file prompts: the request as the program passed it
        QString value;          // input prompt: the value passed in
        QString dialogName;     // execDialog: the dialog's objectName
        FontRequest fontRequest;  // font prompt: what the program asked the dialog to offer
        std::optional<QPoint> place;   // folder picker: where its frame was asked to go
    };

    // Answers, taken in order by the prompts of that kind.
    void pushMessageAnswer(int button);
    void pushInput(const QString& value);       // accept with this value
    void pushInputCancel();
    // A file answer; filterIndex < 0 keeps the request's index. An empty path cancels.
    void pushFile(const QString& path, int filterIndex = -1);
    void pushFiles(const QStringList& paths, int filterIndex = -1);
    void pushSaveFile(const QString& path, int filterIndex = -1);
    void pushFolder(const QString& path);       // "" cancels
    void pushFont(const QFont& font);
    // OK after picking only another face: the font handed in, style and size kept, on `family`.
    void pushFontFace(const QString& family);
    void pushFontCancel();
    void pushColor(const QColor& color);
    void pushColorCancel();
    void pushPrint(bool accept);
    // execDialog: the hook drives the dialog (it is visible while the hook runs) and returns the result.
    // Without a hook or queued result, execDialog answers QDialog::Rejected.
    void pushDialogResult(int result);
    // Runs while a message box is "shown", before it is answered (the user acting meanwhile: closing a
    // window, a signal arriving). The box's text is passed; a hook may push the answer itself.
    void setMessageHook(std::function<void(const QString& text)> hook);
    void setDialogHook(std::function<int(QWidget* dialog)> hook);
    // Runs at every update of a progress box while it is "shown" (0 .. 1000); false is the user's Cancel.
    // Without a hook the box is never cancelled. The box is recorded once, as it is made.
    void setProgressHook(std::function<bool(int permille)> hook);
    // The updates the progress boxes had (their values, in order).
    const QList<int>& progressValues() const { return progressValues_; }

    const QList<Shown>& shown() const { return shown_; }
    QList<Shown> messages() const;              // only the message boxes
    QStringList messageTexts() const;
    const Shown& last() const { return shown_.last(); }
    void clearShown() { shown_.clear(); }
    // Answers still queued (a test can check it used every answer it scripted).
    int unusedAnswers() const;

    int message(const QString& text, Icon icon, int buttons, const QString& caption = {}) override;
    bool input(const QString& caption, const QString& prompt, QString& value) override;
    QString openFile(FileRequest& request) override;
    QStringList openFiles(FileRequest& request) override;
    QString saveFile(FileRequest& request) override;
    QString folder(const QString& caption, const QString& start, std::optional<QPoint> place = std::nullopt) override;
    bool font(QFont& font) override { return this->font(font, FontRequest{}); }
    bool font(QFont& font, const FontRequest& request) override;
    bool color(QColor& color) override;
    bool print(QPrinter& printer) override;
    int execDialog(QWidget* dialog) override;
    std::unique_ptr<Progress> progress(const QString& text, const QString& caption) override;

    static int defaultAnswer(int buttons);

private:
    struct FileAnswer { QStringList paths; int filterIndex = -1; };
    QQueue<int> messageAnswers_;
    QQueue<std::optional<QString>> inputs_;
    QQueue<FileAnswer> openFiles_;
    QQueue<FileAnswer> saveFiles_;
    QQueue<QString> folders_;
    struct FontAnswer {
        std::optional<QFont> font;   // none: Cancel
        QString faceOnly;            // set: only the face changes
    };
    QQueue<FontAnswer> fonts_;
    QQueue<std::optional<QColor>> colors_;
    QQueue<bool> prints_;
    QQueue<int> dialogResults_;
    std::function<int(QWidget*)> dialogHook_;
    std::function<void(const QString&)> messageHook_;
    std::function<bool(int)> progressHook_;
    QList<int> progressValues_;
    QList<Shown> shown_;
};

} // namespace nv::test
