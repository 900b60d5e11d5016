#pragma once
// Regular-expression matching for the editors' text search, one line at a time, over the document's
// UTF-8 bytes where they lie. The matcher works on the heap with a limit on its work, so a long line
// never exhausts the stack: a match that would take more than the limit counts as no match.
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
    // after `from` / the last one (of the matches found one after the other from `from` on). At `from`
    // past the line's start "^" does not match, as the text before it belongs to the line.
    RegexMatch firstInLine(const char* doc, long lineStart, long lineEnd, long from);
    RegexMatch lastInLine(const char* doc, long lineStart, long lineEnd, long from);

    // While a holder lives the text does not change: the line last read is kept for the next search.
    class Hold {
    public:
        explicit Hold(RegexPattern& p) : p_(p) { p_.holding_ = true; }
        ~Hold() { p_.holding_ = false; p_.lineDoc_ = nullptr; }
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

    QRegularExpression re_;
    bool holding_ = false;
    const char* lineDoc_ = nullptr;   // the line read: doc, start, end (bytes)
    long lineStart_ = 0;
    long lineEnd_ = 0;
    QString line_;
    std::vector<long> unitBytes_;   // byte offset (from lineStart_) of each UTF-16 unit, and of the end; empty: ASCII
};

// The replacement text for a match: "\0" .. "\9" stand for the groups, "\\" for a backslash, "\a",
// "\b", "\f", "\n", "\r", "\t" and "\v" for those control characters; any other backslash stays.
QByteArray substituteGroups(const QByteArray& with, const RegexMatch& m, const char* doc);

} // namespace nv
