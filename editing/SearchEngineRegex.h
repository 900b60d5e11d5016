#pragma once
// Regular-expression matching for the editors' text search, one line at a time, over the document's
// UTF-8 bytes where they lie. Classes such as "\w", "\d" and "\b" take letters and digits of every
// script, as case folding does. The matcher works on the heap with a limit on its work, so a long line
// never exhausts the stack: where a match would take more than the limit the search cannot decide, and
// says so (exceeded()) rather than report no match.
#include <QRegularExpression>
#include <QString>

#include <vector>

namespace nv {

// Byte offsets of a match and its groups; groups[0] is the whole match, a group that took no part in
// the match is {-1, -1}.
struct RegexMatch {
    std::vector<std::pair<long, long>> groups;
    bool found() const { return !groups.empty(); }
    long start() const { return groups.empty() ? -1 : groups[0].first; }
    long end() const { return groups.empty() ? -1 : groups[0].second; }
};

class RegexPattern {
public:
    RegexPattern(const QString& text, bool caseSensitive);

    bool isValid() const { return re_.isValid(); }

    // Within the line text doc[lineStart, lineEnd) (no line end), the first match that starts at or
    // after `from`. At `from` past the line's start "^" does not match, as the text before it belongs to
    // the line.
    RegexMatch firstInLine(const char* doc, long lineStart, long lineEnd, long from);
    // Of the matches found one after the other from `from` on in the same line text, the last that ends
    // at or before `before`. The text after `before` belongs to the line as well: "$" does not match at
    // `before` unless the line ends there, and a match is never cut short there.
    RegexMatch lastInLine(const char* doc, long lineStart, long lineEnd, long from, long before);
    // Whether the last search passed a place where the matcher reached its limit: it stopped there, and
    // its result is no match.
    bool exceeded() const { return exceeded_; }

    // While a holder lives the text does not change: the line last read, and the matches of the line
    // last searched backward, are kept for the next search (a backward search through a line then costs
    // the line once, however many matches it visits).
    class Hold {
    public:
        explicit Hold(RegexPattern& p) : p_(p)
        {
            p_.holding_ = true;
            p_.lineDoc_ = nullptr;   // the text may have changed since the last search
            p_.matchesKept_ = false;
        }
        ~Hold()
        {
            p_.holding_ = false;
            p_.lineDoc_ = nullptr;
            p_.matchesKept_ = false;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    private:
        RegexPattern& p_;
    };

private:
    void readLine(const char* doc, long lineStart, long lineEnd);
    qsizetype unitAt(long byte) const;   // the UTF-16 index of a byte offset in the line read
    long byteAt(qsizetype unit) const;   // the byte offset of a UTF-16 index in the line read
    RegexMatch toBytes(const QRegularExpressionMatch& m) const;
    RegexMatch matchAt(size_t index) const;   // one of the matches kept by lastInLine

    QRegularExpression re_;
    bool exceeded_ = false;
    bool holding_ = false;
    const char* lineDoc_ = nullptr;   // the line read: doc, start, end (bytes)
    long lineStart_ = 0;
    long lineEnd_ = 0;
    QString line_;
    std::vector<long> unitBytes_;   // byte offset (from lineStart_) of each UTF-16 unit, and of the end; empty: ASCII
    // The matches of the line last searched backward, from matchesFrom_ on: for each, its groups' byte
    // offsets (start and end, -1 for a group that took no part), matchWidth_ values each.
    bool matchesKept_ = false;
    long matchesFrom_ = 0;
    bool matchesExceeded_ = false;
    size_t matchWidth_ = 0;
    std::vector<long> matches_;
    std::vector<long> matchEnds_;   // the end of each match, in order (for the search by `before`)
};

// The replacement text for a match: "\0" .. "\9" stand for the groups, "\\" for a backslash, "\a",
// "\b", "\f", "\n", "\r", "\t" and "\v" for those control characters; any other backslash stays.
QByteArray substituteGroups(const QByteArray& with, const RegexMatch& m, const char* doc);

} // namespace nv
