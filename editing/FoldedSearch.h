#pragma once
// Search without case in UTF-8 text, for any script: characters compare by Unicode simple case folding
// ("Größe" finds "GRÖßE", "ΣΟΦΊΑ" finds "σοφία"). The text is read where it lies, one character at a
// time, in the search's direction, and a search ends at its first match: it costs time in proportion
// to the text it passes over, never a copy of the rest of the document, so finding every match of a
// document one after the other is linear in the document.
#include <QString>

#include <vector>

namespace nv {

struct TextRange {
    long start = -1;   // byte offsets; -1: no match
    long end = -1;
    bool found() const { return start >= 0; }
};

class FoldedPattern {
public:
    // A pattern of whole words matches only where the characters beside it are no word characters
    // (letters, digits, marks, "_"), unless its own first or last character is none either.
    FoldedPattern(const QString& text, bool wholeWords);

    bool isEmpty() const { return folded_.empty(); }

    // The first match that lies within text[from, limit) (the text is `length` bytes, whole-word
    // checks may look at the characters outside the range).
    TextRange firstIn(const char* text, long length, long from, long limit) const;
    // The last match that lies within text[limit, from), searching backward from `from`.
    TextRange lastIn(const char* text, long length, long from, long limit) const;

private:
    bool wordBoundsAt(const char* text, long length, long start, long end) const;

    std::vector<char32_t> folded_;     // the pattern's characters, folded
    std::vector<char32_t> reversed_;   // the same, last first
    std::vector<int> next_;            // failure links of folded_ (Knuth-Morris-Pratt)
    std::vector<int> nextReversed_;    // failure links of reversed_
    bool wholeWords_ = false;
    bool wordFirst_ = false;   // the pattern's first character is a word character
    bool wordLast_ = false;
};

} // namespace nv
