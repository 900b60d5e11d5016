#pragma once
// Perl's own syntax that no scheme file can describe, for the highlighter: here-documents, POD
// blocks, the data section after __END__ / __DATA__, format bodies, the punctuation variables, and
// the quote-like operators (m, s, tr, y, q, qq, qw, qr, qx and a bare /pattern/) with any non-blank,
// non-word delimiter (bracket pairs nesting), telling a pattern's "/" from a division the way perl
// does: from whether the token before leaves perl expecting a term or an operator.
//
// All routines work on one line's bytes (no line end) and byte offsets into it.
#include <string>
#include <vector>

namespace nv::perlsyntax {

// Which string style a quoted text takes.
enum class QuoteKind { Interpolating = 0, Literal = 1, Command = 2 };

// A quote-like construct, possibly still open at a line end.
struct QuoteScan {
    char open = 0;
    char close = 0;
    int depth = 0;           // nesting of bracket delimiters
    int parts = 0;           // delimited parts still to read (2 for s, tr and y)
    bool needOpen = false;   // the next part starts with its own delimiter (after a bracket pair)
    bool modifiers = false;  // letters after the last delimiter belong to it (m, s, tr, y, qr)
    QuoteKind kind = QuoteKind::Interpolating;
    bool operator==(const QuoteScan&) const = default;
};

// A here-document whose body follows the line that names it.
struct HereDoc {
    std::string terminator;
    bool indented = false;   // <<~: the terminator may be indented
    QuoteKind kind = QuoteKind::Interpolating;
    bool operator==(const HereDoc&) const = default;
};

// A line that starts a POD block ("=head1", "=pod", ...) or ends one ("=cut").
bool isPodDirective(const char* p, int len);
bool isPodCut(const char* p, int len);
// "__END__" or "__DATA__" standing at the start of the line: the rest of the file is data.
bool isDataMarker(const char* p, int len);

// The word p[i, j) starts a quote-like construct: fills `q` and returns the offset of its first
// delimiter (after blanks), or -1 when the word is an ordinary word here (a hash key, a method name,
// a file test, "y => 1"). When only blanks follow the word on its line, or blanks and a comment, the
// delimiter comes on a later line: the result is then len, or the offset of the comment's "#".
int quoteOperatorAt(const char* p, int len, int i, int j, QuoteScan* q);
// A line read while a quote-like construct waits for the delimiter of its next part (QuoteScan
// needOpen): the offset of the first byte that is no blank, len when there is none. `comment` tells
// that it starts a comment, which perl passes over as it looks for the delimiter; `word` that the
// construct had no part yet and "=>" follows, so its operator word was a hash key ("y\n => 1").
int delimiterAhead(const char* p, int len, const QuoteScan& q, bool* comment, bool* word);
// What perl expects after a token: a term (a "/" opens a pattern), an operator (after a term: "/"
// divides, "//" is defined-or), or a term where "//" is still defined-or (after shift and pop).
enum class Expect { Term, Operator, TermOrDefinedOr };
// After the bare word p[0, len) that is no quote-like operator: built-in functions and operator words
// expect a term, except the built-ins that take no argument (time, wantarray, ...); any other word (a
// constant, a sub called without parentheses, a class name) counts as a term.
Expect expectAfterWord(const char* p, int len);
// The bare word is one of perl's own (a built-in, an operator word, a quote-like operator): a "'"
// after it opens a string; after any other name, "'" and a letter go on with the name (main'x).
bool isPerlKeyword(const char* p, int len);
// The end of the name at [i, j) with its old-style package separators ("main'var"), from j.
int nameWithQuoteSeparators(const char* p, int len, int j);
// A "/" (doubled: "//") starts a pattern rather than a division or defined-or.
bool slashStartsPattern(Expect expect, bool doubled);
// The length of the punctuation variable ($", $;, $^W, ...) at i, or 0. "${" is no variable here.
int punctuationVariableAt(const char* p, int len, int i);
// The word p[i, j) is "format" introducing a body ("format NAME =" with nothing after the "=").
bool formatStartsAt(const char* p, int len, int i, int j);
// The line ends a format body: a "." alone (blanks may follow).
bool endsFormat(const char* p, int len);
// Scans a quote-like construct from `from` (the first delimiter when q.needOpen, else inside a part);
// returns the offset after it, or len with q telling how it stays open. Where blanks and a comment
// stand before the delimiter of a part (q still needOpen), it returns the offset of the "#".
int scanQuote(const char* p, int len, int from, QuoteScan& q);

// "<<" at i starts a here-document: fills `doc` and returns the offset after its introducer, or -1.
int hereDocAt(const char* p, int len, int i, HereDoc* doc);
// The line ends the here-document.
bool endsHereDoc(const char* p, int len, const HereDoc& doc);

// The states above as text, so the highlighter can number them. Terminators are kept whole, any byte
// included (each is stored with its length).
std::string encode(const QuoteScan& q);
std::string encode(const std::vector<HereDoc>& docs);
bool decode(const std::string& text, QuoteScan* q);
bool decode(const std::string& text, std::vector<HereDoc>* docs);

} // namespace nv::perlsyntax
