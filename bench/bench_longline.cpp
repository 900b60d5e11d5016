// Long lines as a user meets them, in the real program (a main window, script windows in slots):
//  - a script whose middle line is 10 MB long, opened with File > Open's path: the time and the processor
//    time of the interface's thread until the window has painted, then keys typed at the start of that
//    line, in its middle and after it (each until the editor has painted again), and the processor time the
//    program spends in the three seconds after the last key (it should be idle);
//  - the query string of a 300 KB value: Edit Query String (until the pane has painted) and keys typed in
//    the pane.
//  - the plain text boxes of the dialogs (Code Template, Edit Code Library, New Procedure, the drop-down
//    lines, the query string pane, a one-line box): opened as the user opens them, a 300 KB and a 10 MB
//    line pasted (Ctrl+V, each until the box has painted again; a box refuses such a line with a message,
//    the query string pane holds it whole), keys typed after; a code library file and a drop-down list
//    holding a 10 MB line opened (shown shortened) and keys typed there.
// Bounds: opening in no more time than a lightweight editor takes for the same file (11.4 s measured beside
// this program on the machine the issue was found on), every key within 50 ms, and idle afterwards.
// Runs offscreen unless a platform is given; uses a private settings store and temporary folders.
// "--script", "--query" or "--boxes" runs one part only; "--after" only the keys on the line after the
// long one, on the script just opened.
#include "BenchSupport.h"

#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editor/ScriptEditor.h"
#include "forms/ScriptItems.h"
#include "platform/PlainTextBox.h"
#include "scriptwin/DropDownLineEditor.h"
#include "scriptwin/QueryGrid.h"
#include "scriptwin/QueryRows.h"
#include "scriptwin/ScriptWindow.h"
#include "settings/CodeTemplateDialog.h"
#include "sidepanel/CodeLibraryEditDialog.h"
#include "tools/NewProcedureDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr qsizetype LineBytes = 10 * 1024 * 1024;
constexpr qsizetype QueryValueBytes = 300 * 1024;
constexpr qsizetype PastedLineSmall = 300 * 1024;
constexpr double OpenLimitMs = 11400;
constexpr double KeyLimitMs = 50;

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

bool scriptPart(nv::Workbench& main, const QString& folder, bool onlyAfter)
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
        if (onlyAfter && p.line != 4)
            continue;
        clock.restart();
        editor->moveCaret(p.line, p.column);
        bench::PaintCounter moved;
        editor->viewport()->installEventFilter(&moved);
        bench::waitForPaint(editor->viewport(), moved);
        editor->viewport()->removeEventFilter(&moved);
        const double moveMs = double(clock.nsecsElapsed()) / 1e6;
        const bench::KeyTimes keys = bench::timeKeys(editor, editor->viewport(), 10);
        std::printf("  keys %s: caret there and painted %.0f ms; per key median %.1f ms, worst %.1f ms; each:", p.name, moveMs,
                    keys.median(), keys.worst());
        for (const double ms : keys.ms)
            std::printf(" %.1f", ms);
        std::printf("\n");
        ok = ok && keys.worst() <= KeyLimitMs;
    }
    const double idle = bench::idleCpuMs(3000);
    std::printf("  processor time in the 3 s after the last key: %.0f ms\n", idle);
    ok = ok && idle < 300;
    const bool whole = editor->wholeTextBytes().size() == bytes.size() + (onlyAfter ? 10 : 40);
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
    const bench::KeyTimes keys = bench::timeKeys(pane, pane->viewport(), 10);
    const double idle = bench::idleCpuMs(2000);
    std::printf("query string of a %lld KB value: Edit Query String to painted %.0f ms; per key median %.1f ms, worst "
                "%.1f ms; processor time in the 2 s after: %.0f ms; pane holds %lld characters\n",
                static_cast<long long>(value.size() / 1024), openMs, keys.median(), keys.worst(), idle,
                static_cast<long long>(pane->toPlainText().size()));
    window->ScriptModified = false;
    delete window;
    return openMs <= KeyLimitMs * 4 && keys.worst() <= KeyLimitMs && idle < 300;
}

// A line of Perl of about `size` characters (a generated table).
QString perlLine(qsizetype size)
{
    QString line = QStringLiteral("my @t = (");
    line.reserve(size + 32);
    for (int i = 0; line.size() < size; ++i)
        line += QStringLiteral("'v%1', ").arg(i);
    return line + QStringLiteral(");");
}

// Runs the event loop until the viewport has painted (asked for) and gives the time since `clock` started.
double untilPainted(QWidget* viewport, const QElapsedTimer& clock)
{
    bench::PaintCounter counter;
    viewport->installEventFilter(&counter);
    bench::waitForPaint(viewport, counter);
    viewport->removeEventFilter(&counter);
    return double(clock.nsecsElapsed()) / 1e6;
}

// Ctrl+V with `text` on the clipboard, the caret at the end: the time until the box has painted again.
double pasteTime(QWidget* box, QWidget* viewport, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QElapsedTimer clock;
    clock.start();
    bench::sendKey(box, Qt::Key_V, Qt::ControlModifier);
    const double ms = untilPainted(viewport, clock);
    QGuiApplication::clipboard()->clear();
    return ms;
}

struct BoxCase {
    const char* name;
    // Opened on a value with a 10 MB line (read from a file, given whole): bound as opening the script.
    bool longValue;
    // Makes and shows the dialog; returns the box (and the dialog to delete through `owner`).
    std::function<QWidget*(std::unique_ptr<QWidget>& owner)> open;
};

// One box: opened, a 300 KB and a 10 MB line pasted, keys typed; its value checked unaltered where the
// box refuses the line.
bool measureBox(const BoxCase& c, const QString& small, const QString& large)
{
    std::unique_ptr<QWidget> owner;
    QElapsedTimer clock;
    clock.start();
    QWidget* box = c.open(owner);
    if (!box)
        return false;
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    QWidget* viewport = plain ? plain->viewport() : box;
    const double openMs = untilPainted(viewport, clock);
    box->setFocus();
    settle();
    auto* guarded = qobject_cast<nv::PlainTextBox*>(box);
    const QString before = guarded ? guarded->value() : QString();
    if (plain)
        plain->moveCursor(QTextCursor::End);
    const double smallMs = pasteTime(box, viewport, small);
    const double largeMs = pasteTime(box, viewport, large);
    const bench::KeyTimes keys = bench::timeKeys(box, viewport, 10, true);
    const double idle = bench::idleCpuMs(1000);
    qsizetype longest = 0;
    if (plain)
        for (QTextBlock b = plain->document()->firstBlock(); b.isValid(); b = b.next())
            longest = std::max<qsizetype>(longest, b.length() - 1);
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        longest = line->text().size();
    std::printf("  %s: open %.0f ms; paste of 300 KB %.0f ms, of 10 MB %.0f ms; per key median %.1f ms, worst %.1f ms; "
                "idle 1 s after: %.0f ms; longest line laid out %lld\n",
                c.name, openMs, smallMs, largeMs, keys.median(), keys.worst(), idle, static_cast<long long>(longest));
    const bool kept = !guarded || guarded->holdsLongValue() || guarded->value().startsWith(before);
    return openMs <= (c.longValue ? OpenLimitMs : KeyLimitMs * 4) && smallMs <= KeyLimitMs * 4 && largeMs <= KeyLimitMs * 4 && keys.worst() <= KeyLimitMs
        && idle < 300 && kept;
}

bool boxesPart(nv::Workbench& main)
{
    const QString small = QStringLiteral("\n") + perlLine(PastedLineSmall);
    const QString large = QStringLiteral("\n") + perlLine(LineBytes);
    const QString library = main.executableFolder() + QStringLiteral("/Code Library/Bench");
    QDir().mkpath(library);
    {
        QFile shortFile(library + QStringLiteral("/short.txt"));
        QFile longFile(library + QStringLiteral("/long.txt"));
        const QByteArray longBytes = "# a table\r\n" + perlLine(LineBytes).toUtf8() + "\r\nprint 1;\r\n";
        if (!shortFile.open(QIODevice::WriteOnly) || shortFile.write("print 1;\r\n") != 10 || !longFile.open(QIODevice::WriteOnly)
            || longFile.write(longBytes) != longBytes.size())
            return false;
    }
    // The Edit Code Library dialog with a snippet chosen in its tree.
    const auto librarySnippet = [&main](const char* caption) {
        return [&main, caption](std::unique_ptr<QWidget>& owner) -> QWidget* {
            auto* d = new TMF_EditCodeLibrary(&main, main.mainWindow());
            owner.reset(d);
            d->show();
            auto* tree = d->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
            const auto items = tree ? tree->findItems(QString::fromLatin1(caption), Qt::MatchExactly | Qt::MatchRecursive)
                                    : QList<QTreeWidgetItem*>();
            if (items.isEmpty())
                return nullptr;
            tree->setCurrentItem(items.first());
            return d->findChild<nv::PlainTextBox*>(QStringLiteral("DCMemo1"));
        };
    };
    const QString heldLine = perlLine(LineBytes);
    const BoxCase cases[] = {
        {"Code Template dialog, Code", false, [&main](std::unique_ptr<QWidget>& owner) -> QWidget* {
             auto* d = new TMF_AddEditCT(main.mainWindow());
             owner.reset(d);
             d->Memo1->setValue(QStringLiteral("if (|) {\n}"));
             d->show();
             return d->Memo1;
         }},
        {"Edit Code Library, a short snippet", false, librarySnippet("short")},
        {"Edit Code Library, a snippet file with a 10 MB line", true, librarySnippet("long")},
        {"New Procedure, arguments", false, [&main](std::unique_ptr<QWidget>& owner) -> QWidget* {
             auto* d = new TMF_New_subrout(main.mainWindow());
             owner.reset(d);
             d->Memo1->setValue(QStringLiteral("$arg1\n$arg2"));
             d->show();
             return d->Memo1;
         }},
        {"New Procedure, name (one-line box)", false, [&main](std::unique_ptr<QWidget>& owner) -> QWidget* {
             auto* d = new TMF_New_subrout(main.mainWindow());
             owner.reset(d);
             d->show();
             return d->Edit1;
         }},
        {"drop-down lines", false, [&main](std::unique_ptr<QWidget>& owner) -> QWidget* {
             auto* d = new TMF_KeysValues(main.mainWindow());
             owner.reset(d);
             d->setLines({QStringLiteral("red"), QStringLiteral("green")});
             d->show();
             return d->findChild<nv::PlainTextBox*>(QStringLiteral("Memo1"));
         }},
        {"drop-down lines holding a 10 MB line", true, [&main, &heldLine](std::unique_ptr<QWidget>& owner) -> QWidget* {
             auto* d = new TMF_KeysValues(main.mainWindow());
             owner.reset(d);
             d->setLines({QStringLiteral("red"), heldLine, QStringLiteral("blue")});
             d->show();
             return d->findChild<nv::PlainTextBox*>(QStringLiteral("Memo1"));
         }},
    };
    std::printf("text boxes (a line past %lld characters is refused or held whole):\n", static_cast<long long>(nv::BoxLineBound));
    bool ok = true;
    for (const BoxCase& c : cases)
        ok = measureBox(c, small, large) && ok;

    // The query string pane in Edit Query String: the pasted line is held whole.
    TMF_Cod* window = bench::openScript(main, 2, {QStringLiteral("print 1;")});
    if (!window)
        return false;
    window->setPage(TMF_Cod::PageStdInput);
    window->show();
    settle();
    nv::Command* edit = window->item(QLatin1String(nv::scriptitem::QueryEditString));
    QPlainTextEdit* pane = window->queryStringPane();
    if (!edit || !pane)
        return false;
    edit->click();
    settle();
    pane->setFocus();
    pane->moveCursor(QTextCursor::End);
    const QString query = QStringLiteral("a=") + perlLine(LineBytes);
    const double largeMs = pasteTime(pane, pane->viewport(), query);
    const bool whole = window->queryString() == query;
    const bench::KeyTimes keys = bench::timeKeys(pane, pane->viewport(), 10, true);
    std::printf("  query string pane: paste of 10 MB %.0f ms; per key median %.1f ms, worst %.1f ms; held whole: %s\n",
                largeMs, keys.median(), keys.worst(), whole ? "yes" : "no");
    ok = ok && largeMs <= KeyLimitMs * 4 && keys.worst() <= KeyLimitMs && whole;
    window->ScriptModified = false;
    delete window;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessGiven();
    QApplication app(argc, argv);
    QTemporaryDir root;
    bench::programInMemory(root.path());
    const QStringList args = QCoreApplication::arguments();
    // "--after": only the keys on the line after the long one, typed from its start with the long line
    // untouched (the first keys there stand next to the long line's end).
    const bool onlyAfter = args.contains(QStringLiteral("--after"));
    const bool onlyScript = args.contains(QStringLiteral("--script")) || onlyAfter;
    const bool onlyQuery = args.contains(QStringLiteral("--query"));
    const bool onlyBoxes = args.contains(QStringLiteral("--boxes"));

    nv::Workbench& main = *nv::createWorkbench();
    main.mainWindow()->show();
    settle();
    std::printf("bounds: open within %.1f s, every key within %.0f ms, idle afterwards\n", OpenLimitMs / 1000, KeyLimitMs);
    bool ok = true;
    const bool all = !onlyScript && !onlyQuery && !onlyBoxes;
    if (all || onlyScript)
        ok = scriptPart(main, root.path(), onlyAfter) && ok;
    if (all || onlyQuery)
        ok = queryPart(main) && ok;
    if (all || onlyBoxes)
        ok = boxesPart(main) && ok;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    delete main.mainWindow();
    return ok ? 0 : 1;
}
