// Long lines as a user meets them, in the real program (a main window, script windows in slots):
//  - a script whose middle line is 10 MB long, opened with File > Open's path: the time and the processor
//    time of the interface's thread until the window has painted, then keys typed at the start of that
//    line, in its middle and after it (each until the editor has painted again), and the processor time the
//    program spends in the three seconds after the last key (it should be idle);
//  - the query string of a 300 KB value: Edit Query String (until the pane has painted) and keys typed in
//    the pane.
// Bounds: opening in no more time than a lightweight editor takes for the same file (11.4 s measured beside
// this program on the machine the issue was found on), every key within 50 ms, and idle afterwards.
// Runs offscreen unless a platform is given; uses a private settings store and temporary folders.
// "--script" or "--query" runs one part only.
#include "BenchSupport.h"

#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editor/ScriptEditor.h"
#include "forms/ScriptItems.h"
#include "scriptwin/QueryGrid.h"
#include "scriptwin/QueryRows.h"
#include "scriptwin/ScriptWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr qsizetype LineBytes = 10 * 1024 * 1024;
constexpr qsizetype QueryValueBytes = 300 * 1024;
constexpr double OpenLimitMs = 11400;
constexpr double KeyLimitMs = 50;

double processCpuMs()
{
    rusage use {};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A script of a few ordinary lines around one 10 MB line of Perl (a generated table, as tools write them).
QByteArray longLineScript()
{
    QByteArray text = "#!/usr/bin/perl\nuse strict;\nuse warnings;\nmy %table = (";
    text.reserve(LineBytes + 400);
    for (int i = 0; text.size() < LineBytes; ++i)
        text += "'key" + QByteArray::number(i) + "' => [\"caf\xc3\xa9 $i\", " + QByteArray::number(i * 7) + ", q{x}], ";
    text += ");\nprint scalar(keys %table), \"\\n\";\nexit 0;\n";
    return text;
}

struct KeyTimes {
    std::vector<double> ms;
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double median() const
    {
        if (ms.empty())
            return 0;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
};

// Types `count` characters into the widget, each until its viewport has painted again.
KeyTimes typeKeys(QWidget* target, QWidget* viewport, int count)
{
    bench::PaintCounter counter;
    viewport->installEventFilter(&counter);
    KeyTimes times;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        const int before = counter.paints;
        clock.start();
        bench::sendKey(target, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        while (counter.paints == before && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        times.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    viewport->removeEventFilter(&counter);
    return times;
}

// The processor time of the whole program over `ms` milliseconds of an idle event loop.
double idleCpuMs(int ms)
{
    const double before = processCpuMs();
    bench::spin(ms);
    return processCpuMs() - before;
}

bool scriptPart(nv::Workbench& main, const QString& folder)
{
    const QString path = folder + "/long.pl";
    const QByteArray bytes = longLineScript();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = bench::threadCpuMs();
    nv::OpenScriptFile(*bench::subsystemsOf(main).editing, nv::OpenMode::Path, path);
    TMF_Cod* window = bench::scriptWindow(main, 0);
    if (!window)
        return false;
    nv::ScriptEditor* editor = window->editor();
    bench::PaintCounter counter;
    editor->viewport()->installEventFilter(&counter);
    window->show();
    bench::waitForPaint(editor->viewport(), counter);
    editor->viewport()->removeEventFilter(&counter);
    const double openMs = double(clock.nsecsElapsed()) / 1e6;
    const double openCpu = bench::threadCpuMs() - cpu0;
    std::printf("script with a %.1f MB line: open to first paint %.0f ms (interface's thread %.0f ms of processor)\n",
                double(editor->lineLength(3)) / (1024 * 1024), openMs, openCpu);
    editor->setFocus();
    settle();

    struct Place {
        const char* name;
        int line;
        int column;
    };
    const int longLength = editor->lineLength(3);
    const Place places[] = {{"at the start of the long line", 3, 0},
                            {"in the middle of the long line", 3, longLength / 2},
                            {"at the end of the long line", 3, longLength},
                            {"on the line after it", 4, 0}};
    bool ok = openMs <= OpenLimitMs;
    for (const Place& p : places) {
        clock.restart();
        editor->moveCaret(p.line, p.column);
        bench::PaintCounter moved;
        editor->viewport()->installEventFilter(&moved);
        bench::waitForPaint(editor->viewport(), moved);
        editor->viewport()->removeEventFilter(&moved);
        const double moveMs = double(clock.nsecsElapsed()) / 1e6;
        const KeyTimes keys = typeKeys(editor, editor->viewport(), 10);
        std::printf("  keys %s: caret there and painted %.0f ms; per key median %.1f ms, worst %.1f ms\n", p.name, moveMs,
                    keys.median(), keys.worst());
        ok = ok && keys.worst() <= KeyLimitMs;
    }
    const double idle = idleCpuMs(3000);
    std::printf("  processor time in the 3 s after the last key: %.0f ms\n", idle);
    ok = ok && idle < 300;
    const bool whole = editor->wholeTextBytes().size() == bytes.size() + 40;
    std::printf("  text held whole: %s\n", whole ? "yes" : "no");
    window->ScriptModified = false;
    delete window;
    return ok && whole;
}

bool queryPart(nv::Workbench& main)
{
    TMF_Cod* window = bench::openScript(main, 1, {QStringLiteral("print 1;")});
    if (!window)
        return false;
    window->setPage(TMF_Cod::PageStdInput);
    window->show();
    settle();
    QString value;
    value.reserve(QueryValueBytes);
    for (int i = 0; value.size() < QueryValueBytes; ++i)
        value += QStringLiteral("word%1 ").arg(i);
    nv::QueryGrid* query = nv::QueryGrid::of(window);
    nv::query::QueryRows rows = nv::query::emptyRows();
    rows[0] = {nv::query::OneLineTextBox, QStringLiteral("name"), value, QString()};
    query->setRows(rows);
    query->BuildQueryString(false);
    settle();
    QPlainTextEdit* pane = window->queryStringPane();
    nv::Command* edit = window->item(QLatin1String(nv::scriptitem::QueryEditString));
    if (!pane || !edit)
        return false;
    bench::PaintCounter counter;
    pane->viewport()->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    edit->click();
    bench::waitForPaint(pane->viewport(), counter);
    pane->viewport()->removeEventFilter(&counter);
    const double openMs = double(clock.nsecsElapsed()) / 1e6;
    const KeyTimes keys = typeKeys(pane, pane->viewport(), 10);
    const double idle = idleCpuMs(2000);
    std::printf("query string of a %lld KB value: Edit Query String to painted %.0f ms; per key median %.1f ms, worst "
                "%.1f ms; processor time in the 2 s after: %.0f ms; pane holds %lld characters\n",
                static_cast<long long>(value.size() / 1024), openMs, keys.median(), keys.worst(), idle,
                static_cast<long long>(pane->toPlainText().size()));
    window->ScriptModified = false;
    delete window;
    return openMs <= KeyLimitMs * 4 && keys.worst() <= KeyLimitMs && idle < 300;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessGiven();
    QApplication app(argc, argv);
    QTemporaryDir root;
    bench::programInMemory(root.path());
    const QStringList args = QCoreApplication::arguments();
    const bool onlyScript = args.contains(QStringLiteral("--script"));
    const bool onlyQuery = args.contains(QStringLiteral("--query"));

    nv::Workbench& main = *nv::createWorkbench();
    main.mainWindow()->show();
    settle();
    std::printf("bounds: open within %.1f s, every key within %.0f ms, idle afterwards\n", OpenLimitMs / 1000, KeyLimitMs);
    bool ok = true;
    if (!onlyQuery)
        ok = scriptPart(main, root.path()) && ok;
    if (!onlyScript)
        ok = queryPart(main) && ok;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    delete main.mainWindow();
    return ok ? 0 : 1;
}
