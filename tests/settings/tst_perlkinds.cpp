// The highlighter against an independent Perl tokenizer on real Perl: modules of the installed perl
// are styled by the script editor with the shipped "perl.sch", and the kind of every non-blank byte
// (code; comment, POD or data; string, pattern or here-document) is compared with what PPI's
// tokenizer (perl_kinds.pl beside this file, run by the real perl) makes of it.
//
// A line counts as wrong when one of its bytes has another kind. A highlighter that loses track of
// where a string or pattern ends shows as a run of wrong lines; isolated wrong lines are the places
// where the two tokenizers guess differently (PPI's own guesses included).
#include <QtTest>

#include "editor/PerlLexer.h"
#include "editor/ScriptEditor.h"
#include "settings/EditorAppliers.h"
#include "settings/SchemeFile.h"

#include <Qsci/qsciscintilla.h>

using SB = QsciScintillaBase;

namespace {

constexpr char kCode = 'c', kComment = 'm', kString = 's';

// Font IDs of the shipped scheme.
enum FontId { Comment = 4, DqString = 5, SqString = 6, BqString = 7 };

struct Figures {
    int lines = 0;
    int wrongLines = 0;
    int longestRun = 0;
    int longestRunStart = -1;  // 0-based
    qint64 compared[3] = {0, 0, 0};  // bytes of code, comment, string the reference named
    QStringList samples;       // the first lines of the longest run
};

// The kinds PPI gives each line of the file, one character per byte.
QList<QByteArray> referenceKinds(const QString& path, QString* error)
{
    QProcess perl;
    perl.start(QStringLiteral("perl"), {QStringLiteral(NORVANE_SOURCE_DIR "/tests/settings/perl_kinds.pl"), path});
    if (!perl.waitForFinished(600000) || perl.exitStatus() != QProcess::NormalExit || perl.exitCode() != 0) {
        *error = QString::fromLocal8Bit(perl.readAllStandardError());
        return {};
    }
    QList<QByteArray> lines = perl.readAllStandardOutput().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

class PerlKindsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void modulesAgreeWithPerlTokenizer_data();
    void modulesAgreeWithPerlTokenizer();

private:
    // Styles the file in a script editor as a script window does and compares it with PPI.
    Figures compare(const QString& path);
};

void PerlKindsTest::initTestCase()
{
    QProcess perl;
    perl.start(QStringLiteral("perl"), {QStringLiteral("-MPPI::Tokenizer"), QStringLiteral("-e1")});
    QVERIFY(perl.waitForFinished(60000));
    QVERIFY2(perl.exitCode() == 0, "PPI (libppi-perl) is not installed");
}

void PerlKindsTest::modulesAgreeWithPerlTokenizer_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("maxRun");         // longest run of consecutive wrong lines
    QTest::addColumn<double>("maxFraction"); // wrong lines / lines

    const QString core = QStringLiteral("/usr/share/perl/5.36/");
    const QString vendor = QStringLiteral("/usr/share/perl5/");
    const char* const coreFiles[] = {
        "B/Deparse.pm", "IPC/Open3.pm", "ExtUtils/MM_Any.pm", "ExtUtils/MM_Unix.pm", "perl5db.pl",
        "Pod/Man.pm", "Getopt/Long.pm", "File/Find.pm", "Test/More.pm", "Math/BigInt.pm", "Benchmark.pm",
        "Text/Balanced.pm", "CPAN/Distribution.pm", "Pod/Simple.pm", "base.pm", "autodie/Util.pm",
        "Module/Load/Conditional.pm", "Net/NNTP.pm",
    };
    const char* const vendorFiles[] = {
        "Dpkg/Shlibs/Objdump.pm", "Dpkg/Source/Format.pm", "Dpkg/Deps.pm", "Dpkg/Changelog.pm",
        "Dpkg/Version.pm", "Dpkg/OpenPGP/Backend/GnuPG.pm",
    };
    // A CGI script of our own holding the traps (formats among them, which no installed module has).
    QTest::newRow("perl_traps.cgi") << QStringLiteral(NORVANE_SOURCE_DIR "/tests/settings/perl_traps.cgi") << 0 << 0.0;
    for (const char* f : coreFiles) QTest::newRow(f) << core + QLatin1String(f) << 3 << 0.005;
    for (const char* f : vendorFiles) QTest::newRow(f) << vendor + QLatin1String(f) << 3 << 0.005;
}

Figures PerlKindsTest::compare(const QString& path)
{
    Figures fig;
    QString error;
    const QList<QByteArray> kinds = referenceKinds(path, &error);
    if (kinds.isEmpty()) {
        qWarning("perl_kinds.pl failed on %s: %s", qPrintable(path), qPrintable(error));
        return fig;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fig;
    const QByteArray bytes = f.readAll();

    QWidget window;
    auto* ed = new nv::ScriptEditor(&window);
    ed->setObjectName(QStringLiteral("DCMemo1"));
    auto* lexer = new nv::PerlLexer(ed);
    ed->setHighlighter(lexer);
    const nv::EditorTargets targets = nv::findEditorTargets(&window);
    if (nv::loadSyntaxSchemeFile(targets, QStringLiteral(NORVANE_SOURCE_DIR "/data")) != nv::LoadStatus::Ok) {
        qWarning("the shipped perl.sch did not load");
        return fig;
    }
    ed->loadText(QString::fromUtf8(bytes));
    ed->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
    const int comment = lexer->styleForFontId(Comment);
    const QList<int> strings = {lexer->styleForFontId(DqString), lexer->styleForFontId(SqString),
                                lexer->styleForFontId(BqString)};
    auto kindOfStyle = [&](int style) {
        return style == comment ? kComment : strings.contains(style) ? kString : kCode;
    };

    const int lineCount = int(ed->SendScintilla(SB::SCI_GETLINECOUNT));
    fig.lines = lineCount;
    int run = 0;
    for (int line = 0; line < lineCount; ++line) {
        const int start = int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
        const int end = int(ed->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
        const QByteArray ref = line < kinds.size() ? kinds[line] : QByteArray();
        bool wrong = ref.size() != end - start && !(ref.isEmpty() && end == start);
        for (int i = 0; !wrong && i < ref.size(); ++i) {
            if (ref[i] == ' ') continue;
            const int style = int(ed->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(start + i)));
            wrong = kindOfStyle(style) != ref[i];
            ++fig.compared[ref[i] == kCode ? 0 : ref[i] == kComment ? 1 : 2];
        }
        if (!wrong) {
            run = 0;
            continue;
        }
        ++fig.wrongLines;
        if (++run > fig.longestRun) {
            fig.longestRun = run;
            fig.longestRunStart = line - run + 1;
        }
    }
    if (fig.longestRunStart >= 0)
        for (int l = fig.longestRunStart; l < fig.longestRunStart + std::min(fig.longestRun, 3); ++l)
            fig.samples << QStringLiteral("%1: %2 | %3")
                               .arg(l + 1)
                               .arg(ed->lineText(l).trimmed().left(70), QString::fromLatin1(kinds.value(l)).trimmed().left(70));
    ed->setHighlighter(nullptr);
    return fig;
}

void PerlKindsTest::modulesAgreeWithPerlTokenizer()
{
    QFETCH(QString, path);
    QFETCH(int, maxRun);
    QFETCH(double, maxFraction);
    if (!QFileInfo::exists(path)) QSKIP("module not installed");
    const Figures fig = compare(path);
    QVERIFY2(fig.lines > 0, "nothing compared");
    const double fraction = double(fig.wrongLines) / fig.lines;
    qInfo("%s: %d lines, %d wrong (%.2f%%), longest run %d from line %d; bytes compared: %lld code, %lld "
          "comment, %lld string", qPrintable(path), fig.lines, fig.wrongLines, 100.0 * fraction, fig.longestRun,
          fig.longestRunStart + 1, fig.compared[0], fig.compared[1], fig.compared[2]);
    QVERIFY2(fig.compared[0] > 0 && fig.compared[1] + fig.compared[2] > 0, "the reference named only one kind");
    for (const QString& s : fig.samples) qInfo("    %s", qPrintable(s));
    QVERIFY2(fig.longestRun <= maxRun, qPrintable(QStringLiteral("longest run of wrong lines: %1 from line %2")
                                                      .arg(fig.longestRun).arg(fig.longestRunStart + 1)));
    QVERIFY2(fraction <= maxFraction, qPrintable(QStringLiteral("%1 of %2 lines wrong").arg(fig.wrongLines).arg(fig.lines)));
}

QTEST_MAIN(PerlKindsTest)
#include "tst_perlkinds.moc"
