#include "editor/PerlLexer.h"
#include "editor/LongLines.h"

#include <Qsci/qsciscintilla.h>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace nv {

namespace {

constexpr int kStyleDefault = 32;  // Scintilla's STYLE_DEFAULT
// Lines lexed past the requested range while their start state keeps differing from the stored
// one; past this the rest is left to later requests.
constexpr int kFollowCap = 2000;
// A request that starts more lines than this before its last line is a jump: only the last
// kJumpWindow lines of it are styled at once (the lines on screen and some above them).
constexpr int kJumpLines = 10000;
constexpr int kJumpWindow = 300;
// Bytes styled per turn of the event loop by the background styling (a few milliseconds).
constexpr int kBackgroundSlice = 256 * 1024;
// Line states of Perl's own multi-line constructs; the scheme's open ranges are 1 + their index.
// Code after a term (a "/" at the next line's start divides) is kTermState; code expecting a term is 0.
constexpr int kTermState = 1 << 19;
constexpr int kPodState = 1 << 20;
constexpr int kDataState = kPodState + 1;
constexpr int kFormatState = kPodState + 2;
constexpr int kHereDocBase = 1 << 21;
constexpr int kQuoteBase = 1 << 22;

enum class RangeKind { LineComment, BlockComment, String, LineString };

struct Range {
    std::string open;
    std::string close;
    int style = 0;
    RangeKind kind = RangeKind::LineString;
};

inline bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Open braces of one line: whether each closes as a term. Deeper than it remembers, a brace counts
// as a block.
class BraceStack {
public:
    void push(bool term)
    {
        if (depth_ < kKept) terms_[depth_] = term;
        ++depth_;
    }
    // Whether the brace that closes now encloses a term (false when it opened on an earlier line).
    bool pop()
    {
        if (depth_ == 0) return false;
        --depth_;
        return depth_ < kKept && terms_[depth_];
    }

private:
    static constexpr int kKept = 32;
    bool terms_[kKept] = {};
    int depth_ = 0;
};

inline bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline bool matchAt(const char* p, int len, int i, const std::string& s)
{
    return !s.empty() && i + int(s.size()) <= len && std::memcmp(p + i, s.data(), s.size()) == 0;
}

std::string folded(std::string_view s, bool caseSensitive)
{
    std::string out(s);
    if (!caseSensitive)
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

} // namespace

struct PerlLexer::Tables {
    int text = 0, intNum = 0, floatNum = 0, hexNum = 0, symbol = 0, ident = 0;
    bool caseSensitive = true;
    bool useKeywords = true, useNumbers = true, usePrefixedNumbers = true, usePrefixedIdents = true;
    bool wrapLines = true;
    int meta = -1;  // the escape byte, -1 when none
    std::unordered_map<std::string, int> words;       // keyword (folded) -> style
    std::vector<std::pair<std::string, int>> special[256];  // keywords led by a non-word pair, longest first
    std::vector<Range> ranges;
    bool opens[256] = {};
    bool identPrefix[256] = {};
    bool firstIdent[256] = {};
    struct NumPrefix {
        std::string text;
        int base;  // 16, 2, or 10 for a sign
    };
    int comment = 0;                        // POD and the data section
    int quoteStyles[3] = {0, 0, 0};         // interpolating, literal, command
    std::vector<NumPrefix> numPrefixes;  // longest first
    bool numPrefixStart[256] = {};

    int wordStyle(const char* p, int len) const
    {
        if (!useKeywords || words.empty()) return -1;
        std::string_view v(p, size_t(len));
        auto it = caseSensitive ? words.find(std::string(v)) : words.find(folded(v, false));
        return it == words.end() ? -1 : it->second;
    }
};

PerlLexer::PerlLexer(QObject* parent)
    : QsciLexerCustom(parent)
{
    m_defFont = QFont(QStringLiteral("Courier New"));
    m_defFont.setPointSize(10);
    m_defFont.setStyleHint(QFont::TypeWriter);
    m_defBack = colorFromText(QStringLiteral("clWindow"));
    setDefaultFont(m_defFont);
    setDefaultPaper(m_defBack);
    setDefaultColor(colorFromText(QStringLiteral("clWindowText")));
    static const SyntaxScheme builtin = builtinScriptWindowScheme();
    m_scheme = builtin;
    compile();
    pushStyles();
}

PerlLexer::~PerlLexer() = default;

const char* PerlLexer::language() const
{
    return "Perl";
}

int PerlLexer::styleForIndex(int index)
{
    if (index < 0) return 0;
    if (index < kStyleDefault) return index;
    return std::min(index + 8, 255);  // skip Scintilla's predefined styles 32..39
}

int PerlLexer::itemIndexForStyle(int style) const
{
    int index = style < kStyleDefault ? style : (style >= 40 ? style - 8 : -1);
    return index >= 0 && index < m_scheme.fontTable.size() ? index : -1;
}

int PerlLexer::styleForFontId(int fontId) const
{
    const int index = m_scheme.indexOfFontId(fontId);
    if (index >= 0) return styleForIndex(index);
    const int text = m_scheme.syntaxBlocks.isEmpty() ? 0 : m_scheme.indexOfFontId(m_scheme.syntaxBlocks[0].fiText);
    return styleForIndex(std::max(0, text));
}

QString PerlLexer::description(int style) const
{
    const int index = itemIndexForStyle(style);
    if (index < 0) return QString();
    const QString& id = m_scheme.fontTable[index].globalAttrId;
    return id.isEmpty() ? QStringLiteral("Item %1").arg(index) : id;
}

QColor PerlLexer::defaultColor(int style) const
{
    const int index = itemIndexForStyle(style);
    if (index < 0) return QsciLexer::defaultColor();
    return colorFromText(m_scheme.fontTable[index].fontColor);
}

QColor PerlLexer::defaultPaper(int style) const
{
    const int index = itemIndexForStyle(style);
    if (index < 0 || m_scheme.fontTable[index].useDefBack) return m_defBack;
    return colorFromText(m_scheme.fontTable[index].backColor);
}

QFont PerlLexer::defaultFont(int style) const
{
    const int index = itemIndexForStyle(style);
    if (index < 0) return m_defFont;
    const AttrItem& a = m_scheme.fontTable[index];
    QFont f = m_defFont;
    if (!a.useDefFont) {
        f = QFont(a.fontName);
        f.setPointSize(a.pointSize());
    }
    a.fontStyle.applyTo(f);
    return f;
}

bool PerlLexer::caseSensitive() const
{
    return m_t->caseSensitive;
}

void PerlLexer::setScheme(const SyntaxScheme& scheme)
{
    m_scheme = scheme;
    compile();
    pushStyles();
    restyleAll();
}

void PerlLexer::setDefaultAttrFont(const QFont& font)
{
    m_defFont = font;
    setDefaultFont(font);
    pushStyles();
}

void PerlLexer::setDefaultAttrBack(const QColor& background)
{
    m_defBack = background;
    setDefaultPaper(background);
    pushStyles();
}

void PerlLexer::setColorSyntax(bool on)
{
    if (m_colorSyntax == on) return;
    m_colorSyntax = on;
    restyleAll();
}

void PerlLexer::pushStyles()
{
    defineLongLineRestStyle(editor());
    const int n = int(m_scheme.fontTable.size());
    for (int i = 0; i <= n; ++i) {
        const int style = i < n ? styleForIndex(i) : kStyleDefault;
        setColor(defaultColor(style), style);
        setPaper(defaultPaper(style), style);
        setFont(defaultFont(style), style);
    }
}

void PerlLexer::restyleAll()
{
    m_validTo = 0;
    m_dirtyEnd = 0;
    m_pendingTo = 0;
    QsciScintilla* ed = editor();
    if (!ed) return;
    // Everything is stale: Scintilla asks again for what it shows.
    ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
    ed->viewport()->update();
}

void PerlLexer::setEditor(QsciScintilla* ed)
{
    if (editor()) disconnect(editor(), &QsciScintillaBase::SCN_MODIFIED, this, &PerlLexer::onModified);
    QsciLexerCustom::setEditor(ed);
    defineLongLineRestStyle(ed);
    m_validTo = 0;
    m_dirtyEnd = 0;
    m_pendingTo = 0;
    if (ed) connect(ed, &QsciScintillaBase::SCN_MODIFIED, this, &PerlLexer::onModified);
}

void PerlLexer::onModified(int position, int type, const char*, int length, int, int, int, int, int, int)
{
    // Followed through the notifications sent before each change: they carry the same position and
    // length, and the script editor asks only for them.
    if (type & QsciScintillaBase::SC_MOD_BEFOREINSERT) {
        if (m_validTo > position) m_validTo += length;
        if (m_pendingTo > position) m_pendingTo += length;
        if (m_dirtyEnd > position) m_dirtyEnd += length;
        m_dirtyEnd = std::max(m_dirtyEnd, position + length);
    } else if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE) {
        auto shift = [&](int& p) {
            if (p > position + length) p -= length;
            else if (p > position) p = position;
        };
        shift(m_validTo);
        shift(m_pendingTo);
        shift(m_dirtyEnd);
        m_dirtyEnd = std::max(m_dirtyEnd, position);
    }
}

void PerlLexer::compile()
{
    struct Recent {
        SyntaxScheme scheme;
        std::shared_ptr<const Tables> tables;
    };
    static std::mutex guard;
    static std::vector<Recent> recent;   // the newest last
    constexpr size_t Kept = 4;
    {
        const std::lock_guard<std::mutex> lock(guard);
        for (const Recent& r : recent)
            if (r.scheme == m_scheme) {
                m_t = r.tables;
                return;
            }
    }
    m_t = compiledTables();
    const std::lock_guard<std::mutex> lock(guard);
    recent.push_back({m_scheme, m_t});
    if (recent.size() > Kept)
        recent.erase(recent.begin());
}

std::shared_ptr<const PerlLexer::Tables> PerlLexer::compiledTables() const
{
    auto t = std::make_shared<Tables>();
    if (m_scheme.syntaxBlocks.isEmpty())
        return t;
    const SyntaxBlock& b = m_scheme.syntaxBlocks.first();
    t->text = styleForFontId(b.fiText);
    t->intNum = styleForFontId(b.fiIntNum);
    t->floatNum = styleForFontId(b.fiFloatNum);
    t->hexNum = styleForFontId(b.fiHexNum);
    t->symbol = b.useSymbols ? styleForFontId(b.fiSymbol) : t->text;
    t->ident = styleForFontId(b.fiIdentifier);
    t->caseSensitive = b.caseSensitive;
    t->useKeywords = b.useKeywords;
    t->useNumbers = b.useNumbers;
    t->usePrefixedNumbers = b.usePrefixedNumbers;
    t->usePrefixedIdents = b.usePrefixedIdentifiers;
    t->wrapLines = b.useMetaToWrapLines;
    const QByteArray meta = b.metaSymbol.toUtf8();
    t->meta = b.useMetaSymbol && meta.size() == 1 ? static_cast<unsigned char>(meta[0]) : -1;

    for (const QString& prefix : b.identPrefixes) {
        const QByteArray p = prefix.toUtf8();
        if (p.size() == 1) t->identPrefix[static_cast<unsigned char>(p[0])] = true;
    }
    b.firstIdentTable(t->firstIdent);

    for (const KeywordSet& set : b.keywordSets) {
        const int style = styleForFontId(set.fontId);
        for (const QString& word : set.keywords) {
            const std::string w = folded(word.toStdString(), b.caseSensitive);
            if (w.empty()) continue;
            const unsigned char first = static_cast<unsigned char>(w[0]);
            const bool plainWord = isWordByte(first) && std::all_of(w.begin(), w.end(), [](char c) {
                return isWordByte(static_cast<unsigned char>(c));
            });
            const bool prefixedWord = t->identPrefix[first] && w.size() > 1 &&
                                      std::all_of(w.begin() + 1, w.end(), [](char c) {
                                          return isWordByte(static_cast<unsigned char>(c));
                                      });
            if (plainWord || prefixedWord) {
                t->words.emplace(w, style);  // the first set that has a word wins
            } else {
                auto& bucket = t->special[first];
                if (std::none_of(bucket.begin(), bucket.end(), [&](const auto& e) { return e.first == w; }))
                    bucket.emplace_back(w, style);
            }
        }
    }
    for (auto& bucket : t->special)
        std::stable_sort(bucket.begin(), bucket.end(),
                         [](const auto& a, const auto& c) { return a.first.size() > c.first.size(); });

    auto addRanges = [&](const QList<Delimiter>& list, RangeKind kind, bool use) {
        if (!use) return;
        for (const Delimiter& d : list) {
            Range r;
            r.open = d.open.toStdString();
            r.close = d.close.toStdString();
            r.style = styleForFontId(d.fontId);
            r.kind = kind;
            if (r.open.empty()) continue;
            if (r.close.empty() && kind != RangeKind::LineComment) r.kind = RangeKind::LineComment;
            // Perl's own quotes go on over line ends until they close, whatever the scheme calls them.
            if (r.kind == RangeKind::LineString && r.open == r.close && r.open.size() == 1 &&
                std::strchr("\"'`", r.open[0]))
                r.kind = RangeKind::String;
            t->opens[static_cast<unsigned char>(r.open[0])] = true;
            t->ranges.push_back(r);
        }
    };
    addRanges(b.commentDelimiters, RangeKind::BlockComment, b.useComments);
    addRanges(b.singleLineCommentDelimiters, RangeKind::LineComment, b.useSingleLineComments);
    addRanges(b.stringDelimiters, RangeKind::String, b.useStrings);
    addRanges(b.singleLineStringDelimiters, RangeKind::LineString, b.useSingleLineStrings);
    auto styleOfOpen = [&](const char* open, int fallback) {
        for (const Range& r : t->ranges)
            if (r.open == open) return r.style;
        return fallback;
    };
    t->comment = styleOfOpen("#", t->text);
    t->quoteStyles[0] = styleOfOpen("\"", t->text);
    t->quoteStyles[1] = styleOfOpen("'", t->quoteStyles[0]);
    t->quoteStyles[2] = styleOfOpen("`", t->quoteStyles[0]);

    if (b.usePrefixedNumbers) {
        for (const QString& prefix : b.numPrefixes) {
            const std::string p = prefix.toStdString();
            if (p.empty()) continue;
            const char last = p.back();
            const int base = (last == 'x' || last == 'X') ? 16 : (last == 'b' || last == 'B') && isDigit(p[0]) ? 2 : 10;
            t->numPrefixes.push_back({p, base});
            t->numPrefixStart[static_cast<unsigned char>(p[0])] = true;
        }
        std::stable_sort(t->numPrefixes.begin(), t->numPrefixes.end(),
                         [](const auto& a, const auto& c) { return a.text.size() > c.text.size(); });
    }
    return t;
}

// Scans the inside of an open range from `from`; returns the position after its close, or len.
int PerlLexer::scanRangeBody(int rangeIndex, const char* p, int len, int from, bool* closed,
                             bool* metaAtEnd) const
{
    const Range& r = m_t->ranges[size_t(rangeIndex)];
    const bool escapes = m_t->meta >= 0 && (r.kind == RangeKind::String || r.kind == RangeKind::LineString);
    *closed = false;
    *metaAtEnd = false;
    if (r.kind == RangeKind::LineComment) return len;
    int j = from;
    while (j < len) {
        const unsigned char c = static_cast<unsigned char>(p[j]);
        if (escapes && c == m_t->meta) {
            if (j + 1 >= len) {
                *metaAtEnd = true;
                return len;
            }
            j += 2;
            continue;
        }
        if (matchAt(p, len, j, r.close)) {
            *closed = true;
            return j + int(r.close.size());
        }
        ++j;
    }
    return len;
}

int PerlLexer::stateNumber(const std::string& key) const
{
    const auto found = m_stateNumbers.find(key);
    if (found != m_stateNumbers.end()) return found->second;
    const int number = int(m_stateKeys.size());
    m_stateKeys.push_back(key);
    m_stateNumbers.emplace(key, number);
    return number;
}

const std::string& PerlLexer::stateKey(int number) const
{
    static const std::string none;
    return number >= 0 && number < int(m_stateKeys.size()) ? m_stateKeys[size_t(number)] : none;
}

int PerlLexer::quoteStyle(perlsyntax::QuoteKind kind) const
{
    return m_t->quoteStyles[std::clamp(int(kind), 0, 2)];
}

// Styles one line's text (no line end) and returns the state at the next line's start: 0, 1 + the
// index of the scheme range that stays open, or one of Perl's own multi-line states.
int PerlLexer::lexLine(const char* p, int len, int state, char* styles) const
{
    using namespace perlsyntax;
    const Tables& t = *m_t;
    auto fillLine = [&](int style) { std::memset(styles, style, size_t(len)); };
    if (state == kDataState) {
        fillLine(t.comment);
        return kDataState;
    }
    if (state == kPodState) {
        fillLine(t.comment);
        return isPodCut(p, len) ? 0 : kPodState;
    }
    if (state == kFormatState) {
        fillLine(quoteStyle(QuoteKind::Interpolating));
        return endsFormat(p, len) ? 0 : kFormatState;
    }
    if (state >= kHereDocBase && state < kQuoteBase) {
        std::vector<HereDoc> docs;
        if (decode(stateKey(state - kHereDocBase), &docs) && !docs.empty()) {
            fillLine(quoteStyle(docs.front().kind));
            if (endsHereDoc(p, len, docs.front())) docs.erase(docs.begin());
            return docs.empty() ? 0 : kHereDocBase + stateNumber(encode(docs));
        }
        state = 0;
    }
    const int lineState = state;
    if (state == kTermState) state = 0;
    if (state == 0 && isDataMarker(p, len)) {
        fillLine(t.comment);
        return kDataState;
    }
    // Any directive starts POD where a statement may start, "=cut" too: perl then passes over the
    // lines up to the next "=cut".
    if (state == 0 && isPodDirective(p, len)) {
        fillLine(t.comment);
        return kPodState;
    }
    std::vector<HereDoc> hereDocs;
    const int next = lexCode(p, len, lineState, styles, hereDocs);
    // A here-document's body starts on the next line, whatever else this line left open.
    if (!hereDocs.empty()) return kHereDocBase + stateNumber(encode(hereDocs));
    return next;
}

int PerlLexer::lexCode(const char* p, int len, int state, char* styles,
                       std::vector<perlsyntax::HereDoc>& hereDocs) const
{
    using namespace perlsyntax;
    const Tables& t = *m_t;
    // What perl expects next: after a term a "/" divides, after an operator it opens a pattern. A
    // line starts expecting a term unless the line before ended on one.
    Expect expect = state == kTermState ? Expect::Operator : Expect::Term;
    // The last token closed a block's brace: at a line's end a statement (and so a term) begins next.
    bool closedBrace = false;
    // The braces opened on this line, innermost last: whether each encloses a subscript or a
    // dereference ($h{k}, $r->{k}, @{$r}, ${^NAME}), whose "}" leaves a term, or a block. A brace
    // opened on an earlier line closes as a block.
    BraceStack braces;
    // The last token can take a subscript (a variable, "->", a subscript's "]" or "}"): a "{" right
    // after it opens one.
    bool subscriptable = false;
    // The word before was "sub": the next word is a name, never a quote-like operator.
    bool subName = false;
    // The last token was this bare word: what it leaves perl expecting is looked up only when a
    // "/" or the line's end asks.
    const char* word = nullptr;
    int wordLen = 0;
    auto settle = [&] {
        if (word) expect = expectAfterWord(word, wordLen);
        word = nullptr;
    };
    auto lineEnd = [&] {
        settle();
        return expect == Expect::Operator && !closedBrace ? kTermState : 0;
    };
    auto term = [&] {
        word = nullptr;
        expect = Expect::Operator;
        closedBrace = false;
        subName = false;
    };
    auto quoteToEnd = [&](int from, QuoteScan q, int* end) {
        const int e = scanQuote(p, len, from, q);
        std::memset(styles + from, quoteStyle(q.kind), size_t(e - from));
        // A comment before the delimiter of the next part: that comes on a later line.
        if (e < len && q.parts > 0) std::memset(styles + e, t.comment, size_t(len - e));
        *end = q.parts > 0 ? len : e;
        return q.parts > 0 ? kQuoteBase + stateNumber(encode(q)) : 0;
    };
    auto fill = [&](int from, int to, int style) { std::memset(styles + from, style, size_t(to - from)); };
    auto openEnd = [&](int rangeIndex, bool metaAtEnd) {
        const Range& r = t.ranges[size_t(rangeIndex)];
        if (r.kind == RangeKind::LineComment) return lineEnd();
        if (r.kind == RangeKind::String || r.kind == RangeKind::BlockComment) return rangeIndex + 1;
        if (r.kind == RangeKind::LineString && metaAtEnd && t.wrapLines) return rangeIndex + 1;
        return 0;
    };

    int i = 0;
    if (state >= kQuoteBase) {
        QuoteScan q;
        if (decode(stateKey(state - kQuoteBase), &q)) {
            bool comment = false, hashKey = false;
            const int k = q.needOpen ? delimiterAhead(p, len, q, &comment, &hashKey) : 0;
            if (q.needOpen && (k >= len || comment)) {
                // Still looking for the delimiter: perl passes over blank lines and comments.
                fill(0, k, t.text);
                fill(k, len, t.comment);
                return state;
            }
            if (hashKey) {
                // "=>" after the operator word: that was a hash key.
                fill(0, k, t.text);
                i = k;
                term();
            } else {
                const int open = quoteToEnd(0, q, &i);
                if (open) return open;
                term();
            }
        }
    } else if (state > 0 && state <= int(t.ranges.size())) {
        bool closed = false, metaAtEnd = false;
        i = scanRangeBody(state - 1, p, len, 0, &closed, &metaAtEnd);
        fill(0, i, t.ranges[size_t(state - 1)].style);
        if (!closed) return openEnd(state - 1, metaAtEnd);
        term();
    }
    while (i < len) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c <= ' ') {
            int j = i + 1;
            while (j < len && static_cast<unsigned char>(p[j]) <= ' ') ++j;
            fill(i, j, t.text);
            i = j;
            continue;
        }
        const bool afterSubscriptable = subscriptable;
        subscriptable = false;
        if (c == '<' && i + 1 < len && p[i + 1] == '<') {
            HereDoc doc;
            const int j = hereDocAt(p, len, i, &doc);
            if (j > 0) {
                fill(i, j, quoteStyle(doc.kind));
                hereDocs.push_back(doc);
                i = j;
                term();
                continue;
            }
            // The shift operator ("$j<<1"): its second "<" opens no line read.
            fill(i, i + 2, t.symbol);
            i += 2;
            word = nullptr;
            expect = Expect::Term;
            closedBrace = subName = false;
            continue;
        }
        // Where perl expects a term, "<" opens a line read or glob (<STDIN>, <$fh>, <*.c>) that is a term.
        // So it does after a block ("grep { -d } <$dir/*>").
        if (c == '<' && (word || expect != Expect::Operator || closedBrace)) {
            const bool afterBlock = closedBrace;
            settle();
            if (expect != Expect::Operator || afterBlock) {
                const char* close = static_cast<const char*>(std::memchr(p + i + 1, '>', size_t(len - i - 1)));
                if (close) {
                    const int j = int(close - p) + 1;
                    fill(i, j, t.symbol);
                    // A handle's name (<STDIN>, <$fh>) keeps its word style.
                    const int k = i + 1 + (p[i + 1] == '$' ? 1 : 0);
                    if (k < j - 1 && std::all_of(p + k, p + j - 1, [](char b) { return isWordByte(static_cast<unsigned char>(b)); })) {
                        const int kw = t.wordStyle(p + i + 1, j - 2 - i);
                        fill(i + 1, j - 1, kw >= 0 ? kw : t.ident);
                    }
                    i = j;
                    term();
                    continue;
                }
            }
        }
        if (c == '/') {
            settle();
            const bool doubled = i + 1 < len && p[i + 1] == '/';
            if (slashStartsPattern(expect, doubled)) {
                QuoteScan q;
                q.parts = 1;
                q.needOpen = true;
                q.modifiers = true;
                const int open = quoteToEnd(i, q, &i);
                if (open) return open;
                term();
                continue;
            }
            // Division, defined-or, and their assignments.
            const int j = i + (doubled ? 2 : 1);
            fill(i, j, t.symbol);
            i = j;
            expect = Expect::Term;
            closedBrace = subName = false;
            continue;
        }
        // A postfix dereference ($r->@*, $r->%*, $r->$#*) is a term.
        if (i >= 2 && p[i - 1] == '>' && p[i - 2] == '-' && std::strchr("$@%&*", c)) {
            const int n = c == '$' && i + 2 < len && p[i + 1] == '#' && p[i + 2] == '*' ? 3
                          : i + 1 < len && p[i + 1] == '*'                                 ? 2
                                                                                            : 0;
            if (n > 0) {
                fill(i, i + n, t.ident);
                i += n;
                term();
                continue;
            }
        }
        if (t.opens[c]) {
            int best = -1;
            for (size_t k = 0; k < t.ranges.size(); ++k)
                if (matchAt(p, len, i, t.ranges[k].open) &&
                    (best < 0 || t.ranges[k].open.size() > t.ranges[size_t(best)].open.size()))
                    best = int(k);
            // A prefixed special variable ("$'", "$#") is no string or comment start.
            if (best >= 0) {
                const Range& r = t.ranges[size_t(best)];
                bool closed = false, metaAtEnd = false;
                const int j = scanRangeBody(best, p, len, i + int(r.open.size()), &closed, &metaAtEnd);
                fill(i, j, r.style);
                if (!closed) return openEnd(best, metaAtEnd);
                i = j;
                if (r.kind != RangeKind::LineComment && r.kind != RangeKind::BlockComment) term();
                continue;
            }
        }
        if (t.usePrefixedIdents && t.identPrefix[c] && i + 1 < len) {
            const unsigned char n = static_cast<unsigned char>(p[i + 1]);
            if (isWordByte(n)) {
                int j = i + 2;
                while (j < len && isWordByte(static_cast<unsigned char>(p[j]))) ++j;
                if (j < len && p[j] == '\'') j = nameWithQuoteSeparators(p, len, j);
                const int kw = t.wordStyle(p + i, j - i);
                fill(i, j, kw >= 0 ? kw : t.ident);
                i = j;
                term();
                subscriptable = true;
                continue;
            }
        }
        if (!t.special[c].empty() && t.useKeywords) {
            int matched = 0, style = 0;
            for (const auto& [word, st] : t.special[c]) {
                const int end = i + int(word.size());
                if (end > len) continue;
                if (t.caseSensitive ? std::memcmp(p + i, word.data(), word.size()) != 0
                                    : folded(std::string_view(p + i, word.size()), false) != word)
                    continue;
                if (isWordByte(static_cast<unsigned char>(word.back())) && end < len &&
                    isWordByte(static_cast<unsigned char>(p[end])))
                    continue;
                matched = int(word.size());
                style = st;
                break;
            }
            if (matched > 0) {
                fill(i, i + matched, style);
                i += matched;
                term();
                subscriptable = c == '$' || c == '@' || c == '%';   // $#{$r}, @ARGV[1], $_{k}
                continue;
            }
        }
        // Perl's punctuation variables ($", $;, $,), whether the scheme names them or not.
        if (c == '$') {
            if (const int n = punctuationVariableAt(p, len, i)) {
                fill(i, i + n, t.ident);
                i += n;
                term();
                subscriptable = true;
                continue;
            }
        }
        if (t.usePrefixedIdents && t.identPrefix[c] && i + 1 < len &&
            t.firstIdent[static_cast<unsigned char>(p[i + 1])]) {
            fill(i, i + 2, t.ident);
            const bool block = p[i + 1] == '{';   // ${...}, @{...}: its "}" leaves a term
            i += 2;
            term();
            if (block)
                braces.push(true);
            else
                subscriptable = true;
            continue;
        }
        if (t.useNumbers && (isDigit(c) || t.numPrefixStart[c])) {
            int j = i, base = 10;
            bool prefixed = false;
            for (const auto& np : t.numPrefixes) {
                if (!matchAt(p, len, i, np.text)) continue;
                const int k = i + int(np.text.size());
                const unsigned char d = k < len ? static_cast<unsigned char>(p[k]) : 0;
                if ((np.base == 16 && isHexDigit(d)) || (np.base == 2 && (d == '0' || d == '1')) ||
                    (np.base == 10 && isDigit(d))) {
                    j = k;
                    base = np.base;
                    prefixed = true;
                    break;
                }
            }
            if (prefixed || isDigit(c)) {
                int style = t.intNum;
                auto digit = [&](unsigned char d) {
                    return d == '_' || (base == 16 ? isHexDigit(d) : base == 2 ? (d == '0' || d == '1') : isDigit(d));
                };
                while (j < len && digit(static_cast<unsigned char>(p[j]))) ++j;
                if (base == 16) {
                    style = t.hexNum;
                } else if (base == 10) {
                    if (j + 1 < len && p[j] == '.' && isDigit(static_cast<unsigned char>(p[j + 1]))) {
                        style = t.floatNum;
                        j += 1;
                        while (j < len && (isDigit(static_cast<unsigned char>(p[j])) || p[j] == '_')) ++j;
                    }
                    if (j < len && (p[j] == 'e' || p[j] == 'E')) {
                        int k = j + 1;
                        if (k < len && (p[k] == '+' || p[k] == '-')) ++k;
                        if (k < len && isDigit(static_cast<unsigned char>(p[k]))) {
                            style = t.floatNum;
                            j = k;
                            while (j < len && isDigit(static_cast<unsigned char>(p[j]))) ++j;
                        }
                    }
                }
                fill(i, j, style);
                i = j;
                term();
                continue;
            }
        }
        if (isWordByte(c)) {
            int j = i + 1;
            while (j < len && isWordByte(static_cast<unsigned char>(p[j]))) ++j;
            if (j < len && p[j] == '\'' && !isPerlKeyword(p + i, j - i)) j = nameWithQuoteSeparators(p, len, j);
            const int kw = t.wordStyle(p + i, j - i);
            fill(i, j, kw >= 0 ? kw : t.ident);
            QuoteScan q;
            const int d = subName ? -1 : quoteOperatorAt(p, len, i, j, &q);
            if (d >= 0) {
                fill(j, d, t.text);
                if (d > j && d < len && p[d] == '#') {
                    // A comment, then the delimiter on a later line.
                    fill(d, len, t.comment);
                    return kQuoteBase + stateNumber(encode(q));
                }
                const int open = quoteToEnd(d, q, &i);
                if (open) return open;
                term();
                continue;
            }
            if (formatStartsAt(p, len, i, j)) {
                fill(j, len, t.symbol);
                return kFormatState;
            }
            // A method name (->time) or a package-qualified name is a term, whatever its spelling.
            const bool named = i >= 2 && ((p[i - 1] == '>' && p[i - 2] == '-') || (p[i - 1] == ':' && p[i - 2] == ':'));
            const bool isSub = !named && j - i == 3 && std::memcmp(p + i, "sub", 3) == 0;
            settle();
            if (named || subName) {
                expect = Expect::Operator;
            } else if (j - i == 1 && c == 'x') {  // "x" repeats after a term; elsewhere it is a word
                expect = expect == Expect::Operator ? Expect::Term : Expect::Operator;
            } else {
                word = p + i;
                wordLen = j - i;
            }
            closedBrace = false;
            subName = isSub;
            subscriptable = i > 0 && p[i - 1] == '$';   // the name of $$r{k}, @$r{...}
            i = j;
            continue;
        }
        styles[i] = char(t.symbol);
        // "++" and "--" after a term leave a term.
        if ((c == '+' || c == '-') && i + 1 < len && p[i + 1] == char(c)) {
            settle();
            if (expect == Expect::Operator) {
                styles[i + 1] = char(t.symbol);
                i += 2;
                closedBrace = subName = false;
                continue;
            }
        }
        word = nullptr;
        expect = c == ')' || c == ']' || c == '}' ? Expect::Operator : Expect::Term;
        closedBrace = false;
        if (c == '{') {
            braces.push(afterSubscriptable);
        } else if (c == '}') {
            const bool closesTerm = braces.pop();
            closedBrace = !closesTerm;
            subscriptable = closesTerm;   // $h{a}{b}
        } else if (c == ']' || (c == '>' && i > 0 && p[i - 1] == '-')) {
            subscriptable = true;         // $a[0]{k}, $r->{k}
        }
        subName = false;
        ++i;
    }
    return lineEnd();
}

void PerlLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed) return;
    using SB = QsciScintillaBase;
    const int docLen = int(ed->SendScintilla(SB::SCI_GETLENGTH));
    end = std::min(end, docLen);
    int line = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start)));
    const int from = int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    const int lastLine = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::max(from, end - 1))));
    const int lineCount = int(ed->SendScintilla(SB::SCI_GETLINECOUNT));
    const int stopPos = lastLine + 1 >= lineCount
        ? docLen : int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1)));
    // Only a request for the lines about to be shown (a scroll or a paint asks up to the end of the
    // view) is a jump; one for more (a whole recolouring) is styled whole.
    const auto viewEndLine = [&] {
        const long top = ed->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE);
        const long shown = ed->SendScintilla(SB::SCI_LINESONSCREEN);
        return int(ed->SendScintilla(SB::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(top + shown + 1)));
    };
    if (lastLine - line > kJumpLines && m_colorSyntax && !m_wholeText && lastLine <= viewEndLine() + 1) {
        // A jump far ahead: the lines to be shown now, from a guessed state; the rest in the background.
        line = lastLine - kJumpWindow;
        m_pendingTo = std::max(m_pendingTo, stopPos);
        if (!m_background) {
            m_background = new QTimer(this);
            m_background->setSingleShot(true);
            m_background->setInterval(0);
            connect(m_background, &QTimer::timeout, this, &PerlLexer::styleInBackground);
        }
        m_background->start();
    }
    styleLines(line, stopPos);
}

void PerlLexer::styleWholeLine(const char* text, int len, int state, char* styles) const
{
    if (m_colorSyntax)
        lexLine(text, len, state, styles);
    else
        std::memset(styles, m_t->text, size_t(len));
}

void PerlLexer::styleWholeText()
{
    QsciScintilla* ed = editor();
    if (!ed) return;
    using SB = QsciScintillaBase;
    m_wholeText = true;
    ed->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
    const int docLen = int(ed->SendScintilla(SB::SCI_GETLENGTH));
    if (m_validTo < std::min(m_pendingTo, docLen)) {
        const int endStyled = int(ed->SendScintilla(SB::SCI_GETENDSTYLED));
        styleLines(int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(m_validTo))), docLen);
        if (endStyled > int(ed->SendScintilla(SB::SCI_GETENDSTYLED)))
            startStyling(endStyled);
    }
    m_pendingTo = 0;
    m_wholeText = false;
}

void PerlLexer::styleWholeText(QsciScintilla* editor)
{
    if (!editor) return;
    if (auto* perl = qobject_cast<PerlLexer*>(editor->lexer()))
        perl->styleWholeText();
    else
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
}

void PerlLexer::styleInBackground()
{
    QsciScintilla* ed = editor();
    if (!ed || m_validTo >= m_pendingTo) {
        m_pendingTo = 0;
        return;
    }
    using SB = QsciScintillaBase;
    const int docLen = int(ed->SendScintilla(SB::SCI_GETLENGTH));
    m_pendingTo = std::min(m_pendingTo, docLen);
    const int line = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(m_validTo)));
    const int lineCount = int(ed->SendScintilla(SB::SCI_GETLINECOUNT));
    const int target = std::min(m_pendingTo, int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))) + kBackgroundSlice);
    const int lastLine = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::max(0, target - 1))));
    const int stopPos = lastLine + 1 >= lineCount
        ? docLen : int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1)));
    // Scintilla's own styled end stays where it is: what it asks for later is asked for as before.
    const int endStyled = int(ed->SendScintilla(SB::SCI_GETENDSTYLED));
    const int validBefore = m_validTo;
    styleLines(line, stopPos);
    if (endStyled > int(ed->SendScintilla(SB::SCI_GETENDSTYLED)))
        startStyling(endStyled);
    if (m_validTo < m_pendingTo && m_validTo > validBefore)
        m_background->start();
    else
        m_pendingTo = 0;
}

void PerlLexer::styleLines(int line, int stopPos)
{
    QsciScintilla* ed = editor();
    if (!ed) return;
    using SB = QsciScintillaBase;
    const int docLen = int(ed->SendScintilla(SB::SCI_GETLENGTH));
    const int lineCount = int(ed->SendScintilla(SB::SCI_GETLINECOUNT));
    const int from = int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    auto lineStart = [&](int l) {
        return l >= lineCount ? docLen : int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(l)));
    };
    const int lastLine = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::max(from, stopPos - 1))));

    // Without insert and delete notifications nothing tells which old styles still hold.
    const long mask = ed->SendScintilla(SB::SCI_GETMODEVENTMASK);
    if ((mask & (SB::SC_MOD_BEFOREINSERT | SB::SC_MOD_BEFOREDELETE)) != (SB::SC_MOD_BEFOREINSERT | SB::SC_MOD_BEFOREDELETE))
        m_validTo = 0;
    // Past the requested lines, go on only over text styled before, while the states differ.
    int limit = stopPos;
    if (m_validTo > stopPos) {
        const int validLine = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(m_validTo)));
        limit = std::max(stopPos, lineStart(std::min(validLine, lastLine + 1 + kFollowCap)));
    }
    if (limit <= from) return;

    const char* text = reinterpret_cast<const char*>(
        ed->SendScintilla(SB::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), long(limit - from)));
    if (!text) return;
    const int n = limit - from;
    if (int(m_buf.size()) < n) m_buf.resize(size_t(n));
    char* styles = m_buf.data();

    int state = line > 0 ? int(ed->SendScintilla(SB::SCI_GETLINESTATE, static_cast<unsigned long>(line))) : 0;
    bool converged = false;
    int i = 0;
    while (i < n) {
        int j = i;
        while (j < n && text[j] != '\n' && text[j] != '\r') ++j;
        const int contentEnd = j;
        if (j < n && text[j] == '\r') ++j;
        if (j < n && text[j] == '\n') ++j;
        // A long line is lexed whole, so that the lines after it start in the state its end leaves (a
        // string closing in the unseen part ends there too); its unseen rest then takes the style of its own.
        const int shown = shownLineBytes(text + i, contentEnd - i);
        state = m_colorSyntax ? lexLine(text + i, contentEnd - i, state, styles + i) : 0;
        if (!m_colorSyntax) std::memset(styles + i, m_t->text, size_t(shown));
        std::memset(styles + i + shown, LongLineRestStyle, size_t(contentEnd - i - shown));
        int eolStyle = m_t->text;
        if (state > 0 && state <= int(m_t->ranges.size())) eolStyle = m_t->ranges[size_t(state - 1)].style;
        else if (state == kPodState || state == kDataState) eolStyle = m_t->comment;
        else if (state == kFormatState) eolStyle = quoteStyle(perlsyntax::QuoteKind::Interpolating);
        std::memset(styles + contentEnd, eolStyle, size_t(j - contentEnd));
        i = j;
        ++line;
        ++m_linesLexed;
        const int old = int(ed->SendScintilla(SB::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
        if (old != state) ed->SendScintilla(SB::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(state));
        const int pos = from + i;
        if (pos >= stopPos && pos >= m_dirtyEnd && pos < m_validTo && old == state) {
            converged = true;
            break;
        }
    }
    startStyling(from);
    ed->SendScintilla(SB::SCI_SETSTYLINGEX, static_cast<unsigned long>(i), styles);
    int styledTo = from + i;
    if (converged) {
        // The rest up to m_validTo keeps its styles: mark it styled without lexing it again.
        styledTo = m_validTo;
        startStyling(styledTo);
    }
    // Styles are right only when lexed on from right ones; text styled past a gap is pending.
    if (from <= m_validTo)
        m_validTo = std::max(m_validTo, styledTo);
    else
        m_pendingTo = std::max(m_pendingTo, styledTo);
    if (styledTo >= m_dirtyEnd) m_dirtyEnd = 0;
    if (m_buf.size() > (size_t(1) << 20)) std::vector<char>().swap(m_buf);  // after a jump to the end
}

} // namespace nv
