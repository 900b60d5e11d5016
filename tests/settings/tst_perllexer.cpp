// The Perl highlighter driven through a real QScintilla editor: the style of each token of a line,
// strings continued past a line end, incremental restyling after edits, and the styles it gives.
#include <QtTest>

#include "editor/ScriptEditor.h"
#include "editor/PerlLexer.h"
#include "editor/PerlSyntaxRules.h"
#include "editor/SyntaxScheme.h"
#include "support/Screenshot.h"

#include <Qsci/qsciscintilla.h>

using nv::PerlLexer;
using SB = QsciScintillaBase;

namespace {

// Font IDs of the built-in scheme.
enum FontId {
    // These are indices into the scheme's font table, not Scintilla style numbers. Every check
    // maps them through styleForFontId before comparing, so the tests hold wherever the lexer
    // places each font in the style slots.
    Text = 0, Int = 1, Float = 2, Hex = 3, Comment = 4, DqString = 5, SqString = 6, BqString = 7,
    Reserved = 8, Symbol = 9, Function = 10, Ident = 11, QuoteOp = 13, Special = 14
};

// Owns a real QScintilla editor and a PerlLexer. The lexer is declared after the editor, so it is
// destroyed first; the destructor detaches it beforehand so the editor never points at a dead
// lexer.
struct Editor {
    QsciScintilla ed;
    PerlLexer lexer;
    // The scheme is handed to the lexer before the editor takes it. The default is the built-in
    // Perl scheme; the script-window and multi-line tests pass their own.
    explicit Editor(const nv::SyntaxScheme& scheme = nv::builtinPerlScheme())
    {
        lexer.setScheme(scheme);
        ed.setLexer(&lexer);
        // A fixed size gives painting a known visible area of a few dozen lines. The lazy-styling
        // tests rely on this to tell visible lines from the rest.
        ed.resize(700, 400);
    }
    // Detaching here, in the body, runs before any member is destroyed, so the lexer is still
    // alive when the editor lets go of it.
    ~Editor() { ed.setLexer(nullptr); }
    void setText(const QString& text) { ed.setText(text); }
    // Styles the whole text as a full recolouring does.
    void colourAll() { ed.SendScintilla(SB::SCI_COLOURISE, 0UL, -1L); }
    // Scintilla positions are byte offsets into the UTF-8 document, not QString indices. That is
    // why the tests search for tokens in toUtf8() bytes.
    int styleAt(int pos) const { return int(ed.SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))); }
    int lineStart(int line) const { return int(ed.SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))); }
    // The position up to which Scintilla counts the text as styled. Comparing it with length()
    // shows whether lexing stopped early or reached the end.
    int endStyled() const { return int(ed.SendScintilla(SB::SCI_GETENDSTYLED)); }
    int length() const { return int(ed.SendScintilla(SB::SCI_GETLENGTH)); }
    // grab() renders the widget offscreen. Unlike colourAll, this makes Scintilla ask the lexer to
    // style only what it needs for the visible lines, so it exercises incremental styling.
    void paint() { ed.grab(); }
    // The styles of the bytes [from, from + n).
    QList<int> styles(int from, int n) const
    {
        QList<int> out;
        // One style per byte, so a two-byte UTF-8 character gives two entries.
        for (int i = 0; i < n; ++i) out << styleAt(from + i);
        return out;
    }
};

// Builds the expected list of n equal styles. QCOMPARE on whole lists then shows every byte's
// style when one differs; n = 0 gives an empty list.
QList<int> repeated(int value, int n)
{
    return QList<int>(n, value);
}

} // namespace

// QtTest runs each private slot as a test, and a slot named X_data supplies the rows for X.
// perlConstructs reuses the body of continuedStrings, and the screenshot slot exists only when the
// screenshot tool is built.
class PerlLexerTest : public QObject {
    Q_OBJECT
private slots:
    void tokenStyles_data();
    void tokenStyles();
    void scriptWindowScheme_movesRedoToFunctions();
    void continuedStrings_data();
    void continuedStrings();
    void perlConstructs_data();
    void perlConstructs();
    void traps_data();
    void traps();
    void hereDocState_keepsAnyTerminator_data();
    void hereDocState_keepsAnyTerminator();
    void hereDocOpenedByTyping_restylesTheBody();
    void scriptEditor_typingAndUndo_restyleTheFollowingLines();
    void multiLineStringScheme_carriesStateAcrossLines();
    void paintStylesVisibleTextOnly();
    void editInMiddle_restylesOnlyChangedLines();
    void editOpeningContinuation_restylesFollowingLinesWhileStateChanges();
    void openQuoteInMultiLineScheme_flipsEveryFollowingLine();
    void schemeChange_recolours();
    void stylesFollowFontTableAndDefaultAttr();
    void colorSyntaxOff_paintsPlainText();
#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot();
#endif
};

// Each row is one line of Perl, a token found by its first occurrence in that line, and the font
// the token must carry throughout. A token must therefore be the first match of its bytes: in "$y
// = $a - $b;" the first "-" is the operator.
void PerlLexerTest::tokenStyles_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("fontId");

    // "print $_;" supplies three rows: the special variable, the built-in function and the closing
    // symbol, each checked over its own byte range.
    QTest::newRow("$_") << "print $_;" << "$_" << int(Special);
    QTest::newRow("print") << "print $_;" << "print" << int(Function);
    QTest::newRow("semicolon") << "print $_;" << ";" << int(Symbol);
    QTest::newRow("@ARGV") << "foreach my $x (@ARGV) {" << "@ARGV" << int(Special);
    QTest::newRow("foreach") << "foreach my $x (@ARGV) {" << "foreach" << int(Reserved);
    QTest::newRow("my") << "foreach my $x (@ARGV) {" << "my" << int(Reserved);
    QTest::newRow("plain scalar") << "foreach my $x (@ARGV) {" << "$x" << int(Ident);
    QTest::newRow("STDERR") << "print STDERR \"x\";" << "STDERR" << int(Special);
    QTest::newRow("double-quoted") << "print STDERR \"x\";" << "\"x\"" << int(DqString);
    QTest::newRow("qw") << "my @w = qw(a b);" << "qw" << int(QuoteOp);
    // Keyword matching is case-sensitive: "Print" and "PRINT" fall back to plain identifiers.
    QTest::newRow("Print is no keyword") << "Print foo;" << "Print" << int(Ident);
    QTest::newRow("PRINT is no keyword") << "PRINT foo;" << "PRINT" << int(Ident);
    // From "#" to the line's end everything is comment, including the quotes and the special
    // variable inside it.
    QTest::newRow("comment") << "$x = 1; # say \"hi\" $_" << "# say \"hi\" $_" << int(Comment);
    // A "#" inside a string is no comment. The "$y" rows after it show the string closed where it
    // should, leaving the rest of the line as code.
    QTest::newRow("# inside string") << "print \"a # b\";" << "\"a # b\"" << int(DqString);
    QTest::newRow("after string with #") << "print \"a # b\"; $y" << "$y" << int(Ident);
    QTest::newRow("# inside single quotes") << "print 'a # b'; $y" << "'a # b'" << int(SqString);
    QTest::newRow("after single quotes with #") << "print 'a # b'; $y" << "$y" << int(Ident);
    QTest::newRow("# right after code") << "$x=1;# c" << "# c" << int(Comment);
    // In "$#array" the "#" belongs to the variable: "$#" is Special, the name is Ident, and the
    // trailing ";" is still a Symbol rather than comment.
    QTest::newRow("$#array prefix") << "my $n = $#array;" << "$#" << int(Special);
    QTest::newRow("$#array name") << "my $n = $#array;" << "array" << int(Ident);
    QTest::newRow("$#array no comment") << "my $n = $#array;" << ";" << int(Symbol);
    // In Perl this line is print "say \"hi\" # x"; $z. The escaped quotes do not end the string,
    // so the "#" stays inside it and "$z" after the real close is code.
    QTest::newRow("escaped double quotes") << "print \"say \\\"hi\\\" # x\"; $z" << "\"say \\\"hi\\\" # x\"" << int(DqString);
    QTest::newRow("after escaped quotes") << "print \"say \\\"hi\\\" # x\"; $z" << "$z" << int(Ident);
    QTest::newRow("escaped single quote") << "print 'it\\'s'; $z" << "'it\\'s'" << int(SqString);
    // The Perl text is "a\\", whose two backslashes escape each other. The following quote
    // therefore closes the string and "$z" is code.
    QTest::newRow("escaped backslash ends string") << "print \"a\\\\\"; $z" << "$z" << int(Ident);
    QTest::newRow("grave accents") << "my $l = `ls -l`;" << "`ls -l`" << int(BqString);
    QTest::newRow("hash key string") << "$h{'key'} = 1;" << "'key'" << int(SqString);
    // "$'" and "$`" are punctuation variables, not the start of a quote. The "$q" after each must
    // still be an identifier.
    QTest::newRow("$' is no string") << "print $'; $q" << "$'" << int(Special);
    QTest::newRow("after $'") << "print $'; $q" << "$q" << int(Ident);
    QTest::newRow("$` is no string") << "print $`; $q" << "$q" << int(Ident);
    QTest::newRow("hex") << "$x = 0x1F;" << "0x1F" << int(Hex);
    QTest::newRow("hex upper digits") << "$x = 0xDEADbeef;" << "0xDEADbeef" << int(Hex);
    QTest::newRow("binary") << "$x = 0b101;" << "0b101" << int(Int);
    // A minus directly before digits after "=" belongs to the number, but between two terms, as in
    // "$a - $b", it is a Symbol.
    QTest::newRow("negative") << "$y = -42;" << "-42" << int(Int);
    QTest::newRow("minus operator") << "$y = $a - $b;" << "-" << int(Symbol);
    QTest::newRow("integer") << "$y = 42;" << "42" << int(Int);
    QTest::newRow("float") << "$z = 3.14;" << "3.14" << int(Float);
    QTest::newRow("negative float") << "$z = -0.5;" << "-0.5" << int(Float);
    QTest::newRow("exponent") << "$e = 1e10;" << "1e10" << int(Float);
    QTest::newRow("signed exponent") << "$e = 2.5E-3;" << "2.5E-3" << int(Float);
    // "1..10" is two integers and a range operator, not the float "1." followed by ".10".
    QTest::newRow("range start") << "for (1..10) {" << "1" << int(Int);
    QTest::newRow("range dots") << "for (1..10) {" << ".." << int(Symbol);
    QTest::newRow("range end") << "for (1..10) {" << "10" << int(Int);
    QTest::newRow("digits in name") << "$x1 = abc123;" << "$x1" << int(Ident);
    QTest::newRow("word with digits") << "$x1 = abc123;" << "abc123" << int(Ident);
    QTest::newRow("$ARGV") << "print $ARGV[0];" << "$ARGV" << int(Special);
    QTest::newRow("$ARGVX") << "print $ARGVX;" << "$ARGVX" << int(Ident);
    // Only "$1" is listed as Special; "$10" is expected as a plain identifier, as is "$ARGVX" next
    // to the special "$ARGV".
    QTest::newRow("$1") << "print $1;" << "$1" << int(Special);
    QTest::newRow("$10") << "print $10;" << "$10" << int(Ident);
    QTest::newRow("%ENV") << "print %ENV;" << "%ENV" << int(Special);
    QTest::newRow("$^W") << "$^W = 1;" << "$^W" << int(Special);
    QTest::newRow("${^WARNING_BITS}") << "print ${^WARNING_BITS};" << "${^WARNING_BITS}" << int(Special);
    QTest::newRow("ARGV bare") << "while (<ARGV>) {" << "ARGV" << int(Special);
    QTest::newRow("while") << "while (<ARGV>) {" << "while" << int(Reserved);
    QTest::newRow("redo") << "redo;" << "redo" << int(Reserved);
    QTest::newRow("require") << "require CGI;" << "require" << int(Function);
    // "$größe" is 8 bytes in UTF-8 ($, g, r, two for ö, two for ß, e). All 8 must carry Ident, so
    // non-ASCII bytes must not split the name.
    QTest::newRow("non-ASCII name") << "my $größe = 1;" << "$größe" << int(Ident);
    QTest::newRow("non-ASCII in string") << "print \"größe\";" << "\"größe\"" << int(DqString);
}

// Styles one line fully, then compares the token's bytes with the expected style. The token is
// located in the UTF-8 bytes because Scintilla styles bytes.
void PerlLexerTest::tokenStyles()
{
    QFETCH(QString, line);
    QFETCH(QString, token);
    QFETCH(int, fontId);
    Editor e;
    e.setText(line);
    e.colourAll();
    const QByteArray bytes = line.toUtf8();
    const QByteArray tok = token.toUtf8();
    const int at = int(bytes.indexOf(tok));
    // Catches a row whose token was mistyped, which would otherwise compare styles at position -1.
    QVERIFY2(at >= 0, "token not in line");
    const int expected = e.lexer.styleForFontId(fontId);
    QCOMPARE(e.styles(at, int(tok.size())), repeated(expected, int(tok.size())));
}

// The script-window scheme treats words differently from the Perl scheme. In "redo; our $x;
// foreach", offset 0 is "redo" (Function here, Reserved in the Perl scheme), 6 is "our" and 14 is
// "foreach".
void PerlLexerTest::scriptWindowScheme_movesRedoToFunctions()
{
    Editor e(nv::builtinScriptWindowScheme());
    e.setText(QStringLiteral("redo; our $x; foreach"));
    e.colourAll();
    QCOMPARE(e.styleAt(0), e.lexer.styleForFontId(Function));
    QCOMPARE(e.styleAt(6), e.lexer.styleForFontId(Ident));  // "our" is no keyword there
    QCOMPARE(e.styleAt(14), e.lexer.styleForFontId(Reserved));
}

// Like tokenStyles, but over several lines. The token is looked up only in the given line, so it
// may appear earlier in the text.
void PerlLexerTest::continuedStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("fontId");

    const QString backslash = QStringLiteral("print \"abc\\\n def\"; $x\nprint 1;\n");
    QTest::newRow("backslash: first line to its end") << backslash << 0 << "\"abc\\" << int(DqString);
    QTest::newRow("backslash: string goes on") << backslash << 1 << " def\"" << int(DqString);
    QTest::newRow("backslash: string closes") << backslash << 1 << ";" << int(Symbol);
    QTest::newRow("backslash: code after") << backslash << 1 << "$x" << int(Ident);
    QTest::newRow("backslash: next line plain") << backslash << 2 << "print" << int(Function);

    // Two continued lines in one single-quoted string. After it closes, the lone "q" before ";" is
    // expected in the QuoteOp style.
    const QString twice = QStringLiteral("$s = 'a\\\nb\\\nc' . q;\n");
    QTest::newRow("two continuations: middle") << twice << 1 << "b\\" << int(SqString);
    QTest::newRow("two continuations: last") << twice << 2 << "c'" << int(SqString);
    QTest::newRow("two continuations: after") << twice << 2 << "q" << int(QuoteOp);

    // Perl's quotes go on over line ends until they close, whatever the scheme calls them.
    const QString plain = QStringLiteral("print \"abc\n$x = 1; # c\n\";\nprint;\n");
    // Without any backslash, the double-quoted string still spans the line end. The "#" and "$x"
    // on the second line are string text, and the lone quote on the third line closes it.
    QTest::newRow("plain: first line string") << plain << 0 << "\"abc" << int(DqString);
    QTest::newRow("plain: goes on over the line end") << plain << 1 << "$x = 1; # c" << int(DqString);
    QTest::newRow("plain: closes") << plain << 2 << "\"" << int(DqString);
    QTest::newRow("plain: code after") << plain << 3 << "print" << int(Function);

    // With CR LF line ends, the backslash is followed by two bytes before the next line. The
    // string must still go on, and the line after it must be code.
    const QString crlf = QStringLiteral("print \"a\\\r\nb\";\r\nprint;\r\n");
    QTest::newRow("CR LF continuation") << crlf << 1 << "b\"" << int(DqString);
    QTest::newRow("CR LF after") << crlf << 2 << "print" << int(Function);

    // The Perl text ends in "a\\" at the line end. The backslashes escape each other, but the
    // string is still open, so "print;" is string text until the quote on the third line. The
    // "while" after it is reserved.
    const QString escapedEnd = QStringLiteral("print \"a\\\\\nprint;\n\"; while\n");
    QTest::newRow("escaped backslash at end: still open") << escapedEnd << 1 << "print;" << int(DqString);
    QTest::newRow("escaped backslash at end: closes") << escapedEnd << 2 << "while" << int(Reserved);
}

// Same columns as continuedStrings_data, covering here-documents, POD, data sections and the
// quote-like operators. The introducer, body and terminator of each here-document are expected in
// the style of the string kind it opens.
void PerlLexerTest::perlConstructs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("fontId");

    const QString dq = QStringLiteral("print <<\"END\";\nmy $x; # not a comment\nEND\nprint 1;\n");
    QTest::newRow("<<\"END\": introducer") << dq << 0 << "<<\"END\"" << int(DqString);
    QTest::newRow("<<\"END\": body") << dq << 1 << "my $x; # not a comment" << int(DqString);
    QTest::newRow("<<\"END\": terminator") << dq << 2 << "END" << int(DqString);
    QTest::newRow("<<\"END\": code after") << dq << 3 << "print" << int(Function);
    // A single-quoted terminator makes the body SqString, so the keyword, braces and quotes inside
    // are plain text.
    const QString sq = QStringLiteral("print <<'EOT';\nif (1) { 'x' }\nEOT\n$y = 2;\n");
    QTest::newRow("<<'EOT': body") << sq << 1 << "if (1) { 'x' }" << int(SqString);
    QTest::newRow("<<'EOT': code after") << sq << 3 << "$y" << int(Ident);
    // A bare <<HTML introducer leaves the rest of its own line as code, so "x" there is an
    // ordinary string. The body starts on the next line. " END" is neither indented-allowed nor
    // the terminator, so it stays body text.
    const QString bare = QStringLiteral("print STDOUT <<HTML, \"x\";\n<p>for</p>\n END\nHTML\nforeach\n");
    QTest::newRow("<<HTML: rest of the line") << bare << 0 << "\"x\"" << int(DqString);
    QTest::newRow("<<HTML: body") << bare << 1 << "<p>for</p>" << int(DqString);
    QTest::newRow("<<HTML: an indented terminator is text") << bare << 2 << " END" << int(DqString);
    QTest::newRow("<<HTML: code after") << bare << 4 << "foreach" << int(Reserved);
    // With <<~ the terminator may be indented: "    EOT" ends the body and the indented "while"
    // after it is code again.
    const QString tilde = QStringLiteral("    print <<~EOT;\n      while\n    EOT\n    while\n");
    QTest::newRow("<<~EOT: body") << tilde << 1 << "while" << int(DqString);
    QTest::newRow("<<~EOT: indented terminator") << tilde << 2 << "EOT" << int(DqString);
    QTest::newRow("<<~EOT: code after") << tilde << 3 << "while" << int(Reserved);
    // Two here-docs opened on one line have consecutive bodies. The first runs up to "A", the
    // second up to "B" in its own single-quoted style, and only after that is "use" a keyword.
    const QString two = QStringLiteral("f(<<A, <<'B');\nuse\nA\nuse\nB\nuse\n");
    QTest::newRow("two here-docs: first body") << two << 1 << "use" << int(DqString);
    QTest::newRow("two here-docs: second body") << two << 3 << "use" << int(SqString);
    QTest::newRow("two here-docs: code after") << two << 5 << "use" << int(Reserved);
    // "1 << 2" with a blank after "<<" is a shift, so the next line stays code.
    QTest::newRow("shift is no here-doc") << QStringLiteral("$x = 1 << 2;\nuse\n") << 1 << "use" << int(Reserved);

    // A line starting with "=head1" opens POD, which runs over the blank line and the code-like
    // text up to and including "=cut"; the line after is code.
    const QString pod = QStringLiteral("=head1 NAME\n\nmy $x = 'foo'; # sub\n=cut\nmy $y;\n");
    QTest::newRow("POD: directive") << pod << 0 << "=head1 NAME" << int(Comment);
    QTest::newRow("POD: text") << pod << 2 << "my $x = 'foo'; # sub" << int(Comment);
    QTest::newRow("POD: =cut") << pod << 3 << "=cut" << int(Comment);
    QTest::newRow("POD: code after") << pod << 4 << "my" << int(Reserved);
    // Everything after __END__ or __DATA__ is comment to the end of the text, even unbalanced
    // quotes that would otherwise open strings.
    const QString end = QStringLiteral("print 1;\n__END__\nfor my $x 'a\n\"b\n");
    QTest::newRow("__END__ itself") << end << 1 << "__END__" << int(Comment);
    QTest::newRow("after __END__") << end << 2 << "for my $x 'a" << int(Comment);
    QTest::newRow("__DATA__ to the end") << QStringLiteral("1;\n__DATA__\nx\nwhile \"y\n") << 3 << "while \"y"
                                         << int(Comment);

    // For s, m, tr, y, q, qq, qw, qr and qx, the delimited parts and any trailing modifiers take
    // the string style. The operator word keeps QuoteOp, and a "#" or "'" inside is neither
    // comment nor quote.
    QTest::newRow("s with #") << QStringLiteral("s/#/-/g; $z") << 0 << "/#/-/g" << int(DqString);
    QTest::newRow("after s with #") << QStringLiteral("s/#/-/g; $z") << 0 << "$z" << int(Ident);
    QTest::newRow("m with apostrophe") << QStringLiteral("if ($t =~ m/don't/) { $z }") << 0 << "/don't/"
                                       << int(DqString);
    QTest::newRow("after m with apostrophe") << QStringLiteral("if ($t =~ m/don't/) { $z }") << 0 << "$z"
                                             << int(Ident);
    QTest::newRow("bare pattern with apostrophe") << QStringLiteral("if ($t =~ /don't/i) { $z }") << 0
                                                  << "/don't/i" << int(DqString);
    // After a term, "/" is division, so the "#" later on the line starts a real comment.
    QTest::newRow("division is no pattern") << QStringLiteral("$r = $a / $b; # c") << 0 << "# c" << int(Comment);
    // Bracketing delimiters nest: in "{a{1}#}" the inner braces are balanced, so only the outer
    // "}" ends the first part.
    QTest::newRow("s with braces") << QStringLiteral("s{a{1}#}{b}gx; $z") << 0 << "{a{1}#}{b}gx" << int(DqString);
    // Blanks may separate the operator from its delimiter and the two parts of a bracketed s from
    // each other.
    QTest::newRow("s with braces and blanks") << QStringLiteral("s {a} {'b'}e; $z") << 0 << "{'b'}e"
                                              << int(DqString);
    QTest::newRow("tr") << QStringLiteral("tr/a-z'/A-Z\"/; $z") << 0 << "/a-z'/A-Z\"/" << int(DqString);
    QTest::newRow("y with brackets") << QStringLiteral("y[#][x]; $z") << 0 << "[#][x]" << int(DqString);
    QTest::newRow("q with #") << QStringLiteral("q#it's#; $z") << 0 << "#it's#" << int(SqString);
    QTest::newRow("after q with #") << QStringLiteral("q#it's#; $z") << 0 << "$z" << int(Ident);
    QTest::newRow("qq with parentheses") << QStringLiteral("qq(a (b) \"c); $z") << 0 << "(a (b) \"c)"
                                         << int(DqString);
    QTest::newRow("qw with angle brackets") << QStringLiteral("qw<a #b>; $z") << 0 << "<a #b>" << int(SqString);
    QTest::newRow("qr with !") << QStringLiteral("qr!#'!x; $z") << 0 << "!#'!x" << int(DqString);
    QTest::newRow("qx with braces") << QStringLiteral("qx{ls '#'}; $z") << 0 << "{ls '#'}" << int(BqString);
    QTest::newRow("operator word keeps its style") << QStringLiteral("qw(a b);") << 0 << "qw" << int(QuoteOp);
    // A bracketed qw spans lines. The "#" and apostrophe inside are list text, and the closing ")"
    // on its own line is still part of it.
    const QString qwLines = QStringLiteral("my @w = qw(\n  a # b\n  it's\n);\nprint;\n");
    QTest::newRow("qw over lines: inside") << qwLines << 1 << "  a # b" << int(SqString);
    QTest::newRow("qw over lines: close") << qwLines << 3 << ")" << int(SqString);
    QTest::newRow("qw over lines: code after") << qwLines << 4 << "print" << int(Function);
    // "q #c" with a blank before "#" is not a quote with "#" delimiters: the "#" starts a comment.
    QTest::newRow("blank then # is a comment") << QStringLiteral("print q #c\n") << 0 << "#c" << int(Comment);
    // A word like y, s or q used as a hash key, before "=>", as the file test "-s" or as a method
    // name after "->" is no quote operator. The rest of the line must be styled as if the letter
    // were an ordinary word.
    QTest::newRow("hash key y") << QStringLiteral("$h{y} = 'a'; # c") << 0 << "# c" << int(Comment);
    QTest::newRow("y =>") << QStringLiteral("(y => 1, s => 2); # c") << 0 << "# c" << int(Comment);
    QTest::newRow("file test -s") << QStringLiteral("if (-s $f) { 1 } # c") << 0 << "# c" << int(Comment);
    QTest::newRow("method ->s") << QStringLiteral("$o->s('x'); # c") << 0 << "'x'" << int(SqString);
}

// QFETCH reads the current row of whichever _data slot fed this test, so perlConstructs_data rows
// are checked by the same body as continuedStrings.
void PerlLexerTest::perlConstructs()
{
    continuedStrings();
}

// One-line traps of real Perl: the kind (c code, m comment, s string or pattern) every non-blank byte
// of the given line must have. A highlighter that takes the trap the wrong way colours that line as
// a string (or as code inside what is one).
void PerlLexerTest::traps_data()
{
    // Each row gives a text, the line to check and one letter per byte of that line. c is any
    // non-comment, non-string style, m is comment, s is one of the three string styles, and a
    // blank marks a space or tab.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("kinds");  // one letter per byte of the line, a blank for white space

    // Most traps put this line after the trap line. If the lexer misread the trap and left a
    // string or pattern open, the apostrophe in "it's" or the carried state would turn these bytes
    // into 's'. The expected kinds are 8 c for "foo($x);", blank, m for "#", blank, then 4 m.
    const QString next = QStringLiteral("foo($x); # it's\n");
    const QString code = QStringLiteral("cccccccc m mmmm");
    auto after = [&](const char* name, const char* trap) {
        QTest::newRow(name) << QString::fromUtf8(trap) + QLatin1Char('\n') + next << 1 << code;
    };
    // After a term, "//" is defined-or, not an empty pattern, whatever the term is: variable,
    // subscript, built-in call, function call or line read.
    after("defined-or", "my $d = $e // 0;");
    after("defined-or assignment", "$h{x} //= 'it';");
    after("defined-or after a subscript", "my $v = $h->{k} // die 'x';");
    after("defined-or after shift", "my $x = shift // 0;");
    after("defined-or after a call", "my $n = f($y) // g();");
    // Built-ins that take no argument, constants, brackets, numbers, "$#a", file tests, method
    // calls and "++" all end a term, so the "/" after them is division.
    after("division after a built-in term", "my $m = time / 60;");
    after("division after wantarray", "my $w = wantarray / 2;");
    after("division after a constant", "my $r = PI / 2;");
    after("division after a bracket", "my $r = ($a + $b) / 2; # /");
    after("division after a number", "my $r = 10 / $n;");
    after("division after $#", "my $h = $#a / 2;");
    after("division after a file test", "my $k = -s $f / 1024;");
    after("division after a method", "my $k = $o->time / 2;");
    after("division after ++", "my $k = $i++ / 2;");
    after("division assignment", "$x /= 2;");
    after("hash key s", "my $v = $h{s} / 2;");
    // Here "s" is the name of an array in "$#s", not the substitution operator.
    after("last index of @s", "$i = $#s;");
    after("defined-or after a line read", "my $out = <PSQL> // error 'x';");
    after("defined-or after <$fh>", "my $l = <$fh> // '';");
    // "<" and ">" used as comparisons must not be paired into a <...> line read.
    after("less than is no line read", "if ($n < 2 and $m > 1) { 1 }");
    // The old package separator "'" in "$main'foo" and "&main'bar" is part of the name, not the
    // start of a string.
    after("old package separator", "$x = $main'foo; &main'bar(1);");
    after("a quote after a keyword", "print'hi';");
    // After split, if, and, length or a keyword, "/" begins a pattern, including the empty pattern
    // "//" after split.
    after("pattern after split", "my @f = split /,/, $line;");
    after("pattern after if", "print if /x'y/;");
    after("pattern after and", "$x and /'/;");
    after("empty pattern", "my @c = split //, $w;");
    after("pattern after length", "my $n = length /'/;");
    // Commas and semicolons may be delimiters too. The operator must take its delimiter from the
    // byte that follows it, even one that usually ends a statement.
    after("s with commas", "$man =~ s,/+,::,g;");
    after("m with semicolons", "if ($x =~ m;^\\s*$;x) { 1 }");
    after("qw with commas", "my @w = qw,~ ! ^ ' ,;");
    after("tr with commas", "$x =~ tr,a-z',A-Z\",;");
    after("y with semicolons", "$x =~ y;a;b;;");
    // A bracketed first part may be followed by a second part with a different, unbracketed
    // delimiter.
    after("s{}/ /", "$x =~ s{a}/'/;");
    // Punctuation variables such as $", $; and $, carry a quote or separator as their second
    // character, which must not open a string.
    after("list separator", "local $\" = \", \";");
    after("subscript separator", "local $; = \"'\";");
    after("output separator", "local $, = '\"';");
    after("$' and $`", "print $', $`;");
    after("caret variable", "print $^W, $^O;");
    // After sub, "y" and "s" are names being declared, so their braces are a block.
    after("sub named y", "sub y { 1 }");
    after("sub named s", "sub s { 1 }");
    after("y =>", "my %h = (y => 1);");
    after("q in a hash", "$h{q} = 'x';");
    after("division after a postfix last index", "my $h = $r->$#* / 2;");
    after("division after a postfix array", "my $n = $r->@* / 2;");
    after("division after $#{}", "my $h = $#{$r} / 2;");
    after("division after ${}", "my $h = ${$r} / 2;");
    // A <...> right after a block's closing brace is a glob. The slashes and letters inside must
    // not start a pattern or a substitution, whatever the path holds.
    after("glob after a block", "my @d = grep { -d } <$root/a/b/*>;");
    after("glob after a block, one slash", "my @d = map { $_ } <$root/*>;");
    after("glob after a block, a built-in's name in the path", "my @d = grep { -d } <$root/log/*>;");
    after("glob after a block, s in the path", "my @d = grep { -f } <$root/s/*.pl>;");
    after("less than after a subscript", "if ($h{n} < 2 and $m > 1) { 1 }");
    // Blanks or a tab between a quote-like operator and its delimiter must not hide the delimiter,
    // including "<", "(", "{" and "=".
    after("s with blanks before <>", "$x =~ s <a>{b}g;");
    after("s with blanks before <> and a quote", "$x =~ s <\"a>{b}g;");
    after("q with blanks before <> and a quote", "my $v = q <x\"y>;");
    after("qq with blanks before <>", "my $v = qq <x'y>;");
    after("tr with blanks before both <>", "$x =~ tr <a-z'> <A-Z>;");
    after("y with blanks before <>", "$x =~ y <a\"> <b>;");
    after("m with blanks before <>", "print if $x =~ m <'>;");
    after("qw with a tab before <>", "my @w = qw\t<' \">;");
    after("s with blanks before {} and a quote", "$x =~ s {'}{b}g;");
    after("q with blanks before ()", "my $v = q (x'y);");
    after("q with blanks before =", "my $v = q =x'y=;");
    after("line read after less than", "if ($n < 2) { my $l = <FH>; }");

    // Traps checked on their own line with explicit kinds. In "my $v = q <x\"y>;" the operator "q"
    // counts as c, and the five bytes "<x\"y>" are s before the final ";" c.
    QTest::newRow("q with blanks before <>: its own line")
        << QStringLiteral("my $v = q <x\"y>;\n") << 0 << QStringLiteral("cc cc c c sssssc");
    QTest::newRow("tr with blanks before both <>: its own line")
        << QStringLiteral("tr <a-z> <A-Z>;\n") << 0 << QStringLiteral("cc sssss sssssc");
    // A comparison followed by a real line read on one line: "<FH>" is code, not a string.
    QTest::newRow("less than and a line read: its own line")
        << QStringLiteral("$n < $m and <FH>;\n") << 0 << QStringLiteral("cc c cc ccc ccccc");
    QTest::newRow("list separator: its own line")
        << QStringLiteral("local $\" = \", \";\n") << 0 << QStringLiteral("ccccc cc c ss sc");
    // The opening comma after "qw" is already string-styled, while "qw" itself is c. Everything to
    // the closing comma is s, and the final ";" is c.
    QTest::newRow("qw with commas: its own line")
        << QStringLiteral("my @w = qw,~ ! ^ ' ,;\n") << 0 << QStringLiteral("cc cc c ccss s s s sc");
    QTest::newRow("s with commas: its own line")
        << QStringLiteral("$man =~ s,/+,::,g; # x\n") << 0 << QStringLiteral("cccc cc cssssssssc m m");
    // The term ends one line and the "/" starts the next. The "after a term" state must be carried
    // over the line end, or "/" would open a pattern reaching the apostrophe in the comment.
    QTest::newRow("division at the next line's start")
        << QStringLiteral("my $avg = $sum\n    / $n; # '\n") << 1 << QStringLiteral("    c ccc m m");
    QTest::newRow("division at the next line's start after a subscript")
        << QStringLiteral("my $avg = $h{total}\n    / $h{count}; # '\n") << 1 << QStringLiteral("    c cccccccccc m m");
    QTest::newRow("division at the next line's start after ->[]{}")
        << QStringLiteral("my $avg = $r->[0]{total}\n    / $n; # '\n") << 1 << QStringLiteral("    c ccc m m");
    QTest::newRow("division at the next line's start after $$r{}")
        << QStringLiteral("my $avg = $$r{total}\n    / $n; # '\n") << 1 << QStringLiteral("    c ccc m m");
    // "<<1" and ">>3" are shifts, not a here-doc introducer or a line read. Only the quoted '@'
    // and 'n' are strings.
    QTest::newRow("shift is no line read")
        << QStringLiteral("my $k = unpack('@'.($j<<1).'n', $d)>>3;\n") << 0
        << QStringLiteral("cc cc c cccccccssscccccccccsssc ccccccc");
    QTest::newRow("shift with blanks is no line read")
        << QStringLiteral("$r -= (1 << 32) if ($t eq \"l\" && $r >= 1 << 31);\n") << 0
        << QStringLiteral("cc cc cc cc ccc cc ccc cc sss cc cc cc c cc cccc");
    // A "/" starting the line after a block's closing brace begins a pattern, unlike "/" after a
    // closing parenthesis, which is division.
    QTest::newRow("pattern after a block that ends a line")
        << QStringLiteral("if (1) { $h{x} }\n/'/ and f();\n") << 1 << QStringLiteral("sss ccc cccc");
    // "q" ends its line and its "{" delimiter comes on the next. The string runs to "}", and the
    // line after is code again.
    QTest::newRow("q at a line's end: its delimiter on the next line")
        << QStringLiteral("my $s = q\n{it's # x};\nfoo($x); # it's\n") << 1 << QStringLiteral("sssss s ssc");
    QTest::newRow("q at a line's end: after it")
        << QStringLiteral("my $s = q\n{it's # x};\nfoo($x); # it's\n") << 2 << code;
    QTest::newRow("qq, a blank line, then its delimiter")
        << QStringLiteral("my $s = qq\n\n  (it's);\nfoo($x); # it's\n") << 2 << QStringLiteral("  ssssssc");
    // Between "q" and its delimiter, a "#" after a blank is a real comment. The "(" on the next
    // line then opens the string.
    QTest::newRow("q and a comment: the comment")
        << QStringLiteral("print q #c'\n(x), 1;\nfoo($x); # it's\n") << 0 << QStringLiteral("ccccc c mmm");
    QTest::newRow("q and a comment: its delimiter on the next line")
        << QStringLiteral("print q #c'\n(x), 1;\nfoo($x); # it's\n") << 1 << QStringLiteral("sssc cc");
    QTest::newRow("qw, a comment line, then its delimiter: the comment")
        << QStringLiteral("my @a = qw\n# it's\n(p q);\nfoo($x); # it's\n") << 1 << QStringLiteral("m mmmm");
    QTest::newRow("qw, a comment line, then its delimiter: the list")
        << QStringLiteral("my @a = qw\n# it's\n(p q);\nfoo($x); # it's\n") << 2 << QStringLiteral("ss ssc");
    QTest::newRow("s{} and a comment between its parts")
        << QStringLiteral("s{a'} # it's\n  {b}x;\nfoo($x); # it's\n") << 1 << QStringLiteral("  ssssc");
    // "y" at a line's end followed by "=>" on the next line is a hash key, so that line is code
    // and comment.
    QTest::newRow("y at a line's end, then =>")
        << QStringLiteral("my %h = (y\n => 1); # it's\nfoo($x); # it's\n") << 1 << QStringLiteral(" cc ccc m mmmm");
    // A "=cut" at a line start when no POD is open opens POD instead, which then runs to the next
    // "=cut".
    QTest::newRow("lone =cut: POD to the next =cut")
        << QStringLiteral("=cut\nfoo($x); # it's\n=cut\nfoo($x); # it's\n") << 1 << QStringLiteral("mmmmmmmm m mmmm");
    QTest::newRow("lone =cut: code after the next =cut")
        << QStringLiteral("=cut\nfoo($x); # it's\n=cut\nfoo($x); # it's\n") << 3 << code;
    // An odd number of slashes inside the glob would leave a pattern open if they were read as
    // delimiters. The whole line must stay code.
    QTest::newRow("glob after a block, an odd number of slashes: its own line")
        << QStringLiteral("my @d = grep { -d } <$root/local/lib/x/*>;\n") << 0
        << QStringLiteral("cc cc c cccc c cc c cccccccccccccccccccccc");
    QTest::newRow("pattern after a block")
        << QStringLiteral("if (1) { 1 }\n/'/ and f();\n") << 1 << QStringLiteral("sss ccc cccc");
    // From "format NAME =" to the lone "." line, picture and argument lines are string text. Names
    // with "::" open a format too.
    QTest::newRow("format: body")
        << QStringLiteral("format STDOUT =\n@<<< # '\n$x\n.\nfoo($x); # it's\n") << 1 << QStringLiteral("ssss s s");
    QTest::newRow("format: argument line")
        << QStringLiteral("format STDOUT =\n@<<< # '\n$x\n.\nfoo($x); # it's\n") << 2 << QStringLiteral("ss");
    QTest::newRow("format: after its end")
        << QStringLiteral("format STDOUT =\n@<<< # '\n$x\n.\nfoo($x); # it's\n") << 4 << code;
    QTest::newRow("format named with ::")
        << QStringLiteral("format Foo::TOP =\ntext\n.\nfoo($x); # it's\n") << 3 << code;
    // Single- and double-quoted strings spanning lines, with "#" and the other quote character
    // inside, must not leak their state past the line where they close.
    QTest::newRow("string over lines: inside")
        << QStringLiteral("push(@m, '\n  # no comment, \"\n');\nfoo($x); # it's\n") << 1
        << QStringLiteral("  s ss ssssssss s");
    QTest::newRow("string over lines: after")
        << QStringLiteral("push(@m, '\n  # no comment, \"\n');\nfoo($x); # it's\n") << 3 << code;
    QTest::newRow("HTML over lines: inside")
        << QStringLiteral("print \"<p>\n<a href='x'>#</a>\n\";\nfoo($x); # it's\n") << 1
        << QStringLiteral("ss ssssssssssssss");
    QTest::newRow("HTML over lines: after")
        << QStringLiteral("print \"<p>\n<a href='x'>#</a>\n\";\nfoo($x); # it's\n") << 3 << code;
    QTest::newRow("s{} over lines: second part")
        << QStringLiteral("s{a'}\n  {b#}x;\nfoo($x); # it's\n") << 1 << QStringLiteral("  sssssc");
    QTest::newRow("s{} over lines: after")
        << QStringLiteral("s{a'}\n  {b#}x;\nfoo($x); # it's\n") << 2 << code;
    QTest::newRow("m{} over lines: inside")
        << QStringLiteral("m{\n  a # '\n}x;\nfoo($x); # it's\n") << 1 << QStringLiteral("  s s s");
    QTest::newRow("m{} over lines: after") << QStringLiteral("m{\n  a # '\n}x;\nfoo($x); # it's\n") << 3 << code;
    // Here-doc terminators holding the 0x1F byte, digits or a colon must still be matched exactly,
    // so the body ends on the right line.
    const QString unit = QStringLiteral("\x1f");
    QTest::newRow("here-doc with 0x1F: body")
        << QStringLiteral("print <<\"A%1B\";\nfoo($x); # it's\nA%1B\nfoo($x); # it's\n").arg(unit) << 1
        << QStringLiteral("ssssssss s ssss");
    QTest::newRow("here-doc with 0x1F: after")
        << QStringLiteral("print <<\"A%1B\";\nfoo($x); # it's\nA%1B\nfoo($x); # it's\n").arg(unit) << 3 << code;
    QTest::newRow("two here-docs with 0x1F and digits: second body")
        << QStringLiteral("f(<<'%1', <<\"2:%1\");\nx\n%1\nfoo($x); # it's\n2:%1\nfoo($x); # it's\n").arg(unit)
        << 3 << QStringLiteral("ssssssss s ssss");
    QTest::newRow("two here-docs with 0x1F and digits: after")
        << QStringLiteral("f(<<'%1', <<\"2:%1\");\nx\n%1\nfoo($x); # it's\n2:%1\nfoo($x); # it's\n").arg(unit)
        << 5 << code;
}

// Reduces the checked line to one letter per byte and compares with the expected kinds. The line
// end bytes are left out by stopping at SCI_GETLINEENDPOSITION.
void PerlLexerTest::traps()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, kinds);
    Editor e;
    e.setText(text);
    e.colourAll();
    const int comment = e.lexer.styleForFontId(Comment);
    const QList<int> strings = {e.lexer.styleForFontId(DqString), e.lexer.styleForFontId(SqString),
                                e.lexer.styleForFontId(BqString)};
    QString got;
    const int start = e.lineStart(line);
    const int end = int(e.ed.SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    for (int pos = start; pos < end; ++pos) {
        const int style = e.styleAt(pos);
        const char byte = char(e.ed.SendScintilla(SB::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
        // A space or tab is always a blank, whatever its style, so the kinds string needs no
        // letter for the white space between tokens.
        got += byte == ' ' || byte == '\t'
                   ? QLatin1Char(' ')
                   : style == comment ? QLatin1Char('m') : strings.contains(style) ? QLatin1Char('s') : QLatin1Char('c');
    }
    QCOMPARE(got, kinds);
}

// The here-documents still open at a line's end are kept in the line state whatever bytes their
// terminators hold.
void PerlLexerTest::hereDocState_keepsAnyTerminator_data()
{
    // Each row gives the terminators of two here-documents that are open at once. The encoded line
    // state must carry them byte for byte.
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::newRow("plain") << QByteArray("END") << QByteArray("EOT");
    QTest::newRow("unit separator") << QByteArray("A\x1f" "B") << QByteArray("\x1f");
    QTest::newRow("digits and colon") << QByteArray("12:3") << QByteArray(":");
    QTest::newRow("empty") << QByteArray("") << QByteArray("x");
    // The explicit length keeps the embedded NUL; without it QByteArray would stop at the NUL and
    // the terminator would be "a".
    QTest::newRow("NUL and high bytes") << QByteArray("a\0b", 3) << QByteArray("\xff\xfe");
}

// The first doc is marked Literal and the second indented; all other fields keep their defaults.
// Encoding then decoding must give an equal vector.
void PerlLexerTest::hereDocState_keepsAnyTerminator()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    using namespace nv::perlsyntax;
    std::vector<HereDoc> docs(2);
    docs[0].terminator = first.toStdString();
    docs[0].kind = QuoteKind::Literal;
    docs[1].terminator = second.toStdString();
    docs[1].indented = true;
    std::vector<HereDoc> back;
    QVERIFY(decode(encode(docs), &back));
    QVERIFY(back == docs);
    // A damaged state is refused, not misread.
    std::string cut = encode(docs);
    // Dropping the last byte must make decode report failure rather than return a shorter or
    // altered list.
    cut.pop_back();
    if (!second.isEmpty()) QVERIFY(!decode(cut, &back));
}

// Typing the introducer of a here-document turns the following lines into its body, and removing
// it turns them back into code.
void PerlLexerTest::hereDocOpenedByTyping_restylesTheBody()
{
    // Works through painting only, as an editor would. Inserting "<<END" at byte 6 turns "print ;"
    // into "print <<END;", so the 14 bytes of "my $x = 1; # c" become here-doc body. The "END"
    // line closes it, and "foreach" after it stays Reserved.
    Editor e;
    e.setText(QStringLiteral("print ;\nmy $x = 1; # c\nEND\nforeach\n"));
    e.paint();
    const int reserved = e.lexer.styleForFontId(Reserved);
    const int dq = e.lexer.styleForFontId(DqString);
    QCOMPARE(e.styleAt(e.lineStart(1)), reserved);
    e.ed.SendScintilla(SB::SCI_INSERTTEXT, 6UL, "<<END");
    e.paint();
    QCOMPARE(e.styles(e.lineStart(1), 14), repeated(dq, 14));
    QCOMPARE(e.styleAt(e.lineStart(3)), reserved);
    // Deleting the same 5 bytes restores the original line. The second line must go back to code,
    // with its "#" at offset 11 a comment again.
    e.ed.SendScintilla(SB::SCI_DELETERANGE, 6UL, 5L);
    e.paint();
    QCOMPARE(e.styleAt(e.lineStart(1)), reserved);
    QCOMPARE(e.styleAt(e.lineStart(1) + 11), e.lexer.styleForFontId(Comment));
}

// In the script editor, which follows changes through the notifications sent before them: typed
// keys open a here-document, undo and redo close and open it again, and the lines below follow.
void PerlLexerTest::scriptEditor_typingAndUndo_restyleTheFollowingLines()
{
    // Uses the application's editor instead of a bare QScintilla. The widget is shown so that key
    // clicks and painting reach it.
    nv::ScriptEditor ed;
    PerlLexer lexer;
    ed.setHighlighter(&lexer);
    ed.resize(700, 400);
    ed.loadText(QStringLiteral("print ;\nmy $x = 1; # c\nEND\nforeach\n"));
    ed.show();
    ed.grab();
    // Style at a line and byte column of that line.
    auto styleAt = [&](int line, int column) {
        const long pos = ed.SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + column;
        return int(ed.SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    };
    const int reserved = lexer.styleForFontId(Reserved);
    const int dq = lexer.styleForFontId(DqString);
    QCOMPARE(styleAt(1, 0), reserved);
    ed.moveCaret(0, 6);
    QTest::keyClicks(&ed, QStringLiteral("<<END"));
    // Lets queued work triggered by the key events run before the styles are read.
    QCoreApplication::processEvents();
    ed.grab();
    QCOMPARE(ed.lineText(0), QStringLiteral("print <<END;"));
    QCOMPARE(styleAt(1, 0), dq);
    QCOMPARE(styleAt(1, 11), dq);
    QCOMPARE(styleAt(3, 0), reserved);
    QVERIFY(ed.isTextModified());
    // Undoes every step; the line text check after it shows the loaded text itself is not undone.
    while (ed.isUndoAvailable())
        ed.undo();
    QCoreApplication::processEvents();
    ed.grab();
    QCOMPARE(ed.lineText(0), QStringLiteral("print ;"));
    QCOMPARE(styleAt(1, 0), reserved);
    QCOMPARE(styleAt(1, 11), lexer.styleForFontId(Comment));
    while (ed.isRedoAvailable())
        ed.redo();
    QCoreApplication::processEvents();
    ed.grab();
    QCOMPARE(ed.lineText(0), QStringLiteral("print <<END;"));
    QCOMPARE(styleAt(1, 0), dq);
    QCOMPARE(styleAt(2, 0), dq);
    QCOMPARE(styleAt(3, 0), reserved);
    // Detaches the lexer before the stack unwinds; it is declared after the editor and is
    // destroyed first.
    ed.setHighlighter(nullptr);
}

// Finds the token in the given line's UTF-8 bytes and adds the line's start position. The match is
// the first one in that line, not in the whole text.
void PerlLexerTest::continuedStrings()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, token);
    QFETCH(int, fontId);
    Editor e;
    e.setText(text);
    e.colourAll();
    const QByteArray lineBytes = e.ed.text(line).toUtf8();
    const QByteArray tok = token.toUtf8();
    const int at = int(lineBytes.indexOf(tok));
    QVERIFY2(at >= 0, "token not in line");
    const int expected = e.lexer.styleForFontId(fontId);
    QCOMPARE(e.styles(e.lineStart(line) + at, int(tok.size())), repeated(expected, int(tok.size())));
}

// Moves the scheme's first single-line string delimiter into the spanning list, so the lexer
// follows the scheme's own multi-line rule.
void PerlLexerTest::multiLineStringScheme_carriesStateAcrossLines()
{
    nv::SyntaxScheme s = nv::builtinPerlScheme();
    nv::SyntaxBlock& b = s.syntaxBlocks[0];
    b.stringDelimiters.append(b.singleLineStringDelimiters.takeFirst());  // double quotes span lines
    Editor e(s);
    e.setText(QStringLiteral("print \"abc\nfoo # x\nbar\"; $y;\nprint 1;\n"));
    e.colourAll();
    const int str = e.lexer.styleForFontId(DqString);
    // All 7 bytes of "foo # x" are string. On the next line "bar\"" is 4 string bytes, and offset
    // 6 is "$y", an identifier after the close.
    QCOMPARE(e.styles(e.lineStart(1), 7), repeated(str, 7));
    QCOMPARE(e.styles(e.lineStart(2), 4), repeated(str, 4));
    QCOMPARE(e.styleAt(e.lineStart(2) + 6), e.lexer.styleForFontId(Ident));
    QCOMPARE(e.styleAt(e.lineStart(3)), e.lexer.styleForFontId(Function));
    // The line inside the open string carries a non-zero Scintilla line state, and the line after
    // the string has closed is back to 0.
    QVERIFY(e.ed.SendScintilla(SB::SCI_GETLINESTATE, 1UL) != 0);
    QCOMPARE(int(e.ed.SendScintilla(SB::SCI_GETLINESTATE, 3UL)), 0);
}

// 5000 lines but only one paint of a small window. The lexer must be asked for roughly the visible
// lines, fewer than 200, and the styled end must stay short of the text's length.
void PerlLexerTest::paintStylesVisibleTextOnly()
{
    Editor e;
    QString text;
    for (int i = 0; i < 5000; ++i) text += QStringLiteral("print \"line %1\"; # note\n").arg(i);
    e.setText(text);
    e.ed.show();
    const qint64 before = e.lexer.linesLexed();
    e.paint();
    const qint64 lexed = e.lexer.linesLexed() - before;
    QVERIFY2(lexed > 0 && lexed < 200, qPrintable(QString::number(lexed)));
    QVERIFY(e.endStyled() < e.length());
    QCOMPARE(e.styleAt(0), e.lexer.styleForFontId(Function));
}

// Everything is styled first, so later counts only show restyling. A one-byte insert far down must
// restyle a few lines, and the lines after keep their styles.
void PerlLexerTest::editInMiddle_restylesOnlyChangedLines()
{
    Editor e;
    QString text;
    for (int i = 0; i < 3000; ++i) text += QStringLiteral("my $v%1 = \"x\"; # c\n").arg(i);
    e.setText(text);
    e.ed.show();
    e.colourAll();
    QCOMPARE(e.endStyled(), e.length());
    e.ed.setFirstVisibleLine(1500);
    e.paint();

    const qint64 before = e.lexer.linesLexed();
    const int pos = e.lineStart(1510) + 3;
    e.ed.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(pos), "x");
    e.paint();
    const qint64 lexed = e.lexer.linesLexed() - before;
    QVERIFY2(lexed >= 1 && lexed < 100, qPrintable(QString::number(lexed)));
    // The lines after kept their styles and count as styled: the end needs no lexing.
    QCOMPARE(e.endStyled(), e.length());
    const qint64 beforeEnd = e.lexer.linesLexed();
    // Jumping to the end and painting lexes nothing more, because styling already reached the end
    // after the local restyle.
    e.ed.SendScintilla(SB::SCI_DOCUMENTEND);
    e.paint();
    QCOMPARE(e.lexer.linesLexed(), beforeEnd);
    QCOMPARE(e.styleAt(e.lineStart(2999)), e.lexer.styleForFontId(Reserved));
    QCOMPARE(e.styleAt(e.lineStart(2999) + 3), e.lexer.styleForFontId(Ident));
    QCOMPARE(e.styleAt(pos), e.lexer.styleForFontId(Ident));  // "$xv1510"

    // Two edits before one paint: the second one is restyled too.
    e.ed.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(e.lineStart(1505)), "#");
    e.ed.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(e.lineStart(2500)), "#");
    e.ed.setFirstVisibleLine(1500);
    e.paint();
    e.ed.setFirstVisibleLine(2495);
    e.paint();
    QCOMPARE(e.styleAt(e.lineStart(2500) + 5), e.lexer.styleForFontId(Comment));
    QCOMPARE(e.styleAt(e.lineStart(1505) + 5), e.lexer.styleForFontId(Comment));
}

// Each of the 2000 lines is "print 1; $v # }", 15 bytes. The brace in the comment only matters
// once a qq{ string is open.
void PerlLexerTest::editOpeningContinuation_restylesFollowingLinesWhileStateChanges()
{
    Editor e;
    QString text;
    for (int i = 0; i < 2000; ++i) text += QStringLiteral("print 1; $v # }\n");
    e.setText(text);
    e.ed.show();
    e.colourAll();
    e.ed.setFirstVisibleLine(0);
    e.paint();

    // Line 10 becomes print qq{  : its string goes on into line 11 up to the brace in the comment.
    const int from = e.lineStart(10) + 6;
    e.ed.SendScintilla(SB::SCI_DELETERANGE, static_cast<unsigned long>(from), long(e.lineStart(11) - 1 - from));
    e.ed.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(from), "qq{");
    const qint64 before = e.lexer.linesLexed();
    e.paint();
    const int str = e.lexer.styleForFontId(DqString);
    QCOMPARE(e.styles(e.lineStart(11), 15), repeated(str, 15));  // print 1; $v # }  inside the string
    // The line after the string is code again: "print" at 0 and "#" at 12. Restyling stops soon
    // after the state settles, well under 100 lines.
    QCOMPARE(e.styleAt(e.lineStart(12)), e.lexer.styleForFontId(Function));
    QCOMPARE(e.styleAt(e.lineStart(12) + 12), e.lexer.styleForFontId(Comment));
    QVERIFY(e.lexer.linesLexed() - before < 100);
    QCOMPARE(e.endStyled(), e.length());

    // Undo: line 11 is code again.
    e.ed.SendScintilla(SB::SCI_UNDO);
    e.ed.SendScintilla(SB::SCI_UNDO);
    e.paint();
    QCOMPARE(e.styleAt(e.lineStart(11)), e.lexer.styleForFontId(Function));
    QCOMPARE(e.styleAt(e.lineStart(11) + 12), e.lexer.styleForFontId(Comment));
    QCOMPARE(e.ed.SendScintilla(SB::SCI_GETLINESTATE, 11UL), e.ed.SendScintilla(SB::SCI_GETLINESTATE, 12UL));
}

void PerlLexerTest::openQuoteInMultiLineScheme_flipsEveryFollowingLine()
{
    nv::SyntaxScheme s = nv::builtinPerlScheme();
    nv::SyntaxBlock& b = s.syntaxBlocks[0];
    b.stringDelimiters.append(b.singleLineStringDelimiters.takeFirst());
    Editor e(s);
    QString text;
    for (int i = 0; i < 6000; ++i) text += QStringLiteral("$x = 1;\n");
    e.setText(text);
    e.ed.show();
    e.colourAll();
    e.paint();
    e.ed.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(e.lineStart(5)), "\"");
    e.paint();
    const int str = e.lexer.styleForFontId(DqString);
    QCOMPARE(e.styleAt(e.lineStart(6)), str);
    e.ed.SendScintilla(SB::SCI_DOCUMENTEND);
    e.paint();
    QCOMPARE(e.styleAt(e.lineStart(5999)), str);
}

// Removing "print" from keyword set 1 turns it into a plain identifier. Colouring font 11 clRed
// must reach Scintilla as 0x0000FF, since Scintilla colours are 0xBBGGRR. setScheme alone must
// bring both changes on the next paint.
void PerlLexerTest::schemeChange_recolours()
{
    Editor e;
    e.setText(QStringLiteral("print $x;\n"));
    e.ed.show();
    e.paint();
    QCOMPARE(e.styleAt(0), e.lexer.styleForFontId(Function));
    nv::SyntaxScheme s = nv::builtinPerlScheme();
    s.syntaxBlocks[0].keywordSets[1].keywords.removeAll(QStringLiteral("print"));
    s.fontTable[11].fontColor = QStringLiteral("clRed");
    e.lexer.setScheme(s);
    e.paint();
    const int ident = e.lexer.styleForFontId(Ident);
    QCOMPARE(e.styleAt(0), ident);
    QCOMPARE(int(e.ed.SendScintilla(SB::SCI_STYLEGETFORE, static_cast<unsigned long>(ident))), 0x0000FF);
}

// Reads back what the lexer told Scintilla for each font: colour, background, weight, italics and
// size.
void PerlLexerTest::stylesFollowFontTableAndDefaultAttr()
{
    Editor e;
    auto fore = [&](int fontId) {
        return int(e.ed.SendScintilla(SB::SCI_STYLEGETFORE, static_cast<unsigned long>(e.lexer.styleForFontId(fontId))));
    };
    auto back = [&](int fontId) {
        return int(e.ed.SendScintilla(SB::SCI_STYLEGETBACK, static_cast<unsigned long>(e.lexer.styleForFontId(fontId))));
    };
    // QScintilla passes the Qt font weight, negated, as the style's weight.
    auto bold = [&](int fontId) {
        // The absolute value covers both signs of the weight. A threshold of 600 counts semi-bold
        // and heavier as bold.
        return std::abs(int(e.ed.SendScintilla(SB::SCI_STYLEGETWEIGHT, static_cast<unsigned long>(e.lexer.styleForFontId(fontId))))) >= 600;
    };
    QCOMPARE(fore(Reserved), 0x800080);  // clPurple
    QCOMPARE(fore(Comment), 0x808080);   // clGray
    QCOMPARE(fore(QuoteOp), 0x808000);   // clTeal ($00BBGGRR)
    QVERIFY(bold(Reserved));
    QVERIFY(e.ed.SendScintilla(SB::SCI_STYLEGETITALIC, static_cast<unsigned long>(e.lexer.styleForFontId(Comment))));
    // A background stored with UseDefBack shows the default background.
    e.lexer.setDefaultAttrBack(QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(back(BqString), 0x00FFFF);
    QCOMPARE(int(e.ed.SendScintilla(SB::SCI_STYLEGETBACK, 32UL)), 0x00FFFF);
    nv::SyntaxScheme s = nv::builtinPerlScheme();
    // Font 7 is BqString. Once it stops using the default background it shows its own stored
    // colour, while Text keeps the default.
    s.fontTable[7].useDefBack = false;
    e.lexer.setScheme(s);
    QCOMPARE(back(BqString), 0x0000FF);  // clRed
    QCOMPARE(back(Text), 0x00FFFF);
    // The editor font gives face and size; the item keeps its style.
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPointSize(14);
    e.lexer.setDefaultAttrFont(f);
    // The editor font sets the size for every style, yet Reserved stays bold and Text stays
    // normal.
    QCOMPARE(int(e.ed.SendScintilla(SB::SCI_STYLEGETSIZE, static_cast<unsigned long>(e.lexer.styleForFontId(Reserved)))), 14);
    QVERIFY(bold(Reserved));
    QVERIFY(!bold(Text));
    // Unknown colour text: the window colour.
    QCOMPARE(nv::colorFromText(QStringLiteral("clNoSuchColour")), nv::colorFromText(QStringLiteral("clWindow")));
    // A "$" colour in the $00BBGGRR form gives its red component in the low byte.
    QCOMPARE(nv::colorFromText(QStringLiteral("$000000FF")), QColor(0xFF, 0, 0));
}

// With syntax colouring off, all 14 bytes of "print \"a\"; # c" take the Text style; turning it
// back on restores the function style at offset 0.
void PerlLexerTest::colorSyntaxOff_paintsPlainText()
{
    Editor e;
    e.setText(QStringLiteral("print \"a\"; # c\n"));
    e.ed.show();
    e.paint();
    e.lexer.setColorSyntax(false);
    e.paint();
    const int text = e.lexer.styleForFontId(Text);
    QCOMPARE(e.styles(0, 14), repeated(text, 14));
    e.lexer.setColorSyntax(true);
    e.paint();
    QCOMPARE(e.styleAt(0), e.lexer.styleForFontId(Function));
}

#ifdef NORVANE_SCREENSHOT_TOOL
// Built only with the screenshot tool. It renders a short script with each kind of token and
// requires a non-empty result from saving the picture.
void PerlLexerTest::screenshot()
{
    Editor e;
    e.setText(QStringLiteral("#!/usr/bin/perl\nuse strict;\nmy @list = qw(a b c);\n"
                             "foreach my $item (@ARGV) {\n    print STDERR \"item: $item\\n\"; # report\n"
                             "    $count += 0x1F + -3 + 2.5;\n    my $l = `ls`; my $q = 'single';\n}\n"));
    e.ed.show();
    QVERIFY(!nv::test::saveScreenshot(&e.ed, QStringLiteral("perl_lexer")).isEmpty());
}
#endif

// QTEST_MAIN provides the application object the widgets need and runs every slot. The moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(PerlLexerTest)
#include "tst_perllexer.moc"
