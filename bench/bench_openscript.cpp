// Opens a 50,000-line Perl script through OpenScriptFile (read, decode, window, settings, highlighter,
// Reopen list) until the window has been painted, then saves it, and reports both times.
// Runs offscreen unless a platform is given; uses a private settings store and temporary folders.
#include "BenchSupport.h"

#include "app/Workbench.h"
#include "app/ProgramSubsystems.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"
#include "scriptwin/ScriptWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Runs five passes of the event loop rather than one, so events posted while earlier ones are
// handled (show, layout, paint) are also handled before the caller goes on.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QByteArray perlScript(int lines)
{
    QByteArray text = "#!/usr/bin/perl\nuse strict;\nuse warnings;\n";
    // Starts at 3 because the three header lines count, and each case appends exactly one newline,
    // so perlScript(50000) yields 3 + 49,997 = 50,000 lines in a cycle of five kinds.
    for (int i = 3; i < lines; ++i) {
        switch (i % 5) {
        case 0: text += "my $value" + QByteArray::number(i) + " = \"text $i\"; # a comment\n"; break;
        case 1: text += "sub handler" + QByteArray::number(i) + " { my ($x) = @_; return $x * 2; }\n"; break;
        // Names $value(i-2), which the case-0 line two lines earlier declared, since i % 5 == 2
        // makes i - 2 a multiple of five.
        case 2: text += "print \"line \", " + QByteArray::number(i) + ", \"\\n\" if $value" + QByteArray::number(i - 2) + ";\n"; break;
        case 3: text += "foreach my $k (sort keys %ENV) { print \"$k=$ENV{$k}\\n\"; }\n"; break;
        default: text += "\n"; break;
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessGiven();
    QApplication app(argc, argv);
    QTemporaryDir root;
    bench::programInMemory(root.path());

    const QString path = root.path() + "/big.pl";
    {
        // Scoped so the QFile is closed and its data flushed before OpenScriptFile reads the path;
        // exit code 2 marks a write failure, 1 a failed open or save.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write(perlScript(50000));
    }

    nv::Workbench& main = *nv::createWorkbench();
    main.mainWindow()->show();
    settle();

    QElapsedTimer timer;
    timer.start();
    nv::OpenScriptFile(*bench::subsystemsOf(main).editing, nv::OpenMode::Path, path);
    settle();
    // The time covers the open call and the settle after it, so painting the window is included.
    const double openMs = timer.nsecsElapsed() / 1e6;
    TMF_Cod* window = bench::scriptWindow(main, 0);
    // Fewer than 50,000 lines means the text did not load completely, so no save time is reported.
    if (!window || window->editor()->lineCount() < 50000)
        return 1;

    // Makes the script modified in its middle before the save is timed.
    window->editor()->moveCaret(25000, 0);
    window->editor()->insertText("# edited\n");
    timer.restart();
    const bool saved = nv::Save1Click(*bench::subsystemsOf(main).editing);
    const double saveMs = timer.nsecsElapsed() / 1e6;

    std::printf("open 50,000 lines until painted: %.1f ms\n", openMs);
    std::printf("save 50,000 lines: %.1f ms (%s)\n", saveMs, saved ? "written" : "FAILED");
    // Windows of every slot are deleted before the main window.
    for (int k = 0; k < TMF_Cod::SlotCount; ++k)
        delete bench::scriptWindow(main, k);
    delete main.mainWindow();
    return saved ? 0 : 1;
}
