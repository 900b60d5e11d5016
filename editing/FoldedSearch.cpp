/*
 * Implements FoldedPattern's caseless search directly on UTF-8 bytes. The constructor folds the
 * pattern's characters, keeps them forward and reversed, and builds Knuth-Morris-Pratt failure
 * links for both orders. firstIn walks forward, decoding one character at a time with decodeAt.
 * lastIn walks backward using previousStart. Each folded character drives the matching automaton,
 * and the byte bounds of a full match are recovered from a ring of recent character offsets. A
 * match is returned only if it passes the whole-word check.
 */
#include "editing/FoldedSearch.h"

#include <QChar>
#include <QList>

namespace nv {

namespace {

// The character at text[at] and its length in bytes. A byte that starts no valid sequence is a
// character of its own (U+FFFD), as a text view shows it.
char32_t decodeAt(const char* text, long length, long at, int* size)
{
    const auto b0 = static_cast<unsigned char>(text[at]);
    // ASCII bytes are their own character, so the common case needs no sequence checks.
    if (b0 < 0x80) {
        *size = 1;
        return b0;
    }
    // n stays 0 for a continuation byte (10xxxxxx) or a lead byte of 0xF8 and above, and such a
    // byte becomes U+FFFD.
    int n = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        c = b0 & 0x07;
        min = 0x10000;
    }
    // A sequence cut off by `length` is one U+FFFD byte. Because firstIn passes `limit` as the
    // length, decoding never reads past `limit`.
    if (n == 0 || at + n > length) {
        *size = 1;
        return 0xFFFD;
    }
    for (int k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        if ((b & 0xC0) != 0x80) {
            *size = 1;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // min is the smallest code point that needs n bytes. For example, C0 80 decodes to 0, which is
    // below 0x80, so that overlong form is refused. Surrogates and values above U+10FFFF are
    // refused too.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        *size = 1;
        return 0xFFFD;
    }
    *size = n;
    return c;
}

// Where the character that ends just before `at` starts (never before `floor`).
long previousStart(const char* text, long length, long at, long floor)
{
    // Steps back over at most three continuation bytes, the most a four-byte sequence has, and
    // never below `floor`. If the character decoded there ends exactly at `at`, it is the previous
    // character. Otherwise the byte just before `at` stands alone, as decodeAt would split it.
    long start = at - 1;
    while (start > floor && start > at - 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    int size = 0;
    decodeAt(text, length, start, &size);
    return start + size == at ? start : at - 1;
}

char32_t fold(char32_t c)
{
    // ASCII is folded inline. Other characters use simple case folding, which maps one code point
    // to one.
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

bool isWordChar(char32_t c)
{
    return c == '_' || QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// next[i] is the length of the longest proper prefix of p that is also a suffix of p[0..i]. For
// a,b,a,b,c the links are 0,0,1,2,0.
std::vector<int> failureLinks(const std::vector<char32_t>& p)
{
    std::vector<int> next(p.size(), 0);
    int k = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        while (k > 0 && p[i] != p[size_t(k)])
            k = next[size_t(k) - 1];
        if (p[i] == p[size_t(k)])
            ++k;
        next[i] = k;
    }
    return next;
}

} // namespace

FoldedPattern::FoldedPattern(const QString& text, bool wholeWords) : wholeWords_(wholeWords)
{
    for (const char32_t c : text.toUcs4())
        folded_.push_back(fold(c));
    reversed_.assign(folded_.rbegin(), folded_.rend());
    next_ = failureLinks(folded_);
    nextReversed_ = failureLinks(reversed_);
    if (!folded_.empty()) {
        // These flags decide whether the neighbour on each side is checked. They stay false for an
        // empty pattern, which firstIn and lastIn refuse anyway.
        wordFirst_ = isWordChar(folded_.front());
        wordLast_ = isWordChar(folded_.back());
    }
}

bool FoldedPattern::wordBoundsAt(const char* text, long length, long start, long end) const
{
    if (!wholeWords_)
        return true;
    int size = 0;
    // previousStart is floored at 0, not at the search range, so the character before a match at
    // `from` is still seen.
    if (wordFirst_ && start > 0 && isWordChar(decodeAt(text, length, previousStart(text, length, start, 0), &size)))
        return false;
    if (wordLast_ && end < length && isWordChar(decodeAt(text, length, end, &size)))
        return false;
    return true;
}

TextRange FoldedPattern::firstIn(const char* text, long length, long from, long limit) const
{
    const size_t m = folded_.size();
    // An empty pattern finds nothing. A limit beyond the text is refused rather than read.
    if (m == 0 || !text || from < 0 || limit > length)
        return {};
    // Where each of the last m characters started, to find a match's start once its end is reached.
    std::vector<long> starts(m);
    size_t seen = 0;
    int matched = 0;
    long at = from;
    while (at < limit) {
        int size = 0;
        const char32_t c = fold(decodeAt(text, limit, at, &size));
        // starts is a ring of m slots. After seen characters, a match of m characters began at
        // slot (seen - m) % m. For example, with m=3 and seen=5, the last three characters are 2,
        // 3 and 4, and character 2 sits in slot 2.
        starts[seen++ % m] = at;
        at += size;
        while (matched > 0 && folded_[size_t(matched)] != c)
            matched = next_[size_t(matched) - 1];
        if (folded_[size_t(matched)] == c)
            ++matched;
        if (size_t(matched) == m) {
            const long start = starts[(seen - m) % m];
            if (wordBoundsAt(text, length, start, at))
                return {start, at};
            // A match refused by the word check resumes from its failure link, so an overlapping
            // later match is still found.
            matched = next_[m - 1];
        }
    }
    return {};
}

TextRange FoldedPattern::lastIn(const char* text, long length, long from, long limit) const
{
    const size_t m = reversed_.size();
    if (m == 0 || !text || limit < 0 || from > length)
        return {};
    // Where each of the last m characters (read backward) ended.
    std::vector<long> ends(m);
    size_t seen = 0;
    int matched = 0;
    long at = from;
    while (at > limit) {
        // Decoding is bounded by `from`, so a match never takes in bytes at or after the starting
        // point.
        const long start = previousStart(text, from, at, limit);
        int size = 0;
        const char32_t c = fold(decodeAt(text, from, start, &size));
        // ends mirrors starts for the backward walk. The reversed match's end is the end of the
        // character read m steps ago.
        ends[seen++ % m] = at;
        at = start;
        while (matched > 0 && reversed_[size_t(matched)] != c)
            matched = nextReversed_[size_t(matched) - 1];
        if (reversed_[size_t(matched)] == c)
            ++matched;
        if (size_t(matched) == m) {
            const long end = ends[(seen - m) % m];
            if (wordBoundsAt(text, length, at, end))
                return {at, end};
            matched = nextReversed_[m - 1];
        }
    }
    return {};
}

} // namespace nv
