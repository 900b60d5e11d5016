// The files a user owns are written by one writer (platform/AtomicWrite.cpp, reached through
// platform/UserTextFile.h), which keeps their encoding and byte order mark, asks before the encoding must
// change, writes beside and renames, or into the file itself where the folder refuses a new file or the
// file has other hard links, and reports every failure with its reason. No other code opens a file for
// writing, renames or removes a file, and nothing else opens one for reading than the readers named
// below: this test reads the program's sources and fails on a write (or a read) that goes around them,
// pointing at the line. The writers of the program's own files (the settings store, the run folder, the
// recovery copies, the lock, the desktop entries, the log) are named below with what they write.
#include <QtTest>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

const QStringList Folders = {"platform", "process", "editor", "help", "forms", "settings", "app",
                             "scriptwin", "run", "editing", "sidepanel", "tools", "web"};

// What opens, replaces, creates or removes a file. A pattern looks for the call, whatever spelling
// reaches it (the system's own call, the std:: one, Qt's static and member forms).
struct Pattern {
    const char* name;
    const char* regex;
};
const Pattern Patterns[] = {
    {"writeFileAtomically", R"(\bwriteFileAtomically\s*\()"},
    {"writePrivateFileAtomically", R"(\bwritePrivateFileAtomically\s*\()"},
    {"AtomicFileWriter", R"(\bAtomicFileWriter\b)"},
    {"QIODevice write mode",
     R"(\b(QIODevice|QIODeviceBase|QFile|QFileDevice|QSaveFile|QTemporaryFile|QTextStream)::(OpenModeFlag::)?(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b)"},
    {"open for writing", R"(\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b)"},
    {"fopen", R"(\b(fopen|fopen64|freopen|fdopen)\s*\()"},
    {"ofstream", R"(\b(o?fstream|basic_o?fstream|filebuf)\b)"},
    {"QSaveFile", R"(\bQSaveFile\b)"},
    {"QTemporaryFile", R"(\bQTemporaryFile\b|\bmk(o)?s(temp|temps)\w*\s*\()"},
    {"rename over a file", R"(\brename(at2?)?\s*\()"},
    {"link into place", R"(\b(sym)?link(at)?\s*\(\s*[^)\s])"},
    {"remove a file",
     R"(\b(unlink(at)?|rmdir|rmpath|removeRecursively|remove_all|moveToTrash)\s*\(|\bQFile::remove\s*\(|(^|[^\w.>:])(?<!\bvoid )(?<!\bbool )(std::|::)?remove\s*\(([^(),]|\([^()]*\))*\)|(\.|->)\s*remove\s*\(\s*\)|\b\w*[dD]ir\w*\s*(\.|->)\s*remove\s*\(|\bQDir\s*\([^;]*\)\s*\.\s*remove\s*\()"},
    {"copy into a file", R"(\bQFile::copy\s*\(|\b(copy_file|copy_file_range|sendfile)\s*\()"},
    {"truncate", R"((^|[^\w.>:])(::)?(f?truncate(64)?|fallocate|posix_fallocate)\s*\()"},
    // A library that writes a file by its name (a printer's output file, a picture, a page as PDF)
    // follows any link there: the bytes are made in memory and written by the one writer instead.
    {"a library writes by name",
     R"(\bsetOutputFileName\s*\(|\bprintToPdf\s*\(|\bQPdfWriter\s+\w+\s*\(\s*[^&)\s]|\.save\s*\(\s*[^&)\s])"},
    {"a child's output file", R"(\bsetStandard(Output|Error)File\s*\(|\bposix_spawn_file_actions_addopen\b)"},
    // Readers: a file the user owns is read through platform/UserTextFile.h (size first, no device, no
    // pipe, its encoding found); the program's own files through platform/OwnFiles.h. A folder opened
    // to work in it is no reader.
    {"open for reading",
     R"(^(?!.*\bopenOwnFile\s*\().*(\b(QIODevice|QIODeviceBase|QFile|QFileDevice)::(OpenModeFlag::)?ReadOnly\b|\bO_RDONLY\b(?!.*\bO_DIRECTORY\b)|\b(basic_)?ifstream\b))"},
};

// file -> the patterns it may use, and why.
struct Allowance {
    const char* file;
    const char* pattern;
    const char* why;
};
const Allowance Allowed[] = {
    // The one writer itself.
    {"platform/AtomicWrite.h", "AtomicFileWriter", "the writer"},
    {"platform/AtomicWrite.cpp", "AtomicFileWriter", "the writer"},
    {"platform/AtomicWrite.h", "writeFileAtomically", "the writer"},
    {"platform/AtomicWrite.h", "writePrivateFileAtomically", "the writer of the program's private files"},
    {"platform/AtomicWrite.cpp", "writeFileAtomically", "the writer"},
    {"platform/AtomicWrite.cpp", "writePrivateFileAtomically", "the writer of the program's private files"},
    {"platform/AtomicWrite.cpp", "open for writing", "the writer (into the file itself)"},
    {"platform/AtomicWrite.cpp", "rename over a file", "the writer"},
    {"platform/AtomicWrite.cpp", "link into place", "the writer (new files only)"},
    {"platform/AtomicWrite.cpp", "QTemporaryFile", "the writer's new text beside the file (mkostemp)"},
    {"platform/AtomicWrite.cpp", "remove a file", "the writer's temporary file after a failure, and stale ones of its own"},
    {"platform/AtomicWrite.cpp", "truncate", "the writer (into the file itself: reserve the room, cut the rest)"},
    {"platform/UserTextFile.cpp", "writeFileAtomically", "the user's files' reader and writer"},
    {"platform/UserTextFile.cpp", "AtomicFileWriter", "the user's files' reader and writer"},
    {"platform/OwnFiles.cpp", "open for writing", "the opener of the program's own files (no link followed)"},
    {"platform/OwnFiles.cpp", "truncate", "the opener of the program's own files: emptied once known to be one"},
    // Streams a run's output of any size through the one writer, a piece at a time.
    {"scriptwin/StdOutputPage.cpp", "AtomicFileWriter", "the Std. Output page's Save"},
    // The program's own files, in its own folders.
    {"platform/FileSettingsStore.cpp", "writeFileAtomically", "the settings store"},
    {"platform/ProgramFolder.cpp", "writeFileAtomically", "copies of the shipped data into the program's data folder"},
    {"platform/TempFolder.cpp", "writeFileAtomically", "the record of the private run folder"},
    {"platform/TempFolder.cpp", "open for writing", "files in the private run folder"},
    {"platform/TempFolder.cpp", "rename over a file", "a large file of the run folder put aside to be removed"},
    {"platform/SettingsStore.cpp", "rename over a file", "a damaged settings file kept aside"},
    {"platform/TempFolder.cpp", "remove a file", "files of the private run folder"},
    {"platform/TempFolder.cpp", "truncate", "files in the private run folder"},
    {"platform/SingleInstance.cpp", "open for writing", "the instance lock"},
    {"platform/SingleInstance.cpp", "remove a file", "the instance socket"},
    {"process/ChildProcess.cpp", "open for writing", "a child's output files in the run folder"},
    {"process/Pty.cpp", "open for writing", "the debugger's terminal"},
    {"editing/RecoveryCopy.cpp", "writePrivateFileAtomically", "recovery copies"},
    {"editing/RecoveryWriter.cpp", "writePrivateFileAtomically", "recovery copies"},
    {"editing/RecoveryWriter.cpp", "rename over a file", "recovery copies"},
    {"editing/RecoveryWriter.cpp", "open for writing", "recovery copies' lock"},
    {"editing/RecoveryWriter.cpp", "remove a file", "recovery copies' lock"},
    {"editing/RecoveryCopy.cpp", "remove a file", "recovery copies no longer needed"},
    {"settings/FileTypes.cpp", "remove a file", "the desktop entries and icons of file types no longer associated"},
    {"tools/MySqlServer.cpp", "remove a file", "the database commands' output files in the run folder"},
    // The user's own files and folders, at the user's command.
    {"sidepanel/DirectoryCommands.cpp", "remove a file", "the side panel's Delete"},
    {"sidepanel/DirectoryCommands.cpp", "rename over a file", "the side panel's Rename (never over a file)"},
    {"sidepanel/CodeLibraryEditDialog.cpp", "remove a file", "Edit Code Library's Delete"},
    {"sidepanel/CodeLibraryEditDialog.cpp", "rename over a file", "Edit Code Library's Rename (never over a file)"},
    {"scriptwin/FormCapture.cpp", "writePrivateFileAtomically", "the input-data page in the run folder"},
    {"settings/FileTypes.cpp", "writeFileAtomically", "the desktop entries and icons of the file types"},
    {"tools/PodViewer.cpp", "open for writing", "the POD renderer's script makes Pod::Html's cache anew in the run folder"},
    {"app/Entry.cpp", "QIODevice write mode", "the program's log"},
    // Readers of the user's files and of the program's own files.
    {"platform/UserTextFile.cpp", "open for reading", "the reader of the user's files"},
    {"editing/ScriptFileIO.cpp", "open for reading", "the reader of scripts (the same checks, then the editor's own reading)"},
    {"platform/AtomicWrite.cpp", "open for reading", "the writer looks at its stale temporary files"},
    {"platform/SettingsStore.cpp", "open for reading", "the settings file (checked to be this user's plain file first)"},
    {"platform/FileSettingsStore.cpp", "open for reading", "the settings store"},
    {"platform/ProgramFolder.cpp", "open for reading", "the shipped data copied into the program's data folder"},
    {"platform/TerminationSignals.cpp", "open for reading", "/dev/null"},
    {"process/ChildProcess.cpp", "open for reading", "the program a child runs (checked before it starts), /dev/null"},
    {"process/RunSupervisor.cpp", "open for reading", "a process's /proc entry"},
    {"process/SignalBetweenCalls.cpp", "open for reading", "a traced process's /proc status (its signal handlers)"},
    {"process/KeeperProtocol.h", "open for reading", "the controlling terminal, to let go of it"},
    {"process/RunOutputTail.cpp", "open for reading", "a run's output file in the run folder"},
    {"process/RunFileCache.cpp", "open for reading", "a run's output file in the run folder"},
    {"process/RunFileReader.cpp", "open for reading", "a run's output file in the run folder"},
    {"help/LocalPages.cpp", "open for reading", "the program's pages (help topics, Perl function and documentation pages), through the user's own links only"},
    {"help/HtmlView.cpp", "open for reading", "a local page is looked at as the web engine will open it"},
    {"settings/FileTypes.cpp", "open for reading", "the desktop entries and icons of the file types"},
    {"app/AboutBox.cpp", "open for reading", "the shipped picture"},
    {"scriptwin/StdOutputPage.cpp", "open for reading", "a run's output file in the run folder"},
    {"run/RunMonitor.cpp", "open for reading", "a run's output and error files in the run folder"},
    {"tools/MySqlServer.cpp", "open for reading", "the database commands' output file in the run folder"},
    {"tools/PodViewer.cpp", "open for reading", "the POD page pod2html made in the run folder"},
    {"platform/OwnFiles.cpp", "open for reading", "the opener of the program's own files and the user's linked ones"},
    {"editing/RecoveryCopy.cpp", "open for reading", "a recovery copy, through the user's own links only"},
    // In memory, no file.
    {"settings/FileTypes.cpp", "QIODevice write mode", "a QBuffer for an icon"},
    {"editing/SearchState.cpp", "QIODevice write mode", "a QBuffer for the selection"},
    {"editing/PrintScript.cpp", "QIODevice write mode", "a QBuffer for a PDF printed into a file"},
    // Script in a page: removes an element of the page.
    {"web/WebEngineViews.cpp", "remove a file", "a page's script removes an element"},
};

QString sourceDir()
{
    return QStringLiteral(NORVANE_SOURCE_DIR);
}

const QList<QRegularExpression>& compiled()
{
    static const QList<QRegularExpression> all = [] {
        QList<QRegularExpression> list;
        for (const Pattern& p : Patterns)
            list << QRegularExpression(QString::fromLatin1(p.regex));
        return list;
    }();
    return all;
}

bool allowed(const QString& file, const QString& pattern)
{
    for (const Allowance& a : Allowed)
        if (file == QLatin1String(a.file) && pattern == QLatin1String(a.pattern))
            return true;
    return false;
}

// Every use of a pattern, as "file:line: pattern: text", and the uses by file and pattern.
QStringList scan(QSet<QString>* used)
{
    QStringList found;
    for (const QString& folder : Folders) {
        QDirIterator it(sourceDir() + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(sourceDir().size() + 1);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            int lineNumber = 0;
            while (!file.atEnd()) {
                QString line = QString::fromUtf8(file.readLine());
                ++lineNumber;
                // Comments say what code does; only code counts.
                if (const qsizetype comment = line.indexOf(QLatin1String("//")); comment >= 0)
                    line.truncate(comment);
                for (qsizetype k = 0; k < compiled().size(); ++k) {
                    if (!line.contains(compiled()[k]))
                        continue;
                    const QString name = QString::fromLatin1(Patterns[k].name);
                    used->insert(relative + QLatin1Char('|') + name);
                    if (!allowed(relative, name))
                        found << QStringLiteral("%1:%2: %3: %4").arg(relative).arg(lineNumber).arg(name, line.trimmed());
                }
            }
        }
    }
    return found;
}

} // namespace

class FileWritersTest : public QObject {
    Q_OBJECT
private slots:
    void noFileIsWrittenAroundTheOneWriter()
    {
        QSet<QString> used;
        const QStringList found = scan(&used);
        QVERIFY2(found.isEmpty(), qPrintable("Read and write the user's files through platform/UserTextFile.h, the program's own through platform/OwnFiles.h:\n" + found.join('\n')));
    }

    // An allowance that nothing uses any more goes from the list, so the list stays what is written.
    void everyAllowanceIsStillUsed()
    {
        QSet<QString> used;
        scan(&used);
        QStringList stale;
        for (const Allowance& a : Allowed)
            if (!used.contains(QString::fromLatin1(a.file) + QLatin1Char('|') + QString::fromLatin1(a.pattern)))
                stale << QStringLiteral("%1: %2 (%3)").arg(QLatin1String(a.file), QLatin1String(a.pattern), QLatin1String(a.why));
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join('\n')));
    }

    // The scan sees what it looks for: a write of each kind in a file outside the list is found.
    void theScanFindsEachKindOfWrite_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("QIODevice WriteOnly") << "f.open(QIODevice::WriteOnly);";
        QTest::newRow("QIODevice Append") << "f.open(QIODevice::WriteOnly | QIODevice::Append);";
        QTest::newRow("QIODevice ReadWrite") << "f.open(QIODevice::ReadWrite);";
        QTest::newRow("QIODeviceBase WriteOnly") << "f.open(QIODeviceBase::WriteOnly);";
        QTest::newRow("QFile WriteOnly") << "f.open(QFile::WriteOnly | QFile::Truncate);";
        QTest::newRow("QFile Append") << "f.open(QFile::Append);";
        QTest::newRow("QFileDevice ReadWrite") << "f.open(QFileDevice::ReadWrite);";
        QTest::newRow("OpenModeFlag") << "f.open(QIODevice::OpenModeFlag::WriteOnly);";
        QTest::newRow("NewOnly") << "f.open(QIODevice::NewOnly);";
        QTest::newRow("writeFileAtomically") << "writeFileAtomically(path, bytes);";
        QTest::newRow("open O_WRONLY") << "::open(p, O_WRONLY | O_CREAT, 0644);";
        QTest::newRow("open O_RDWR") << "int fd = open(p, O_RDWR);";
        QTest::newRow("open O_CREAT alone") << "int fd = ::open(p, O_RDONLY | O_CREAT, 0600);";
        QTest::newRow("openat O_APPEND") << "openat(dir, n, O_APPEND);";
        QTest::newRow("fopen w") << "FILE* f = fopen(p, \"w\");";
        QTest::newRow("fopen a") << "FILE* f = std::fopen(p, \"a\");";
        QTest::newRow("freopen") << "freopen(p, \"w\", stdout);";
        QTest::newRow("fdopen") << "FILE* f = fdopen(fd, \"w\");";
        QTest::newRow("std::ofstream") << "std::ofstream out(path);";
        QTest::newRow("std::fstream") << "std::fstream io(path, std::ios::in | std::ios::out);";
        QTest::newRow("QSaveFile") << "QSaveFile f(path);";
        QTest::newRow("QTemporaryFile") << "QTemporaryFile f;";
        QTest::newRow("mkstemp") << "int fd = mkstemp(name);";
        QTest::newRow("mkostemps") << "int fd = ::mkostemps(name, 3, O_CLOEXEC);";
        QTest::newRow("rename") << "::rename(a, b);";
        QTest::newRow("rename in an expression") << "if (::rename(a, b) != 0)";
        QTest::newRow("std::rename") << "std::rename(a, b);";
        QTest::newRow("rename without ::") << "rename(a, b);";
        QTest::newRow("renameat") << "::renameat(d, a, d, b);";
        QTest::newRow("renameat2") << "renameat2(d, a, d, b, RENAME_NOREPLACE);";
        QTest::newRow("QFile::rename") << "if (!QFile::rename(old, path))";
        QTest::newRow("QFile member rename") << "file.rename(path);";
        QTest::newRow("QDir rename") << "QDir().rename(a, b);";
        QTest::newRow("link") << "::link(a, b);";
        QTest::newRow("linkat") << "linkat(AT_FDCWD, a, AT_FDCWD, b, 0);";
        QTest::newRow("symlink") << "symlink(a, b);";
        QTest::newRow("QFile::link") << "QFile::link(a, b);";
        QTest::newRow("unlink") << "::unlink(p);";
        QTest::newRow("unlinkat") << "unlinkat(d, n, 0);";
        QTest::newRow("remove") << "std::remove(p);";
        QTest::newRow("::remove") << "::remove(p);";
        QTest::newRow("QFile::remove") << "QFile::remove(path);";
        QTest::newRow("QFile member remove") << "file.remove();";
        QTest::newRow("QFile member remove through a pointer") << "f->remove();";
        QTest::newRow("QDir remove") << "QDir(folder).remove(name);";
        QTest::newRow("folder variable remove") << "dir.remove(name);";
        QTest::newRow("rmdir") << "QDir().rmdir(p);";
        QTest::newRow("removeRecursively") << "QDir(p).removeRecursively();";
        QTest::newRow("std::filesystem::remove_all") << "std::filesystem::remove_all(p);";
        QTest::newRow("moveToTrash") << "QFile::moveToTrash(p);";
        QTest::newRow("QFile::copy") << "QFile::copy(a, b);";
        QTest::newRow("copy_file") << "std::filesystem::copy_file(a, b);";
        QTest::newRow("truncate") << "::truncate(p, 0);";
        QTest::newRow("ftruncate") << "ftruncate(fd, 0);";
        QTest::newRow("setStandardOutputFile") << "process.setStandardOutputFile(path);";
        QTest::newRow("spawn opens a file") << "posix_spawn_file_actions_addopen(&a, 1, p, O_WRONLY, 0);";
        QTest::newRow("a printer's output file") << "printer.setOutputFileName(path);";
        QTest::newRow("a PDF writer by name") << "QPdfWriter writer(path);";
        QTest::newRow("a picture saved by name") << "image.save(path, \"PNG\");";
        QTest::newRow("a page printed to PDF") << "page->printToPdf(path);";
    }
    void theScanFindsEachKindOfWrite()
    {
        QFETCH(QString, code);
        bool hit = false;
        for (const QRegularExpression& p : compiled())
            hit = hit || code.contains(p);
        QVERIFY(hit);
    }

    // The readers are seen as well.
    void theScanFindsEachKindOfRead_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("QIODevice ReadOnly") << "f.open(QIODevice::ReadOnly);";
        QTest::newRow("QFile ReadOnly") << "f.open(QFile::ReadOnly | QFile::Text);";
        QTest::newRow("open O_RDONLY") << "::open(p, O_RDONLY | O_CLOEXEC);";
        QTest::newRow("std::ifstream") << "std::ifstream in(path);";
        QTest::newRow("fopen r") << "FILE* f = fopen(p, \"r\");";
    }
    void theScanFindsEachKindOfRead()
    {
        QFETCH(QString, code);
        bool hit = false;
        for (const QRegularExpression& p : compiled())
            hit = hit || code.contains(p);
        QVERIFY(hit);
    }

    // What is neither a write nor a read is not taken for one: the scan would otherwise list code that
    // touches no file.
    void theScanLeavesOtherCodeAlone_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("a file of the program's own") << "const int fd = openOwnFile(path, O_RDONLY);";
        QTest::newRow("a folder opened to work in it") << "::open(p, O_RDONLY | O_DIRECTORY | O_CLOEXEC);";
        QTest::newRow("a string's remove") << "text.remove(0, 4);";
        QTest::newRow("a list's remove") << "names.remove(i);";
        QTest::newRow("a member named link") << "ui->link()->setText(t);";
        QTest::newRow("renameValue") << "store.renameValue(a, b);";
        QTest::newRow("removeAll") << "list.removeAll(x);";
        QTest::newRow("std::remove_if") << "std::remove_if(b, e, f);";
        QTest::newRow("a painter's state kept") << "painter.save();";
        QTest::newRow("a picture saved into memory") << "image.save(&buffer, \"PNG\");";
        QTest::newRow("a PDF writer into memory") << "QPdfWriter writer(&pdf);";
    }
    void theScanLeavesOtherCodeAlone()
    {
        QFETCH(QString, code);
        for (qsizetype k = 0; k < compiled().size(); ++k)
            QVERIFY2(!code.contains(compiled()[k]), Patterns[k].name);
    }
};

QTEST_GUILESS_MAIN(FileWritersTest)
#include "tst_filewriters.moc"
