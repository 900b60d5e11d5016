// The folders are layers, each built as its own library: a folder may use only the folders before it
// (platform < process < editor < help < forms < settings < app < scriptwin < run < editing < sidepanel, tools). The build's
// --no-undefined link catches a call into a later folder; this test catches the include that would
// bring one in (a type, an inline function, a macro), and points at the line. The composition root,
// the program's entry and the code that builds the main window and installs every subsystem, is the
// one place that may include every layer.
//
// Above the application layer the main window is reached only as the nv::Workbench it implements
// (app/Workbench.h): no file outside app/ names its global object or its class, or includes its header
// app/MainWindow.h. The same holds for the benchmarks and the fuzz targets. (Its object name, the
// string "MF_Start", may appear: the menus' command table carries it.)
//
// Nor do the folders above and below app/ reach the running program through a global: code uses what
// it was given (the Workbench its subsystem was built with, the subsystems it was handed), never the
// program's workbench(), mainWidget(), the main window's object or a subsystem's current(). The folders
// listed in CleanOfGlobals are held to it. Nor does a folder outside app/ keep one of its windows or
// dialogs in a global pointer: the side panel, which outlives its main window, is owned by the program's
// entry. Nor does any folder, app/ included, keep the side panel's hooks or the hooks to the script
// windows in a table of the whole program: each main window holds the hooks its subsystems gave it.
//
// Code above the application layer reaches a script window from the slot it holds (ScriptSlot::window,
// TMF_Cod::of) or through the script windows' subsystem it was given: no folder outside app/ looks a
// window up by a bare slot number through a lookup of the whole program (MF_Cod(k), slotwin::) or goes
// through the main window's own hooks to them (slotWindows()).
//
// A start of a script (Run/Continue down to the child process) reads the script window once, through
// the run subsystem's RunWindows (run/RunWindows.h), and keeps its run state in the run subsystem's run
// table (run/RunTable.h): the start procedure, the run object and what they call on the way down
// (StartFiles) name no script window, include nothing of scriptwin/, look no slot up in the slot table
// and ask no slot for its window. They are handed the slot (ScriptSlot&) the command found, and pass it
// on; on the way from the command to the run (F9PathFiles) no function takes the slot as a bare number.
//
// Code of the folders above the application layer (NarrowPartFolders) takes the parts of the main
// window it uses (app/WorkbenchParts.h), not the whole Workbench: the composition root builds each
// subsystem with the parts it uses, and the subsystem hands them out. (The benchmarks may use the
// whole program.)
//
// The main window's state is private: outside app/ and the test fixture (tests/support/), the tests
// read it through its accessors, never by a field's name through the global object or the fixture's
// mainWindow().
#include <QtTest>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

const QStringList Layers = {"platform", "process", "editor", "help", "forms", "settings", "app", "scriptwin", "run", "editing",
                            "sidepanel", "tools"};

// sidepanel and tools stand side by side on top of editing.
int rankOf(const QString& folder)
{
    const int i = Layers.indexOf(folder);
    return folder == QLatin1String("tools") ? Layers.indexOf(QStringLiteral("sidepanel")) : i;
}

const QStringList CompositionRoot = {"app/main.cpp", "app/ProgramAssembly.cpp"};

// Every include of a later folder in the sources of `folder`, as "file:line: include".
QStringList upwardIncludes(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/[^\"]+\""));
    QStringList found;
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sourceDir.size() + 1);
        if (CompositionRoot.contains(relative))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNumber;
            const auto m = include.match(line);
            if (!m.hasMatch())
                continue;
            const QString target = m.captured(1);
            if (Layers.contains(target) && rankOf(target) > rankOf(folder))
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line);
        }
    }
    return found;
}

const QStringList StartFiles = {"run/RunStart.h", "run/RunStart.cpp", "run/ScriptRun.h", "run/ScriptRun.cpp",
                                "run/ScriptProcess.h", "run/ScriptProcess.cpp", "run/RunFiles.h", "run/RunFiles.cpp",
                                "run/RequestVariables.h", "run/RequestVariables.cpp", "run/PerlCommandLine.h",
                                "run/PerlCommandLine.cpp", "run/InterpreterLineSwitches.h",
                                "run/InterpreterLineSwitches.cpp", "run/RunWindows.h", "run/RunTable.h", "run/RunTable.cpp"};

// Every line of the given files (trimmed) that `matches`, as "file:line: text"; a file that is missing is
// reported as such.
template <typename Matches>
QStringList linesOfFiles(const QString& sourceDir, const QStringList& files, Matches matches)
{
    QStringList found;
    for (const QString& relative : files) {
        QFile file(sourceDir + QLatin1Char('/') + relative);
        if (!file.open(QIODevice::ReadOnly)) {
            found << relative + QStringLiteral(": missing");
            continue;
        }
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNumber;
            if (matches(line))
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line);
        }
    }
    return found;
}

// Every line of the given files that includes a scriptwin/ header, names the script window's class,
// looks a slot up in the slot table (the slots, the lookups, the active slot: the slot is handed down,
// the run state is the run table's, the rest RunWindows') or asks a slot for its window, as
// "file:line: text"; a file that is missing is reported as such.
QStringList scriptWindowUses(const QString& sourceDir, const QStringList& files)
{
    static const QRegularExpression header(QStringLiteral("^\\s*#\\s*include\\s+[\"<]scriptwin/"));
    static const QRegularExpression name(QStringLiteral(
        "\\bT?MF_Cod\\b|\\bscriptSlots\\s*\\(|\\b(?:open)?[sS]lotAt\\s*\\(|\\bActiveSlot\\s*\\("
        "|(?:\\.|->)\\s*window\\s*\\("));
    return linesOfFiles(sourceDir, files, [](const QString& line) {
        return header.match(line).hasMatch() || name.match(line).hasMatch();
    });
}

// The files on the way from Run/Continue's command to the run it starts: the command and the start
// procedure, what they ask of the windows, and the slot's window and process as the run engine sees them;
// then what follows the run: the run monitor, the debug session and its current line, the error grid's
// jump and the run subsystem.
const QStringList F9PathFiles = {"run/RunStart.h", "run/RunStart.cpp", "run/RunWindows.h", "run/RunWindows.cpp",
                                 "run/RunSlots.h", "run/RunSlots.cpp", "run/Debugger.h", "run/SyntaxCheck.h",
                                 "run/SyntaxCheck.cpp", "run/RunMonitor.h", "run/RunMonitor.cpp",
                                 "run/DebugSession.h", "run/DebugSession.cpp", "run/DebugCurrentLine.h",
                                 "run/DebugCurrentLine.cpp", "run/ErrorLineJump.h", "run/ErrorLineJump.cpp",
                                 "run/RunSubsystem.h", "run/RunSubsystem.cpp"};

// The folders outside app/ that hold program code: the layers and the programs built on them.
const QStringList OutsideApp = {"platform", "process", "editor", "help", "forms", "settings", "scriptwin", "run", "editing",
                                "sidepanel", "tools", "bench", "fuzz"};

// Every line of the sources of `folder` that names the main window's object or class outside a string
// literal, or includes its header, as "file:line: text".
QStringList mainWindowUses(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression literal(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\""));
    static const QRegularExpression name(QStringLiteral("\\bT?MF_Start\\b"));
    static const QRegularExpression header(QStringLiteral("^\\s*#\\s*include\\s+[\"<]app/MainWindow\\.h[\">]"));
    QStringList found;
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sourceDir.size() + 1);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNumber;
            if (header.match(line).hasMatch() || name.match(QString(line).remove(literal)).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line);
        }
    }
    found.sort();
    return found;
}

// The names of the data members the main window's header declares in its private part.
QStringList mainWindowFields(const QString& sourceDir)
{
    static const QRegularExpression member(
        QStringLiteral("^[A-Za-z_][\\w:<>, ]*[\\s*&]+([A-Za-z_]\\w*)\\s*(?:=[^;]*|\\{[^}]*\\})?;"));
    QFile file(sourceDir + QStringLiteral("/app/MainWindow.h"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression initializer(QStringLiteral("[={]"));
    QStringList names;
    bool inPrivate = false;
    int depth = 0;   // braces opened in the section and not yet closed: inside an inline function's body
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        line = line.left(line.indexOf(QLatin1String("//"))).trimmed();
        if (line.startsWith(QLatin1String("private:"))) {
            inPrivate = true;
            depth = 0;
        } else if (line.startsWith(QLatin1String("public:")) || line.startsWith(QLatin1String("protected:"))
                   || line.startsWith(QLatin1String("};"))) {
            inPrivate = false;
        } else if (inPrivate) {
            // A function's parameter list comes before any initializer; a member's initializer may call one.
            const qsizetype paren = line.indexOf(QLatin1Char('('));
            const qsizetype init = line.indexOf(initializer);
            const bool function = paren >= 0 && (init < 0 || paren < init);
            if (depth == 0 && !function)
                if (const auto m = member.match(line); m.hasMatch())
                    names << m.captured(1);
            depth += int(line.count(QLatin1Char('{'))) - int(line.count(QLatin1Char('}')));
        }
    }
    return names;
}

// Every line of the tests' sources (tests/support/ excepted) that names the main window's global object
// outside a string literal (comments included): the tests reach the main window through the fixture
// (nv::test::mainWindow(), tests/support/ProgramFixture.h); the class name TMF_Start stays theirs to use.
QStringList testMainWindowGlobalUses(const QString& sourceDir)
{
    static const QRegularExpression literal(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\""));
    static const QRegularExpression global(QStringLiteral("\\bMF_Start\\b"));
    QStringList found;
    QDirIterator it(sourceDir + QStringLiteral("/tests"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sourceDir.size() + 1);
        if (relative.startsWith(QLatin1String("tests/support/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNumber;
            if (global.match(QString(line).remove(literal)).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line);
        }
    }
    found.sort();
    return found;
}

// Every line of the sources of `folder` (tests/support/ excepted) that names one of `fields` through
// the main window's global object or the fixture's mainWindow(), outside a string literal.
QStringList mainWindowFieldUses(const QString& sourceDir, const QString& folder, const QStringList& fields)
{
    static const QRegularExpression literal(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\""));
    if (fields.isEmpty())
        return {};
    const QRegularExpression use(QStringLiteral("\\b(?:MF_Start|mainWindow\\(\\))\\s*->\\s*(?:%1)\\b(?!\\s*\\()")
                                     .arg(fields.join(QLatin1Char('|'))));
    QStringList found;
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sourceDir.size() + 1);
        if (relative.startsWith(QLatin1String("tests/support/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNumber;
            if (use.match(QString(line).remove(literal)).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line);
        }
    }
    found.sort();
    return found;
}

// The folders that reach nothing through the program's globals.
const QStringList CleanOfGlobals = {"platform", "process", "editor", "help", "forms", "settings", "scriptwin",
                                     "run", "editing", "sidepanel", "tools", "web", "bench"};

// Every line of the sources of `folder` that reaches the running program through a global, outside a
// string literal: the workbench and main widget lookups (a member function of that name, called through
// an object, is the object's own), the main window's object, a subsystem's or the side panel's
// current(), a program-wide table of the run hooks (each main window has its own, which a subsystem
// hands out as a member), the side panel's hooks of the whole program; as "file:line: text".
QStringList globalUses(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression literal(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\""));
    static const QRegularExpression global(QStringLiteral(
        "(?:^|[^\\w.>])(?:nv::)?(?:workbench|mainWidget)\\s*\\(\\s*\\)"
        "|\\bMF_Start\\b"
        "|\\b\\w*Subsystem::current\\s*\\("
        "|\\bpanel::current\\s*\\("
        "|(?:^|[^\\w.>&*:\\s]|\\breturn)\\s*(?:nv::)?runAccess\\s*\\(\\s*\\)|\\bnv::runAccess\\s*\\("
        "|(?:^|[^\\w.>])(?:nv::)?sidePanelHooks\\s*\\(\\s*\\)"));
    QStringList found;
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sourceDir.size() + 1);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNumber;
            if (global.match(QString(line).remove(literal)).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line);
        }
    }
    found.sort();
    return found;
}

// The folders that check a slot number only through the slot table (ScriptSlotTable::slotAt, or
// isSlotNumber where no table is at hand) or, in the run engine, through its run table (RunTable::at),
// and the files that say what the range is: the slot table's and the run table's lookups.
const QStringList SlotRangeCheckedOnce = {"app", "scriptwin", "run", "editing", "settings", "sidepanel", "tools"};
const QStringList SlotRangeHomes = {QStringLiteral("app/WorkbenchParts.h"), QStringLiteral("run/RunTable.cpp")};

// Every line of the sources of `folder` that compares a number with the slot count (or with 9, the
// last slot's number) outside a loop's header, where it walks the slots; as "file:line: text".
QStringList slotRangeChecks(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression comparison(QStringLiteral(
        "[\\w)\\]]\\s+(?:<|<=|>|>=)\\s+(?:\\w+::)*SlotCount\\b"
        "|\\bSlotCount\\s+(?:<|<=|>|>=)\\s+[\\w(]"
        "|\\b(?:slot|SlotIndex)\\s*(?:>|<=)\\s*9\\b"));
    static const QRegularExpression loop(QStringLiteral("^\\s*for\\s*\\("));
    QStringList found;
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sourceDir.size() + 1);
        if (SlotRangeHomes.contains(relative))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNumber;
            if (comparison.match(line).hasMatch() && !loop.match(line).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line);
        }
    }
    found.sort();
    return found;
}

// The folders of the program's own code, and the files that say how many script slots there are: the
// slot table and the main window's process table (whose slot entries a static_assert ties to it).
const QStringList ProgramFolders = {"platform", "process", "editor", "help", "forms", "settings", "app", "scriptwin",
                                    "run", "editing", "sidepanel", "tools", "web", "bench"};
const QStringList SlotCountHomes = {QStringLiteral("app/WorkbenchParts.h"), QStringLiteral("app/ProcessTable.h")};

// The line without its comment: what follows "//" outside a string literal.
QString withoutComment(const QString& line)
{
    bool inLiteral = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inLiteral && c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('"'))
            inLiteral = !inLiteral;
        else if (!inLiteral && c == QLatin1Char('/') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('/'))
            return line.left(i);
    }
    return line;
}

// Every line of the given files (comments left out) that declares a parameter `int slot` (a function's or
// a lambda's, also one on a line of its own), as "file:line: text"; a file that is missing is reported
// as such.
QStringList slotNumberParameters(const QString& sourceDir, const QStringList& files)
{
    static const QRegularExpression parameter(QStringLiteral(
        "[(,]\\s*(?:const\\s+)?int\\s+slot\\s*(?:[,)=]|$)|^\\s*(?:const\\s+)?int\\s+slot\\s*[,)]"));
    return linesOfFiles(sourceDir, files,
                        [](const QString& line) { return parameter.match(withoutComment(line)).hasMatch(); });
}

// Calls visit(relative path, line number, line without its line end) for every line of the .cpp and .h
// sources of `folder`, nested folders included, but for `skip`'s files.
template <typename Visit>
void forEachSourceLine(const QString& sourceDir, const QString& folder, const QStringList& skip, Visit visit)
{
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sourceDir.size() + 1);
        if (skip.contains(relative))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            QString line = QString::fromUtf8(file.readLine());
            if (line.endsWith(QLatin1Char('\n')))
                line.chop(1);
            visit(relative, ++lineNumber, line);
        }
    }
}

// Every line of the sources of `folder` (comments left out) that `pattern` matches, but for `skip`'s files;
// as "file:line: text".
QStringList linesMatching(const QString& sourceDir, const QString& folder, const QRegularExpression& pattern,
                          const QStringList& skip = {})
{
    QStringList found;
    forEachSourceLine(sourceDir, folder, skip, [&](const QString& relative, int lineNumber, const QString& text) {
        const QString line = text.trimmed();
        if (pattern.match(withoutComment(line)).hasMatch())
            found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line);
    });
    found.sort();
    return found;
}

// Every line of the sources of `folder` that writes the slots' bound as a number: a slot (a name that
// says so, "slot", "StartSlot", "activeSlot()") compared with or set to 9, the last slot, or 10, the
// count; the slot table's count constant (ScriptSlotTable::SlotCount) says it; as "file:line: text".
QStringList literalSlotBounds(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression bound(QStringLiteral(
        "\\b\\w*[Ss]lot\\w*(?:\\(\\s*\\))?\\s*(?:[<>]=?|[!=]=|=)\\s*(?:9|10)\\b(?![.'])"
        "|(?:^|[^\\w.])(?:9|10)\\s*(?:[<>]=?|[!=]=)\\s*(?:[\\w.]|->)*[Ss]lot"));
    return linesMatching(sourceDir, folder, bound, SlotCountHomes);
}

// The folders whose code takes only the parts of the main window it uses (app/WorkbenchParts.h: the slot
// table, the command enabling, the settings and folders, ...), never the whole Workbench: every layer
// above the application layer, the subsystems' own files included (the composition root builds each
// with its parts).
const QStringList NarrowPartFolders = Layers.mid(Layers.indexOf(QStringLiteral("app")) + 1);

// Every line of the sources of `folder` (comments left out) that takes the whole main window (a
// Workbench reference or pointer), names a member of its class or includes its header; as
// "file:line: text".
QStringList wholeWorkbenchUses(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression whole(QStringLiteral(
        "\\bWorkbench\\s*(?:[&*]|::)|^#\\s*include\\s+[\"<]app/Workbench\\.h[\">]"));
    return linesMatching(sourceDir, folder, whole);
}

// Every line of the sources of `folder` that names a command's handler by the system's handler name
// ("Run2Click", "TBXPopupMenu5Popup", "MFLAction8Execute") or builds one ("Click"): the command rows of
// forms/ carry those names, and the code binds a handler to the item itself (CommandTable::bindItem);
// as "file:line: text".
QStringList handlerNameStrings(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression handlerName(
        QStringLiteral("\"(?:[A-Za-z_]+[0-9]+)?(?:Click|Popup|Execute)\""));
    return linesMatching(sourceDir, folder, handlerName);
}

// A window or dialog of a folder outside app/ is no global of the program: the subsystem that shows it
// owns it (the Find and Replace dialogs, the POD viewer), or the command that shows it makes it for that
// one use; tests find it by its object name ("MF_Search") or through the subsystem. The side panel
// lives as long as the program, beyond its main window: the program's entry owns it.

// Every line of the sources of `folder` that declares or defines a global pointer to a form object
// ("extern TMF_X* MF_X;", "TMF_X* MF_X = nullptr;"); as "file:line: text".
QStringList formGlobals(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression global(
        QStringLiteral("^(?:extern\\s+)?[A-Za-z_][\\w:<>]*\\s*\\*\\s*(MF_\\w+)\\s*(?:=[^;]*)?;"));
    QStringList found;
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sourceDir.size() + 1);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());   // at file scope: not indented
            ++lineNumber;
            if (global.match(line).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line.trimmed());
        }
    }
    found.sort();
    return found;
}

// Every line of the sources of `folder` (a .cpp or .h file, nested folders included) that `pattern`
// matches as written, or with its string literals left out (`withoutLiterals`); as "file:line: text",
// sorted.
QStringList matchingLines(const QString& sourceDir, const QString& folder, const QRegularExpression& pattern,
                          bool withoutLiterals)
{
    static const QRegularExpression literal(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\""));
    QStringList found;
    forEachSourceLine(sourceDir, folder, {}, [&](const QString& relative, int lineNumber, const QString& line) {
        if (pattern.match(withoutLiterals ? QString(line).remove(literal) : line).hasMatch())
            found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line.trimmed());
    });
    found.sort();
    return found;
}

// Every line of the sources of `folder` that keeps a table of hooks of one of `types` (a regular
// expression) for the whole program: a function handing out one table by reference ("SidePanelHooks&
// sidePanelHooks()"), a static table, or one at file scope; as "file:line: text". A main window's member,
// a table returned by value and a member function's read-only view are no such thing.
QStringList hookTableGlobals(const QString& sourceDir, const QString& folder, const QString& types)
{
    const QRegularExpression global(
        QStringLiteral("(?<!\\bconst\\s)(?<!::)\\b(?:nv::)?(?:%1)\\s*&\\s*(?:nv::)?\\w+\\s*\\(\\s*\\)"
                       "|\\bstatic\\s+(?:nv::)?(?:%1)\\s+\\w+"
                       "|^(?:nv::)?(?:%1)\\s+\\w+\\s*[;={]")
            .arg(types));
    return matchingLines(sourceDir, folder, global, false);
}

// The side panel's hooks kept for the whole program.
QStringList sidePanelHookGlobals(const QString& sourceDir, const QString& folder)
{
    return hookTableGlobals(sourceDir, folder, QStringLiteral("SidePanelHooks"));
}

// The hooks to the script windows kept for the whole program.
QStringList slotWindowHookGlobals(const QString& sourceDir, const QString& folder)
{
    return hookTableGlobals(sourceDir, folder, QStringLiteral("SlotWindowAccess|SlotWindows"));
}

// Every line of the sources of `folder` that reaches a script window by a bare slot number through a
// lookup of the whole program (MF_Cod(k), the slotwin:: calls, a slotWindowAccess() table) or through
// the main window's own hooks to its windows (slotWindows()), outside a string literal; as
// "file:line: text".
QStringList programWideWindowLookups(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression lookup(QStringLiteral(
        "\\bMF_Cod\\s*\\(|\\bslotwin::|\\bslotWindowAccess\\s*\\(|\\bslotWindows\\s*\\("));
    return matchingLines(sourceDir, folder, lookup, true);
}

// A file of a made-up source tree, its folders made as needed.
void writeFile(const QString& root, const QString& relative, const QByteArray& text)
{
    QDir(root).mkpath(QFileInfo(root + '/' + relative).path());
    QFile f(root + '/' + relative);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// One row per folder of `folders`, for a rule that holds in each.
void addFolderRows(const QStringList& folders)
{
    QTest::addColumn<QString>("folder");
    for (const QString& folder : folders)
        QTest::newRow(qPrintable(folder)) << folder;
}

// Fails, naming `what` and every place found, when `find` finds anything in the source tree's `files`.
void expectNoneInFiles(const QStringList& files, QStringList (*find)(const QString&, const QStringList&),
                       const QString& what)
{
    const QStringList found = find(QStringLiteral(NORVANE_SOURCE_DIR), files);
    QVERIFY2(found.isEmpty(), qPrintable(what + found.join('\n')));
}

// Fails, naming `what` and every place found, when `find` finds anything in the source tree's `folder`
// (or the folder is gone).
void expectNoneIn(const QString& folder, QStringList (*find)(const QString&, const QString&), const QString& what)
{
    QVERIFY2(QDir(QStringLiteral(NORVANE_SOURCE_DIR "/") + folder).exists(), "the folder is gone");
    const QStringList found = find(QStringLiteral(NORVANE_SOURCE_DIR), folder);
    QVERIFY2(found.isEmpty(), qPrintable(what + found.join('\n')));
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void noFolderIncludesALaterOne_data()
    {
        addFolderRows(Layers);
    }
    void noFolderIncludesALaterOne()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, upwardIncludes, QStringLiteral("includes of a later layer:\n"));
    }

    // The check itself sees an upward include, in a .h and in a nested folder, and lets the root pass.
    void theCheckSeesAnUpwardInclude()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("settings/deep/A.h", "#pragma once\n#include \"platform/X.h\"\n  #  include \"run/RunService.h\"\n");
        write("app/ProgramAssembly.cpp", "#include \"tools/ToolsService.h\"\n");
        write("app/B.cpp", "#include \"app/B.h\"\n#include \"sidepanel/SidePanelService.h\"\n");
        write("sidepanel/C.cpp", "#include \"tools/ToolsService.h\"\n#include \"editing/FileService.h\"\n");
        QCOMPARE(upwardIncludes(dir.path(), "settings"),
                 QStringList{"settings/deep/A.h:3: #  include \"run/RunService.h\""});
        QCOMPARE(upwardIncludes(dir.path(), "app"),
                 QStringList{"app/B.cpp:2: #include \"sidepanel/SidePanelService.h\""});
        QCOMPARE(upwardIncludes(dir.path(), "sidepanel"), QStringList{});
    }

    void noFolderOutsideAppReachesTheMainWindow_data()
    {
        addFolderRows(OutsideApp);
    }
    void noFolderOutsideAppReachesTheMainWindow()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, mainWindowUses,
                     QStringLiteral("the main window reached outside app/ (use nv::Workbench):\n"));
    }

    // The check sees the object, the class and the header, in a .h and a nested folder, in code and in
    // comments, and lets the object name in a string literal and other names that contain it pass.
    void theCheckSeesTheMainWindow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("run/deep/A.cpp", "#include \"app/Workbench.h\"\n"
                                "  # include \"app/MainWindow.h\"\n"
                                "void f() { if (MF_Start) g(); }\n"
                                "class TMF_Start;\n"
                                "auto* t = new CommandTable(QStringLiteral(\"MF_Start\"), w); // named \"MF_Start\"\n"
                                "int MF_StartCount = 0; int XMF_Start = 0;\n"
                                "// reached through MF_Start\n");
        write("tools/B.h", "#pragma once\nvoid install(TMF_Start& w);\n");
        QCOMPARE(mainWindowUses(dir.path(), "run"),
                 (QStringList{"run/deep/A.cpp:2: # include \"app/MainWindow.h\"",
                              "run/deep/A.cpp:3: void f() { if (MF_Start) g(); }",
                              "run/deep/A.cpp:4: class TMF_Start;",
                              "run/deep/A.cpp:7: // reached through MF_Start"}));
        QCOMPARE(mainWindowUses(dir.path(), "tools"), QStringList{"tools/B.h:2: void install(TMF_Start& w);"});
    }

    void noCleanFolderReachesAGlobal_data()
    {
        addFolderRows(CleanOfGlobals);
    }
    void noCleanFolderReachesAGlobal()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, globalUses,
                     QStringLiteral("the running program reached through a global (use what the code was given):\n"));
    }

    // The check sees each global, in a .h and a nested folder, in code and in comments, and lets an
    // object's own member of that name, string literals and longer names pass.
    void theCheckSeesAGlobal()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("scriptwin/deep/A.cpp", "if (!nv::workbench()) return;\n"
                                      "Workbench& m = *workbench ();\n"
                                      "auto* p = nv::mainWidget();\n"
                                      "auto* r = RunSubsystem::current();\n"
                                      "if (auto* s = nv::panel::current()) s->hide();\n"
                                      "// reached through MF_Start\n"
                                      "Workbench& w = owner_->workbench(); w = sub.workbench(); w = host.mainWidget();\n"
                                      "auto* t = new CommandTable(QStringLiteral(\"MF_Start\"), w); // \"workbench()\"\n"
                                      "int myworkbench() { return MF_StartCount + currentWorkbench(); }\n"
                                      "RunAccess& a = runAccess(); if (nv::runAccess().owner) return;\n"
                                      "return runAccess ();\n"
                                      "RunAccess& runAccess() { return runAccess_; } const RunAccess& r = owner_->runAccess();\n"
                                      "killIfRunning(&scriptWindows.runAccess(), k);\n"
                                      "if (nv::sidePanelHooks().current) g();\n"
                                      "hooks = window->sidePanelHooks(); window.setSidePanelHooks(hooks);\n");
        write("forms/B.h", "#pragma once\ninline QWidget* parent() { return nv::mainWidget(); }\n");
        QCOMPARE(globalUses(dir.path(), "scriptwin"),
                 (QStringList{"scriptwin/deep/A.cpp:10: RunAccess& a = runAccess(); if (nv::runAccess().owner) return;",
                              "scriptwin/deep/A.cpp:11: return runAccess ();",
                              "scriptwin/deep/A.cpp:14: if (nv::sidePanelHooks().current) g();",
                              "scriptwin/deep/A.cpp:1: if (!nv::workbench()) return;",
                              "scriptwin/deep/A.cpp:2: Workbench& m = *workbench ();",
                              "scriptwin/deep/A.cpp:3: auto* p = nv::mainWidget();",
                              "scriptwin/deep/A.cpp:4: auto* r = RunSubsystem::current();",
                              "scriptwin/deep/A.cpp:5: if (auto* s = nv::panel::current()) s->hide();",
                              "scriptwin/deep/A.cpp:6: // reached through MF_Start"}));
        QCOMPARE(globalUses(dir.path(), "forms"),
                 QStringList{"forms/B.h:2: inline QWidget* parent() { return nv::mainWidget(); }"});
    }

    void theStartNamesNoScriptWindow()
    {
        expectNoneInFiles(StartFiles, scriptWindowUses,
                          QStringLiteral("the start reaches the script window or the slot table (use RunWindows and "
                                         "the run table):\n"));
    }

    // The check sees the header, the class, the slot table's slots and a slot's window, in code and
    // comments, and reports a file that went; the slot handed down, the run table, the active script's
    // own function, the slot count and other windows pass.
    void theCheckSeesTheScriptWindowInTheStart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.path(), "run/A.cpp", "#include \"run/A.h\"\n #  include <scriptwin/ScriptWindow.h>\n"
                                           "void f(TMF_Cod* w);\n// as MF_Cod(slot) shows\nint MF_CodCount = 0;\n"
                                           "ScriptSlot& s = run.window().scriptSlots()[size_t(slot)];\n"
                                           "if (!run.window().slotAt(slot)) return;\n"
                                           "return run.window().ActiveSlot();\n"
                                           "SlotRun* r = run.runs().at(slot);\nScriptSlot* ActiveScriptSlot(RunSubsystem& run);\n"
                                           "constexpr int SlotCount = ScriptSlotTable::SlotCount;\n"
                                           "QWidget* w = slot.window(); w = s->window ();\n"
                                           "bool StartPlainRun(RunSubsystem& run, ScriptSlot& slot);\n"
                                           "SlotRun& entry = run.runs().of(slot); activeWindow(); mainWindow();\n");
        writeFile(dir.path(), "run/A.h", "#pragma once\nclass RunWindows;\n");
        QCOMPARE(scriptWindowUses(dir.path(), {"run/A.h", "run/A.cpp", "run/Gone.cpp"}),
                 (QStringList{"run/A.cpp:2: #  include <scriptwin/ScriptWindow.h>", "run/A.cpp:3: void f(TMF_Cod* w);",
                              "run/A.cpp:4: // as MF_Cod(slot) shows",
                              "run/A.cpp:6: ScriptSlot& s = run.window().scriptSlots()[size_t(slot)];",
                              "run/A.cpp:7: if (!run.window().slotAt(slot)) return;",
                              "run/A.cpp:8: return run.window().ActiveSlot();",
                              "run/A.cpp:12: QWidget* w = slot.window(); w = s->window ();", "run/Gone.cpp: missing"}));
    }

    void theWayToTheRunTakesTheSlot()
    {
        expectNoneInFiles(F9PathFiles, slotNumberParameters,
                          QStringLiteral("a slot handed on as a bare number on the way to the run (hand the slot, "
                                         "ScriptSlot&, or its run entry, SlotRun&):\n"));
    }

    // The check sees an `int slot` parameter of a declaration, a definition, a lambda and a parameter
    // list broken over lines, with `const` and a default; it reports a file that went and lets a local
    // variable, a comment, other names and the slot itself pass.
    void theCheckSeesASlotNumberParameter()
    {
        // Each line of a source file, and whether the check reports it.
        const std::pair<const char*, bool> lines[] = {
            {"bool StartPlainRun(RunSubsystem& run, int slot);", true},
            {"void restore(const int slot) override;", true},
            {"void show(RunSubsystem& run,", false},
            {"          int slot,", true},
            {"          int page);", false},
            {"void showLast(RunSubsystem& run, int slot", true},
            {"void pick(int slot = -1);", true},
            {"auto f = [&run](int slot) { return slot; };", true},
            {"bool StartPlainRun(RunSubsystem& run, ScriptSlot& slot);", false},
            {"// was StartPlainRun(RunSubsystem& run, int slot)", false},
            {"const int slot = active->index();", false},
            {"int slot = 0;", false},
            {"void g(int slots, int slotCount, int slot_);", false},
        };
        QByteArray text;
        QStringList expected;
        int number = 0;
        for (const auto& [line, seen] : lines) {
            text += QByteArray(line) + '\n';
            ++number;
            if (seen)
                expected << QStringLiteral("run/A.cpp:%1: %2").arg(number).arg(QString::fromUtf8(line).trimmed());
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.path(), "run/A.cpp", text);
        QCOMPARE(slotNumberParameters(dir.path(), {"run/A.cpp", "run/Gone.h"}), expected << "run/Gone.h: missing");
    }

    void slotNumbersAreCheckedByTheSlotTable_data()
    {
        addFolderRows(SlotRangeCheckedOnce);
    }
    void slotNumbersAreCheckedByTheSlotTable()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, slotRangeChecks,
                     QStringLiteral("a slot number checked by hand (use ScriptSlotTable::slotAt):\n"));
    }

    // The check sees a comparison with the slot count, either way round and with any qualifier, and
    // with the last slot's number, in a .h and a nested folder; it lets loops over the slots, other
    // comparisons, template arguments and the range's own file pass.
    void theCheckSeesASlotRangeCheck()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("editing/deep/A.cpp", "if (slot < 0 || slot >= TMF_Cod::SlotCount) return;\n"
                                    "return slot >= 0 && slot < nv::Workbench::SlotCount && inUse;\n"
                                    "if (slot < 0 || slot > 9 || !editor) return;\n"
                                    "if (SlotCount <= k) return;\n"
                                    "for (int k = 0; k < Workbench::SlotCount; ++k)\n"
                                    "const int s = (a + k) % TMF_Start::SlotCount;\n"
                                    "static_assert(Size == size_t(SlotCount));\n"
                                    "std::array<ScriptSlot, SlotCount>& slots = ScriptSlot::numbered<SlotCount>();\n"
                                    "if (line > 9 || k > 9 || count >= SlotCountLimit) return;\n");
        write("app/WorkbenchParts.h", "static constexpr bool isSlotNumber(int slot) { return slot >= 0 && slot < SlotCount; }\n");
        write("run/RunTable.cpp", "return slot >= 0 && slot < SlotCount ? &entries_[std::size_t(slot)] : nullptr;\n");
        write("run/RunStart.cpp", "if (slot < 0 || slot >= nv::Workbench::SlotCount) return false;\n");
        write("app/B.h", "#pragma once\ninline bool valid(int k) { return k >= 0 && k < TMF_Start::SlotCount; }\n");
        QCOMPARE(slotRangeChecks(dir.path(), "editing"),
                 (QStringList{"editing/deep/A.cpp:1: if (slot < 0 || slot >= TMF_Cod::SlotCount) return;",
                              "editing/deep/A.cpp:2: return slot >= 0 && slot < nv::Workbench::SlotCount && inUse;",
                              "editing/deep/A.cpp:3: if (slot < 0 || slot > 9 || !editor) return;",
                              "editing/deep/A.cpp:4: if (SlotCount <= k) return;"}));
        QCOMPARE(slotRangeChecks(dir.path(), "app"),
                 QStringList{"app/B.h:2: inline bool valid(int k) { return k >= 0 && k < TMF_Start::SlotCount; }"});
        QCOMPARE(slotRangeChecks(dir.path(), "run"),
                 QStringList{"run/RunStart.cpp:1: if (slot < 0 || slot >= nv::Workbench::SlotCount) return false;"});
    }

    void noSlotBoundIsWrittenAsANumber_data()
    {
        addFolderRows(ProgramFolders);
    }
    void noSlotBoundIsWrittenAsANumber()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, literalSlotBounds,
                     QStringLiteral("a slot bound written as a number (use ScriptSlotTable::SlotCount):\n"));
    }

    // The check sees a slot compared with or set to 9 or 10, either way round, in a .h and a nested
    // folder; it lets other numbers, other names, comments, the count's own files and a 10 in a
    // literal pass.
    void theCheckSeesALiteralSlotBound()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("editing/deep/A.cpp", "if (st.StartSlot < 0 || st.StartSlot > 9) return;\n"
                                    "st.CurrentSlot = 10;\n"
                                    "if (10 == w->activeSlot()) return;\n"
                                    "for (int slot = 0; slot <= 9; ++slot)\n"
                                    "if (st.CurrentSlot == NoSearchSlot || bookmark > 9) return;\n"
                                    "const int lines = slotCount * 10; // slot = 10 would be none\n"
                                    "return slotText == \"10\" || slots.size() == 9.5;\n");
        write("run/B.h", "#pragma once\ninline bool last(int slot) { return slot >= 9; }\n");
        write("app/WorkbenchParts.h", "static constexpr int SlotCount = 10;\n");
        write("app/ProcessTable.h", "static constexpr std::size_t SlotEntries = 10;\n");
        QCOMPARE(literalSlotBounds(dir.path(), "editing"),
                 (QStringList{"editing/deep/A.cpp:1: if (st.StartSlot < 0 || st.StartSlot > 9) return;",
                              "editing/deep/A.cpp:2: st.CurrentSlot = 10;",
                              "editing/deep/A.cpp:3: if (10 == w->activeSlot()) return;",
                              "editing/deep/A.cpp:4: for (int slot = 0; slot <= 9; ++slot)"}));
        QCOMPARE(literalSlotBounds(dir.path(), "run"),
                 QStringList{"run/B.h:2: inline bool last(int slot) { return slot >= 9; }"});
        QCOMPARE(literalSlotBounds(dir.path(), "app"), QStringList{});
    }

    void noFolderTakesTheWholeWorkbench_data()
    {
        addFolderRows(NarrowPartFolders);
    }
    void noFolderTakesTheWholeWorkbench()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, wholeWorkbenchUses,
                     QStringLiteral("the whole main window taken (take the parts used, app/WorkbenchParts.h):\n"));
    }

    // The check sees a reference, a pointer, a member of the class and the header, in a .h, a nested
    // folder and a subsystem's own files; it lets the parts and their header, longer names and comments
    // pass.
    void theCheckSeesTheWholeWorkbench()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("editing/deep/A.cpp", "#include \"app/Workbench.h\"\n"
                                    "void f(nv::Workbench& wb, int k);\n"
                                    "Workbench *w = &editing.whole();\n"
                                    "for (int k = 0; k < nv::Workbench::SlotCount; ++k)\n"
                                    "#include \"app/WorkbenchParts.h\"\n"
                                    "void g(ScriptSlotTable& slots, CommandEnabling& enabling);\n"
                                    "MyWorkbench& m = other(); WorkbenchView* v = nullptr;\n"
                                    "// a Workbench& would do, but the parts are narrower\n"
                                    "class Workbench;\n");
        write("editing/B.h", "#pragma once\nvoid Print1Click(Workbench &wb);\n");
        write("editing/EditingSubsystem.h", "EditingSubsystem(Workbench& workbench, CommandTable& commands);\n");
        write("editing/EditingSubsystem.cpp", "#include \"app/Workbench.h\"\n");
        QCOMPARE(wholeWorkbenchUses(dir.path(), "editing"),
                 (QStringList{"editing/B.h:2: void Print1Click(Workbench &wb);",
                              "editing/EditingSubsystem.cpp:1: #include \"app/Workbench.h\"",
                              "editing/EditingSubsystem.h:1: EditingSubsystem(Workbench& workbench, CommandTable& commands);",
                              "editing/deep/A.cpp:1: #include \"app/Workbench.h\"",
                              "editing/deep/A.cpp:2: void f(nv::Workbench& wb, int k);",
                              "editing/deep/A.cpp:3: Workbench *w = &editing.whole();",
                              "editing/deep/A.cpp:4: for (int k = 0; k < nv::Workbench::SlotCount; ++k)"}));
    }

    void noHandlerNameOutsideTheForms_data()
    {
        addFolderRows(QStringList(ProgramFolders).filter(QRegularExpression(QStringLiteral("^(?!forms$)"))));
    }
    void noHandlerNameOutsideTheForms()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, handlerNameStrings,
                     QStringLiteral("a handler name outside forms/ (bind the item: CommandTable::bindItem):\n"));
    }

    // The check sees a handler name in any literal form and a built one, in a .h and a nested folder;
    // it lets item names, other words ending so, comments and forms/ pass.
    void theCheckSeesAHandlerName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("app/deep/A.cpp", "bind(\"TBXItem31Click\", windowmenu::NextWindow);\n"
                                "t->bindHandler(QStringLiteral(\"TBXPopupMenu5Popup\"), f);\n"
                                "m.bindHandler(name + QLatin1String(\"Click\"), f);\n"
                                "m.bindItem(QLatin1String(mainitem::NextWindow), f); // was \"TBXItem31Click\"\n"
                                "{O::TripleClick, \"moTripleClick\", S::Editor},\n"
                                "const char* item = \"TBXItem31\";\n");
        write("scriptwin/B.h", "#pragma once\ninline const char* key = \"MFLAction8Execute\";\n");
        write("forms/C.cpp", "{.name = \"Run2\", .handler = \"Run2Click\"},\n");
        QCOMPARE(handlerNameStrings(dir.path(), "app"),
                 (QStringList{"app/deep/A.cpp:1: bind(\"TBXItem31Click\", windowmenu::NextWindow);",
                              "app/deep/A.cpp:2: t->bindHandler(QStringLiteral(\"TBXPopupMenu5Popup\"), f);",
                              "app/deep/A.cpp:3: m.bindHandler(name + QLatin1String(\"Click\"), f);"}));
        QCOMPARE(handlerNameStrings(dir.path(), "scriptwin"),
                 QStringList{"scriptwin/B.h:2: inline const char* key = \"MFLAction8Execute\";"});
    }

    void noFolderOutsideAppKeepsAFormGlobal_data()
    {
        addFolderRows(OutsideApp + QStringList{QStringLiteral("web")});
    }
    void noFolderOutsideAppKeepsAFormGlobal()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, formGlobals,
                     QStringLiteral("a form kept in a global (let its subsystem or its command own it):\n"));
    }

    // The check sees a declaration and a definition, in a .h and a nested folder (the side panel's
    // among them), and lets a member, a local, a use and the object name in a string pass.
    void theCheckSeesAFormGlobal()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("tools/deep/A.cpp", "TMF_print* MF_print = nullptr;\n"
                                  "TMF_Sub* MF_Sub = nullptr;\n"
                                  "    TMF_print* MF_print = nullptr;   // indented: a member or a local\n"
                                  "if (MF_print) MF_print->show();\n"
                                  "setObjectName(QStringLiteral(\"MF_print\"));\n");
        write("tools/B.h", "#pragma once\n// The dialog while it is shown.\nextern TMF_Req_mod* MF_Req_mod;\nextern TMF_Sub* MF_Sub;\n");
        QCOMPARE(formGlobals(dir.path(), "tools"),
                 (QStringList{"tools/B.h:3: extern TMF_Req_mod* MF_Req_mod;",
                              "tools/B.h:4: extern TMF_Sub* MF_Sub;",
                              "tools/deep/A.cpp:1: TMF_print* MF_print = nullptr;",
                              "tools/deep/A.cpp:2: TMF_Sub* MF_Sub = nullptr;"}));
    }

    void noFolderKeepsSidePanelHooksForTheProgram_data()
    {
        addFolderRows(OutsideApp + QStringList{QStringLiteral("app"), QStringLiteral("web")});
    }
    void noFolderKeepsSidePanelHooksForTheProgram()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, sidePanelHookGlobals,
                     QStringLiteral("side-panel hooks kept for the whole program (give them to the main window):\n"));
    }

    // The check sees the reference-returning lookup, a static table and one at file scope, in a .h and a
    // nested folder, and lets a member, a table returned by value, a parameter and a call pass.
    void theCheckSeesSidePanelHooksForTheProgram()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("app/deep/A.cpp", "SidePanelHooks& sidePanelHooks()\n"
                                "{\n"
                                "    static SidePanelHooks hooks;\n"
                                "    return hooks;\n"
                                "}\n"
                                "nv::SidePanelHooks tableOfTheProgram;\n"
                                "    nv::SidePanelHooks sidePanelHooks_;   // a member\n"
                                "SidePanelHooks SidePanelSubsystem::hooks()\n"
                                "void TMF_Start::setSidePanelHooks(nv::SidePanelHooks hooks)\n"
                                "window.setSidePanelHooks(side->hooks());\n");
        write("app/B.h", "#pragma once\nnv::SidePanelHooks& sidePanelHooks();\nSidePanelHooks hooks();\n");
        QCOMPARE(sidePanelHookGlobals(dir.path(), "app"),
                 (QStringList{"app/B.h:2: nv::SidePanelHooks& sidePanelHooks();",
                              "app/deep/A.cpp:1: SidePanelHooks& sidePanelHooks()",
                              "app/deep/A.cpp:3: static SidePanelHooks hooks;",
                              "app/deep/A.cpp:6: nv::SidePanelHooks tableOfTheProgram;"}));
    }

    void noFolderKeepsScriptWindowHooksForTheProgram_data()
    {
        addFolderRows(OutsideApp + QStringList{QStringLiteral("app"), QStringLiteral("web")});
    }
    void noFolderKeepsScriptWindowHooksForTheProgram()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, slotWindowHookGlobals,
                     QStringLiteral("hooks to the script windows kept for the whole program (give them to the main window):\n"));
    }

    // The check sees the reference-returning lookup of either type, a static table and one at file
    // scope, and lets the main window's member, its read-only view, a parameter and a call pass.
    void theCheckSeesScriptWindowHooksForTheProgram()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("app/deep/A.cpp", "SlotWindowAccess& slotWindowAccess()\n"
                                "{\n"
                                "    static SlotWindowAccess access;\n"
                                "    return access;\n"
                                "}\n"
                                "nv::SlotWindows windowsOfTheProgram;\n"
                                "    nv::SlotWindows slotWindows_;   // a member\n"
                                "    const nv::SlotWindows& slotWindows() const override { return slotWindows_; }\n"
                                "void setSlotWindowAccess(nv::SlotWindowAccess access) override;\n"
                                "window.setSlotWindowAccess(std::move(access));\n");
        write("app/B.h", "#pragma once\nnv::SlotWindows& slotWindows();\n");
        QCOMPARE(slotWindowHookGlobals(dir.path(), "app"),
                 (QStringList{"app/B.h:2: nv::SlotWindows& slotWindows();",
                              "app/deep/A.cpp:1: SlotWindowAccess& slotWindowAccess()",
                              "app/deep/A.cpp:3: static SlotWindowAccess access;",
                              "app/deep/A.cpp:6: nv::SlotWindows windowsOfTheProgram;"}));
    }

    void noFolderOutsideAppLooksUpAScriptWindowByNumber_data()
    {
        addFolderRows(OutsideApp + QStringList{QStringLiteral("web")});
    }
    void noFolderOutsideAppLooksUpAScriptWindowByNumber()
    {
        QFETCH(QString, folder);
        expectNoneIn(folder, programWideWindowLookups,
                     QStringLiteral("a script window looked up by its number (ask the slot: TMF_Cod::of(slot)):\n"));
    }

    // The check sees the lookups in code and in a comment, in a .h and a nested folder, and lets the
    // slot's own window, the class, the object name in a string and longer names pass.
    void theCheckSeesAScriptWindowLookedUpByNumber()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("editing/deep/A.cpp", "TMF_Cod* w = MF_Cod(slot);\n"
                                    "ScriptEditor* e = nv::slotwin::editor(slot);\n"
                                    "// as slotwin::giveFocus(k) does\n"
                                    "nv::slotWindowAccess().close = nullptr;\n"
                                    "wb.slotWindows().window(slot);\n"
                                    "TMF_Cod* own = TMF_Cod::of(*wb.openSlotAt(slot));\n"
                                    "w->setObjectName(QStringLiteral(\"MF_Cod(1)\"));\n"
                                    "setSlotWindowAccess(hooks);\n"
                                    "int MF_CodCount = 0;\n");
        write("editing/B.h", "#pragma once\ninline TMF_Cod* first() { return MF_Cod (0); }\n");
        QCOMPARE(programWideWindowLookups(dir.path(), "editing"),
                 (QStringList{"editing/B.h:2: inline TMF_Cod* first() { return MF_Cod (0); }",
                              "editing/deep/A.cpp:1: TMF_Cod* w = MF_Cod(slot);",
                              "editing/deep/A.cpp:2: ScriptEditor* e = nv::slotwin::editor(slot);",
                              "editing/deep/A.cpp:3: // as slotwin::giveFocus(k) does",
                              "editing/deep/A.cpp:4: nv::slotWindowAccess().close = nullptr;",
                              "editing/deep/A.cpp:5: wb.slotWindows().window(slot);"}));
    }

    void testsReachTheMainWindowThroughTheFixture()
    {
        QVERIFY2(QDir(QStringLiteral(NORVANE_SOURCE_DIR "/tests/support")).exists(), "the fixture's folder is gone");
        const QStringList found = testMainWindowGlobalUses(QStringLiteral(NORVANE_SOURCE_DIR));
        QVERIFY2(found.isEmpty(),
                 qPrintable(QStringLiteral("a test names the main window's global (use nv::test::mainWindow()):\n")
                            + found.join('\n')));
    }

    // The check sees the global in code and in a comment, in a .h and a nested folder, and lets the
    // fixture's folder, the class name, the object name in a string and longer names pass.
    void theCheckSeesTheMainWindowGlobalInATest()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("tests/deep/A.cpp", "QVERIFY(MF_Start->commands());\n"
                                  "TMF_Start* w = nv::test::mainWindow();\n"
                                  "QCOMPARE(w->objectName(), QString(\"MF_Start\"));\n"
                                  "// the main window MF_Start\n"
                                  "int MF_StartCount = 0;\n");
        write("tests/B.h", "#pragma once\ninline bool up() { return MF_Start != nullptr; }\n");
        write("tests/support/C.cpp", "TMF_Start* ProgramFixture::mainWindow() { return MF_Start; }\n");
        QCOMPARE(testMainWindowGlobalUses(dir.path()),
                 (QStringList{"tests/B.h:2: inline bool up() { return MF_Start != nullptr; }",
                              "tests/deep/A.cpp:1: QVERIFY(MF_Start->commands());",
                              "tests/deep/A.cpp:4: // the main window MF_Start"}));
    }

    void noFolderOutsideAppReadsTheMainWindowsFields_data()
    {
        addFolderRows(OutsideApp + QStringList{QStringLiteral("tests")});
    }
    void noFolderOutsideAppReadsTheMainWindowsFields()
    {
        QFETCH(QString, folder);
        const QStringList fields = mainWindowFields(QStringLiteral(NORVANE_SOURCE_DIR));
        QVERIFY2(fields.contains(QStringLiteral("Slots")) && fields.contains(QStringLiteral("Settings")),
                 "the main window's private fields were not found in app/MainWindow.h");
        const QStringList found = mainWindowFieldUses(QStringLiteral(NORVANE_SOURCE_DIR), folder, fields);
        QVERIFY2(found.isEmpty(),
                 qPrintable(QStringLiteral("a field of the main window named outside app/ (use its accessors):\n")
                            + found.join('\n')));
    }

    // The check finds the private data members (not the public ones, the functions or the comments)
    // and sees them named through the global object and the fixture, in a nested folder, and lets the
    // accessors, the fixture's own folder, string literals and longer names pass.
    void theCheckSeesAFieldByName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) { writeFile(dir.path(), relative, text); };
        write("app/MainWindow.h", "class TMF_Start : public QMainWindow {\n"
                                  "public:\n"
                                  "    int Visible = 0;\n"
                                  "    int alpha() const { return Alpha; }\n"
                                  "private:\n"
                                  "    int Alpha = 0;         // a comment; with words\n"
                                  "    std::array<QString, 4> Gamma{};\n"
                                  "    nv::ProcessTable* Delta{nullptr};\n"
                                  "    void helper();\n"
                                  "    void withDefault(int k = 0);\n"
                                  "    std::array<int, 3> Epsilon = made<3>();\n"
                                  "    static std::array<int, 3> made()\n"
                                  "    {\n"
                                  "        std::array<int, 3> local;\n"
                                  "        return local;\n"
                                  "    }\n"
                                  "    QString Zeta;\n"
                                  "};\n"
                                  "extern TMF_Start* MF_Start;\n");
        QCOMPARE(mainWindowFields(dir.path()), (QStringList{"Alpha", "Gamma", "Delta", "Epsilon", "Zeta"}));
        write("tests/deep/A.cpp", "void f() {\n"
                                  "    MF_Start->Alpha = 1;\n"
                                  "    QCOMPARE(ProgramFixture::mainWindow()->Gamma[0], QString());\n"
                                  "    QCOMPARE(MF_Start->alpha(), 1);\n"
                                  "    QCOMPARE(MF_Start->Visible + MF_Start->AlphaBeta, 0);\n"
                                  "    qDebug() << \"MF_Start->Delta\";\n"
                                  "    MF_Start -> Delta->reset();\n"
                                  "}\n");
        write("tests/support/B.cpp", "void g() { MF_Start->Alpha = 0; }\n");
        QCOMPARE(mainWindowFieldUses(dir.path(), "tests", mainWindowFields(dir.path())),
                 (QStringList{"tests/deep/A.cpp:2: MF_Start->Alpha = 1;",
                              "tests/deep/A.cpp:3: QCOMPARE(ProgramFixture::mainWindow()->Gamma[0], QString());",
                              "tests/deep/A.cpp:7: MF_Start -> Delta->reset();"}));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
