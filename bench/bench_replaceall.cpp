// Search > Replace, "Replace All" of `self` by `this` (case sensitive, whole words, no prompt) in a
// 100,000-line Perl module opened with File > Open: about 9,000 matches, with `selfish` and `$self_x`
// that whole words leave alone. Times the replace (wall and CPU), the Edit > Undo that takes it back
// and the Edit > Redo that does it again (each until the editor has painted), and, before that, the
// first Ctrl+End after the file was opened. Then "Replace All" without case of a word beyond ASCII
// (`größe`, also written `Größe` and `GRÖßE`) in modules of 100,000 and 200,000 lines, with its Undo
// and Redo: twice the lines should take about twice the time. Runs offscreen unless a platform is
// given; uses a private HOME and settings.
#include "BenchSupport.h"

#include "app/ProgramSubsystems.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editing/ReplaceDialog.h"
#include "editing/SearchEngine.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <ctime>
#include <sys/resource.h>

namespace {

// Answers the "Replace Text" dialog with `find` -> `with` (at first `self` -> `this`, case sensitive,
// whole words), no prompt, entire scope, "Replace All"; message boxes are counted and answered OK.
class BenchPrompts final : public nv::DecliningPrompts {
public:
    QString find = QStringLiteral("self");
    QString with = QStringLiteral("this");
    bool caseSensitive = true;
    bool wholeWords = true;
    int messages = 0;
    // Counts every message box; main compares the count before and after each Replace All, so any
    // message shown during it makes the results unexpected.
    int message(const QString& text, Icon, int, const QString&) override
    {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Ok;
    }
    // File > Open gets the path main sets before each open, so Open1 opens the file just written
    // without a file dialog.
    QString openFile(FileRequest&) override { return path; }
    // Only the Replace dialog is filled and answered; any other dialog returns 0. The dialog's own
    // Button2 handler runs before ReplaceAllResult is returned.
    int execDialog(QWidget* dialog) override
    {
        auto* d = qobject_cast<TMF_Replace*>(dialog);
        if (!d)
            return 0;
        d->ComboBox1->setEditText(find);
        d->ComboBox2->setEditText(with);
        d->CheckBox1->setChecked(caseSensitive);
        d->CheckBox2->setChecked(wholeWords);
        d->CheckBox3->setChecked(false);
        d->CheckBox4->setChecked(false);
        d->RadioButton6->setChecked(true);
        d->Button2Click();
        return TMF_Replace::ReplaceAllResult;
    }
    QString path;
};

// Writes eleven-line blocks after three header lines. n counts lines written, and a block is cut
// short once n reaches lines, so the text has exactly that many lines. Example: 100,000 lines give
// 9,090 whole blocks (99,993 lines) and 7 lines of the next, which include its `$self,` line, so
// hits is 9,091.
QByteArray module(int lines, int* hits)
{
    QByteArray text;
    // A size estimate only, to avoid repeated reallocation while appending.
    text.reserve(lines * 44);
    *hits = 0;
    text += "package Big::Module;\nuse strict;\nuse warnings;\n";
    int n = 3;
    for (int sub = 0; n < lines; ++sub) {
        const QByteArray s = QByteArray::number(sub);
        const QByteArray block[] = {
            "# Method " + s + ": keeps its state in the object, not selfish",
            "sub method_" + s + " {",
            "    my ($self, @args) = @_;",   // the one match of the block
            "    my %seen = (name => \"m" + s + "\", count => " + s + ");",
            "    foreach my $item (@args) {",
            "\t$obj->{total} += $item if defined $item;",
            "    }",
            "    my $self_x = $seen{count} / 2;",
            "    return $obj->{total} + $self_x;",
            "}",
            "",
        };
        for (const QByteArray& line : block) {
            if (n++ >= lines)
                break;
            *hits += int(line.count("$self") - line.count("$self_"));
            text += line + '\n';
        }
    }
    return text;
}

// A module whose every block holds the word `größe` in three spellings, beyond ASCII all of them,
// among other text beyond ASCII; `größer` holds it too.
QByteArray germanModule(int lines, int* hits)
{
    QByteArray text;
    text.reserve(lines * 46);
    *hits = 0;
    text += "package Maße::Tabelle;\nuse strict;\nuse utf8;\n";
    int n = 3;
    for (int sub = 0; n < lines; ++sub) {
        const QByteArray s = QByteArray::number(sub);
        // Each line is paired with how many spellings of `größe` it holds, in any case. Example:
        // 100,000 lines give 14,285 blocks of seven (99,998 lines) plus the comment and sub lines
        // of the next, so hits is 14,285 × 5 + 2 = 71,427.
        const QByteArray block[][2] = {
            {"# Größe " + s + ": die Maße der Fläche, nicht größer", "2"},
            {"sub flaeche_" + s + " {", "0"},
            {"    my ($self, %größe) = @_;", "1"},
            {"    my $breite = $größe{breite} // 0;", "1"},
            {"    return $breite * ($GRÖßE{höhe} || 1);", "1"},
            {"}", "0"},
            {"", "0"},
        };
        for (const auto& line : block) {
            if (n++ >= lines)
                break;
            *hits += line[1].toInt();
            text += line[0] + '\n';
        }
    }
    return text;
}

// User plus system time of the whole process, so work on any thread counts. Callers take the
// difference around a Replace All and turn it into milliseconds.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The editing layer of the main window the benchmark made: the search's state.
nv::EditingSubsystem& editing(nv::Workbench& main)
{
    // Where main reads replaceCount after each Replace All to compare it with the expected hits.
    return *nv::ProgramSubsystems::of(main.mainWindow())->editing;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Private folders are set up before QApplication is constructed, so the application starts
    // with them in place.
    bench::privateFolders(home);
    QApplication app(argc, argv);
    bench::shippedProgramFolder(home.path());
    // The first argument sets the number of runs, at least 1, so median never sees an empty
    // vector; a non-number gives 1, and no argument gives 3.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    nv::Workbench& main = bench::createIde(home);
    auto owned = std::make_unique<BenchPrompts>();
    // A raw pointer is kept so that find, with, path and the message count can be changed and read
    // after ownership moves to installPrompts.
    BenchPrompts* prompts = owned.get();
    nv::installPrompts(std::move(owned));
    main.mainWindow()->show();
    settle();

    int hits = 0;
    const QByteArray text = module(100000, &hits);
    prompts->path = home.path() + "/Big.pm";
    {
        QFile f(prompts->path);
        // Exit codes: 2 the file could not be written, 3 no script window opened, 1 unexpected
        // results.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 2;
    }
    std::printf("100,000 lines, %d whole-word matches of 'self'\n", hits);

    bool ok = true;
    std::vector<double> walls, cpus, undos, redos, ends;
    // The menu commands are looked up by name, and clicking one runs it as the menu would.
    nv::Command* open = main.commands()->command(QStringLiteral("Open1"));
    nv::Command* replace = main.commands()->command(QStringLiteral("Replace2"));
    nv::Command* undo = main.commands()->command(QStringLiteral("Undo1"));
    nv::Command* redo = main.commands()->command(QStringLiteral("Redo1"));
    // Takes a copy, sorts it and returns the element at size/2, the upper middle one when the
    // count is even.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        open->click();
        // A negative slot means no script window became active after the open.
        const int slot = main.ActiveSlot();
        nv::ScriptEditor* e = slot >= 0 ? bench::scriptWindow(main, slot)->editor() : nullptr;
        if (!e)
            return 3;
        // The counter sits on the viewport so that waitForPaint returns only after the viewport
        // has painted again.
        bench::PaintCounter counter;
        e->viewport()->installEventFilter(&counter);
        bench::waitForPaint(e->viewport(), counter);
        const double openMs = timer.nsecsElapsed() / 1e6;
        e->setFocus();
        timer.restart();
        // The first Ctrl+End reaches the end of text that has not yet been shown; the second,
        // after returning to the top, shows what it costs once the whole text has been styled and
        // laid out.
        bench::sendKey(e, Qt::Key_End, Qt::ControlModifier);
        bench::waitForPaint(e->viewport(), counter);
        ends.push_back(timer.nsecsElapsed() / 1e6);
        // Again, now that the whole text has been shown once (styled, laid out).
        e->moveCaret(0, 0);
        bench::waitForPaint(e->viewport(), counter);
        timer.restart();
        bench::sendKey(e, Qt::Key_End, Qt::ControlModifier);
        bench::waitForPaint(e->viewport(), counter);
        const double againMs = timer.nsecsElapsed() / 1e6;
        std::printf("run %d: open to first paint %.1f ms, first Ctrl+End %.1f ms, again %.1f ms\n", run, openMs,
                    ends.back(), againMs);
        e->moveCaret(0, 0);
        settle();

        const int before = prompts->messages;
        const double cpu0 = cpuSeconds();
        timer.restart();
        replace->click();
        bench::waitForPaint(e->viewport(), counter);
        walls.push_back(timer.nsecsElapsed() / 1e6);
        cpus.push_back((cpuSeconds() - cpu0) * 1000);
        const QString after = e->wholeText();
        // Passes only if no message appeared, the engine replaced exactly hits matches, each
        // became `$this`, and `$self_x` and `selfish` survived as parts of longer words.
        ok = ok && prompts->messages == before && editing(main).engine.replaceCount == hits
             && after.count(QStringLiteral("$this")) == hits && !after.contains(QStringLiteral("$self,"))
             && after.count(QStringLiteral("$self_x")) > 0 && after.count(QStringLiteral("selfish")) > 0;

        timer.restart();
        undo->click();
        bench::waitForPaint(e->viewport(), counter);
        undos.push_back(timer.nsecsElapsed() / 1e6);
        // One Undo must bring back the exact bytes written and leave nothing more to undo, so
        // Replace All is a single undo step.
        ok = ok && e->wholeText().toUtf8() == text && !e->isUndoAvailable();
        timer.restart();
        redo->click();
        bench::waitForPaint(e->viewport(), counter);
        redos.push_back(timer.nsecsElapsed() / 1e6);
        // Redo must reproduce the replaced text and leave nothing more to redo.
        ok = ok && e->wholeText() == after && !e->isRedoAvailable();
        std::printf("run %d: Replace All %d matches: %.1f ms wall, %.1f ms CPU; undo %.1f ms, redo %.1f ms\n", run,
                    editing(main).engine.replaceCount, walls.back(), cpus.back(), undos.back(), redos.back());
        // The Reopen list keeps the caret of a closed file: at the top, the next run starts as this one.
        e->moveCaret(0, 0);
        settle();
        e->viewport()->removeEventFilter(&counter);
        bench::scriptWindow(main, slot)->ScriptModified = false;
        // Both the window's and the editor's modified flags are cleared, so close finds no unsaved
        // change to ask about.
        e->setTextModified(false);
        bench::scriptWindow(main, slot)->close();
        settle();
    }
    std::printf("Replace All median: %.1f ms wall, %.1f ms CPU; undo %.1f ms, redo %.1f ms\n", median(walls), median(cpus),
                median(undos), median(redos));

    // Without case, beyond ASCII: `größe` -> `maß` at two sizes.
    prompts->find = QStringLiteral("größe");
    prompts->with = QStringLiteral("maß");
    prompts->caseSensitive = false;
    // Without whole words, `größer` matches too and becomes `maßr`, which the check after the
    // replace requires.
    prompts->wholeWords = false;
    double medianAt[2] = {0, 0}, cpuMedianAt[2] = {0, 0}, undoAt[2] = {0, 0}, redoAt[2] = {0, 0};
    const int sizes[2] = {100000, 200000};
    for (int k = 0; k < 2; ++k) {
        int germanHits = 0;
        const QByteArray german = germanModule(sizes[k], &germanHits);
        // Each size gets its own file name, with k as its suffix.
        prompts->path = home.path() + QStringLiteral("/Maße%1.pm").arg(k);
        {
            QFile f(prompts->path);
            if (!f.open(QIODevice::WriteOnly) || f.write(german) != german.size())
                return 2;
        }
        std::vector<double> times, cpuTimes, undoTimes, redoTimes;
        for (int run = 0; run < runs; ++run) {
            open->click();
            const int slot = main.ActiveSlot();
            nv::ScriptEditor* e = slot >= 0 ? bench::scriptWindow(main, slot)->editor() : nullptr;
            if (!e)
                return 3;
            bench::PaintCounter counter;
            e->viewport()->installEventFilter(&counter);
            bench::waitForPaint(e->viewport(), counter);
            e->moveCaret(0, 0);
            settle();
            const int before = prompts->messages;
            QElapsedTimer timer;
            const double cpu0 = cpuSeconds();
            timer.start();
            replace->click();
            bench::waitForPaint(e->viewport(), counter);
            times.push_back(timer.nsecsElapsed() / 1e6);
            cpuTimes.push_back((cpuSeconds() - cpu0) * 1000);
            const QString after = e->wholeText();
            // Any remaining `größe`, in any case, fails the run. `maß` is counted case
            // sensitively, so the `Maße` already in the header and comments is not counted.
            ok = ok && prompts->messages == before && editing(main).engine.replaceCount == germanHits
                 && !after.contains(QStringLiteral("größe"), Qt::CaseInsensitive)
                 && after.count(QStringLiteral("maß")) == germanHits && after.contains(QStringLiteral("maßr"));
            timer.restart();
            undo->click();
            bench::waitForPaint(e->viewport(), counter);
            undoTimes.push_back(timer.nsecsElapsed() / 1e6);
            ok = ok && e->wholeText().toUtf8() == german && !e->isUndoAvailable();
            timer.restart();
            redo->click();
            bench::waitForPaint(e->viewport(), counter);
            redoTimes.push_back(timer.nsecsElapsed() / 1e6);
            ok = ok && e->wholeText() == after && !e->isRedoAvailable();
            std::printf("without case, beyond ASCII, %d lines, run %d: Replace All %d matches: %.1f ms wall, %.1f ms CPU; "
                        "undo %.1f ms, redo %.1f ms\n",
                        sizes[k], run, editing(main).engine.replaceCount, times.back(), cpuTimes.back(), undoTimes.back(),
                        redoTimes.back());
            e->moveCaret(0, 0);
            settle();
            e->viewport()->removeEventFilter(&counter);
            bench::scriptWindow(main, slot)->ScriptModified = false;
            e->setTextModified(false);
            bench::scriptWindow(main, slot)->close();
            settle();
        }
        medianAt[k] = median(times);
        cpuMedianAt[k] = median(cpuTimes);
        undoAt[k] = median(undoTimes);
        redoAt[k] = median(redoTimes);
    }
    // Ratio of the 200,000-line median to the 100,000-line median, shown as 0 when the smaller
    // median is zero.
    std::printf("Replace All without case, beyond ASCII, median: %.1f ms wall (%.1f ms CPU) at 100,000 lines, "
                "%.1f ms wall (%.1f ms CPU) at 200,000 lines: x%.2f wall, x%.2f CPU\n",
                medianAt[0], cpuMedianAt[0], medianAt[1], cpuMedianAt[1], medianAt[0] > 0 ? medianAt[1] / medianAt[0] : 0.0,
                cpuMedianAt[0] > 0 ? cpuMedianAt[1] / cpuMedianAt[0] : 0.0);
    std::printf("its undo, median: %.1f ms at 100,000 lines, %.1f ms at 200,000 lines; its redo: %.1f ms, %.1f ms\n",
                undoAt[0], undoAt[1], redoAt[0], redoAt[1]);
    std::printf("%s\n", ok ? "results as expected" : "UNEXPECTED RESULTS");
    delete main.mainWindow();
    return ok ? 0 : 1;
}
