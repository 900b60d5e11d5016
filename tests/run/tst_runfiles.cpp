// Run files, the redirecting first line, Perl command lines and the CGI request variables: the parts of a
// script start that need no process.
#include "platform/TempFolder.h"
#include "run/PerlCommandLine.h"
#include "run/RequestVariables.h"
#include "run/RunFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include "run/PerlCommandLine.h"
// Registers the row list as a metatype so a QTest data column can hold it; addColumn and QFETCH in
// the input-file test need this registration.
Q_DECLARE_METATYPE(QList<nv::InputFileRow>)

using namespace nv;

namespace {

// Returns the file's bytes, or the marker text when the file cannot be opened. A missing file then
// shows up in a QCOMPARE as a readable value that no expected content contains.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Every test runs against its own temporary folder. init points the run files' temporary folder
// there, so the name and path functions resolve under folder_.
class RunFilesTest : public QObject {
    Q_OBJECT
private:
    // Replaced in each init, so the previous test's directory and its files are dropped and every
    // test starts from an empty folder.
    std::unique_ptr<QTemporaryDir> tmp_;
    // Keeps its trailing slash, because the expected paths below are built by plain concatenation,
    // folder_ + name.
    QString folder_;

private slots:
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
        // The subfolder does not exist yet. The override only names it, and ensureTempFolder on
        // the next line must create it.
        folder_ = tmp_->path() + QStringLiteral("/norvn/");
        setTempFolderOverride(folder_);
        QVERIFY(ensureTempFolder());
        // Request variables are stored across calls. Clearing them here lets the request-variable
        // tests start from nothing; the linger test checks that the first read is empty.
        clearRequestVariables();
    }
    // An empty override after each test keeps later code from writing into this test's directory.
    void cleanup() { setTempFolderOverride(QString()); }

    // Slot k gives the script number k+1 but the run-file number "1k". For example, slot 4 gives
    // temp5.cgi and Out14.txt, and slot 9 gives temp10.cgi but Out19.txt.
    void fileNames_followTheSlotDigit_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("pager");
        QTest::addColumn<QString>("page");
        QTest::newRow("slot 0") << 0 << "temp1.cgi" << "Out10.txt" << "Err10.txt" << "Pag10.txt" << "Out10.htm";
        QTest::newRow("slot 4") << 4 << "temp5.cgi" << "Out14.txt" << "Err14.txt" << "Pag14.txt" << "Out14.htm";
        QTest::newRow("slot 9") << 9 << "temp10.cgi" << "Out19.txt" << "Err19.txt" << "Pag19.txt" << "Out19.htm";
    }
    void fileNames_followTheSlotDigit()
    {
        QFETCH(int, slot);
        QFETCH(QString, script);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, pager);
        QFETCH(QString, page);
        // Each name is checked alone, then each path as the temporary folder followed by that same
        // name.
        QCOMPARE(tempScriptName(slot), script);
        QCOMPARE(outFileName(slot), out);
        QCOMPARE(errFileName(slot), err);
        QCOMPARE(pagerFileName(slot), pager);
        QCOMPARE(pageFileName(slot), page);
        QCOMPARE(tempScriptPath(slot), folder_ + script);
        QCOMPARE(outFilePath(slot), folder_ + out);
        QCOMPARE(errFilePath(slot), folder_ + err);
        QCOMPARE(pagerFilePath(slot), folder_ + pager);
        QCOMPARE(pageFilePath(slot), folder_ + page);
    }

    // The two variants carry the same text except for where the one extra blank sits. RunOrCheck
    // has two blanks after the error file's open, and Debug has two before the closing brace.
    void redirectLine_isByteExactForEachVariant()
    {
        // An explicit folder argument, so the expected text does not depend on the test's
        // temporary folder.
        const QString t = QStringLiteral("/run/user/1000/norvn/");
        QCOMPARE(redirectLine(RunFileSet(3), RedirectVariant::RunOrCheck, t),
                 QStringLiteral("BEGIN { open(STDERR, '>/run/user/1000/norvn/Err13.txt');  "
                                "open(STDOUT, '>/run/user/1000/norvn/Out13.txt'); select(STDOUT); $| = 1; } "));
        QCOMPARE(redirectLine(RunFileSet(3), RedirectVariant::Debug, t),
                 QStringLiteral("BEGIN { open(STDERR, '>/run/user/1000/norvn/Err13.txt'); "
                                "open(STDOUT, '>/run/user/1000/norvn/Out13.txt'); select(STDOUT); $| = 1;  } "));
        // Because only the extra blank moves, the two variants always have the same length, even
        // for slot 9's two-digit file numbers.
        QCOMPARE(redirectLine(RunFileSet(9), RedirectVariant::RunOrCheck, t).size(),
                 redirectLine(RunFileSet(9), RedirectVariant::Debug, t).size());
        // Without a folder: the temporary folder.
        QVERIFY(redirectLine(RunFileSet(0), RedirectVariant::RunOrCheck).contains(QStringLiteral("'>") + folder_ + "Err10.txt'"));
    }

    void singleQuotedBody_escapesOnlyBackslashAndQuote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        // In a Perl single-quoted string only backslash and quote are special, so blanks, dollars
        // and at signs pass unchanged.
        QTest::newRow("plain path") << "/tmp/norvn-1000/" << "/tmp/norvn-1000/";
        QTest::newRow("blanks and dollars") << "/tmp/a b/$x@y/" << "/tmp/a b/$x@y/";
        QTest::newRow("quote") << "/tmp/it's/" << "/tmp/it\\'s/";
        QTest::newRow("backslash") << "/tmp/a\\b/" << "/tmp/a\\\\b/";
        // Each character is handled alone. The text a\' becomes a\\\' here: the backslash is
        // doubled, then the quote gets its own backslash.
        QTest::newRow("backslash before quote") << "/tmp/a\\'/" << "/tmp/a\\\\\\'/";
        QTest::newRow("trailing backslash") << "/tmp/a\\" << "/tmp/a\\\\";
    }
    void singleQuotedBody_escapesOnlyBackslashAndQuote()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        QCOMPARE(perlSingleQuotedBody(text), body);
    }

    void tempScriptBytes_keepEveryLineButAnInterpreterLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("rest");
        QTest::newRow("no line") << QStringList() << QByteArray("#line 1\n");
        QTest::newRow("only an interpreter line") << QStringList{"#!/usr/bin/perl -T"} << QByteArray();
        // Blanks before "#!" do not stop the line from counting as an interpreter line.
        QTest::newRow("interpreter line after blanks") << QStringList{"  #!perl -w", "x"} << QByteArray("x");
        QTest::newRow("first line is a statement")
            << QStringList{"print 1;", "print 2;", "", "print 4;"}
            << QByteArray("#line 1\nprint 1;\nprint 2;\n\nprint 4;");
        QTest::newRow("first line is a comment") << QStringList{"# guestbook", "x"} << QByteArray("#line 1\n# guestbook\nx");
        QTest::newRow("empty first line") << QStringList{"", "x"} << QByteArray("#line 1\n\nx");
        // The editor's text ends with a line break: its last line is empty, and the copy ends the same.
        QTest::newRow("final line break") << QStringList{"#!perl", "x", ""} << QByteArray("x\n");
        QTest::newRow("final line break, code on line 1") << QStringList{"print 1;", ""} << QByteArray("#line 1\nprint 1;\n");
        QTest::newRow("one blank line at the end") << QStringList{"#!perl", "x", "", ""} << QByteArray("x\n\n");
        QTest::newRow("no final line break") << QStringList{"#!perl", "x", "__END__", "d"} << QByteArray("x\n__END__\nd");
        // perl refuses these switches on a "#!" line: the line stays for perl to refuse it as line 1.
        QTest::newRow("refused switch: the line stays") << QStringList{"#!/usr/bin/perl -w -Mstrict", "x"}
                                                        << QByteArray("#line 1\n#!/usr/bin/perl -w -Mstrict\nx");
        QTest::newRow("-e: the line stays") << QStringList{"#!perl -e", "x"} << QByteArray("#line 1\n#!perl -e\nx");
        // A "#!" line for another program is dropped like perl's own.
        QTest::newRow("another program's line goes") << QStringList{"#!/bin/sh -e", "x"} << QByteArray("x");
    }
    void tempScriptBytes_keepEveryLineButAnInterpreterLine()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, rest);
        // Slot 0 with the folder "/t/". The expected copy is always the redirect line, one LF,
        // then the rest.
        const QString redirect = redirectLine(RunFileSet(0), RedirectVariant::RunOrCheck, QStringLiteral("/t/"));
        QCOMPARE(tempScriptBytes(redirect, lines), redirect.toUtf8() + '\n' + rest);
    }

    void tempScriptBytes_nameTheSavedScript_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("rest");
        QTest::newRow("code on line 1") << "/home/u/a.pl" << QStringList{"print 1;", "print 2;"}
                                        << QByteArray("#line 1 \"/home/u/a.pl\"\nprint 1;\nprint 2;");
        QTest::newRow("#! line 1: the next line is line 2") << "/home/u/a.pl" << QStringList{"#!perl -w", "print 2;"}
                                                            << QByteArray("#line 2 \"/home/u/a.pl\"\nprint 2;");
        QTest::newRow("blank in the name") << "/home/u/my cgi/a.pl" << QStringList{"x"}
                                           << QByteArray("#line 1 \"/home/u/my cgi/a.pl\"\nx");
        QTest::newRow("quote in the name: bare") << "/home/u/say\"hi\"/a.pl" << QStringList{"x"}
                                                 << QByteArray("#line 1 /home/u/say\"hi\"/a.pl\nx");
        QTest::newRow("quote and blank: the copy's name") << "/home/u/say \"hi\"/a.pl" << QStringList{"x"}
                                                          << QByteArray("#line 1\nx");
        QTest::newRow("line break: the copy's name") << "/home/u/a\nb.pl" << QStringList{"x"} << QByteArray("#line 1\nx");
        // An untitled script behaves like one with no name: here the "#!" line goes, and with it
        // the whole directive.
        QTest::newRow("untitled") << "" << QStringList{"#!perl", "x"} << QByteArray("x");
        QTest::newRow("non-ASCII name: file-system bytes") << QString::fromUtf8("/home/u/d\u00e9j\u00e0.pl") << QStringList{"x"}
                                                           << QByteArray("#line 1 \"/home/u/d\xC3\xA9j\xC3\xA0.pl\"\nx");
    }
    void tempScriptBytes_nameTheSavedScript()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, rest);
        const QString redirect = redirectLine(RunFileSet(0), RedirectVariant::RunOrCheck, QStringLiteral("/t/"), file);
        // The expected redirect is encoded with QFile::encodeName, which matches the folder and
        // name bytes in the copy.
        QCOMPARE(tempScriptBytes(redirect, lines, TextFileFormat{Encoding::Windows1252, false}, file), QFile::encodeName(redirect) + '\n' + rest);
        // runningScriptName gives the saved file exactly when the copy names it in a "#line"
        // directive. Otherwise it gives the temporary copy's path, as for a quote with a blank or
        // an untitled script.
        QCOMPARE(runningScriptName(RunFileSet(0), file), rest.startsWith("#line 1 ") || rest.startsWith("#line 2 ") ? file
                                                                                                       : tempScriptPath(0));
    }

    void redirectLine_namesTheSavedScriptInDollarZero_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("assignment");
        // Naming the saved file also sets $0, so the script sees its own saved path rather than
        // the copy's.
        QTest::newRow("plain") << "/home/u/cgi/guest.cgi" << "$0 = '/home/u/cgi/guest.cgi'; ";
        QTest::newRow("quote") << "/home/u/it's.cgi" << "$0 = '/home/u/it\\'s.cgi'; ";
        QTest::newRow("untitled") << "" << "";
        // No assignment for a name with a line break, because it would split the redirect line.
        QTest::newRow("line break") << "/home/u/a\nb.cgi" << "";
    }
    void redirectLine_namesTheSavedScriptInDollarZero()
    {
        QFETCH(QString, file);
        QFETCH(QString, assignment);
        // Checked for both variants, since each builds the same BEGIN block.
        for (const RedirectVariant v : {RedirectVariant::RunOrCheck, RedirectVariant::Debug}) {
            const QString line = redirectLine(RunFileSet(2), v, QStringLiteral("/t/"), file);
            // The named line equals the unnamed one with the assignment put right after "BEGIN {
            // ". mid(8) drops exactly those eight characters from the unnamed line.
            QCOMPARE(line, QStringLiteral("BEGIN { ") + assignment + redirectLine(RunFileSet(2), v, QStringLiteral("/t/")).mid(8));
            QVERIFY(!line.contains(QLatin1Char('\n')));
        }
    }

    // The copy holds the script as a save writes it: its encoding, and its byte order mark at the very
    // start of the copy (perl takes a mark only there).
    void tempScriptBytes_keepTheScriptsEncoding_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("utf-8") << int(Encoding::Utf8) << false << QByteArray("my $s = \"caf\xC3\xA9\";");
        QTest::newRow("utf-8 with a byte order mark") << int(Encoding::Utf8) << true << QByteArray("my $s = \"caf\xC3\xA9\";");
        // Windows-1252 writes é as the single byte 0xE9, where UTF-8 writes two bytes.
        QTest::newRow("windows-1252") << int(Encoding::Windows1252) << false << QByteArray("my $s = \"caf\xE9\";");
    }
    void tempScriptBytes_keepTheScriptsEncoding()
    {
        QFETCH(int, encoding);
        QFETCH(bool, mark);
        QFETCH(QByteArray, body);
        // The folder's bytes are the file system's (UTF-8) whatever the script's encoding.
        const QString redirect = redirectLine(RunFileSet(0), RedirectVariant::RunOrCheck, QStringLiteral("/tmp/d\u00e9j\u00e0/"));
        // The "#!perl" line is dropped, so the body directly follows the redirect line with no
        // directive.
        const QByteArray bytes = tempScriptBytes(redirect, {"#!perl", QStringLiteral("my $s = \"caf\u00e9\";")},
                                                 TextFileFormat{Encoding(encoding), mark});
        // The mark, when asked for, comes before the BEGIN block. After it, the folder appears as
        // UTF-8 bytes in every encoding.
        const QByteArray start = QByteArray(mark ? "\xEF\xBB\xBF" : "") + "BEGIN { open(STDERR, '>/tmp/d\xC3\xA9j\xC3\xA0/Err10.txt');";
        QVERIFY(bytes.startsWith(start));
        // The redirect line ends in "} " and then the LF. The body after it is in the script's own
        // encoding.
        QVERIFY(bytes.endsWith("} \n" + body));
        // Exactly one mark, at the start: the body is not given a second one.
        QCOMPARE(bytes.count("\xEF\xBB\xBF"), mark ? 1 : 0);
    }

    void writeTempScript_replacesTheSlotsCopy()
    {
        // A 5000-byte leftover much longer than the new copy. Its end would survive if the write
        // did not truncate.
        QVERIFY(writeTempFile(QStringLiteral("temp10.cgi"), QByteArray(5000, 'x')));
        QString error;
        // An empty file name, so neither "$0" nor a named directive appears. QVERIFY2 prints the
        // reported error on failure.
        QVERIFY2(writeTempScript(RunFileSet(9), RedirectVariant::Debug, {"old first", "print 1;"}, {}, &error),
                 qPrintable(error));
        QCOMPARE(readAll(folder_ + "temp10.cgi"),
                 redirectLine(RunFileSet(9), RedirectVariant::Debug).toUtf8() + "\n#line 1\nold first\nprint 1;");
    }

    void writeTempScript_refusesAFolderWithALineBreak()
    {
        // The folder path goes into the one-line redirect line. A line break in it would break
        // that line.
        setTempFolderOverride(tmp_->path() + QStringLiteral("/a\nb/"));
        QVERIFY(ensureTempFolder());
        QString error;
        // The write is refused: it reports an error and creates no copy in that folder.
        QVERIFY(!writeTempScript(RunFileSet(0), RedirectVariant::RunOrCheck, {"", "print 1;"}, {}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(tmp_->path() + QStringLiteral("/a\nb/temp1.cgi")));
    }

    void prewrite_putsOneBlankLineIntoOutputAndErrorFiles()
    {
        // Earlier contents of several lines must not survive the prewrite.
        QVERIFY(writeTempFile(QStringLiteral("Out12.txt"), "old output\nmore\n"));
        QVERIFY(writeTempFile(QStringLiteral("Err12.txt"), "old errors\n"));
        QVERIFY(prewriteOutputFiles(RunFileSet(2)));
        // Each file holds exactly one blank line, a space then CR LF, whatever was in it before.
        QCOMPARE(readAll(folder_ + "Out12.txt"), QByteArray(" \r\n"));
        QCOMPARE(readAll(folder_ + "Err12.txt"), QByteArray(" \r\n"));
        // The pager file is not part of prewriteOutputFiles. It appears only after
        // prewritePagerFile.
        QVERIFY(!QFile::exists(folder_ + "Pag12.txt"));
        QVERIFY(prewritePagerFile(RunFileSet(2)));
        QCOMPARE(readAll(folder_ + "Pag12.txt"), QByteArray(" \r\n"));
    }

    void prewrite_failsWhenTheFileIsALink()
    {
        // Out10.txt becomes a symbolic link to a path that does not exist yet.
        QVERIFY(QFile::link(tmp_->path() + "/elsewhere", folder_ + "Out10.txt"));
        QString error;
        QVERIFY(!prewriteOutputFiles(RunFileSet(0), &error));
        QVERIFY(!error.isEmpty());
        // The prewrite fails with an error and writes nothing through the link: its target is
        // still not created.
        QVERIFY(!QFile::exists(tmp_->path() + "/elsewhere"));
    }

    void switches_asTheCommandsWriteThem_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("warnings");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("switches");
        // The text form is padded with blanks on both sides, a single blank when there is no
        // switch.
        QTest::newRow("run -w") << int(PerlCommand::Run) << true << " -w " << QStringList{"-w"};
        QTest::newRow("run") << int(PerlCommand::Run) << false << " " << QStringList();
        // Warnings are merged into the command's switch as one word, -cw or -wd, rather than given
        // as a separate -w.
        QTest::newRow("check -w") << int(PerlCommand::SyntaxCheck) << true << " -cw " << QStringList{"-cw"};
        QTest::newRow("check") << int(PerlCommand::SyntaxCheck) << false << " -c " << QStringList{"-c"};
        QTest::newRow("debug -w") << int(PerlCommand::Debug) << true << " -wd " << QStringList{"-wd"};
        QTest::newRow("debug") << int(PerlCommand::Debug) << false << " -d " << QStringList{"-d"};
    }
    void switches_asTheCommandsWriteThem()
    {
        QFETCH(int, command);
        QFETCH(bool, warnings);
        QFETCH(QString, text);
        QFETCH(QStringList, switches);
        QCOMPARE(perlSwitchText(PerlCommand(command), warnings), text);
        QCOMPARE(perlSwitches(PerlCommand(command), warnings), switches);
        // Input files with blanks and quotes are passed as whole arguments, with no quoting added.
        const QStringList files{"/in/a b.txt", "/in/\"q\".txt"};
        QCOMPARE(perlArguments(PerlCommand(command), warnings, "/t/temp1.cgi", files),
                 switches + QStringList("/t/temp1.cgi") + files);
        // The "#!" line's switches follow the command's own, less one they already give.
        QStringList withLine = switches + QStringList{"-T", "-l"};
        // Example: a syntax check with warnings gives {-cw} + {-T, -l}, since -cw already gives -w
        // and -c. A run without warnings gives {} + {-T, -l, -w, -c}.
        if (!warnings)
            withLine.append("-w");
        if (PerlCommand(command) != PerlCommand::SyntaxCheck)
            withLine.append("-c");
        QCOMPARE(perlArguments(PerlCommand(command), warnings, "/t/temp1.cgi", files, {"-T", "-l", "-w", "-c"}),
                 withLine + QStringList("/t/temp1.cgi") + files);
    }

    void inputFileArguments_oneFullPathPerRow_data()
    {
        QTest::addColumn<QList<InputFileRow>>("rows");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no rows") << QList<InputFileRow>() << QStringList();
        // A single row with every field empty stands for an empty list and gives no argument.
        QTest::newRow("the empty list") << QList<InputFileRow>{{"", "", ""}} << QStringList();
        QTest::newRow("one file") << QList<InputFileRow>{{"1", "data.txt", "/home/u/in/"}}
                                  << QStringList{"/home/u/in/data.txt"};
        QTest::newRow("in list order, blanks kept")
            << QList<InputFileRow>{{"1", "b b.txt", "/x y/"}, {"2", "a.txt", "/z/"}}
            << QStringList{"/x y/b b.txt", "/z/a.txt"};
        // An empty number in the first row does not drop it when further rows follow.
        QTest::newRow("first number empty but two rows")
            << QList<InputFileRow>{{"", "a", "/p/"}, {"2", "b", "/q/"}} << QStringList{"/p/a", "/q/b"};
        // A folder without its final slash gets one before the file name.
        QTest::newRow("folder without its slash") << QList<InputFileRow>{{"1", "f.txt", "/data"}}
                                                  << QStringList{"/data/f.txt"};
    }
    void inputFileArguments_oneFullPathPerRow()
    {
        QFETCH(QList<InputFileRow>, rows);
        QFETCH(QStringList, args);
        QCOMPARE(inputFileArguments(rows), args);
    }

    void workingFolder_onlyAnExistingFolder_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("used");
        QTest::newRow("empty") << "" << false;
        // A lone dash counts as no folder, like the empty text.
        QTest::newRow("dash") << "-" << false;
        QTest::newRow("missing") << "/no/such/folder/here" << false;
        // The data function cannot know the test's directory. "FILE" and "DIR" are placeholders
        // replaced in the test function.
        QTest::newRow("a file") << "FILE" << false;
        QTest::newRow("existing") << "DIR" << true;
    }
    void workingFolder_onlyAnExistingFolder()
    {
        QFETCH(QString, directory);
        QFETCH(bool, used);
        // An existing directory is returned unchanged. Every other case gives the empty string.
        if (directory == "DIR")
            directory = tmp_->path();
        if (directory == "FILE") {
            // A plain file outside the temporary folder, made by writing one inside it and copying
            // it out.
            directory = tmp_->path() + "/plain";
            QVERIFY(writeTempFile("x", "x"));
            QVERIFY(QFile::copy(folder_ + "x", directory));
        }
        QCOMPARE(childWorkingFolder(directory), used ? directory : QString());
    }

    void requestVariables_getAndPost_data()
    {
        QTest::addColumn<bool>("isGet");
        QTest::addColumn<QString>("query");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("GET") << true << "a=1&b=%C3%A9" << qint64(0)
                             << QStringList{"GET", "", "a=1&b=%C3%A9", "Out13.txt"};
        QTest::newRow("GET empty") << true << "" << qint64(0) << QStringList{"GET", "", "", "Out13.txt"};
        // POST sets the length and an empty query. GET sets the query and an empty length, even
        // when the query is empty.
        QTest::newRow("POST") << false << "" << qint64(17) << QStringList{"POST", "17", "", "Out13.txt"};
        // A zero-length body still gives "0", not an empty value.
        QTest::newRow("POST empty body") << false << "" << qint64(0) << QStringList{"POST", "0", "", "Out13.txt"};
    }
    void requestVariables_getAndPost()
    {
        QFETCH(bool, isGet);
        QFETCH(QString, query);
        QFETCH(qint64, length);
        QFETCH(QStringList, values);
        // The stored order: method, length, query, then the script name taken from the third
        // argument.
        const QStringList names{"REQUEST_METHOD", "CONTENT_LENGTH", "QUERY_STRING", "SCRIPT_NAME"};
        QVERIFY(setCgiRequestVars(isGet, query, "Out13.txt", length));
        const QList<RequestVariable> stored = storedRequestVariables();
        QCOMPARE(stored.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(stored.at(i).name, names.at(i));
            QCOMPARE(stored.at(i).value, values.at(i));
        }
        // Set as empty texts, never removed; over the base environment.
        QProcessEnvironment base;
        base.insert("SERVER_SOFTWARE", "Norvane/2.1");
        // The base's own CONTENT_LENGTH is overwritten by the stored value, even the empty one
        // from a GET.
        base.insert("CONTENT_LENGTH", "999");
        const QProcessEnvironment env = withRequestVariables(base);
        QCOMPARE(env.value("SERVER_SOFTWARE"), QString("Norvane/2.1"));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(env.contains(names.at(i)));
            QCOMPARE(env.value(names.at(i)), values.at(i));
        }
        QVERIFY(qEnvironmentVariableIsEmpty("REQUEST_METHOD"));   // never the IDE's own environment
    }

    void requestVariables_lingerUntilTheNextStartSetsThem()
    {
        // Nothing is stored after init's clear, so nothing is added to an empty base.
        QVERIFY(withRequestVariables({}).isEmpty());
        QVERIFY(setCgiRequestVars(true, "q=1", "Out10.txt", 0));
        QVERIFY(setCgiRequestVars(false, "", "Out11.txt", 5));
        const QProcessEnvironment env = withRequestVariables({});
        QCOMPARE(env.value("REQUEST_METHOD"), QString("POST"));
        // The second call sets all four again. The earlier query does not linger under POST: it
        // becomes empty.
        QCOMPARE(env.value("QUERY_STRING"), QString(""));
        QCOMPARE(env.value("SCRIPT_NAME"), QString("Out11.txt"));
    }

    void requestVariables_stopAtTheFirstThatCannotBeSet()
    {
        QVERIFY(setCgiRequestVars(true, "old", "Out10.txt", 0));
        // A query holding a NUL character cannot be set, so the call reports failure.
        QVERIFY(!setCgiRequestVars(true, QStringLiteral("a") + QChar(0) + "b", "Out12.txt", 0));
        const QProcessEnvironment env = withRequestVariables({});
        // The variables are set in the stored order, and the call stops at the failing one. The
        // method before it takes the new value, which is GET in both calls here.
        QCOMPARE(env.value("REQUEST_METHOD"), QString("GET"));
        QCOMPARE(env.value("QUERY_STRING"), QString("old"));       // the failing one keeps its value
        QCOMPARE(env.value("SCRIPT_NAME"), QString("Out10.txt"));  // and so does the one after it
    }
};


// No GUI application is created. The functions here use files and texts only.
QTEST_GUILESS_MAIN(RunFilesTest)
#include "tst_runfiles.moc"
