// Regular-expression matching of the text search: PCRE2 (through QRegularExpression) over one line of
// the document at a time, decoded from UTF-8 with a map back to byte offsets.
#include "editing/SearchEngineRegex.h"

#include <algorithm>
#include <cstring>

namespace nv {

namespace {

// The length of the valid UTF-8 sequence at p[0, n) and its code point; 0 for an invalid byte.
int decodeOne(const unsigned char* p, long n, char32_t& cp)
{
    const unsigned char b = p[0];
    int len;
    char32_t min;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (len > n)
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// The line read is well-formed UTF-16 (made so by readLine): the matcher need not check it first, which
// would cost the whole line at every search.
constexpr auto ValidText = QRegularExpression::DontCheckSubjectStringMatchOption;

bool allAscii(const char* p, long n)
{
    for (long i = 0; i < n; ++i)
        if (p[i] & 0x80)
            return false;
    return true;
}

} // namespace

RegexPattern::RegexPattern(const QString& text, bool caseSensitive)
    : re_(text, QRegularExpression::UseUnicodePropertiesOption
                    | (caseSensitive ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption))
{
}

void RegexPattern::readLine(const char* doc, long lineStart, long lineEnd)
{
    if (holding_ && lineDoc_ == doc && lineStart_ == lineStart && lineEnd_ == lineEnd)
        return;
    matchesKept_ = false;
    lineDoc_ = doc;
    lineStart_ = lineStart;
    lineEnd_ = lineEnd;
    const char* p = doc + lineStart;
    const long n = lineEnd - lineStart;
    unitBytes_.clear();
    if (allAscii(p, n)) {
        line_ = QString::fromLatin1(p, n);
        return;
    }
    // Every byte that starts no valid sequence stands for itself as U+FFFD, so offsets map exactly.
    line_.resize(0);
    line_.reserve(n);
    unitBytes_.reserve(size_t(n) + 1);
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    for (long i = 0; i < n;) {
        char32_t cp = 0;
        int len = decodeOne(u + i, n - i, cp);
        if (len == 0) {
            len = 1;
            cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            line_ += QChar(QChar::highSurrogate(cp));
            line_ += QChar(QChar::lowSurrogate(cp));
            unitBytes_.push_back(i);
            unitBytes_.push_back(i);
        } else {
            line_ += QChar(char16_t(cp));
            unitBytes_.push_back(i);
        }
        i += len;
    }
    unitBytes_.push_back(n);
}

qsizetype RegexPattern::unitAt(long byte) const
{
    const long offset = byte - lineStart_;
    if (unitBytes_.empty())
        return offset;
    return std::lower_bound(unitBytes_.begin(), unitBytes_.end(), offset) - unitBytes_.begin();
}

long RegexPattern::byteAt(qsizetype unit) const
{
    if (unitBytes_.empty())
        return lineStart_ + long(unit);
    return lineStart_ + unitBytes_[size_t(std::min<qsizetype>(unit, qsizetype(unitBytes_.size()) - 1))];
}

RegexMatch RegexPattern::toBytes(const QRegularExpressionMatch& m) const
{
    RegexMatch r;
    const int count = m.lastCapturedIndex() + 1;
    r.groups.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        if (m.capturedStart(i) < 0)
            r.groups.emplace_back(-1L, -1L);
        else
            r.groups.emplace_back(byteAt(m.capturedStart(i)), byteAt(m.capturedEnd(i)));
    }
    return r;
}

RegexMatch RegexPattern::firstInLine(const char* doc, long lineStart, long lineEnd, long from)
{
    exceeded_ = false;
    if (!re_.isValid() || from > lineEnd)
        return {};
    readLine(doc, lineStart, lineEnd);
    const QRegularExpressionMatch m = re_.match(line_, unitAt(from), QRegularExpression::NormalMatch, ValidText);
    // A match that is not valid ended in an error: the matcher's limit (no other error can arise here).
    exceeded_ = !m.isValid();
    return m.hasMatch() ? toBytes(m) : RegexMatch{};
}

RegexMatch RegexPattern::matchAt(size_t index) const
{
    RegexMatch r;
    r.groups.reserve(matchWidth_ / 2);
    const long* p = matches_.data() + index * matchWidth_;
    for (size_t g = 0; g < matchWidth_; g += 2)
        r.groups.emplace_back(p[g], p[g + 1]);
    while (r.groups.size() > 1 && r.groups.back().first < 0)
        r.groups.pop_back();   // as a match reports them: up to the last group that took part
    return r;
}

RegexMatch RegexPattern::lastInLine(const char* doc, long lineStart, long lineEnd, long from, long before)
{
    exceeded_ = false;
    if (!re_.isValid() || from > lineEnd || before < from)
        return {};
    readLine(doc, lineStart, lineEnd);
    if (!matchesKept_ || matchesFrom_ != from) {
        // Every match of the line from `from` on, once, in order.
        matches_.clear();
        matchEnds_.clear();
        matchWidth_ = size_t(re_.captureCount() + 1) * 2;
        matchesFrom_ = from;
        matchesExceeded_ = false;
        QRegularExpressionMatchIterator it =
            re_.globalMatch(line_, unitAt(from), QRegularExpression::NormalMatch, ValidText);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            for (size_t g = 0; g < matchWidth_ / 2; ++g) {
                const int group = int(g);
                const bool took = m.capturedStart(group) >= 0;
                matches_.push_back(took ? byteAt(m.capturedStart(group)) : -1L);
                matches_.push_back(took ? byteAt(m.capturedEnd(group)) : -1L);
            }
            matchEnds_.push_back(matches_[matches_.size() - matchWidth_ + 1]);
        }
        matchesExceeded_ = !it.isValid();   // the iteration ended in an error: the matcher's limit
        matchesKept_ = true;
    }
    // The matches end in order (each one starts where the one before it ended, or later).
    const size_t count = size_t(std::upper_bound(matchEnds_.begin(), matchEnds_.end(), before) - matchEnds_.begin());
    // Where the matcher stopped at its limit, the matches after that place are unknown: a search that
    // would reach past the last known match cannot be decided.
    if (matchesExceeded_ && count == matchEnds_.size()) {
        exceeded_ = true;
        return {};
    }
    const RegexMatch m = count > 0 ? matchAt(count - 1) : RegexMatch{};
    if (!holding_)
        matchesKept_ = false;
    return m;
}

QByteArray substituteGroups(const QByteArray& with, const RegexMatch& m, const char* doc)
{
    QByteArray out;
    out.reserve(with.size());
    for (qsizetype i = 0; i < with.size(); ++i) {
        const char c = with[i];
        if (c != '\\' || i + 1 >= with.size()) {
            out += c;
            continue;
        }
        const char next = with[i + 1];
        if (next >= '0' && next <= '9') {
            const size_t group = size_t(next - '0');
            if (group < m.groups.size() && m.groups[group].first >= 0)
                out.append(doc + m.groups[group].first, m.groups[group].second - m.groups[group].first);
            ++i;
            continue;
        }
        static constexpr char escapes[] = "a\ab\bf\fn\nr\rt\tv\v\\\\";
        const char* e = std::strchr(escapes, next);
        if (next != '\0' && e && (e - escapes) % 2 == 0) {
            out += e[1];
            ++i;
            continue;
        }
        out += c;   // any other backslash stays as it is
    }
    return out;
}

} // namespace nv
