// Perl's own syntax for the highlighter: here-documents, POD, the data section and the quote-like
// operators.
#include "platform/PerlSyntaxRules.h"

#include <cstdio>
#include <cstring>

namespace nv::perlsyntax {

namespace {

inline bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isWord(char c) { return isAlpha(c) || (c >= '0' && c <= '9') || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// len is the number of bytes left at p; a word longer than that never matches, so memcmp never
// reads past them.
bool startsWith(const char* p, int len, const char* word)
{
    const int n = int(std::strlen(word));
    return len >= n && std::memcmp(p, word, size_t(n)) == 0;
}

// Brackets close with their partner and any other delimiter closes with itself; scanQuote counts
// nesting only when the two differ.
char closerOf(char open)
{
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
    }
}

} // namespace

// A POD directive is "=" followed directly by a letter, so "==" or "=5" at a line start is not
// one.
bool isPodDirective(const char* p, int len)
{
    return len >= 2 && p[0] == '=' && isAlpha(p[1]);
}

bool isPodCut(const char* p, int len)
{
    // The next byte must not be a word character: "=cut" and "=cut here" end POD, "=cutting" does
    // not.
    return startsWith(p, len, "=cut") && (len == 4 || !isWord(p[4]));
}

bool isDataMarker(const char* p, int len)
{
    for (const char* marker : {"__END__", "__DATA__"}) {
        const int n = int(std::strlen(marker));
        // As with =cut, "__END__" followed by a blank or the line's end is a marker, while
        // "__DATA__x" is not.
        if (startsWith(p, len, marker) && (len == n || !isWord(p[n])))
            return true;
    }
    return false;
}

int quoteOperatorAt(const char* p, int len, int i, int j, QuoteScan* q)
{
    // The candidate word is p[i, j); on success the index of its opening delimiter is returned,
    // e.g. "s/a/b/" with i=0, j=1 gives 1 and two parts.
    const std::string word(p + i, size_t(j - i));
    static const char* const operators[] = {"m", "s", "tr", "y", "q", "qq", "qw", "qr", "qx"};
    bool known = false;
    for (const char* op : operators)
        known = known || word == op;
    if (!known)
        return -1;
    // A variable ($s, @y), a sub called with & or *glob, a method (->s), a file test (-s) or a
    // package-qualified name (Foo::y) is no operator.
    if (i > 0) {
        const char before = p[i - 1];
        if (std::strchr("$@%&*-", before) || (before == '>' && i > 1 && p[i - 2] == '-')
            || (before == ':' && i > 1 && p[i - 2] == ':'))
            return -1;
    }
    int d = j;
    while (d < len && isBlank(p[d]))
        ++d;
    if (d >= len)
        return -1;
    const char c = p[d];
    // A word character or a closing sign right after the word makes it a name, as in "y," or
    // "(q)".
    if (isWord(c) || std::strchr(",;)]}>", c))
        return -1;
    if (c == '=' && d + 1 < len && p[d + 1] == '>')
        return -1;   // a hash key: y => 1
    // d > j means blanks came first: "q #x#" starts a comment and "s = 1" is an assignment, while
    // "q#x#" is a quote.
    if (d > j && (c == '#' || std::strchr("=-+*.<?:|&^~!%", c)))
        return -1;   // after blanks these are a comment or an operator
    // {y} is a hash key.
    if (i > 0 && p[i - 1] == '{' && c == '}')
        return -1;
    QuoteScan scan;
    scan.parts = (word == "s" || word == "tr" || word == "y") ? 2 : 1;
    scan.needOpen = true;
    scan.modifiers = word == "m" || word == "s" || word == "tr" || word == "y" || word == "qr";
    scan.kind = (word == "q" || word == "qw") ? QuoteKind::Literal
                : word == "qx"                ? QuoteKind::Command
                                              : QuoteKind::Interpolating;
    *q = scan;
    return d;
}

bool slashStartsPattern(bool valueBefore)
{
    return !valueBefore;
}

// q carries the state across lines: when the quote runs past the line, len is returned and the
// saved q lets the next line resume at 0. For "s{a}{b}g", the first part ends at "}", needOpen is
// set because the delimiters differ, blanks are skipped, and "{b}" is scanned as a part of its
// own.
int scanQuote(const char* p, int len, int from, QuoteScan& q)
{
    int j = from;
    while (q.parts > 0) {
        if (q.needOpen) {
            while (j < len && isBlank(p[j]))
                ++j;
            if (j >= len)
                return len;
            q.open = p[j];
            q.close = closerOf(p[j]);
            q.depth = 0;
            q.needOpen = false;
            ++j;
        }
        bool done = false;
        while (j < len) {
            const char c = p[j];
            // An escaped character is skipped whole, so "\/" neither closes nor nests.
            if (c == '\\') {
                j += 2;
                continue;
            }
            ++j;
            // Depth is counted only for bracket pairs: in q{a{b}c} the inner "}" lowers the depth
            // and only the last one closes.
            if (q.open != q.close && c == q.open) {
                ++q.depth;
            } else if (c == q.close) {
                if (q.depth == 0) {
                    done = true;
                    break;
                }
                --q.depth;
            }
        }
        if (!done)
            return len;
        --q.parts;
        // s{...}{...}: the second part has delimiters of its own; s/.../.../ shares the middle one.
        if (q.parts > 0 && q.open != q.close)
            q.needOpen = true;
    }
    // Trailing letters such as "gi" in s/a/b/gi are taken as modifiers.
    if (q.modifiers)
        while (j < len && isAlpha(p[j]))
            ++j;
    return j;
}

int hereDocAt(const char* p, int len, int i, HereDoc* doc)
{
    // The check guarantees p[i + 2] exists before it is read below.
    if (i + 2 >= len || p[i] != '<' || p[i + 1] != '<')
        return -1;
    int k = i + 2;
    HereDoc found;
    if (p[k] == '~') {
        found.indented = true;
        ++k;
    }
    int q = k;
    while (q < len && isBlank(p[q]))
        ++q;
    // A quoted terminator may follow blanks: in `<<"EOT";` at i=0 the quote is at index 2, the
    // closing quote at 6, the terminator is "EOT" and 7 is returned.
    if (q < len && (p[q] == '"' || p[q] == '\'')) {
        const char quote = p[q];
        const char* end = static_cast<const char*>(std::memchr(p + q + 1, quote, size_t(len - q - 1)));
        if (!end)
            return -1;
        found.terminator.assign(p + q + 1, end);
        found.kind = quote == '\'' ? QuoteKind::Literal : QuoteKind::Interpolating;
        *doc = found;
        return int(end - p) + 1;
    }
    // A bare terminator must follow "<<" or "<<~" directly; "<< EOT" is not one.
    if (k < len && (isAlpha(p[k]) || p[k] == '_')) {
        int e = k;
        while (e < len && isWord(p[e]))
            ++e;
        found.terminator.assign(p + k, size_t(e - k));
        *doc = found;
        return e;
    }
    return -1;
}

bool endsHereDoc(const char* p, int len, const HereDoc& doc)
{
    int k = 0;
    if (doc.indented)
        while (k < len && isBlank(p[k]))
            ++k;
    // The whole line must equal the terminator, with leading blanks allowed only for an indented
    // (<<~) document.
    return len - k == int(doc.terminator.size()) && std::memcmp(p + k, doc.terminator.data(), doc.terminator.size()) == 0;
}

// The quote state becomes text that can be kept between lines: "Q" and seven numbers in field
// order, the delimiters as byte values.
std::string encode(const QuoteScan& q)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "Q%d,%d,%d,%d,%d,%d,%d", int(static_cast<unsigned char>(q.open)),
                  int(static_cast<unsigned char>(q.close)), q.depth, q.parts, int(q.needOpen), int(q.modifiers),
                  int(q.kind));
    return buf;
}

bool decode(const std::string& text, QuoteScan* q)
{
    int open = 0, close = 0, depth = 0, parts = 0, needOpen = 0, modifiers = 0, kind = 0;
    // All seven numbers must be read, or false is returned and q is left unchanged.
    if (std::sscanf(text.c_str(), "Q%d,%d,%d,%d,%d,%d,%d", &open, &close, &depth, &parts, &needOpen, &modifiers,
                    &kind) != 7)
        return false;
    q->open = char(open);
    q->close = char(close);
    q->depth = depth;
    q->parts = parts;
    q->needOpen = needOpen != 0;
    q->modifiers = modifiers != 0;
    q->kind = QuoteKind(kind);
    return true;
}

std::string encode(const std::vector<HereDoc>& docs)
{
    // Each document adds its kind digit, "1" or "0" for indented, its terminator and a 0x1f
    // separator; an empty list is just "H".
    std::string out = "H";
    for (const HereDoc& d : docs) {
        out += char('0' + int(d.kind));
        out += d.indented ? '1' : '0';
        out += d.terminator;
        out += '\x1f';
    }
    return out;
}

bool decode(const std::string& text, std::vector<HereDoc>* docs)
{
    if (text.empty() || text[0] != 'H')
        return false;
    docs->clear();
    size_t at = 1;
    // Each entry needs its two header characters and a separator after them; text left without a
    // separator makes the decode fail.
    while (at + 2 <= text.size()) {
        const size_t end = text.find('\x1f', at + 2);
        if (end == std::string::npos)
            return false;
        HereDoc d;
        d.kind = QuoteKind(text[at] - '0');
        d.indented = text[at + 1] == '1';
        d.terminator = text.substr(at + 2, end - at - 2);
        docs->push_back(d);
        at = end + 1;
    }
    return true;
}

} // namespace nv::perlsyntax
