// The editors' text search: plain text over Scintilla's target search, regular expressions (PCRE2) one
// line at a time over the document's bytes; case and whole-word options, forward and backward, over
// the whole text or the selection the search started with.
#include "editing/SearchEngine.h"

#include "editing/FoldedSearch.h"
#include "editing/SearchEngineRegex.h"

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

// A regular-expression search line by line: a match never spans lines and "^" and "$" match at the
// line's ends (not at its line end characters); forward the first match, backward the last one of the
// nearest line that has any. Whole words do not apply to a pattern.
Range regexSearch(ScriptEditor& e, const EditorSearchOptions& o, long from, long limit)
{
    g_lastRegexMatch = {};
    RegexPattern& re = regexFor(o);
    const char* doc = documentBytes(e);
    if (!doc)
        return {-1, -1};
    const long fromLine = sci(e, SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
    const long limitLine = sci(e, SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(limit));
    const bool forward = limit >= from;
    for (long line = fromLine; forward ? line <= limitLine : line >= limitLine; line += forward ? 1 : -1) {
        const long start = sci(e, SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long lineEnd = sci(e, SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        const long end = std::min(lineEnd, std::max(from, limit));
        const long at = std::max(start, std::min(from, limit));
        if (at > end)
            continue;
        RegexMatch m = forward ? re.firstInLine(doc, start, end, at) : re.lastInLine(doc, start, end, at);
        if (m.found()) {
            g_lastRegexMatch = std::move(m);
            return {g_lastRegexMatch.start(), g_lastRegexMatch.end()};
        }
    }
    return {-1, -1};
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

// Searches from `from` towards `limit` (limit < from searches backward). Returns the match, a start of
// -1 when there is none, -2 for a pattern the regular-expression engine rejects.
Range searchIn(ScriptEditor& e, const EditorSearchOptions& o, long from, long limit)
{
    const QByteArray pattern = o.TextToFind.toUtf8();
    if (pattern.isEmpty())
        return {-1, -1};
    if (o.RegularExpr)
        return regexFor(o).isValid() ? regexSearch(e, o, from, limit) : Range{-2, -2};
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

// One search from `from` in the options' direction within the scope; a match that is empty and sits
// right at `from` is skipped, so a search again always moves on.
Range searchOnce(ScriptEditor& e, const EditorSearchOptions& o, long from, const Range& scope, bool skipEmptyAtFrom)
{
    from = qBound(scope.start, from, scope.end);
    Range m = o.Forward ? searchIn(e, o, from, scope.end) : searchIn(e, o, from, scope.start);
    if (skipEmptyAtFrom && m.start >= 0 && m.start == m.end && m.start == from) {
        if (o.Forward) {
            if (from >= scope.end)
                return {-1, -1};
            m = searchIn(e, o, nextPosition(e, from), scope.end);
        } else {
            if (from <= scope.start)
                return {-1, -1};
            m = searchIn(e, o, sci(e, SB::SCI_POSITIONBEFORE, static_cast<unsigned long>(from)), scope.start);
        }
    }
    return m;
}

bool finish(EditorSearch& search, ScriptEditor& e, const EditorSearchOptions& o, const Range& m)
{
    if (m.start == -2) {
        reportFailure(search, e, invalidPatternMessage(o.TextToFind));
        return false;
    }
    if (m.start < 0) {
        reportFailure(search, e, notFoundMessage(o.TextToFind));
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

// Replace All without questions: every match from `pos` on is
// found first, over the unchanged text (so a match never sees an earlier replacement, as with perl's
// s///g), and then replaced from the last to the first. Scintilla's text is a gap buffer: a replace
// moves the gap to the match, and a search over the raw bytes moves it to the end again, so
// alternating the two costs the whole text per match; this way the gap only walks back once. Each
// replacement stays within its match, so marks on the lines between keep their places. Returns the
// end of the last replacement in the final text, -1 when nothing was replaced.
long replaceAllAtOnce(EditorSearch& search, ScriptEditor& e, const EditorSearchOptions& o, long pos, Range& scope,
                      bool skipEmptyAtFirst)
{
    std::vector<Range> matches;
    std::vector<QByteArray> withs;   // for a pattern: the replacement of each match, groups filled in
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
            if (m.start < 0)
                break;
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
        }
        g_asciiScope = nullptr;
    }
    if (matches.empty())
        return -1;
    if (!o.Forward) {
        std::reverse(matches.begin(), matches.end());
        std::reverse(withs.begin(), withs.end());
    }
    const QByteArray plain = o.ReplaceWith.toUtf8();
    auto withOf = [&](size_t i) -> const QByteArray& { return withs.empty() ? plain : withs[i]; };
    long delta = 0;
    for (size_t i = matches.size(); i-- > 0;) {
        const Range& m = matches[i];
        const QByteArray& with = withOf(i);
        sci(e, SB::SCI_SETTARGETSTART, static_cast<unsigned long>(m.start));
        sci(e, SB::SCI_SETTARGETEND, static_cast<unsigned long>(m.end));
        e.SendScintilla(SB::SCI_REPLACETARGET, static_cast<unsigned long>(with.size()), with.constData());
        delta += long(with.size()) - (m.end - m.start);
    }
    search.replaceCount += int(matches.size());
    moveScopeEnd(e, o, scope, delta);
    // Where the last replacement (in the search's order) ends in the final text.
    const size_t lastIndex = o.Forward ? matches.size() - 1 : 0;
    const Range& last = matches[lastIndex];
    long before = 0;
    for (size_t i = 0; i < matches.size(); ++i)
        if (matches[i].start < last.start)
            before += long(withOf(i).size()) - (matches[i].end - matches[i].start);
    return last.start + before + long(withOf(lastIndex).size());
}

class UndoGroup {
public:
    explicit UndoGroup(ScriptEditor& e) : e_(e) { sci(e_, SB::SCI_BEGINUNDOACTION); }
    ~UndoGroup() { sci(e_, SB::SCI_ENDUNDOACTION); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;
private:
    ScriptEditor& e_;
};

} // namespace

QString notFoundMessage(const QString& text)
{
    return QStringLiteral("Search string '%1' not found").arg(text);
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
    long lastEnd = -1;
    {
        UndoGroup group(e);
        for (;;) {
            if (all && !ask) {
                const long end = replaceAllAtOnce(search, e, o, pos, scope, found);
                if (end >= 0) {
                    found = true;
                    lastEnd = end;
                }
                break;
            }
            const Range m = searchOnce(e, o, pos, scope, found);
            if (m.start == -2) {
                reportFailure(search, e, invalidPatternMessage(o.TextToFind));
                return false;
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
    clearLastSearchMatch(search);
    if (lastEnd >= 0) {
        const TextPosition at = textPositionAt(e, lastEnd);
        e.moveCaret(at.line, at.column);
    }
    if (!found) {
        reportFailure(search, e, notFoundMessage(o.TextToFind));
        return false;
    }
    if (o.ReplaceAll)
        return false;
    return !cancelled;
}

} // namespace nv
