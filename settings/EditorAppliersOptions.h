#pragma once
// The script editor's three option sets (editor options, text-model options, line-separator
// options), the fixed base that every run of the options applier starts from, and the 18 editor
// flags Op1 .. Op18 with the member each one adds. Every member also records how the QScintilla
// editor carries it, so the table documents what is built and what the editor cannot do.
#include <QString>
#include <QStringList>

#include <array>
#include <bitset>

namespace nv {

enum class OptionSet { Editor, Strings, Separator };  // Options, StringsOptions, LineSeparator options

enum class EditorOption : int {
    // Options
    DrawGutter, ThumbTracking, OverwriteCaret, LeftIndent, LineNumbersOnGutter, LimitLineNumbers,
    LineNumbers, TripleClick, DrawMargin, SelectOnlyText, DblClickLine, ColorSyntax, DisableDrag,
    DrawSpecialSymbols,
    // StringsOptions
    ForceCutCopy, FindTextAtCursor, OverwriteBlocks, AutoIndent, SmartTab, UseTabCharacter,
    BackUnindents, GroupUndo, LimitEOL, PersistentBlocks, CursorOnTabs,
    // LineSeparator options
    DrawLineSeparator,
    Count
};
constexpr int kEditorOptionCount = int(EditorOption::Count);

// How the editor carries a member.
enum class OptionSupport {
    Applied,      // switched on the editor as the member says
    AlwaysOn,     // the editor always behaves so; nothing to switch
    ForOthers,    // kept in the option sets for the commands that ask (find text, cut/copy enabling)
    NotAvailable  // the editor has no such behaviour; the member is only recorded
};

struct EditorOptionInfo {
    EditorOption option;
    const char* name;  // "moDrawGutter", "soAutoIndent", ...
    OptionSet set;
    OptionSupport support;
    const char* how;   // what the applier does on the QScintilla editor
};

// One row per member, in the order of EditorOption.
const std::array<EditorOptionInfo, kEditorOptionCount>& editorOptionTable();
const EditorOptionInfo& editorOptionInfo(EditorOption option);

// The three sets and the word-wrap switch that the options applier gives an editor.
struct EditorOptionSets {
    std::bitset<kEditorOptionCount> on;
    bool wordWrap = false;

    bool has(EditorOption o) const { return on.test(size_t(o)); }
    void add(EditorOption o) { on.set(size_t(o)); }
    // The names of the members of one set, in table order.
    QStringList names(OptionSet set) const;
    bool operator==(const EditorOptionSets&) const = default;
};

// The fixed base: the six editor options, the three text-model options, no separator option.
EditorOptionSets baseEditorOptionSets();

// Op1 .. Op18: the Options check box that edits the flag and the member it adds when true.
// Op17 adds no member: it is the word-wrap switch (wordWrap := Op17).
struct EditorFlagInfo {
    int op;               // 1 .. 18
    const char* caption;  // the check box caption
    EditorOption option;  // EditorOption::Count for Op17
    bool inverted;        // the check box shows the flag inverted (Op10, Op11)
};
const std::array<EditorFlagInfo, 18>& editorFlagTable();

// The base plus one member per true flag; wordWrap := Op17.
EditorOptionSets editorOptionSetsFor(const std::array<bool, 18>& flags);

} // namespace nv
