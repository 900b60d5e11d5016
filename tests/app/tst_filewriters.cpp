// The files a user owns are written by one writer (platform/AtomicWrite.cpp, reached through
// platform/UserTextFile.h), which keeps their encoding and byte order mark, asks before the encoding must
// change, writes beside and renames, or into the file itself where the folder refuses a new file or the
// file has other hard links, and reports every failure with its reason. No other code opens a file for
// writing: this test reads the program's sources and fails on a write that goes around the writer,
// pointing at the line. The writers of the program's own files (the settings store, the run folder, the
// recovery copies, the lock, the desktop entries, the log) are named below with what they write.
#include <QtTest>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

const QStringList Folders = {"platform", "process", "editor", "help", "forms", "settings", "app",
                             "scriptwin", "run", "editing", "sidepanel", "tools", "web"};

// What opens, replaces or creates a file for writing.
struct Pattern {
    const char* name;
    const char* regex;
};
const Pattern Patterns[] = {
    {"writeFileAtomically", R"(\bwriteFileAtomically\s*\()"},
    {"writePrivateFileAtomically", R"(\bwritePrivateFileAtomically\s*\()"},
    {"AtomicFileWriter", R"(\bAtomicFileWriter\b)"},
    {"QIODevice write mode", R"(QIODevice::(WriteOnly|ReadWrite|Append)\b)"},
    {"open for writing", R"(\bO_(WRONLY|RDWR)\b)"},
    {"fopen", R"(\bfopen\s*\()"},
    {"ofstream", R"(\bofstream\b)"},
    {"QSaveFile", R"(\bQSaveFile\b)"},
    {"QTemporaryFile", R"(\bQTemporaryFile\b)"},
    // The system's own calls (a class's member of that name, QFile::rename of a name, is no write).
    {"rename over a file", R"((^|[^\w:])::rename(at)?\s*\()"},
    {"link into place", R"((^|[^\w:])::link(at)?\s*\()"},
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
    {"platform/UserTextFile.cpp", "writeFileAtomically", "the user's files' reader and writer"},
    {"platform/UserTextFile.cpp", "AtomicFileWriter", "the user's files' reader and writer"},
    // Streams a run's output of any size through the one writer, a piece at a time.
    {"scriptwin/StdOutputPage.cpp", "AtomicFileWriter", "the Std. Output page's Save"},
    // The program's own files, in its own folders.
    {"platform/FileSettingsStore.cpp", "writeFileAtomically", "the settings store"},
    {"platform/ProgramFolder.cpp", "writeFileAtomically", "copies of the shipped data into the program's data folder"},
    {"platform/TempFolder.cpp", "writeFileAtomically", "the record of the private run folder"},
    {"platform/TempFolder.cpp", "open for writing", "files in the private run folder"},
    {"platform/TempFolder.cpp", "rename over a file", "a large file of the run folder put aside to be removed"},
    {"platform/SingleInstance.cpp", "open for writing", "the instance lock"},
    {"process/ChildProcess.cpp", "open for writing", "a child's output files in the run folder"},
    {"process/Pty.cpp", "open for writing", "the debugger's terminal"},
    {"editing/RecoveryCopy.cpp", "writePrivateFileAtomically", "recovery copies"},
    {"editing/RecoveryWriter.cpp", "writePrivateFileAtomically", "recovery copies"},
    {"editing/RecoveryWriter.cpp", "rename over a file", "recovery copies"},
    {"editing/RecoveryWriter.cpp", "open for writing", "recovery copies' lock"},
    {"scriptwin/FormCapture.cpp", "writePrivateFileAtomically", "the input-data page in the run folder"},
    {"settings/FileTypes.cpp", "writeFileAtomically", "the desktop entries and icons of the file types"},
    {"app/Entry.cpp", "QIODevice write mode", "the program's log"},
    // In memory, no file.
    {"settings/FileTypes.cpp", "QIODevice write mode", "a QBuffer for an icon"},
    {"editing/SearchState.cpp", "QIODevice write mode", "a QBuffer for the selection"},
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
        QVERIFY2(found.isEmpty(), qPrintable("Write the user's files through platform/UserTextFile.h:\n" + found.join('\n')));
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
        QTest::newRow("QFile WriteOnly") << "f.open(QIODevice::WriteOnly);";
        QTest::newRow("QFile Append") << "f.open(QIODevice::WriteOnly | QIODevice::Append);";
        QTest::newRow("writeFileAtomically") << "writeFileAtomically(path, bytes);";
        QTest::newRow("open O_WRONLY") << "::open(p, O_WRONLY | O_CREAT, 0644);";
        QTest::newRow("fopen") << "FILE* f = fopen(p, \"w\");";
        QTest::newRow("QSaveFile") << "QSaveFile f(path);";
        QTest::newRow("rename") << "::rename(a, b);";
        QTest::newRow("rename in an expression") << "if (::rename(a, b) != 0)";
    }
    void theScanFindsEachKindOfWrite()
    {
        QFETCH(QString, code);
        bool hit = false;
        for (const QRegularExpression& p : compiled())
            hit = hit || code.contains(p);
        QVERIFY(hit);
        QVERIFY(!code.contains(QRegularExpression(QStringLiteral(R"(\bO_RDONLY\b)"))));
    }
};

QTEST_GUILESS_MAIN(FileWritersTest)
#include "tst_filewriters.moc"
