// The editors' text search: plain text over Scintilla's target search, regular expressions (PCRE2) one
// line at a time over the document's bytes; case and whole-word options, forward and backward, over
// the whole text or the selection the search started with.
#include "editing/SearchEngine.h"

#include "editing/FoldedSearch.h"
#include "editing/SearchEngineRegex.h"

#include "platform/LongOperation.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "settings/EditorAppliers.h"

#include <QPointer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace nv {

namespace {

using SB = QsciScintillaBase;

// The byte range a search of this editor covers: the whole text, or the selection that a search with
// the scope "Selected text" started with (kept on the editor, moved along by its own replacements).
constexpr const char* ScopeStartProperty = "nvSearchScopeStart";
constexpr const char* ScopeEndProperty = "nvSearchScopeEnd";

long sci(ScriptEditor& e, unsigned int msg, unsigned long w = 0, long l = 0) { return e.SendScintilla(msg, w, l); }

struct Range {
    long start = 0;
    long end = 0;
};

Range wholeText(ScriptEditor& e) { return {0, sci(e, SB::SCI_GETLENGTH)}; }

Range storedScope(ScriptEditor& e)
{
    const Range all = wholeText(e);
    const QVariant s = e.property(ScopeStartProperty), t = e.property(ScopeEndProperty);
    if (!s.isValid() || !t.isValid())
        return all;
    Range r{qBound(0L, s.toLongLong() + 0L, all.end), qBound(0L, t.toLongLong() + 0L, all.end)};
    if (r.end < r.start)
        r.end = r.start;
    return r;
}

void storeScope(ScriptEditor& e, const Range* scope)
{
    e.setProperty(ScopeStartProperty, scope ? QVariant(qlonglong(scope->start)) : QVariant());
    e.setProperty(ScopeEndProperty, scope ? QVariant(qlonglong(scope->end)) : QVariant());
}

// The scope of a new search.
Range newScope(ScriptEditor& e, const EditorSearchOptions& o)
{
    const long selStart = sci(e, SB::SCI_GETSELECTIONSTART), selEnd = sci(e, SB::SCI_GETSELECTIONEND);
    if (!o.ScopeGlobal && selEnd > selStart) {
        const Range r{selStart, selEnd};
        storeScope(e, &r);
        return r;
    }
    storeScope(e, nullptr);
    return wholeText(e);
}

Range currentScope(ScriptEditor& e, const EditorSearchOptions& o)
{
    return o.ScopeGlobal ? wholeText(e) : storedScope(e);
}

int searchFlags(const EditorSearchOptions& o)
{
    int flags = 0;
    if (o.CaseSensitive)
        flags |= SB::SCFIND_MATCHCASE;
    if (o.WholeWordsOnly)
        flags |= SB::SCFIND_WHOLEWORD;
    return flags;
}

Range targetSearch(ScriptEditor& e, const QByteArray& pattern, long from, long limit)
{
    sci(e, SB::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    sci(e, SB::SCI_SETTARGETEND, static_cast<unsigned long>(limit));
    const long at = e.SendScintilla(SB::SCI_SEARCHINTARGET, static_cast<unsigned long>(pattern.size()), pattern.constData());
    if (at < 0)
        return {at, at};
    return {sci(e, SB::SCI_GETTARGETSTART), sci(e, SB::SCI_GETTARGETEND)};
}

long firstNonAscii(const char* p, long from, long limit)
{
    long i = from;
    for (; i + 8 <= limit; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    for (; i < limit; ++i)
        if (p[i] & 0x80)
            return i;
    return limit;
}

// While a Replace All gathers its matches the text does not change: whether its scope is all ASCII is
// looked at once, and every search of the gathering takes the same way (the searches without case
// that are not all ASCII take the folding one, which is right for ASCII too).
struct AsciiScope {
    const char* doc = nullptr;
    long start = 0;
    long end = 0;
    bool ascii = false;
};
AsciiScope* g_asciiScope = nullptr;

// Whether doc[from, limit) is all ASCII.
bool asciiText(const char* doc, long from, long limit)
{
    const AsciiScope* scope = g_asciiScope;
    if (scope && scope->doc == doc && from >= scope->start && limit <= scope->end)
        return scope->ascii;
    return firstNonAscii(doc, from, limit) >= limit;
}

bool isAscii(const QByteArray& bytes) { return firstNonAscii(bytes.constData(), 0, bytes.size()) == bytes.size(); }

const char* documentBytes(ScriptEditor& e) { return reinterpret_cast<const char*>(e.SendScintilla(SB::SCI_GETCHARACTERPOINTER)); }

// A plain forward search over the document's bytes that finds the places where a match can start;
// Scintilla then decides at each of them (whole words, its own case rules). Exact: a case-sensitive
// match is the same bytes, and without case a match in ASCII text of an ASCII pattern is the same bytes
// but for ASCII letter case (the caller sends every other search without case elsewhere).
Range quickForward(ScriptEditor& e, const EditorSearchOptions& o, const QByteArray& pattern, long from, long limit)
{
    const char* doc = documentBytes(e);
    if (!doc || limit <= from)
        return {-1, -1};
    const bool exact = o.CaseSensitive;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    const std::boyer_moore_horspool_searcher exactSearcher(pattern.cbegin(), pattern.cend());
    const std::boyer_moore_horspool_searcher foldSearcher(
        pattern.cbegin(), pattern.cend(), [lower](char c) { return std::hash<char>()(lower(c)); },
        [lower](char a, char b) { return lower(a) == lower(b); });
    long pos = from;
    while (pos < limit) {
        const char* begin = doc + pos;
        const char* end = doc + limit;
        const char* hit = exact ? std::search(begin, end, exactSearcher) : std::search(begin, end, foldSearcher);
        if (hit == end)
            return Range{-1, -1};
        const long at = long(hit - doc);
        const Range m = targetSearch(e, pattern, at, at + pattern.size());
        if (m.start >= 0)
            return m;
        pos = at + 1;
    }
    return Range{-1, -1};
}

// The compiled pattern of the search (kept while the pattern and its case option stay the same).
RegexPattern& regexFor(const EditorSearchOptions& o)
{
    static std::optional<RegexPattern> compiled;
    static QString compiledText;
    static bool compiledCase = false;
    if (!compiled || compiledText != o.TextToFind || compiledCase != o.CaseSensitive) {
        compiled.emplace(o.TextToFind, o.CaseSensitive);
        compiledText = o.TextToFind;
        compiledCase = o.CaseSensitive;
    }
    return *compiled;
}

// The groups of the last regular-expression match found, for the replacement text.
RegexMatch g_lastRegexMatch;

// The outcomes of a search that found no match, as the start of its range.
constexpr long NoMatch = -1;
constexpr long InvalidPattern = -2;
constexpr long TooComplex = -3;   // the pattern's matcher reached its limit before it could decide

// A regular-expression search line by line: a match never spans lines and "^" and "$" match at the
// line's ends (not at its line end characters, nor where the search starts or the scope ends within a
// line); forward the first match, backward the last one of the nearest line that has any, of the
// matches found one after the other in that line, that ends at or before the search's start. Whole
// words do not apply to a pattern. A place where the matcher reaches its limit ends the search there.
Range regexSearch(ScriptEditor& e, const EditorSearchOptions& o, long from, long limit, const Range& scope)
{
    g_lastRegexMatch = {};
    RegexPattern& re = regexFor(o);
    const char* doc = documentBytes(e);
    if (!doc)
        return {NoMatch, NoMatch};
    const long fromLine = sci(e, SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
    const long limitLine = sci(e, SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(limit));
    const bool forward = o.Forward;
    if (forward ? limit < from : limit > from)
        return {NoMatch, NoMatch};
    for (long line = fromLine; forward ? line <= limitLine : line >= limitLine; line += forward ? 1 : -1) {
        const long start = sci(e, SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long lineEnd = sci(e, SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        const long end = std::min(lineEnd, scope.end);
        const long at = std::max(start, std::min(from, limit));
        if (at > end)
            continue;
        RegexMatch m = forward ? re.firstInLine(doc, start, end, at)
                               : re.lastInLine(doc, start, end, at, std::min(end, from));
        if (re.exceeded())
            return {TooComplex, TooComplex};
        if (m.found()) {
            g_lastRegexMatch = std::move(m);
            return {g_lastRegexMatch.start(), g_lastRegexMatch.end()};
        }
    }
    return {NoMatch, NoMatch};
}

// A search without case in a text or for a pattern beyond ASCII: Scintilla folds only ASCII letters
// fully, so this one compares by Unicode case folding, reading the document where it lies.
Range foldedSearch(ScriptEditor& e, const EditorSearchOptions& o, long from, long limit)
{
    static std::optional<FoldedPattern> compiled;
    static QString compiledText;
    static bool compiledWholeWords = false;
    if (!compiled || compiledText != o.TextToFind || compiledWholeWords != o.WholeWordsOnly) {
        compiled.emplace(o.TextToFind, o.WholeWordsOnly);
        compiledText = o.TextToFind;
        compiledWholeWords = o.WholeWordsOnly;
    }
    const char* doc = documentBytes(e);
    const long length = sci(e, SB::SCI_GETLENGTH);
    const TextRange m = limit >= from ? compiled->firstIn(doc, length, from, limit)
                                      : compiled->lastIn(doc, length, from, limit);
    return m.found() ? Range{m.start, m.end} : Range{-1, -1};
}

// Searches from `from` towards `limit` (limit < from searches backward) within the scope. Returns the
// match, or a start of NoMatch, InvalidPattern (the regular-expression engine rejects it) or TooComplex.
Range searchIn(ScriptEditor& e, const EditorSearchOptions& o, long from, long limit, const Range& scope)
{
    const QByteArray pattern = o.TextToFind.toUtf8();
    if (pattern.isEmpty())
        return {NoMatch, NoMatch};
    if (o.RegularExpr)
        return regexFor(o).isValid() ? regexSearch(e, o, from, limit, scope) : Range{InvalidPattern, InvalidPattern};
    sci(e, SB::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(searchFlags(o)));
    if (!o.CaseSensitive) {
        const char* doc = documentBytes(e);
        if (!doc || !isAscii(pattern) || !asciiText(doc, std::min(from, limit), std::max(from, limit)))
            return foldedSearch(e, o, from, limit);
    }
    if (limit > from)
        return quickForward(e, o, pattern, from, limit);
    sci(e, SB::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    sci(e, SB::SCI_SETTARGETEND, static_cast<unsigned long>(limit));
    const long at = e.SendScintilla(SB::SCI_SEARCHINTARGET, static_cast<unsigned long>(pattern.size()), pattern.constData());
    if (at < 0)
        return {at, at};
    return {sci(e, SB::SCI_GETTARGETSTART), sci(e, SB::SCI_GETTARGETEND)};
}

long nextPosition(ScriptEditor& e, long pos) { return sci(e, SB::SCI_POSITIONAFTER, static_cast<unsigned long>(pos)); }

TextPosition textPositionAt(ScriptEditor& e, long pos)
{
    const int line = int(sci(e, SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    const long lineStart = sci(e, SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const int column = int(sci(e, SB::SCI_COUNTCHARACTERS, static_cast<unsigned long>(lineStart), pos));
    return {line, column};
}

void showMatch(EditorSearch& search, ScriptEditor& e, const Range& m, bool caretAtEnd)
{
    const TextPosition a = textPositionAt(e, m.start), b = textPositionAt(e, m.end);
    if (caretAtEnd)
        e.select(a.line, a.column, b.line, b.column);
    else
        e.select(b.line, b.column, a.line, a.column);
    sci(e, SB::SCI_SCROLLRANGE, static_cast<unsigned long>(caretAtEnd ? m.start : m.end), caretAtEnd ? m.end : m.start);
    clearLastSearchMatch(search);
    const int length = int(sci(e, SB::SCI_COUNTCHARACTERS, static_cast<unsigned long>(m.start), m.end));
    if (length > 0) {
        highlightSearchMatch(&e, a.line, a.column, length);
        search.highlighted = &e;
    }
}

void reportFailure(EditorSearch& search, ScriptEditor& e, const QString& message)
{
    bool handled = false;
    if (search.failureHandler)
        search.failureHandler(e, message, handled);
    if (!handled)
        prompts().message(message, Prompts::Icon::Information, Prompts::Ok);
}

QString invalidPatternMessage(const QString& text)
{
    return QStringLiteral("Invalid regular expression '%1'").arg(text);
}

// The message of a search that ended without a match: not found, or why it could not search.
QString failureMessage(const EditorSearchOptions& o, long outcome)
{
    if (outcome == InvalidPattern)
        return invalidPatternMessage(o.TextToFind);
    if (outcome == TooComplex)
        return tooComplexMessage(o.TextToFind);
    return notFoundMessage(o.TextToFind);
}

// One search from `from` in the options' direction within the scope; a match that is empty and sits
// right at `from` is skipped, so a search again always moves on.
Range searchOnce(ScriptEditor& e, const EditorSearchOptions& o, long from, const Range& scope, bool skipEmptyAtFrom)
{
    from = qBound(scope.start, from, scope.end);
    Range m = o.Forward ? searchIn(e, o, from, scope.end, scope) : searchIn(e, o, from, scope.start, scope);
    if (skipEmptyAtFrom && m.start >= 0 && m.start == m.end && m.start == from) {
        if (o.Forward) {
            if (from >= scope.end)
                return {-1, -1};
            m = searchIn(e, o, nextPosition(e, from), scope.end, scope);
        } else {
            if (from <= scope.start)
                return {-1, -1};
            m = searchIn(e, o, sci(e, SB::SCI_POSITIONBEFORE, static_cast<unsigned long>(from)), scope.start, scope);
        }
    }
    return m;
}

bool finish(EditorSearch& search, ScriptEditor& e, const EditorSearchOptions& o, const Range& m)
{
    if (m.start < 0) {
        reportFailure(search, e, failureMessage(o, m.start));
        return false;
    }
    showMatch(search, e, m, o.Forward);
    return true;
}

// The text that replaces the match just found: for a pattern, with its groups filled in.
QByteArray replacementFor(ScriptEditor& e, const EditorSearchOptions& o)
{
    const QByteArray with = o.ReplaceWith.toUtf8();
    return o.RegularExpr ? substituteGroups(with, g_lastRegexMatch, documentBytes(e)) : with;
}

long replaceTarget(ScriptEditor& e, const QByteArray& with, const Range& m)
{
    sci(e, SB::SCI_SETTARGETSTART, static_cast<unsigned long>(m.start));
    sci(e, SB::SCI_SETTARGETEND, static_cast<unsigned long>(m.end));
    e.SendScintilla(SB::SCI_REPLACETARGET, static_cast<unsigned long>(with.size()), with.constData());
    return sci(e, SB::SCI_GETTARGETEND) - m.start;   // length of the inserted text
}

void moveScopeEnd(ScriptEditor& e, const EditorSearchOptions& o, Range& scope, long delta)
{
    scope.end += delta;
    if (!o.ScopeGlobal && e.property(ScopeStartProperty).isValid())
        storeScope(e, &scope);
}

// Edits of the text that a long Replace All did not make itself (while it answers events): it stops at
// the first. Its own edits are made inside own().
class ForeignEdits {
public:
    explicit ForeignEdits(ScriptEditor& e)
    {
        connection_ = QObject::connect(&e, &QsciScintillaBase::SCN_MODIFIED, [this](int, int type) {
            if (!own_ && (type & (SB::SC_MOD_BEFOREINSERT | SB::SC_MOD_BEFOREDELETE | SB::SC_MOD_INSERTTEXT
                                  | SB::SC_MOD_DELETETEXT)))
                seen_ = true;
        });
    }
    ~ForeignEdits() { QObject::disconnect(connection_); }
    ForeignEdits(const ForeignEdits&) = delete;
    ForeignEdits& operator=(const ForeignEdits&) = delete;
    bool seen() const { return seen_; }
    template <typename F>
    void own(F&& edit)
    {
        own_ = true;
        edit();
        own_ = false;
    }

private:
    QMetaObject::Connection connection_;
    bool own_ = false;
    bool seen_ = false;
};

// What a Replace All without questions did.
struct AllReplaced {
    long lastEnd = -1;       // where the last replacement (in the search's order) ends; -1: none made
    long failure = 0;        // TooComplex: the search stopped at a place it could not decide
    bool stopped = false;    // stopped before its end: Cancel, the program's end, or the text changed meanwhile
    bool editorGone = false; // the editor went while events were answered
};

// Replacements within one line, made as one edit: the text from the first match's start to the last
// one's end, matches replaced, the text between them kept.
struct Batch {
    long start = 0;
    long end = 0;
    size_t first = 0;   // the index of its first match
    size_t count = 0;
    QByteArray text;
};

constexpr size_t BatchMatches = 4096;      // matches per edit at most, so that each step stays short
constexpr long BatchBytes = 1L << 20;      // and bytes of text it spans

bool holdsLineEnd(const char* doc, long from, long to)
{
    return to > from && (std::memchr(doc + from, '\n', size_t(to - from)) || std::memchr(doc + from, '\r', size_t(to - from)));
}

// Replace All without questions: every match from `pos` on is found first, over the unchanged text (so
// a match never sees an earlier replacement, as with perl's s///g), and then replaced in the search's
// order, the matches within one line a batch at a time. Scintilla's text is a gap buffer: a replace
// moves the gap to the match, and a search over the raw bytes moves it to the end again, so
// alternating the two costs the whole text per match; this way the gap walks through the text once.
// No edit crosses a line end, so marks on the lines keep their places. The work is a long operation:
// between steps the program answers its events, shows its progress after a moment and stops on Cancel
// or a termination signal; what was replaced by then stays (one undo step with the rest).
AllReplaced replaceAllAtOnce(EditorSearch& search, ScriptEditor& e, const EditorSearchOptions& o, long pos,
                             Range& scope, bool skipEmptyAtFirst, LongOperation& work)
{
    AllReplaced result;
    const QPointer<ScriptEditor> alive(&e);
    ForeignEdits foreign(e);
    std::vector<Range> matches;
    std::vector<QByteArray> withs;   // for a pattern: the replacement of each match, groups filled in
    const long origin = pos;
    const qint64 span = std::max(1L, o.Forward ? scope.end - pos : pos - scope.start);
    auto interrupted = [&] {
        if (!alive)
            result.editorGone = true;
        if (!alive || foreign.seen() || work.stopped())
            result.stopped = true;
        return result.stopped;
    };
    {
        std::optional<RegexPattern::Hold> sameText;   // a pattern reads each line once
        if (o.RegularExpr)
            sameText.emplace(regexFor(o));
        AsciiScope ascii;
        if (const char* doc = documentBytes(e))
            ascii = AsciiScope{doc, scope.start, scope.end, firstNonAscii(doc, scope.start, scope.end) >= scope.end};
        g_asciiScope = &ascii;
        bool skipEmpty = skipEmptyAtFirst;
        for (;;) {
            const Range m = searchOnce(e, o, pos, scope, skipEmpty);
            if (m.start < 0) {
                if (m.start == TooComplex)
                    result.failure = TooComplex;
                break;
            }
            skipEmpty = true;
            matches.push_back(m);
            if (o.RegularExpr)
                withs.push_back(replacementFor(e, o));
            pos = o.Forward ? m.end : m.start;
            if (m.start == m.end && o.Forward) {   // an empty match: step over one character
                if (pos >= scope.end)
                    break;
                pos = nextPosition(e, pos);
            }
            work.step(o.Forward ? pos - origin : origin - pos, 2 * span);
            if (interrupted())
                break;
        }
        g_asciiScope = nullptr;
    }
    if (result.stopped || matches.empty())
        return result;
    if (!o.Forward) {   // in the order of the text
        std::reverse(matches.begin(), matches.end());
        std::reverse(withs.begin(), withs.end());
    }
    const QByteArray plain = o.ReplaceWith.toUtf8();
    auto withOf = [&](size_t i) -> const QByteArray& { return withs.empty() ? plain : withs[i]; };

    std::vector<Batch> batches;
    {
        const char* doc = documentBytes(e);
        for (size_t i = 0; i < matches.size(); ++i) {
            const Range& m = matches[i];
            Batch* b = batches.empty() ? nullptr : &batches.back();
            if (b && b->count < BatchMatches && m.end - b->start <= BatchBytes && !holdsLineEnd(doc, b->end, m.end)) {
                b->text.append(doc + b->end, m.start - b->end);
            } else {
                batches.push_back(Batch{m.start, m.start, i, 0, {}});
                b = &batches.back();
            }
            b->text += withOf(i);
            b->end = m.end;
            ++b->count;
        }
    }

    long delta = 0;   // how much the text before the next batch grew (forward)
    long total = 0;   // how much the text grew
    for (size_t k = 0; k < batches.size(); ++k) {
        const Batch& b = batches[o.Forward ? k : batches.size() - 1 - k];
        const Range at{b.start + (o.Forward ? delta : 0), b.end + (o.Forward ? delta : 0)};
        foreign.own([&] { replaceTarget(e, b.text, at); });
        const long grown = long(b.text.size()) - (b.end - b.start);
        delta += grown;
        total += grown;
        search.replaceCount += int(b.count);
        result.lastEnd = o.Forward ? at.start + long(b.text.size()) : at.start + long(withOf(b.first).size());
        if (k + 1 < batches.size()) {
            work.step(span + span * qint64(k + 1) / qint64(batches.size()), 2 * span);
            if (interrupted())
                break;
        }
    }
    if (!result.editorGone)
        moveScopeEnd(e, o, scope, total);
    return result;
}

class UndoGroup {
public:
    explicit UndoGroup(ScriptEditor& e) : e_(&e) { sci(e, SB::SCI_BEGINUNDOACTION); }
    ~UndoGroup()
    {
        if (e_)
            sci(*e_, SB::SCI_ENDUNDOACTION);
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;
private:
    QPointer<ScriptEditor> e_;
};

} // namespace

QString notFoundMessage(const QString& text)
{
    return QStringLiteral("Search string '%1' not found").arg(text);
}

QString tooComplexMessage(const QString& text)
{
    return QStringLiteral("Regular expression '%1' is too complex to search this text").arg(text);
}

void clearLastSearchMatch(EditorSearch& search)
{
    if (search.highlighted)
        clearSearchMatches(search.highlighted);
    search.highlighted = nullptr;
}

bool EditorFind(EditorSearch& search, ScriptEditor& e)
{
    const EditorSearchOptions& o = search.options;
    const Range scope = newScope(e, o);
    long from;
    if (!o.FromCursor || !o.ScopeGlobal)
        from = o.Forward ? scope.start : scope.end;
    else
        from = o.Forward ? sci(e, SB::SCI_GETSELECTIONEND) : sci(e, SB::SCI_GETSELECTIONSTART);
    return finish(search, e, o, searchOnce(e, o, from, scope, false));
}

bool EditorSearchAgain(EditorSearch& search, ScriptEditor& e)
{
    const EditorSearchOptions& o = search.options;
    const Range scope = currentScope(e, o);
    const long from = o.Forward ? sci(e, SB::SCI_GETSELECTIONEND) : sci(e, SB::SCI_GETSELECTIONSTART);
    return finish(search, e, o, searchOnce(e, o, from, scope, true));
}

bool EditorReplace(EditorSearch& search, ScriptEditor& e)
{
    const EditorSearchOptions& o = search.options;
    search.replaceCount = 0;
    search.stopped = false;
    Range scope = newScope(e, o);
    // The origin: a selected match is replaced too, so the search starts at the selection's near side.
    long pos;
    if (!o.FromCursor || !o.ScopeGlobal)
        pos = o.Forward ? scope.start : scope.end;
    else
        pos = o.Forward ? sci(e, SB::SCI_GETSELECTIONSTART) : sci(e, SB::SCI_GETSELECTIONEND);

    bool ask = o.PromptOnReplace;
    bool all = o.ReplaceAll;
    bool found = false;
    bool cancelled = false;
    long failure = 0;
    long lastEnd = -1;
    {
        UndoGroup group(e);
        for (;;) {
            if (all && !ask) {
                LongOperation work(QStringLiteral("Replacing '%1'...").arg(o.TextToFind), QStringLiteral("Replace"));
                const AllReplaced done = replaceAllAtOnce(search, e, o, pos, scope, found, work);
                if (done.editorGone) {
                    search.stopped = true;
                    return false;
                }
                if (done.lastEnd >= 0) {
                    found = true;
                    lastEnd = done.lastEnd;
                }
                failure = done.failure;
                search.stopped = done.stopped;
                break;
            }
            const Range m = searchOnce(e, o, pos, scope, found);
            if (m.start == InvalidPattern || m.start == TooComplex) {
                failure = m.start;
                break;
            }
            if (m.start < 0)
                break;
            found = true;
            const QByteArray with = replacementFor(e, o);
            if (ask) {
                showMatch(search, e, m, o.Forward);
                const int answer = prompts().message(QStringLiteral("Replace this occurence of '%1'?").arg(o.TextToFind),
                                                     Prompts::Icon::Question,
                                                     Prompts::Yes | Prompts::No | Prompts::Cancel | Prompts::All);
                if (answer == Prompts::Cancel) {
                    cancelled = true;
                    break;
                }
                if (answer == Prompts::No) {
                    if (!all)
                        return true;   // the match stays selected; the next replace goes on after it
                    pos = o.Forward ? m.end : m.start;
                    continue;
                }
                if (answer == Prompts::All) {
                    ask = false;
                    all = true;
                }
            }
            const long inserted = replaceTarget(e, with, m);
            ++search.replaceCount;
            moveScopeEnd(e, o, scope, inserted - (m.end - m.start));
            lastEnd = m.start + inserted;
            pos = o.Forward ? lastEnd : m.start;
            if (m.start == m.end && o.Forward) {   // an empty match: step over one character
                if (pos >= scope.end)
                    break;
                pos = nextPosition(e, pos);
            }
            if (!all)
                break;
        }
    }
    if (failure == InvalidPattern) {
        reportFailure(search, e, invalidPatternMessage(o.TextToFind));
        return false;
    }
    clearLastSearchMatch(search);
    if (lastEnd >= 0) {
        const TextPosition at = textPositionAt(e, lastEnd);
        e.moveCaret(at.line, at.column);
    }
    if (failure == TooComplex) {   // what was found before that place is replaced
        reportFailure(search, e, tooComplexMessage(o.TextToFind));
        return false;
    }
    if (search.stopped)
        return false;
    if (!found) {
        reportFailure(search, e, notFoundMessage(o.TextToFind));
        return false;
    }
    if (o.ReplaceAll)
        return false;
    return !cancelled;
}

} // namespace nv
