// Times the script editor on large Perl files: load to first paint, Ctrl+End, and typing a character
// near the end (each until the editor has painted). Runs offscreen unless a platform is given.
#include "PerlSample.h"
#include "BenchSupport.h"

#include "editing/ScriptFileIO.h"
#include "editor/ScriptEditor.h"
#include "settings/EditorAppliers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

void run(int lines, const QString &folder)
{
    // The file goes through disk and UTF-8 decoding as a script being opened does.
    const QString path = folder + QStringLiteral("/big%1.pl").arg(lines);
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bench::perlScript(lines).toUtf8());
    }

    QElapsedTimer timer;
    timer.start();
    const nv::ScriptFileText file = nv::readScriptFile(path);   // as the program reads a script
    nv::ScriptEditor editor;
    bench::PaintCounter counter;
    editor.viewport()->installEventFilter(&counter);
    editor.resize(800, 600);
    nv::preparePerlEditor(&editor);
    editor.loadUtf8(file.utf8);
    editor.show();
    bench::waitForPaint(editor.viewport(), counter);
    const double openMs = timer.nsecsElapsed() / 1e6;

    editor.setFocus();
    timer.restart();
    bench::sendKey(&editor, Qt::Key_End, Qt::ControlModifier);
    bench::waitForPaint(editor.viewport(), counter);
    const double endMs = timer.nsecsElapsed() / 1e6;

    editor.moveCaret(editor.lineCount() - 3, 4);
    bench::waitForPaint(editor.viewport(), counter);
    timer.restart();
    bench::sendKey(&editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    const double keyMs = timer.nsecsElapsed() / 1e6;
    bench::waitForPaint(editor.viewport(), counter);
    const double typeMs = timer.nsecsElapsed() / 1e6;

    // What a jump left to the background is styled in small slices while the event loop runs.
    QElapsedTimer rest;
    rest.start();
    const int length = int(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    int middle = editor.lineCount() / 2;
    while (!editor.lineText(middle).startsWith(QLatin1Char('#')))
        ++middle;   // a comment line: its style is not the plain text's
    const auto lineStart = [&](int line) { return editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line); };
    const long at = lineStart(middle);
    // The first comment line was styled with the first screen.
    const int comment = int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, lineStart(3)));
    while (rest.elapsed() < 20000 && int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at)) != comment)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double restMs = rest.nsecsElapsed() / 1e6;
    std::printf("%7d lines (%.1f MB): the middle styled in the background after %.0f ms\n", lines, length / 1e6, restMs);
    std::printf("%7d lines: open to first paint %7.1f ms, Ctrl+End %6.1f ms, typing %6.1f ms (key handled in %.1f ms)"
                " (lines %d, modified %s)\n",
                lines, openMs, endMs, typeMs, keyMs, editor.lineCount(), editor.isTextModified() ? "yes" : "no");
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    {
        // Warm up fonts and the platform so the first measurement is not the process start-up.
        nv::ScriptEditor warm;
        warm.loadText(QStringLiteral("print 1;\n"));
        warm.show();
        QCoreApplication::processEvents();
    }
    std::printf("budget: 50,000 lines open < 400 ms, Ctrl+End < 100 ms, typing immediate\n");
    run(50000, folder.path());
    run(100000, folder.path());
    run(500000, folder.path());   // about 20 MB
    return 0;
}
