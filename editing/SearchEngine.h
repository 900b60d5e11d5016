#pragma once
// The text search of the script editors: find, search again and replace, driven by one set of search
// options shared by all editors (every search sets all of them first). A match is selected, scrolled
// into view and shown in the "Search Match" style. A failed search is reported through the failure
// handler, which may mark the report handled; otherwise the message is shown in an information box.
#include <QPointer>
#include <QString>
#include <functional>

namespace nv {

class ScriptEditor;

struct EditorSearchOptions {
    QString TextToFind;
    bool CaseSensitive = false;
    bool WholeWordsOnly = false;
    bool RegularExpr = false;
    bool Forward = true;          // sdForward / sdBackward
    bool ScopeGlobal = true;      // ssGlobal / ssSelectedText
    bool FromCursor = true;       // soFromCursor / soEntireScope
    QString ReplaceWith;
    bool PromptOnReplace = true;
    bool ReplaceAll = false;
};

// The failure handler: called with the editor and the message; setting handled hides the message.
using SearchFailureHandler = std::function<void(ScriptEditor& editor, const QString& message, bool& handled)>;

// What the search keeps between operations in one program (the editing subsystem's `engine`): the one
// options object of all editors, the failure handler, the editor that shows the last found text and the
// number of replacements the last replace made (for tests and the caller's bookkeeping).
struct EditorSearch {
    EditorSearchOptions options;
    SearchFailureHandler failureHandler;
    QPointer<ScriptEditor> highlighted;
    int replaceCount = 0;
    // The last replace stopped before its end: Cancel in its progress box, a termination signal, or the
    // text changed by something else meanwhile. A replace through several scripts goes no further.
    bool stopped = false;
};

// The message of a search that found nothing: "Search string '<text>' not found".
QString notFoundMessage(const QString& text);
// The message of a pattern search that could not decide at some place of the text (the pattern would
// try too many ways there): "Regular expression '<text>' is too complex to search this text".
QString tooComplexMessage(const QString& text);

// A new search with the search's current options (origin and scope as the options say). Selects the
// match and returns true, or reports the failure and returns false.
bool EditorFind(EditorSearch& search, ScriptEditor& editor);
// Continues from the caret (after the current match going forward, before it going backward).
bool EditorSearchAgain(EditorSearch& search, ScriptEditor& editor);
// The replace operation with the current options. Without ReplaceAll: the next match (a selected match
// counts) is replaced, after the question "Replace this occurence of '<text>'?" when PromptOnReplace is
// set; true when a match was found and the question was not cancelled ("All" replaces this match and
// every later one without asking). With ReplaceAll: every match from the origin on, each after the
// question until it is answered "All"; Cancel stops; returns false. All replacements of one operation
// are one undo step. "Not found" is reported only when the operation found no match at all. The
// number of replacements made is left in search.replaceCount. A Replace All that goes on for more
// than a moment shows its progress and can be cancelled (search.stopped); what it replaced by then
// stays, one undo step. A pattern search that reaches a place it cannot decide stops there with
// tooComplexMessage, the matches before it replaced.
bool EditorReplace(EditorSearch& search, ScriptEditor& editor);

// The found text shown in the "Search Match" style is removed from whichever editor shows it.
void clearLastSearchMatch(EditorSearch& search);

} // namespace nv
