// Perl's own syntax for the highlighter: here-documents, POD, the data section and the quote-like
// operators.
#include "editor/PerlSyntaxRules.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace nv::perlsyntax {

namespace {

// Only ASCII letters count here, so the POD test and here-document names start with an ASCII
// letter.
inline bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Bytes at or above 0x80 count as word characters, so a UTF-8 letter never ends an identifier.
inline bool isWord(char c) { return isAlpha(c) || (c >= '0' && c <= '9') || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The length check keeps memcmp inside the line when the line is shorter than the word.
bool startsWith(const char* p, int len, const char* word)
{
    const int n = int(std::strlen(word));
    return len >= n && std::memcmp(p, word, size_t(n)) == 0;
}

// Brackets map to their partners and any other delimiter closes itself; scanQuote nests only when
// the two differ.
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

// A line opens POD when it starts with "=" and a letter; "==" or "= x" do not.
bool isPodDirective(const char* p, int len)
{
    return len >= 2 && p[0] == '=' && isAlpha(p[1]);
}

// "=cut" must stand as a whole word: "=cut" and "=cut x" end POD, "=cutter" does not.
bool isPodCut(const char* p, int len)
{
    return startsWith(p, len, "=cut") && (len == 4 || !isWord(p[4]));
}

// The same whole-word rule applies to the markers: "__END__" and "__DATA__ x" match, "__ENDX" does
// not.
bool isDataMarker(const char* p, int len)
{
    for (const char* marker : {"__END__", "__DATA__"}) {
        const int n = int(std::strlen(marker));
        if (startsWith(p, len, marker) && (len == n || !isWord(p[n])))
            return true;
    }
    return false;
}

// Takes the word p[i..j). It returns the index of the delimiter, or of the line's end or a comment
// when the delimiter comes on a later line, and fills q. It returns -1 when the word is no
// quote-like operator.
int quoteOperatorAt(const char* p, int len, int i, int j, QuoteScan* q)
{
    // Every operator has one or two letters, so a longer word is rejected before the lookup.
    if (j - i > 2)
        return -1;
    const std::string_view word(p + i, size_t(j - i));
    static const std::string_view operators[] = {"m", "s", "tr", "y", "q", "qq", "qw", "qr", "qx"};
    bool known = false;
    for (const std::string_view op : operators)
        known = known || word == op;
    if (!known)
        return -1;
    // A variable ($s, @y), a sub called with & or *glob, a method (->s), a file test (-s) or a
    // package-qualified name (Foo::y) is no operator.
    if (i > 0) {
        const char before = p[i - 1];
        if (std::strchr("$@%&*-", before) || (before == '>' && i > 1 && p[i - 2] == '-')
            || (before == '#' && i > 1 && p[i - 2] == '$')   // $#s: the last index of @s
            || (before == ':' && i > 1 && p[i - 2] == ':'))
            return -1;
    }
    int d = j;
    while (d < len && isBlank(p[d]))
        ++d;
    // Nothing but blanks, or blanks and a comment, to the line's end: perl looks for the delimiter
    // on the lines that follow (and there "=>" would make the word a hash key after all).
    const bool later = d >= len || (d > j && p[d] == '#');
    if (!later) {
        const char c = p[d];
        // "," and ";" serve as delimiters right after the word (s,a,b, qw;x;); a closing bracket
        // never does here, so "(s)" and "{y}" stay words.
        if (isWord(c) || c == '\0' || std::strchr(")]}>", c) || (d > j && (c == ',' || c == ';')))
            return -1;
        if (c == '=' && d + 1 < len && p[d + 1] == '>')
            return -1;   // a hash key: y => 1
        // Otherwise perl takes whatever follows the blanks as the delimiter, "<" and "=" as any other
        // ("s <a>{b}", "q <x>", "tr <a-z> <A-Z>"): the word is a quote operator, never a term that an
        // operator could follow.
    }
    // s, tr and y have two parts. m, s, tr, y and qr take trailing modifier letters. q and qw are
    // literal, and qx is a command.
    QuoteScan scan;
    scan.parts = (word == "s" || word == "tr" || word == "y") ? 2 : 1;
    scan.needOpen = true;
    scan.modifiers = word == "m" || word == "s" || word == "tr" || word == "y" || word == "qr";
    scan.kind = (word == "q" || word == "qw") ? QuoteKind::Literal
                : word == "qx"                ? QuoteKind::Command
                                              : QuoteKind::Interpolating;
    *q = scan;
    // Example: "s {a}{b}" with i=0 and j=1 skips the blank and returns 2, the index of "{".
    return d;
}

// Skips the leading blanks of a line on which a quote operator still awaits its delimiter. It
// reports a "#" there as a comment, and "=>" as a hash key, but only while q.open is still 0.
int delimiterAhead(const char* p, int len, const QuoteScan& q, bool* comment, bool* word)
{
    int k = 0;
    while (k < len && isBlank(p[k]))
        ++k;
    *comment = k < len && p[k] == '#';
    *word = q.open == 0 && k + 1 < len && p[k] == '=' && p[k + 1] == '>';
    return k;
}

// Tells what a "/" after a bareword means: a term after the listed operators and built-ins, a term
// or defined-or after the four optional-operand functions, and an operator after any other word.
Expect expectAfterWord(const char* p, int len)
{
    // perl's named operators and built-in functions: a term follows them.
    static const std::unordered_set<std::string_view> takesTerm = {
        "abs", "accept", "alarm", "and", "atan2", "bind", "binmode", "bless", "caller", "chdir", "chmod",
        "chomp", "chop", "chown", "chr", "chroot", "close", "closedir", "cmp", "connect", "cos", "crypt",
        "dbmclose", "dbmopen", "default", "defined", "delete", "die", "do", "dump", "each", "else", "elsif", "eof",
        "eq", "eval", "evalbytes", "exec", "exists", "exit", "exp", "fc", "fcntl", "fileno", "flock", "for",
        "foreach", "formline", "ge", "getgrgid", "getgrnam", "gethostbyaddr", "gethostbyname", "getnetbyaddr",
        "getnetbyname", "getpeername", "getpgrp", "getpriority", "getprotobyname", "getprotobynumber",
        "getpwnam", "getpwuid", "getservbyname", "getservbyport", "getsockname", "getsockopt", "given",
        "glob", "gmtime", "goto", "grep", "gt", "hex", "if", "index", "int", "ioctl", "join", "keys", "kill",
        "last", "lc", "lcfirst", "le", "length", "link", "listen", "local", "localtime", "lock", "log", "lstat",
        "lt", "map", "mkdir", "msgctl", "msgget", "msgrcv", "msgsnd", "my", "ne", "next", "no", "not", "oct",
        "open", "opendir", "or", "ord", "our", "pack", "package", "pipe", "pos", "print", "printf", "prototype",
        "push", "quotemeta", "rand", "read", "readdir", "readline", "readlink", "readpipe", "recv", "redo",
        "ref", "rename", "require", "reset", "return", "reverse", "rewinddir", "rindex", "rmdir", "say",
        "scalar", "seek", "seekdir", "select", "semctl", "semget", "semop", "send", "sethostent", "setnetent",
        "setpgrp", "setpriority", "setprotoent", "setservent", "setsockopt", "shmctl", "shmget", "shmread",
        "shmwrite", "shutdown", "sin", "sleep", "socket", "socketpair", "sort", "splice", "split", "sprintf",
        "sqrt", "srand", "stat", "state", "study", "substr", "symlink", "syscall", "sysopen", "sysread",
        "sysseek", "system", "syswrite", "tell", "telldir", "tie", "tied", "truncate", "uc", "ucfirst",
        "undef", "unless", "unlink", "unpack", "unshift", "untie", "until", "use", "utime", "values", "vec",
        "waitpid", "warn", "when", "while", "write", "xor",
    };
    // They read an optional operand; "//" right after them is still defined-or.
    static const std::unordered_set<std::string_view> termOrDefinedOr = {"shift", "pop", "getc", "umask"};
    const std::string_view word(p, size_t(len));
    if (takesTerm.count(word))
        return Expect::Term;
    if (termOrDefinedOr.count(word))
        return Expect::TermOrDefinedOr;
    return Expect::Operator;
}

bool isPerlKeyword(const char* p, int len)
{
    static const std::unordered_set<std::string_view> others = {
        "time", "times", "wait", "wantarray", "fork", "getppid", "getlogin", "getpwent", "getgrent",
        "gethostent", "getnetent", "getprotoent", "getservent", "setpwent", "setgrent", "endpwent", "endgrent",
        "endhostent", "endnetent", "endprotoent", "endservent", "sub", "format", "break", "continue", "q",
        "qq", "qw", "qr", "qx", "m", "s", "tr", "y", "__FILE__", "__LINE__", "__PACKAGE__", "__SUB__",
    };
    // A word is a keyword when it takes a term or an optional operand, or when it is one of the
    // extra words above.
    return expectAfterWord(p, len) != Expect::Operator || others.count(std::string_view(p, size_t(len)));
}

// Extends an identifier across old-style package separators. In "Foo'Bar'baz", from j=3 it returns
// 11, the end of "baz". A quote followed by a digit or a blank stays a quote.
int nameWithQuoteSeparators(const char* p, int len, int j)
{
    while (j + 1 < len && p[j] == '\'' && (isAlpha(p[j + 1]) || p[j + 1] == '_')) {
        j += 2;
        while (j < len && isWord(p[j]))
            ++j;
    }
    return j;
}

bool slashStartsPattern(Expect expect, bool doubled)
{
    switch (expect) {
    case Expect::Term: return true;
    case Expect::Operator: return false;
    // After shift, pop, getc or umask only a single slash starts a pattern; a doubled one is
    // defined-or.
    case Expect::TermOrDefinedOr: return !doubled;
    }
    // Reached only for a value outside the enum; such a slash is read as a pattern.
    return true;
}

// Returns the length of a punctuation variable at i: 2 for "$;" or a lone "$^", and 3 for "$^W".
// It returns 0 for "$x", "${" or no "$" at all.
int punctuationVariableAt(const char* p, int len, int i)
{
    if (i + 1 >= len || p[i] != '$')
        return 0;
    const char c = p[i + 1];
    if (c == '^') {
        // $^W, $^[: a caret variable; a lone $^ is the format's top-of-page name.
        if (i + 2 < len && p[i + 2] != '\0' && ((p[i + 2] >= 'A' && p[i + 2] <= 'Z') || std::strchr("[]^_?\\", p[i + 2])))
            return 3;
        return 2;
    }
    // "#" is in the set, so "$#" is taken as a two-byte variable here.
    return c != '{' && c != '\0' && std::strchr("!\"#$%&'()*+,-./:;<=>?@[\\]`|~", c) ? 2 : 0;
}

// True when the word p[i..j) is "format" with only blanks before it, followed by an optional name
// (":" allowed) and "=". Only blanks or a CR may follow the "=", so "format =" qualifies.
bool formatStartsAt(const char* p, int len, int i, int j)
{
    if (j - i != 6 || std::memcmp(p + i, "format", 6) != 0)
        return false;
    for (int k = 0; k < i; ++k)
        if (!isBlank(p[k]))
            return false;   // only at a statement's start on its line
    int k = j;
    while (k < len && isBlank(p[k]))
        ++k;
    while (k < len && (isWord(p[k]) || p[k] == ':'))
        ++k;
    while (k < len && isBlank(p[k]))
        ++k;
    if (k >= len || p[k] != '=')
        return false;
    ++k;
    while (k < len && (isBlank(p[k]) || p[k] == '\r'))
        ++k;
    // Anything else after the "=" means this is no format header, e.g. "format = 1;".
    return k == len;
}

// A format body ends at a "." followed only by blanks or a CR.
bool endsFormat(const char* p, int len)
{
    if (len < 1 || p[0] != '.')
        return false;
    for (int k = 1; k < len; ++k)
        if (!isBlank(p[k]) && p[k] != '\r')
            return false;
    return true;
}

// Updates q in place, so an open quote resumes on the next line from the stored state. Returns len
// while the quote is still open, else the index past the closing delimiter and any modifiers.
int scanQuote(const char* p, int len, int from, QuoteScan& q)
{
    int j = from;
    while (q.parts > 0) {
        if (q.needOpen) {
            const int blanks = j;
            while (j < len && isBlank(p[j]))
                ++j;
            // The line ended before a delimiter: needOpen stays set for the next line.
            if (j >= len)
                return len;
            // "#" is a comment only after a blank; directly after the word it is the delimiter, as
            // in q#text#.
            if (j > blanks && p[j] == '#')
                return j;   // a comment; the delimiter follows on a later line

            q.open = p[j];
            q.close = closerOf(p[j]);
            q.depth = 0;
            q.needOpen = false;
            ++j;
        }
        bool done = false;
        while (j < len) {
            const char c = p[j];
            // An escaped byte neither closes nor nests. A backslash at the end pushes j past len,
            // which ends the loop with the quote still open.
            if (c == '\\') {
                j += 2;
                continue;
            }
            ++j;
            // Only bracket pairs nest: in q{a{b}c} the inner "}" lowers depth, and the last one
            // closes the quote.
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
        // For s/a/b/ the middle "/" ends part one, and part two goes on with the same delimiter,
        // since needOpen stays false.
        --q.parts;
        // s{...}{...}: the second part has delimiters of its own; s/.../.../ shares the middle one.
        if (q.parts > 0 && q.open != q.close)
            q.needOpen = true;
    }
    // Trailing letters belong to the operator, e.g. the "gi" of s/a/b/gi.
    if (q.modifiers)
        while (j < len && isAlpha(p[j]))
            ++j;
    return j;
}

// Reads "<<", an optional "~" for an indented body, then a quoted or bare terminator. Returns the
// index after the terminator and fills doc, or returns -1.
int hereDocAt(const char* p, int len, int i, HereDoc* doc)
{
    if (i + 2 >= len || p[i] != '<' || p[i + 1] != '<')
        return -1;
    int k = i + 2;
    HereDoc found;
    // p[k] is in range because the check above ensures i + 2 < len.
    if (p[k] == '~') {
        found.indented = true;
        ++k;
    }
    int q = k;
    while (q < len && isBlank(p[q]))
        ++q;
    // Blanks may come only before a quoted terminator: "<< \"END\"" is taken, but "<< END" is not,
    // because the bare form reads p[k] directly.
    if (q < len && (p[q] == '"' || p[q] == '\'')) {
        const char quote = p[q];
        const char* end = static_cast<const char*>(std::memchr(p + q + 1, quote, size_t(len - q - 1)));
        // Without its closing quote on the same line the introducer is not a here-document.
        if (!end)
            return -1;
        found.terminator.assign(p + q + 1, end);
        found.kind = quote == '\'' ? QuoteKind::Literal : QuoteKind::Interpolating;
        *doc = found;
        return int(end - p) + 1;
    }
    // A bare terminator must start with a letter or "_", so "<<1" is rejected; the document keeps
    // HereDoc's default kind.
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

// A line ends the document only when it equals the terminator exactly, after leading blanks are
// skipped for "<<~".
bool endsHereDoc(const char* p, int len, const HereDoc& doc)
{
    int k = 0;
    if (doc.indented)
        while (k < len && isBlank(p[k]))
            ++k;
    return len - k == int(doc.terminator.size()) && std::memcmp(p + k, doc.terminator.data(), doc.terminator.size()) == 0;
}

// The line-state key of an open quote is "Q" and seven decimal fields, which decode reads in the
// same order. Delimiters are written as unsigned byte values.
std::string encode(const QuoteScan& q)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "Q%d,%d,%d,%d,%d,%d,%d", int(static_cast<unsigned char>(q.open)),
                  int(static_cast<unsigned char>(q.close)), q.depth, q.parts, int(q.needOpen), int(q.modifiers),
                  int(q.kind));
    return buf;
}

// Returns false unless all seven numbers parse; q is then left untouched.
bool decode(const std::string& text, QuoteScan* q)
{
    int open = 0, close = 0, depth = 0, parts = 0, needOpen = 0, modifiers = 0, kind = 0;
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

// "H", then per document: its kind digit, "1" when indented else "0", the terminator's length in
// decimal, ":" and the terminator's bytes.
std::string encode(const std::vector<HereDoc>& docs)
{
    // Example: an indented document ending at EOT adds its kind digit, then "13:EOT". The length
    // prefix lets a terminator hold ":" or digits.
    std::string out = "H";
    for (const HereDoc& d : docs) {
        out += char('0' + int(d.kind));
        out += d.indented ? '1' : '0';
        out += std::to_string(d.terminator.size());
        out += ':';
        out += d.terminator;
    }
    return out;
}

bool decode(const std::string& text, std::vector<HereDoc>* docs)
{
    // An "H" alone decodes to an empty list.
    if (text.empty() || text[0] != 'H')
        return false;
    docs->clear();
    size_t at = 1;
    while (at < text.size()) {
        // Each entry needs at least a kind digit, the indent flag and a length digit; kinds above
        // 2 are refused.
        if (at + 3 > text.size() || text[at] < '0' || text[at] > '2')
            return false;
        HereDoc d;
        d.kind = QuoteKind(text[at] - '0');
        d.indented = text[at + 1] == '1';
        size_t k = at + 2;
        size_t n = 0;
        // The n < text.size() bound stops accumulating once n exceeds the key, so a long digit run
        // cannot overflow.
        while (k < text.size() && text[k] >= '0' && text[k] <= '9' && n < text.size())
            n = n * 10 + size_t(text[k++] - '0');
        // The length needs at least one digit, a ":" after it, and must fit in the bytes left.
        if (k == at + 2 || k >= text.size() || text[k] != ':' || n > text.size() - k - 1)
            return false;
        d.terminator = text.substr(k + 1, n);
        docs->push_back(d);
        // The next entry starts right after the terminator's n bytes.
        at = k + 1 + n;
    }
    return true;
}

} // namespace nv::perlsyntax
