/*
 * Holds the fixed tables behind the editor option sets. The first table has one row per
 * EditorOption with its stored name, its set and how the editor carries it. The second has one row
 * per Options flag Op1 .. Op18 with the member that flag adds. editorOptionSetsFor starts from
 * baseEditorOptionSets and adds the member of every true flag, except Op17, which goes to
 * wordWrap. names reads one set back out in table order.
 */
#include "settings/EditorAppliersOptions.h"

namespace nv {

namespace {

using O = EditorOption;
using S = OptionSet;
using P = OptionSupport;

// Row i must describe EditorOption value i, because editorOptionInfo indexes this array by the
// enum value and names reports members in this order. A new enum member needs its row at the
// matching place.
const std::array<EditorOptionInfo, kEditorOptionCount> kOptions = {{
    {O::DrawGutter, "moDrawGutter", S::Editor, P::Applied, "symbol margin 1 as wide as the gutter width"},
    {O::ThumbTracking, "moThumbTracking", S::Editor, P::AlwaysOn, "Qt scroll bars track the thumb"},
    {O::OverwriteCaret, "moOverwriteCaret", S::Editor, P::AlwaysOn, "block caret in overwrite mode (ScriptEditor)"},
    {O::LeftIndent, "moLeftIndent", S::Editor, P::Applied, "SCI_SETMARGINLEFT := left indent"},
    {O::LineNumbersOnGutter, "moLineNumbersOnGutter", S::Editor, P::AlwaysOn, "line numbers sit in margin 0 beside the gutter"},
    {O::LimitLineNumbers, "moLimitLineNumbers", S::Editor, P::AlwaysOn, "Scintilla numbers only lines that exist"},
    {O::LineNumbers, "moLineNumbers", S::Editor, P::Applied, "ScriptEditor::setLineNumbersVisible"},
    {O::TripleClick, "moTripleClick", S::Editor, P::NotAvailable, "Scintilla always selects the line on a triple click"},
    {O::DrawMargin, "moDrawMargin", S::Editor, P::Applied, "edge line (EdgeLine) at the margin position"},
    {O::SelectOnlyText, "moSelectOnlyText", S::Editor, P::Applied, "no rectangular selection into virtual space"},
    {O::DblClickLine, "moDblClickLine", S::Editor, P::Applied, "a double click selects the whole line"},
    {O::ColorSyntax, "moColorSyntax", S::Editor, P::Applied, "PerlLexer::setColorSyntax"},
    {O::DisableDrag, "moDisableDrag", S::Editor, P::Applied, "a press inside the selection drops it first, so no drag starts"},
    {O::DrawSpecialSymbols, "moDrawSpecialSymbols", S::Editor, P::Applied, "ScriptEditor::setShowSpecialSymbols"},
    {O::ForceCutCopy, "soForceCutCopy", S::Strings, P::ForOthers, "Cut and Copy stay enabled without a selection"},
    {O::FindTextAtCursor, "soFindTextAtCursor", S::Strings, P::ForOthers, "the find dialog starts with the word at the caret"},
    {O::OverwriteBlocks, "soOverwriteBlocks", S::Strings, P::AlwaysOn, "typing replaces the selection"},
    {O::AutoIndent, "soAutoIndent", S::Strings, P::Applied, "QsciScintilla::setAutoIndent"},
    {O::SmartTab, "soSmartTab", S::Strings, P::Applied, "Tab goes to the next word start of the line above"},
    {O::UseTabCharacter, "soUseTabCharacter", S::Strings, P::Applied, "QsciScintilla::setIndentationsUseTabs"},
    {O::BackUnindents, "soBackUnindents", S::Strings, P::Applied, "QsciScintilla::setBackspaceUnindents"},
    {O::GroupUndo, "soGroupUndo", S::Strings, P::Applied, "off: every edit is sealed as an undo step of its own"},
    {O::LimitEOL, "soLimitEOL", S::Strings, P::Applied, "no caret in virtual space past the line end"},
    {O::PersistentBlocks, "soPersistentBlocks", S::Strings, P::NotAvailable, "Scintilla drops the selection when the caret moves"},
    {O::CursorOnTabs, "soCursorOnTabs", S::Strings, P::NotAvailable, "Scintilla's caret never stands inside a tab"},
    {O::DrawLineSeparator, "moDrawLineSeparator", S::Separator, P::Applied, "a line drawn under every text line"},
}};

// Row k holds op k + 1, and editorOptionSetsFor reads flags[op - 1]. Op17 carries
// EditorOption::Count as its member, which editorOptionSetsFor skips. The inverted field only
// records how the Op10 and Op11 check boxes show their flag.
const std::array<EditorFlagInfo, 18> kFlags = {{
    {1, "Auto indent mode", O::AutoIndent, false},
    {2, "Smart tab", O::SmartTab, false},
    {3, "Use tab character", O::UseTabCharacter, false},
    {4, "Backspace unindents", O::BackUnindents, false},
    {5, "Show line numbers", O::LineNumbers, false},
    {6, "Triple click", O::TripleClick, false},
    {7, "Show margin", O::DrawMargin, false},
    {8, "Show line separator", O::DrawLineSeparator, false},
    {9, "Group undo", O::GroupUndo, false},
    {10, "Cursor beyond EOL", O::LimitEOL, true},
    {11, "Selection beyond EOL", O::SelectOnlyText, true},
    {12, "Persistent blocks", O::PersistentBlocks, false},
    {13, "Double click line", O::DblClickLine, false},
    {14, "Use syntax highlight", O::ColorSyntax, false},
    {15, "Cursor through tabs", O::CursorOnTabs, false},
    {16, "Disable dragging", O::DisableDrag, false},
    {17, "Word wrap", O::Count, false},
    {18, "Draw special symbols", O::DrawSpecialSymbols, false},
}};

} // namespace

const std::array<EditorOptionInfo, kEditorOptionCount>& editorOptionTable()
{
    return kOptions;
}

const EditorOptionInfo& editorOptionInfo(EditorOption option)
{
    // The option must be a real member below EditorOption::Count; Count itself would index one
    // past the array, and std::array's operator[] does not check this.
    return kOptions[size_t(option)];
}

QStringList EditorOptionSets::names(OptionSet set) const
{
    QStringList out;
    // Walks the whole table and keeps only rows of the asked set that are switched on, so the
    // result follows table order and not the order of add calls. With the base sets,
    // OptionSet::Strings gives soForceCutCopy, soFindTextAtCursor, soOverwriteBlocks, and
    // OptionSet::Separator gives an empty list.
    for (const EditorOptionInfo& info : kOptions)
        if (info.set == set && has(info.option)) out << QString::fromLatin1(info.name);
    return out;
}

EditorOptionSets baseEditorOptionSets()
{
    EditorOptionSets s;
    // Nine members: the six editor options DrawGutter through LimitLineNumbers and the three
    // text-model options ForceCutCopy, FindTextAtCursor and OverwriteBlocks; wordWrap stays false.
    for (O o : {O::DrawGutter, O::ThumbTracking, O::OverwriteCaret, O::LeftIndent, O::LineNumbersOnGutter,
                O::LimitLineNumbers, O::ForceCutCopy, O::FindTextAtCursor, O::OverwriteBlocks})
        s.add(o);
    return s;
}

const std::array<EditorFlagInfo, 18>& editorFlagTable()
{
    return kFlags;
}

EditorOptionSets editorOptionSetsFor(const std::array<bool, 18>& flags)
{
    EditorOptionSets s = baseEditorOptionSets();
    // A flag only ever adds a member, so base members stay on whatever the flags say. For example,
    // flags[0] (Op1) true adds AutoIndent, and all flags false give exactly the base.
    for (const EditorFlagInfo& f : kFlags)
        if (flags[size_t(f.op - 1)] && f.option != O::Count) s.add(f.option);
    // Index 16 is Op17, the one flag that switches no member.
    s.wordWrap = flags[16];
    return s;
}

} // namespace nv
