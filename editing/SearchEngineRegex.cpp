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
    : re_(text, caseSensitive ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption)
{
}

void RegexPattern::readLine(const char* doc, long lineStart, long lineEnd)
{
    if (holding_ && lineDoc_ == doc && lineStart_ == lineStart && lineEnd_ == lineEnd)
        return;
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
    if (!re_.isValid() || from > lineEnd)
        return {};
    readLine(doc, lineStart, lineEnd);
    const QRegularExpressionMatch m = re_.match(line_, unitAt(from), QRegularExpression::NormalMatch, ValidText);
    return m.hasMatch() ? toBytes(m) : RegexMatch{};
}

RegexMatch RegexPattern::lastInLine(const char* doc, long lineStart, long lineEnd, long from)
{
    if (!re_.isValid() || from > lineEnd)
        return {};
    readLine(doc, lineStart, lineEnd);
    QRegularExpressionMatchIterator it = re_.globalMatch(line_, unitAt(from), QRegularExpression::NormalMatch, ValidText);
    QRegularExpressionMatch last;
    while (it.hasNext())
        last = it.next();
    return last.hasMatch() ? toBytes(last) : RegexMatch{};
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
