// The recovery copy of a 20 MB script while the user types in it: a key every 20 ms for six seconds,
// the copy due 100 ms after a pause and at the latest a second after the first edit not yet kept, so
// that several copies of the whole text are made while typing goes on (each taken from the editor a
// slice per turn of the event loop). Reports the longest turn of the event loop (the interface's thread)
// over that time, which must stay under 50 ms, the most processor time the thread spent in one turn (what
// the copy costs it, apart from waiting for a core on a loaded machine), how many copies were written,
// and what the text taken at once, as bytes and as a string encoded again (the former ways), costs the
// interface's thread.
// Runs offscreen unless a platform is given; uses a private settings store and temporary folders.
#include "BenchSupport.h"

#include "app/ProgramSubsystems.h"
#include "app/Workbench.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editing/Recovery.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 ScriptBytes = 20 * 1024 * 1024;
constexpr double LimitMs = 50;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QByteArray perlScript()
{
    QByteArray text = "#!/usr/bin/perl\nuse strict;\nuse warnings;\n";
    text.reserve(ScriptBytes + 200);
    for (int i = 0; text.size() < ScriptBytes; ++i)
        text += "my $value" + QByteArray::number(i) + " = \"text caf\xc3\xa9 $i\"; # a comment about it\n";
    return text;
}

// The size of the newest copy in the recovery folder (0: none).
qint64 newestCopySize()
{
    const QFileInfoList copies = QDir(nv::recoveryFolder()).entryInfoList({QStringLiteral("*.copy")}, QDir::Files, QDir::Time);
    return copies.isEmpty() ? 0 : copies.first().size();
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessGiven();
    QApplication app(argc, argv);
    QTemporaryDir root;
    bench::programInMemory(root.path());
    // "--no-copies": the same typing with no copy due (what the typing alone costs the thread).
    const bool noCopies = QCoreApplication::arguments().contains(QStringLiteral("--no-copies"));
    nv::setRecoveryDelaysForTest(noCopies ? 600000 : 100, noCopies ? 600000 : 1000);

    const QString path = root.path() + "/big.pl";
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(perlScript()) < ScriptBytes)
            return 2;
    }

    nv::Workbench& main = *nv::createWorkbench();
    main.mainWindow()->show();
    settle();
    nv::OpenScriptFile(*bench::subsystemsOf(main).editing, nv::OpenMode::Path, path);
    settle();
    TMF_Cod* window = bench::scriptWindow(main, 0);
    if (!window || window->editor()->wholeTextBytes().size() < ScriptBytes)
        return 1;
    nv::ScriptEditor* editor = window->editor();
    window->show();
    editor->setFocus();
    editor->moveCaret(editor->lineCount() / 2, 0);
    settle();

    // What the former way cost the interface's thread for one copy: the text as a string, encoded again.
    QElapsedTimer clock;
    clock.start();
    const qsizetype formerSize = editor->wholeText().toUtf8().size();
    const double formerMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    const qsizetype takenSize = editor->wholeTextBytes().size();
    const double takenMs = double(clock.nsecsElapsed()) / 1e6;

    bench::BlockMeter meter;
    meter.start();
    int copies = 0;
    qint64 lastSize = 0;
    QDateTime lastTime;
    // Typing: a key every 20 ms for six seconds; each copy written is counted as it appears.
    QElapsedTimer typing;
    typing.start();
    int keys = 0;
    while (typing.elapsed() < 6000) {
        if (typing.elapsed() >= keys * 20) {
            bench::sendKey(editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            ++keys;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        const QFileInfoList found = QDir(nv::recoveryFolder()).entryInfoList({QStringLiteral("*.copy")}, QDir::Files);
        if (!found.isEmpty() && (found.first().lastModified() != lastTime || found.first().size() != lastSize)) {
            lastTime = found.first().lastModified();
            lastSize = found.first().size();
            ++copies;
        }
    }
    // The pause after typing: the last copy is written.
    QElapsedTimer pause;
    pause.start();
    while (!noCopies && pause.elapsed() < 3000 && newestCopySize() < ScriptBytes + keys)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    bench::spin(300);
    meter.stop();
    const qint64 finalSize = newestCopySize();

    std::printf("script: %.1f MB, %d keys typed in 6 s\n", double(takenSize) / (1024 * 1024), keys);
    std::printf("text as a string and encoded again (former way, once): %.1f ms for %.1f MB\n", formerMs,
                double(formerSize) / (1024 * 1024));
    std::printf("text's bytes taken from the editor (once): %.1f ms\n", takenMs);
    std::printf("copies written while typing: %d; last copy %.1f MB\n", copies, double(finalSize) / (1024 * 1024));
    std::printf("longest turn of the interface's thread: %.1f ms (processor %.1f ms, waiting for a core %.1f ms); limit %.0f ms\n",
                meter.longestMs(), meter.longestBlockCpuMs(), meter.longestBlockWaitMs(), LimitMs);
    std::printf("most processor time of the interface's thread in one turn: %.1f ms\n", meter.longestCpuMs());
    const bool ok = meter.longestMs() < LimitMs && (noCopies || (copies > 0 && finalSize >= ScriptBytes + keys));
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    window->ScriptModified = false;
    for (int k = 0; k < TMF_Cod::SlotCount; ++k)
        delete bench::scriptWindow(main, k);
    delete main.mainWindow();
    return ok ? 0 : 1;
}
