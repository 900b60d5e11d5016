// The six Syntax files: the shipped files equal the built-in tables, every kind round-trips
// through write and read, and a damaged file gives an error naming the file and the line.
//
// Run with NORVANE_WRITE_SYNTAX=1 to write the shipped files anew from the built-in tables.
#include <QtTest>

#include "settings/CodeTemplates.h"
#include "settings/SchemeFile.h"
#include "editor/SyntaxScheme.h"
#include "settings/TextStyles.h"
#include "platform/TextCodec.h"
#include "platform/Prompts.h"
#include "support/ScriptedPrompts.h"

using namespace nv;

namespace {

// String-literal concatenation joins the source-tree macro to the shipped Syntax folder. The
// trailing slash lets callers append a bare file name.
const QString kSyntaxDir = QStringLiteral(NORVANE_SOURCE_DIR "/data/Syntax/");

// An unreadable file gives an empty array, so a missing shipped file fails the byte comparison
// with its own message and does not abort the run.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// If the open fails, QVERIFY records the failure and returns from this helper only. The calling
// test keeps running but is already marked failed. Truncate keeps no tail from a longer earlier
// file.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Only the first syntax block is counted. The caller must pass a keyword-set index that exists in
// that block.
int keywordCount(const SyntaxScheme& s, int set)
{
    return int(s.syntaxBlocks[0].keywordSets[set].keywords.size());
}

} // namespace

// QtTest runs initTestCase before every other slot, so the shipped files are rewritten before they
// are compared. The remaining slots run in the order declared here.
class SchemeFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void builtinTables_haveTheirCounts();
    void shippedFiles_equalBuiltinTables_data();
    void shippedFiles_equalBuiltinTables();
    void shippedFiles_readBackAsBuiltins();
    void roundTrip_scheme();
    void roundTrip_lists();
    void damagedFile_namesFileAndLine_data();
    void damagedFile_namesFileAndLine();
    void missingFile_cannotOpen();
    void scheme_skipsUnknownProperties();
    void lists_failOnUnknownProperty();
    void save_failsIntoMissingFolder();
    void windows1252Files_readAsSuch_andWrittenBackAsRead();
    void utf8Files_stayUtf8();
    void byteOrderMark_isReadAndKept();
};

// Without the environment variable this returns at once. With it, both the working and the factory
// copy of each of the three kinds are written from the built-in tables into the source data
// folder. The comparison slots then check the freshly written files.
void SchemeFilesTest::initTestCase()
{
    if (!qEnvironmentVariableIsSet("NORVANE_WRITE_SYNTAX")) return;
    const QString folder = QStringLiteral(NORVANE_SOURCE_DIR "/data");
    // Each brace pair names a working file and its factory file, and both receive identical
    // content.
    for (const char* name : {SyntaxFiles::Scheme, SyntaxFiles::FactoryScheme})
        QVERIFY(saveScheme(SyntaxFiles::path(folder, name), builtinPerlScheme()));
    for (const char* name : {SyntaxFiles::TextStyles, SyntaxFiles::FactoryTextStyles})
        QVERIFY(saveTextStyles(SyntaxFiles::path(folder, name), builtinTextStyles()));
    for (const char* name : {SyntaxFiles::CodeTemplates, SyntaxFiles::FactoryCodeTemplates})
        QVERIFY(saveCodeTemplates(SyntaxFiles::path(folder, name), builtinCodeTemplates()));
}

// The exact counts pin the built-in tables, so adding or dropping a keyword, font entry or
// template fails here.
void SchemeFilesTest::builtinTables_haveTheirCounts()
{
    const SyntaxScheme perl = builtinPerlScheme();
    QCOMPARE(perl.name, QStringLiteral("Perl"));
    QCOMPARE(perl.syntaxVersion, 3);
    QCOMPARE(keywordCount(perl, 0), 31);
    QCOMPARE(keywordCount(perl, 1), 195);
    QCOMPARE(keywordCount(perl, 2), 9);
    QCOMPARE(keywordCount(perl, 3), 130);
    QCOMPARE(perl.fontTable.size(), 14);
    // Font ids are not table positions: entry 12 carries id 13, and no entry has id 12, so
    // indexOfFontId(12) gives -1.
    QCOMPARE(perl.fontTable[12].fontId, 13);
    QCOMPARE(perl.indexOfFontId(12), -1);
    // These entries hold a doubled backquote and a backslash, so they also check that the table
    // keeps characters that need care when written out.
    QVERIFY(perl.syntaxBlocks[0].keywordSets[3].keywords.contains(QStringLiteral("$``")));
    QVERIFY(perl.syntaxBlocks[0].keywordSets[3].keywords.contains(QStringLiteral("$\\")));

    const SyntaxScheme window = builtinScriptWindowScheme();
    QCOMPARE(keywordCount(window, 0), 30);
    QCOMPARE(keywordCount(window, 1), 192);
    const QStringList& fn = window.syntaxBlocks[0].keywordSets[1].keywords;
    // This checks order as well as presence: "redo" must come straight after "recv" in the
    // function list.
    QCOMPARE(fn.indexOf(QStringLiteral("redo")), fn.indexOf(QStringLiteral("recv")) + 1);
    QCOMPARE(window.fontTable[1].fontColor, QStringLiteral("clBlue"));
    QCOMPARE(window.fontTable[4].fontColor, QStringLiteral("clGreen"));
    QCOMPARE(window.fontTable[6].fontColor, QStringLiteral("clMaroon"));

    // firstIdentTable fills one flag per byte value, so the array must hold all 256 entries. The
    // two checks pin a sample of set and clear characters.
    bool first[256];
    perl.syntaxBlocks[0].firstIdentTable(first);
    QVERIFY(first[int('!')] && first[int('$')] && first[int('&')] && first[int(';')] && first[int('_')]);
    QVERIFY(!first[int('#')] && !first[int('"')] && !first[int('\'')] && !first[int('(')] && !first[int('<')]);

    // Names do not follow index names: the CurrentLine slot is named "Assembler". The options
    // variant differs from the default, here in that slot's font colour.
    const TextStyleList styles = builtinTextStyles();
    QCOMPARE(styles.size(), TextStyleIndex::Count);
    QCOMPARE(styles[TextStyleIndex::CurrentLine].name, QStringLiteral("Assembler"));
    QCOMPARE(styles[TextStyleIndex::BreakPoint].name, QStringLiteral("BreakPoint"));
    QCOMPARE(styles[TextStyleIndex::ErrorLine].name, QStringLiteral("Error line"));
    QCOMPARE(styles[TextStyleIndex::MarkedBlock].updateMemoColors, MemoColors::Selection);
    QCOMPARE(styles[TextStyleIndex::SearchMatch].updateMemoColors, MemoColors::SearchMatch);
    QCOMPARE(builtinOptionsTextStyles()[TextStyleIndex::CurrentLine].fontColor, QStringLiteral("clGreen"));
    QCOMPARE(builtinCodeTemplates().size(), 10);
    // The path helper inserts "Syntax/" with exactly one slash whether or not the folder ends in
    // one. The factory kinds map to the "perld" base name, the working kinds to "perl".
    QCOMPARE(SyntaxFiles::path(QStringLiteral("/opt/nv/"), SyntaxFiles::Scheme), QStringLiteral("/opt/nv/Syntax/perl.sch"));
    QCOMPARE(SyntaxFiles::path(QStringLiteral("/opt/nv"), SyntaxFiles::FactoryCodeTemplates), QStringLiteral("/opt/nv/Syntax/perld.ctm"));
}

// Six rows in total: for each of the factory and working copies, one row per kind, each expecting
// the byte-exact serialised built-in table.
void SchemeFilesTest::shippedFiles_equalBuiltinTables_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("expected");
    for (const char* base : {"perld", "perl"}) {
        const QString b = QString::fromLatin1(base);
        QTest::newRow(qPrintable(b + ".sch")) << b + ".sch" << schemeToText(builtinPerlScheme());
        QTest::newRow(qPrintable(b + ".rgb")) << b + ".rgb" << textStylesToText(builtinTextStyles());
        QTest::newRow(qPrintable(b + ".ctm")) << b + ".ctm" << codeTemplatesToText(builtinCodeTemplates());
    }
}

void SchemeFilesTest::shippedFiles_equalBuiltinTables()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, expected);
    const QByteArray actual = readAll(kSyntaxDir + file);
    QVERIFY2(actual == expected, qPrintable(file + " differs from the built-in table (NORVANE_WRITE_SYNTAX=1 writes it)"));
}

// Only the factory copies are parsed here, and the parsed value must equal the built-in table by
// value, not just match by text.
void SchemeFilesTest::shippedFiles_readBackAsBuiltins()
{
    const LoadResult<SyntaxScheme> scheme = loadScheme(kSyntaxDir + QStringLiteral("perld.sch"));
    QVERIFY2(scheme.ok(), qPrintable(scheme.error));
    QVERIFY(scheme.value == builtinPerlScheme());
    const LoadResult<TextStyleList> styles = loadTextStyles(kSyntaxDir + QStringLiteral("perld.rgb"));
    QVERIFY2(styles.ok(), qPrintable(styles.error));
    QVERIFY(styles.value == builtinTextStyles());
    const LoadResult<CodeTemplateList> templates = loadCodeTemplates(kSyntaxDir + QStringLiteral("perld.ctm"));
    QVERIFY2(templates.ok(), qPrintable(templates.error));
    QVERIFY(templates.value == builtinCodeTemplates());
}

void SchemeFilesTest::roundTrip_scheme()
{
    QTemporaryDir dir;
    SyntaxScheme s = builtinScriptWindowScheme();
    // Texts that need escaping, a second block, a multi-line string and comment, odd font items.
    SyntaxBlock extra;
    extra.name = QStringLiteral("Quoted \"block\" \\ with\ttab and größe");
    extra.id = 7;
    extra.caseSensitive = false;
    extra.stringDelimiters = {{QStringLiteral("<<"), QStringLiteral(">>"), 5}};
    extra.commentDelimiters = {{QStringLiteral("=pod"), QStringLiteral("=cut"), 4}};
    extra.blockDelimiters = {{QStringLiteral("{"), QStringLiteral("}"), 9}};
    // The keyword list holds a keyword containing a comma, a lone quote and an empty keyword. All
    // three must survive the write and read unchanged.
    extra.keywordSets = {{QStringLiteral("odd"), 3, {QStringLiteral("a,b"), QStringLiteral("\""), QString()}}};
    s.syntaxBlocks.append(extra);
    // All four font-style flags are set, and the default background is switched off, so the
    // non-default branches of the font item are written.
    s.fontTable[3].fontStyle = FontStyle{true, true, true, true};
    s.fontTable[3].useDefBack = false;
    s.fontTable[3].backColor = QStringLiteral("$00123456");
    s.fontTable[3].fontHeight = 12;
    const QString path = dir.filePath(QStringLiteral("perl.sch"));
    QString error;
    QVERIFY2(saveScheme(path, s, &error), qPrintable(error));
    const LoadResult<SyntaxScheme> back = loadScheme(path);
    QVERIFY2(back.ok(), qPrintable(back.error));
    QVERIFY(back.value == s);
    // The block name is compared on its own so that a failure prints the two names, which the
    // whole-scheme equality check does not do.
    QCOMPARE(back.value.syntaxBlocks[1].name, extra.name);
}

void SchemeFilesTest::roundTrip_lists()
{
    QTemporaryDir dir;
    TextStyleList styles = builtinOptionsTextStyles();
    // The options variant is used, with a changed colour and style flags, memo font and
    // memo-colour mode on one entry, so non-default values of every style field go through the
    // file.
    styles[TextStyleIndex::BreakPoint].color = QStringLiteral("clYellow");
    styles[3].fontStyle = FontStyle{false, true, true, false};
    styles[3].upperCase = true;
    styles[3].useMemoFont = true;
    styles[3].updateMemoColors = MemoColors::Text;
    const QString rgb = dir.filePath(QStringLiteral("perl.rgb"));
    QVERIFY(saveTextStyles(rgb, styles));
    const LoadResult<TextStyleList> s = loadTextStyles(rgb);
    QVERIFY2(s.ok(), qPrintable(s.error));
    QVERIFY(s.value == styles);

    CodeTemplateList templates = builtinCodeTemplates();
    // The code lines include escaped quotes, a literal backslash-n, an empty line and a tab-led
    // line. An empty code line must come back as an empty line, not be dropped.
    templates.append({QStringLiteral("pr"), QStringLiteral("print \"quoted\" \\n"),
                      {QStringLiteral("print \"|\\n\";"), QString(), QStringLiteral("\t# tab")}});
    const QString ctm = dir.filePath(QStringLiteral("perl.ctm"));
    QVERIFY(saveCodeTemplates(ctm, templates));
    const LoadResult<CodeTemplateList> t = loadCodeTemplates(ctm);
    QVERIFY2(t.ok(), qPrintable(t.error));
    QVERIFY(t.value == templates);

    // An empty list is a list too.
    QVERIFY(saveCodeTemplates(ctm, {}));
    const LoadResult<CodeTemplateList> empty = loadCodeTemplates(ctm);
    QVERIFY(empty.ok());
    QVERIFY(empty.value.isEmpty());
}

void SchemeFilesTest::damagedFile_namesFileAndLine_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");

    QTest::newRow("end missing") << "sch" << QByteArray("object Scheme\n  Name = \"Perl\"\n  object Block\n  end\n") << 5;
    QTest::newRow("bad escape") << "sch" << QByteArray("object Scheme\n  Name = \"a\\q\"\nend\n") << 2;
    // A hex escape with a sign is rejected like an unknown escape, on the line of the string.
    QTest::newRow("signed hex escape") << "sch" << QByteArray("object Scheme\n  Name = \"a\\x-1\"\nend\n") << 2;
    QTest::newRow("open quote") << "sch" << QByteArray("object Scheme\n  Name = \"Perl\nend\n") << 2;
    QTest::newRow("no equals") << "sch" << QByteArray("object Scheme\n  Name \"Perl\"\nend\n") << 2;
    QTest::newRow("number expected") << "sch" << QByteArray("object Scheme\n  object Attr\n    FontID = abc\n  end\nend\n") << 3;
    QTest::newRow("text not quoted") << "sch" << QByteArray("object Scheme\n  object Attr\n    FontColor = clRed\n  end\nend\n") << 3;
    QTest::newRow("bad boolean") << "sch" << QByteArray("object Scheme\n  object Block\n    UseKeywords = yes\n  end\nend\n") << 3;
    QTest::newRow("bad font style") << "sch" << QByteArray("object Scheme\n  object Attr\n    FontStyle = \"heavy\"\n  end\nend\n") << 3;
    QTest::newRow("wrong root") << "sch" << QByteArray("# c\nobject TextStyles\nend\n") << 2;
    QTest::newRow("stray end") << "sch" << QByteArray("end\n") << 1;
    QTest::newRow("two roots") << "sch" << QByteArray("object Scheme\nend\nobject Scheme\nend\n") << 3;
    QTest::newRow("empty") << "sch" << QByteArray("\n") << 2;
    QTest::newRow("cut off styles") << "rgb" << QByteArray("object TextStyles\n  object Style\n    Name = \"A\"\n") << 4;
    QTest::newRow("bad memo colours") << "rgb" << QByteArray("object TextStyles\n  object Style\n    UpdateMemoColors = \"mcAll\"\n  end\nend\n") << 3;
    QTest::newRow("templates wrong object") << "ctm" << QByteArray("object CodeTemplates\n  object Style\n  end\nend\n") << 2;
    QTest::newRow("templates bad code") << "ctm" << QByteArray("object CodeTemplates\n  object Template\n    Code = 5\n  end\nend\n") << 3;
    // A million nested objects: refused at the first level too deep, not a crash.
    QTest::newRow("nested a million levels deep") << "sch" << QByteArray("object Scheme\n") + QByteArray("object B\n").repeated(1000000) << 65;
    QTest::newRow("templates nested too deep") << "ctm" << QByteArray("object CodeTemplates\n") + QByteArray("object Template\n").repeated(100) + QByteArray("end\n").repeated(101) << 65;
}

// The file name ends in the row's kind, and that kind picks the loader. For styles and templates a
// damaged file must also yield an empty list. The error must name the full path and the text "line
// N:".
void SchemeFilesTest::damagedFile_namesFileAndLine()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("perl.") + kind);
    writeFile(path, text);
    LoadStatus status;
    QString error;
    if (kind == QLatin1String("sch")) {
        const auto r = loadScheme(path);
        status = r.status;
        error = r.error;
    } else if (kind == QLatin1String("rgb")) {
        const auto r = loadTextStyles(path);
        status = r.status;
        error = r.error;
        QVERIFY(r.value.isEmpty());
    } else {
        const auto r = loadCodeTemplates(path);
        status = r.status;
        error = r.error;
        QVERIFY(r.value.isEmpty());
    }
    QCOMPARE(status, LoadStatus::Damaged);
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("line %1:").arg(line)), qPrintable(error));
}

// A file that is absent is reported as CannotOpen, kept apart from Damaged, for all three kinds.
void SchemeFilesTest::missingFile_cannotOpen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("perl.sch"));
    const LoadResult<SyntaxScheme> r = loadScheme(path);
    QCOMPARE(r.status, LoadStatus::CannotOpen);
    QVERIFY(r.error.contains(path));
    QCOMPARE(loadTextStyles(dir.filePath(QStringLiteral("perl.rgb"))).status, LoadStatus::CannotOpen);
    QCOMPARE(loadCodeTemplates(dir.filePath(QStringLiteral("perl.ctm"))).status, LoadStatus::CannotOpen);
}

// An unknown property and a whole unknown nested object are inserted into the scheme text. Both
// are skipped, so the result still equals the built-in scheme.
void SchemeFilesTest::scheme_skipsUnknownProperties()
{
    QTemporaryDir dir;
    QByteArray text = schemeToText(builtinPerlScheme());
    text.replace("  Name = \"Perl\"\n", "  Name = \"Perl\"\n  Flavour = \"new\"\n  object Gadget\n    Size = 3\n  end\n");
    text.replace("    FontID = 8\n", "    FontID = 8\n    Glow = true\n");
    const QString path = dir.filePath(QStringLiteral("perl.sch"));
    writeFile(path, text);
    const LoadResult<SyntaxScheme> r = loadScheme(path);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(r.value == builtinPerlScheme());
}

// Unlike schemes, style and template lists treat an unknown property as damage. The styles error
// names the property.
void SchemeFilesTest::lists_failOnUnknownProperty()
{
    QTemporaryDir dir;
    QByteArray rgb = textStylesToText(builtinTextStyles());
    rgb.replace("    UpperCase = false\n", "    UpperCase = false\n    Glow = true\n");
    const QString rgbPath = dir.filePath(QStringLiteral("perl.rgb"));
    writeFile(rgbPath, rgb);
    const LoadResult<TextStyleList> s = loadTextStyles(rgbPath);
    QCOMPARE(s.status, LoadStatus::Damaged);
    QVERIFY(s.error.contains(QStringLiteral("Glow")));

    QByteArray ctm = codeTemplatesToText(builtinCodeTemplates());
    ctm.replace("    Name = \"if\"\n", "    Name = \"if\"\n    Hotkey = \"x\"\n");
    const QString ctmPath = dir.filePath(QStringLiteral("perl.ctm"));
    writeFile(ctmPath, ctm);
    QCOMPARE(loadCodeTemplates(ctmPath).status, LoadStatus::Damaged);
}

// Saving creates no folders. Into a missing folder, each kind fails, and the scheme error names
// the path.
void SchemeFilesTest::save_failsIntoMissingFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/perl.sch"));
    QString error;
    QVERIFY(!saveScheme(path, builtinPerlScheme(), &error));
    QVERIFY(error.contains(path));
    QVERIFY(!saveTextStyles(dir.filePath(QStringLiteral("no/perl.rgb")), builtinTextStyles()));
    QVERIFY(!saveCodeTemplates(dir.filePath(QStringLiteral("no/perl.ctm")), builtinCodeTemplates()));
}

// QTEST_MAIN defines main here. The slot definitions that follow still belong to the class
// declared above, so they run like the others.
QTEST_MAIN(SchemeFilesTest)
void SchemeFilesTest::windows1252Files_readAsSuch_andWrittenBackAsRead()
{
    // Bytes that are not valid UTF-8 are decoded as Windows-1252 without replacement characters. A
    // later save writes the same code page back.
    QTemporaryDir dir;
    const QString ctm = dir.filePath(QStringLiteral("perl.ctm"));
    // "caf\xe9" and the euro sign 0x80 in Windows-1252: not UTF-8.
    writeFile(ctm, "object CodeTemplates\n  object Template\n    Name = \"caf\xe9\"\n    Description = \"\x80 sign\"\n"
                   "    Code = \"print \\\"\xe9|\\\";\"\n  end\nend\n");
    const LoadResult<CodeTemplateList> t = loadCodeTemplates(ctm);
    QVERIFY2(t.ok(), qPrintable(t.error));
    QCOMPARE(t.value.size(), 1);
    QCOMPARE(t.value[0].name, QString::fromUtf8("caf\xc3\xa9"));
    QCOMPARE(t.value[0].description, QString::fromUtf8("\xe2\x82\xac sign"));
    QVERIFY(!t.value[0].name.contains(QChar(0xFFFD)));
    QVERIFY(saveCodeTemplates(ctm, t.value));
    const QByteArray written = readAll(ctm);
    QVERIFY(written.contains("caf\xe9\""));
    QVERIFY(written.contains("\x80 sign"));
    // The rewritten file must still be Windows-1252, not converted to UTF-8 by the save.
    QVERIFY(!TextCodec::isValidUtf8(written));
    QVERIFY(loadCodeTemplates(ctm).value == t.value);

    // A scheme the same way.
    const QString sch = dir.filePath(QStringLiteral("perl.sch"));
    // A scheme is saved, its block name is rewritten to the single-byte form, and the file is
    // reloaded. Saving the loaded value must reproduce those bytes exactly.
    SyntaxScheme scheme = builtinScriptWindowScheme();
    scheme.syntaxBlocks[0].name = QString::fromUtf8("Perl \xc3\xa9");
    QVERIFY(saveScheme(sch, scheme));
    QByteArray bytes = readAll(sch);
    bytes.replace("Perl \xc3\xa9", "Perl \xe9");
    writeFile(sch, bytes);
    const LoadResult<SyntaxScheme> r = loadScheme(sch);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.value.syntaxBlocks[0].name, QString::fromUtf8("Perl \xc3\xa9"));
    QVERIFY(saveScheme(sch, r.value));
    QCOMPARE(readAll(sch), bytes);

    // A character the code page cannot hold: the user is asked first. No writes nothing (false, without
    // an error); Yes makes the file UTF-8 rather than lose the character.
    auto* prompts = new nv::test::ScriptedPrompts;
    nv::installPrompts(std::unique_ptr<nv::Prompts>(prompts));
    CodeTemplateList more = t.value;
    more[0].description = QString::fromUtf8("\xe2\x86\x92 arrow");
    const QByteArray before = readAll(ctm);
    // The expected question names the file by its base name, the code page and the character that
    // cannot be held.
    const QString question = QString::fromUtf8("perl.ctm is saved in Windows-1252, which has no '\xe2\x86\x92'. "
                                               "Save it as UTF-8? Other characters of the file change too.");
    prompts->pushMessageAnswer(nv::Prompts::No);
    // The error is preset to a non-empty text, so the empty check proves that a No answer clears
    // it.
    QString error = QStringLiteral("not cleared");
    QVERIFY(!saveCodeTemplates(ctm, more, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(prompts->messageTexts(), QStringList{question});
    QCOMPARE(readAll(ctm), before);
    prompts->pushMessageAnswer(nv::Prompts::Yes);
    QVERIFY(saveCodeTemplates(ctm, more));
    // Two questions in all, one per save attempt: the No answer left the file unchanged and the
    // Yes answer allowed the UTF-8 write.
    QCOMPARE(prompts->messageTexts().size(), 2);
    QVERIFY(TextCodec::isValidUtf8(readAll(ctm)));
    // After Yes, the earlier Windows-1252 characters are rewritten in UTF-8 too, as the question
    // warned.
    QVERIFY(readAll(ctm).contains("caf\xc3\xa9"));
    QVERIFY(loadCodeTemplates(ctm).value == more);
    nv::installPrompts(nullptr);
}

// A syntax file with a UTF-8 byte order mark is read (the mark is no part of the text) and written
// back with it.
void SchemeFilesTest::byteOrderMark_isReadAndKept()
{
    // The description holds a character outside Windows-1252, so this file is written as UTF-8
    // before the mark is put in front of it.
    QTemporaryDir dir;
    const QString ctm = dir.filePath(QStringLiteral("perl.ctm"));
    CodeTemplateList list = builtinCodeTemplates();
    list[0].description = QString::fromUtf8("\xe2\x86\x92 arrow");
    QVERIFY(saveCodeTemplates(ctm, list));
    writeFile(ctm, "\xef\xbb\xbf" + readAll(ctm));
    const LoadResult<CodeTemplateList> back = loadCodeTemplates(ctm);
    QVERIFY2(back.ok(), qPrintable(back.error));
    // Equality with the list shows the mark is not read into the first template's text.
    QVERIFY(back.value == list);
    // A second save after changing another description must keep the mark at the start of the
    // file.
    list[1].description = QString::fromUtf8("caf\xc3\xa9");
    QVERIFY(saveCodeTemplates(ctm, list));
    QVERIFY(readAll(ctm).startsWith("\xef\xbb\xbf"));
    QVERIFY(loadCodeTemplates(ctm).value == list);
}

// A fresh file with a non-ASCII character is written as UTF-8. Saving the loaded value again keeps
// it UTF-8 rather than switching it to the code page.
void SchemeFilesTest::utf8Files_stayUtf8()
{
    QTemporaryDir dir;
    const QString ctm = dir.filePath(QStringLiteral("perl.ctm"));
    CodeTemplateList list = builtinCodeTemplates();
    list[0].description = QString::fromUtf8("caf\xc3\xa9");
    QVERIFY(saveCodeTemplates(ctm, list));
    QVERIFY(readAll(ctm).contains("caf\xc3\xa9"));
    QVERIFY(saveCodeTemplates(ctm, loadCodeTemplates(ctm).value));
    QVERIFY(readAll(ctm).contains("caf\xc3\xa9"));
}

#include "tst_schemefiles.moc"
