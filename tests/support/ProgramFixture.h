#pragma once
// The running program as a test meets it: a program folder and a private temporary folder under a
// temporary root, fresh fakes for the dialogs, the waits and the settings store, the main window built
// the way the program builds it (with the side panel when asked), and script windows opened through the
// program's own New and open paths. Its end closes every script window (stopping what runs in them),
// destroys the side panel and the main window, and puts every process-wide state back to that of a
// freshly started program, so that the next case starts clean whatever this one did.
//
// This is the one place where tests reach into the program's global objects to set up and tear down;
// tests use the accessors below.
#include "support/TestEnv.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class TMF_Cod;
class TMF_Start;
class TMF_Sub;

namespace nv {
class Command;
class EditingSubsystem;
class MemorySettingsStore;
class ScriptEditor;
struct SlotWindowAccess;
}

namespace nv::test {

class FakeWaits;
class ScriptedPrompts;

class ProgramFixture {
public:
    // What the program folder holds before the main window is created.
    enum class Folder {
        Syntax,   // a private folder with a copy of the shipped Syntax files
        Bare,     // a private folder with an empty "Syntax" folder
        Build,    // the build's own program folder (executable and data side by side)
        Own,      // none given: the program finds its folders itself, as an installed copy does
    };
    struct Options {
        Folder folder = Folder::Syntax;
        // The environment every child starts with: the test's own, or an empty one.
        bool systemEnvironment = false;
        // The side panel is created right after the main window, as the program does.
        bool sidePanel = false;
        // false: only the folders and fakes are made; start() creates the main window later (a test
        // that prepares the settings store or the program folder first).
        bool start = true;
        // false: the main window object alone, its creation handler not run (no settings loaded, no
        // folders made): for the cases that drive the slot table and the command switching directly.
        bool runCreation = true;
    };

    ProgramFixture();
    explicit ProgramFixture(const Options& options);
    virtual ~ProgramFixture();
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Creates the main window (and the side panel when asked), as the program's start does.
    void start();
    // Closes the script windows and destroys the main window and the side panel, as the program's end
    // does; start() may follow (a restart).
    static void stop();
    // A second program after this one, without putting back the process-wide state in between.
    // Rebuild::Yes: stop() and start(): the main window goes with its subsystems (and the side panel
    // with it), and new ones are made. Rebuild::No: only the script windows close; the main window, its
    // subsystems and the side panel stay with what they hold (to show what a rebuild takes away).
    enum class Rebuild { No, Yes };
    void restart(Rebuild rebuild);

    QTemporaryDir root;
    QString exe;    // the program folder
    QString temp;   // the private temporary folder, ending in "/"
    Fakes fakes;

    ScriptedPrompts& prompts() { return *fakes.prompts; }
    MemorySettingsStore& store() { return *fakes.settings; }
    FakeWaits& waits() { return *fakes.waits; }

    static TMF_Start* mainWindow();
    // The side panel, held here as the program's entry holds it; nullptr when none.
    static TMF_Sub* sidePanel();
    // Makes the side panel (when there is none yet) the way the program's entry does, serving the main
    // window when there is one; returns it. A panel made before a main window serves the next one made
    // by start().
    static TMF_Sub* createSidePanel();
    // Destroys the side panel (it stores its open project), as the program's end does after the main window.
    static void destroySidePanel();
    // A command of the main window's menus and tool bar; nullptr when no table holds the name.
    static Command* command(const QString& name);
    // Clicks a main-window command as the user does; false when it is missing or refused the click.
    static bool click(const QString& name);

    // File > New; the new script window, nullptr when none appeared.
    static TMF_Cod* newScript();
    // Opens the script file at `path` through the program's open path; its window, nullptr when none.
    static TMF_Cod* openScript(const QString& path);
    // A script window in the given slot with this caption and text, registered under `path` and made
    // the active script: for the cases that need a script in a particular slot, which New and Open
    // (they take the lowest free one) cannot give.
    static TMF_Cod* placeScript(int slot, const QString& caption, const QString& text, const QString& path);

    // The script window of slot k (0..9), as the main window's slot holds it; nullptr while the slot has
    // none or there is no main window.
    static TMF_Cod* scriptWindow(int slot);
    // Changes the main window's hooks to its slots' windows (app/SlotWindowAccess.h) for a case:
    // `change` edits a copy of them, which the main window then holds (they go with it).
    static void changeSlotWindowAccess(const std::function<void(SlotWindowAccess&)>& change);
    static int openCount();
    // The slot whose window shows this caption, -1 when none.
    static int slotOf(const QString& caption);
    static ScriptEditor* editor(int slot);
    // The editing layer of the main window (its file, search and recovery state).
    static EditingSubsystem& editing();

    // Closes every script window without a question: its process stopped, its text taken as saved.
    static void closeScripts();
    // Lets windows closed with deleteLater go.
    static void flushDeletes();
    // Every process-wide state a case may leave behind, back to that of a freshly started program
    // (the main window and the side panel already gone).
    static void resetGlobalState();

private:
    Options options_;
};

// The tests' way to the program's windows, for cases with or without a fixture of their own.
inline TMF_Start* mainWindow() { return ProgramFixture::mainWindow(); }
inline TMF_Cod* scriptWindow(int slot) { return ProgramFixture::scriptWindow(slot); }
inline TMF_Sub* sidePanel() { return ProgramFixture::sidePanel(); }
inline TMF_Sub* createSidePanel() { return ProgramFixture::createSidePanel(); }
inline void destroySidePanel() { ProgramFixture::destroySidePanel(); }

} // namespace nv::test
