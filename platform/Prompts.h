#pragma once
// The one seam for message boxes, input boxes and dialogs. The real implementation shows Qt dialogs;
// tests install ScriptedPrompts (tests/support) that answers from a script and records what was shown.
// Texts are the system's own; "\r\n" in them is a line break on screen.
#include "platform/FontChoice.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;
class QPrinter;

namespace nv {

class Prompts {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, All = 0x10 };   // All: "Yes to all"

    struct FileRequest {
        QString caption;
        QString folder;        // initial folder
        QString fileName;      // initial file name
        QString filter;        // "Perl files (*.pl *.cgi);;All files (*)"
        int filterIndex = 0;   // in: initial filter, out: chosen filter (0-based)
        QString defaultSuffix; // without the dot; an open dialog also takes a typed name whose file has it
        bool confirmOverwrite = true;  // save dialog: the dialog itself asks before replacing a file
    };

    virtual ~Prompts() = default;

    // Shows a message box; returns the button pressed (one of Button). Esc/close gives Cancel when offered,
    // else No when offered, else Ok.
    virtual int message(const QString& text, Icon icon, int buttons, const QString& caption = {}) = 0;
    // Input box: returns false on Cancel; value is in/out.
    virtual bool input(const QString& caption, const QString& prompt, QString& value) = 0;
    // File dialogs: empty result on Cancel. The request's filterIndex is updated.
    virtual QString openFile(FileRequest& request) = 0;
    virtual QStringList openFiles(FileRequest& request) = 0;
    virtual QString saveFile(FileRequest& request) = 0;
    // Folder picker; `place`, when given, is where the picker's frame goes on the screen (its
    // top-left corner; the picker keeps its size and stays inside the work area).
    virtual QString folder(const QString& caption, const QString& start, std::optional<QPoint> place = std::nullopt) = 0;
    virtual bool font(QFont& font) = 0;
    // The font dialog offering what the request allows, starting from `font`; false on Cancel (see
    // chooseFont). Prompts that know no requests show their plain font prompt.
    virtual bool font(QFont& font, const FontRequest& request)
    {
        Q_UNUSED(request);
        return this->font(font);
    }
    virtual bool color(QColor& color) = 0;
    virtual bool print(QPrinter& printer) = 0;
    // Shows a window modally (dialogs of our own); returns QDialog::exec's result.
    // Tests replace this to drive the dialog instead of blocking.
    virtual int execDialog(QWidget* dialog) = 0;

    // The progress box of a long operation (platform/LongOperation.h drives it): shown from its making
    // until it is destroyed, modal, with the text, a bar and a Cancel button.
    class Progress {
    public:
        virtual ~Progress() = default;
        // Shows how far the work is (0 .. 1000); false once the user has cancelled.
        virtual bool update(int permille) = 0;
        // Whether the box is up and modal, so that the user's input can reach only it.
        virtual bool takesInput() const = 0;
    };
    // The default shows nothing and is never cancelled.
    virtual std::unique_ptr<Progress> progress(const QString& text, const QString& caption);
};

// Prompts for a program that runs unattended: every dialog is declined without being shown. Subclasses
// say how message boxes (and, where they drive one, dialogs) are answered.
class DecliningPrompts : public Prompts {
public:
    bool input(const QString&, const QString&, QString&) override { return false; }
    QString openFile(FileRequest&) override { return {}; }
    QStringList openFiles(FileRequest&) override { return {}; }
    QString saveFile(FileRequest&) override { return {}; }
    QString folder(const QString&, const QString&, std::optional<QPoint>) override { return {}; }
    bool font(QFont&) override { return false; }
    using Prompts::font;
    bool color(QColor&) override { return false; }
    bool print(QPrinter&) override { return false; }
    int execDialog(QWidget*) override { return 0; }
};

Prompts& prompts();
void installPrompts(std::unique_ptr<Prompts> p);

// Convenience wrappers over prompts().
void showInformation(const QString& text);
void showError(const QString& text);
int askYesNoCancel(const QString& text);
int askYesNo(const QString& text);

} // namespace nv
