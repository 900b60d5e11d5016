/*
 * Carries IdeSettings and the three Syntax files into a script window's editor, highlighter and
 * font panes. Everything it gives is kept in the editor's EditorLookState, which the editor...()
 * readers return, or built-in defaults when an editor has none. findEditorTargets finds the editor
 * and prepares its PerlLexer. Each of the seven appliers works on those targets, and
 * applyAllEditorSettings runs them in order, reporting Syntax file failures with the slot's error
 * numbers. The slot routines reach the main window only through the host that
 * installEditorAppliers stores; until then they find no settings and no window, and do nothing.
 */
#include "settings/EditorAppliers.h"

#include "platform/ErrorBox.h"
#include "platform/FontChoice.h"
#include "editor/PerlLexer.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "editor/VclColors.h"
#include "settings/EditorAppliersState.h"
#include "settings/StampedFileCache.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace nv {

namespace {

// Point size used when Size is not a positive whole number.
constexpr int kFallbackSize = 10;

// The styles whose font follows the editor font: "BreakPoint", "Error line", "Marked Block",
// "Search Match".
constexpr int kFontStyles[] = {TextStyleIndex::BreakPoint, TextStyleIndex::ErrorLine,
                               TextStyleIndex::MarkedBlock, TextStyleIndex::SearchMatch};

// A pane takes the face and size; what else its text shows (bold tags, colours) stays.
void applyPaneFont(QWidget* pane, const QString& name, int size)
{
    // A Scintilla pane with a lexer gets its fonts through the lexer, so later restyling keeps
    // them; without a lexer each style is set directly.
    if (auto* sci = qobject_cast<QsciScintilla*>(pane)) {
        if (QsciLexer* lexer = sci->lexer()) {
            QFont def = lexer->defaultFont();
            def.setFamily(name);
            def.setPointSize(size);
            lexer->setDefaultFont(def);
            for (int style = 0; style < 128; ++style) {
                // Styles the lexer gives no description are left alone.
                if (lexer->description(style).isEmpty()) continue;
                QFont f = lexer->font(style);
                f.setFamily(name);
                f.setPointSize(size);
                lexer->setFont(f, style);
            }
        } else {
            // Every style by itself: clearing all styles to the default would drop their colours.
            const QByteArray family = name.toUtf8();
            // STYLE_MAX is included: the loop covers styles 0 .. STYLE_MAX.
            for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
                sci->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, static_cast<unsigned long>(style), family.constData());
                sci->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, static_cast<unsigned long>(style), long(size));
            }
        }
        return;
    }
    // Any other widget keeps its font's other properties; only family and size change.
    QFont f = pane->font();
    f.setFamily(name);
    f.setPointSize(size);
    pane->setFont(f);
}

// A usable colour for the editor's background from EdColor: none, "clNone" and "clDefault" give the
// window colour.
QColor editorColorFrom(const QString& text, QString* name)
{
    bool ok = false;
    const QColor c = VclColors::fromName(text.trimmed(), &ok);
    // Only a name fromName accepts that gives a valid, fully opaque colour is kept; its trimmed
    // text becomes the stored name.
    if (ok && c.isValid() && c.alpha() == 255) {
        *name = text.trimmed();
        return c;
    }
    *name = QStringLiteral("clWindow");
    return VclColors::fromName(*name);
}

EditorAppliersHost& host()
{
    // One host for the whole program, built on first use; installEditorAppliers replaces it.
    static EditorAppliersHost h;
    return h;
}

QWidget* slotWindow(int slot)
{
    // An empty std::function means no main window was installed; calling it would throw, so it
    // counts as "no window".
    if (!host().slotWindow) return nullptr;
    return host().slotWindow(slot);
}

EditorTargets slotTargets(int slot)
{
    QWidget* window = slotWindow(slot);
    if (!window) return {};
    return findEditorTargets(window);
}

const IdeSettings* mainSettings()
{
    // The same rule for the settings: an unset member gives null.
    return host().settings ? host().settings() : nullptr;
}

} // namespace

QStringList editorFontPaneNames()
{
    return {QStringLiteral("SynEdit1"), QStringLiteral("MemoEx1"), QStringLiteral("SynEdit4"),
            QStringLiteral("SynEdit2"), QStringLiteral("SynEdit3")};
}

PerlLexer* preparePerlEditor(ScriptEditor* editor)
{
    if (!editor) return nullptr;
    // Taken before the early return, so an editor that already has a PerlLexer still gets its look
    // state.
    EditorLookState* state = EditorLookState::of(editor);
    if (auto* lexer = qobject_cast<PerlLexer*>(editor->lexer())) return lexer;
    auto* lexer = new PerlLexer(editor);
    lexer->setObjectName(QStringLiteral("SyntaxParser1"));
    // A new highlighter starts from the font and background already held in the editor's state.
    lexer->setDefaultAttrFont(state->font);
    lexer->setDefaultAttrBack(state->color);
    editor->setHighlighter(lexer);
    editor->setTextFont(state->font);
    return lexer;
}

EditorTargets findEditorTargets(QWidget* window)
{
    EditorTargets t;
    if (!window) return t;
    t.editor = qobject_cast<ScriptEditor*>(window);
    // Search order: the window itself, then its child named DCMemo1, then the first ScriptEditor
    // child.
    if (!t.editor) t.editor = window->findChild<ScriptEditor*>(QStringLiteral("DCMemo1"));
    if (!t.editor) t.editor = window->findChild<ScriptEditor*>();
    if (!t.editor) return t;
    t.lexer = preparePerlEditor(t.editor);
    // A pane not found adds a null, so the list keeps the name order; the appliers skip nulls.
    for (const QString& name : editorFontPaneNames())
        t.panes << window->findChild<QWidget*>(name);
    return t;
}

// ---- the seven appliers ---------------------------------------------------------------------------

void applyEditorFonts(const EditorTargets& t, const IdeSettings& s)
{
    if (!t.editor) return;
    EditorLookState* state = EditorLookState::of(t.editor);
    bool ok = false;
    // Example: " 12 " gives 12; "abc", "0" or "-3" give kFallbackSize, 10.
    int size = s.Size.trimmed().toInt(&ok);
    if (!ok || size <= 0) size = kFallbackSize;
    // A face this machine does not have (nor a substitute for it) shows in the fixed-pitch face; the
    // stored name stays as it is.
    QFont font = withFixedPitchFace(QFont(s.Font));
    font.setPointSize(size);
    state->font = font;
    if (t.lexer) t.lexer->setDefaultAttrFont(font);
    t.editor->setTextFont(font);
    // Only the four font styles are changed, and only when the loaded style list is long enough to
    // hold that index.
    for (int index : kFontStyles) {
        if (index >= state->styles.size()) continue;
        state->styles[index].fontName = font.family();
        state->styles[index].fontSize = size;
    }
    // Lets applyEditorFontToPane give this font to panes made later.
    state->paneFontGiven = true;
    for (QWidget* pane : t.panes)
        if (pane) applyPaneFont(pane, font.family(), size);
}

void applyEditorFontToPane(const ScriptEditor* editor, QWidget* pane)
{
    const EditorLookState* state = EditorLookState::find(editor);
    if (pane && state && state->paneFontGiven)
        applyPaneFont(pane, state->font.family(), state->font.pointSize());
}

LoadStatus loadSyntaxSchemeFile(const EditorTargets& t, const QString& programFolder, QString* error, bool* newFailure)
{
    const QString path = SyntaxFiles::path(programFolder, SyntaxFiles::Scheme);
    // One cache shared by every window and call, so a file that fails the same way is seen as a
    // repeat failure.
    static StampedFileCache<SyntaxScheme> schemes(&loadScheme);
    const LoadResult<SyntaxScheme> r = schemes.load(path);
    // True only for a failure not yet reported for the file as it now is.
    const bool fresh = !r.ok() && schemes.newFailure(path);
    if (newFailure) *newFailure = fresh;
    // Only a damaged scheme gets this box; other failures go back as a status for the caller to
    // report.
    if (r.status == LoadStatus::Damaged && fresh)
        prompts().message(QStringLiteral("Error reading the syntax scheme:\r\n") + r.error, Prompts::Icon::Error,
                          Prompts::Ok);
    if (error) *error = r.error;
    // On failure the highlighter keeps its current scheme.
    if (!r.ok()) return r.status;
    if (t.lexer) t.lexer->setScheme(r.value);
    return LoadStatus::Ok;
}

LoadStatus loadTextStylesFile(const EditorTargets& t, const QString& programFolder, QString* error, bool* newFailure)
{
    static StampedFileCache<TextStyleList> styles(&loadTextStyles);
    const QString path = SyntaxFiles::path(programFolder, SyntaxFiles::TextStyles);
    LoadResult<TextStyleList> r = styles.load(path);
    if (newFailure) *newFailure = !r.ok() && styles.newFailure(path);
    if (error) *error = r.error;
    if (!r.ok()) return r.status;
    // The file is still read and cached when the window has no editor.
    if (!t.editor) return LoadStatus::Ok;
    EditorLookState* state = EditorLookState::of(t.editor);
    state->styles = r.value;
    // Passes the new styles' colours on to the editor and the highlighter.
    state->refreshStyles(t.lexer);
    return LoadStatus::Ok;
}

LoadStatus loadCodeTemplatesFile(const EditorTargets& t, const QString& programFolder, QString* error, bool* newFailure)
{
    static StampedFileCache<CodeTemplateList> templates(&loadCodeTemplates);
    const QString path = SyntaxFiles::path(programFolder, SyntaxFiles::CodeTemplates);
    LoadResult<CodeTemplateList> r = templates.load(path);
    if (newFailure) *newFailure = !r.ok() && templates.newFailure(path);
    if (error) *error = r.error;
    if (!r.ok()) return r.status;
    if (t.editor) EditorLookState::of(t.editor)->templates = r.value;
    return LoadStatus::Ok;
}

void applyEditorColor(const EditorTargets& t, const IdeSettings& s)
{
    if (!t.editor) return;
    EditorLookState* state = EditorLookState::of(t.editor);
    // Stores both the colour and its name, which is the trimmed text or "clWindow".
    state->color = editorColorFrom(s.EdColor, &state->colorName);
    if (t.lexer) t.lexer->setDefaultAttrBack(state->color);
    t.editor->setBackgroundColor(state->color);
    // Styles are refreshed after the background changes.
    state->refreshStyles(t.lexer);
}

void applyEditorMetrics(const EditorTargets& t, const IdeSettings& s)
{
    if (!t.editor) return;
    EditorLookState* state = EditorLookState::of(t.editor);
    ScriptEditor* e = t.editor;
    e->setBlockIndent(s.Ed1);
    e->setTabStop(s.Ed2);
    // Negative widths become 0; the margin position is stored as given.
    state->gutterWidth = qMax(0, s.Ed3);
    state->marginPos = s.Ed4;
    state->leftIndent = qMax(0, s.Ed5);
    const EditorOptionSets& o = state->options();
    // The stored widths stay even when hidden, so turning DrawGutter or LeftIndent on later
    // (applyEditorOptions) can show them.
    e->setGutterWidth(o.has(EditorOption::DrawGutter) ? state->gutterWidth : 0);
    e->setEdgeColumn(state->marginPos);
    e->SendScintilla(QsciScintillaBase::SCI_SETMARGINLEFT, 0UL,
                     long(o.has(EditorOption::LeftIndent) ? state->leftIndent : 0));
}

void applyEditorOptions(const EditorTargets& t, const IdeSettings& s)
{
    if (!t.editor) return;
    EditorLookState* state = EditorLookState::of(t.editor);
    ScriptEditor* e = t.editor;
    // The option sets are rebuilt from the flags and stored, so applyEditorMetrics later reads the
    // same sets.
    const EditorOptionSets o = editorOptionSetsFor(s.EditorFlags);
    state->setOptions(o);
    using O = EditorOption;
    e->setGutterWidth(o.has(O::DrawGutter) ? state->gutterWidth : 0);
    e->SendScintilla(QsciScintillaBase::SCI_SETMARGINLEFT, 0UL, long(o.has(O::LeftIndent) ? state->leftIndent : 0));
    e->setLineNumbersVisible(o.has(O::LineNumbers));
    e->setEdgeColumn(state->marginPos);
    // The edge line is drawn only with DrawMargin and a margin position above 0.
    e->setEdgeMode(o.has(O::DrawMargin) && state->marginPos > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    e->setSelectionBeyondLineEnd(!o.has(O::SelectOnlyText));
    if (t.lexer) t.lexer->setColorSyntax(o.has(O::ColorSyntax));
    e->setShowSpecialSymbols(o.has(O::DrawSpecialSymbols));
    e->setAutoIndent(o.has(O::AutoIndent));
    e->setKeepTabs(o.has(O::UseTabCharacter));
    e->setBackspaceUnindents(o.has(O::BackUnindents));
    e->setCaretBeyondLineEnd(!o.has(O::LimitEOL));
    e->setWordWrap(o.wordWrap);
    // Repaints so the changed options show at once.
    e->viewport()->update();
}

// ---- all seven, and the main window's routines ----------------------------------------------------

int schemeErrorCode(int slot) { return 1017 + slot; }
// Example: slot 3 gives 1020, 1030 and 1040 for the three files.
int textStylesErrorCode(int slot) { return 1027 + slot; }
int codeTemplatesErrorCode(int slot) { return 1037 + slot; }

// A syntax file that did not load: its number with the reason, once while the file stays as it is. A
// damaged scheme has said so in its own clear message already: no second box.
static void reportSyntaxFile(LoadStatus status, const QString& error, int number, bool damagedShown, bool newFailure)
{
    // Nothing is shown when the file loaded, when this failure was reported before, or for a
    // damaged scheme whose own box was already shown.
    if (status == LoadStatus::Ok || !newFailure || (damagedShown && status == LoadStatus::Damaged))
        return;
    // Without a reason the error number is shown alone.
    if (error.isEmpty())
        ShowErrorCode(number);
    else
        ShowErrorCode(number, error);
}

void applyAllEditorSettings(const EditorTargets& t, int slot, const IdeSettings& s)
{
    if (!t.editor) return;
    // A failed Syntax file does not stop the rest: colour, metrics and options still run.
    applyEditorFonts(t, s);
    QString error;
    // Each load overwrites error and fresh, so reusing them for the next file carries nothing
    // over.
    bool fresh = false;
    LoadStatus status = loadSyntaxSchemeFile(t, s.ProgramFolder, &error, &fresh);
    reportSyntaxFile(status, error, schemeErrorCode(slot), true, fresh);
    status = loadTextStylesFile(t, s.ProgramFolder, &error, &fresh);
    reportSyntaxFile(status, error, textStylesErrorCode(slot), false, fresh);
    status = loadCodeTemplatesFile(t, s.ProgramFolder, &error, &fresh);
    reportSyntaxFile(status, error, codeTemplatesErrorCode(slot), false, fresh);
    applyEditorColor(t, s);
    applyEditorMetrics(t, s);
    applyEditorOptions(t, s);
}

void applyAllEditorSettings(QWidget* window, int slot, const IdeSettings& s)
{
    applyAllEditorSettings(findEditorTargets(window), slot, s);
}

void ApplyEditorFonts(int slot)
{
    const EditorTargets t = slotTargets(slot);
    if (const IdeSettings* s = mainSettings(); s && t.editor) applyEditorFonts(t, *s);
}

void LoadSyntaxScheme(int slot)
{
    const EditorTargets t = slotTargets(slot);
    const IdeSettings* s = mainSettings();
    QString error;
    bool fresh = false;
    // Nothing happens without main settings or without an editor in the slot.
    if (s && t.editor) {
        const LoadStatus status = loadSyntaxSchemeFile(t, s->ProgramFolder, &error, &fresh);
        reportSyntaxFile(status, error, schemeErrorCode(slot), true, fresh);
    }
}

void LoadTextStyles(int slot)
{
    const EditorTargets t = slotTargets(slot);
    const IdeSettings* s = mainSettings();
    QString error;
    bool fresh = false;
    if (s && t.editor) {
        const LoadStatus status = loadTextStylesFile(t, s->ProgramFolder, &error, &fresh);
        reportSyntaxFile(status, error, textStylesErrorCode(slot), false, fresh);
    }
}

void LoadCodeTemplates(int slot)
{
    const EditorTargets t = slotTargets(slot);
    const IdeSettings* s = mainSettings();
    QString error;
    bool fresh = false;
    if (s && t.editor) {
        const LoadStatus status = loadCodeTemplatesFile(t, s->ProgramFolder, &error, &fresh);
        reportSyntaxFile(status, error, codeTemplatesErrorCode(slot), false, fresh);
    }
}

void ApplyEditorColor(int slot)
{
    const EditorTargets t = slotTargets(slot);
    if (const IdeSettings* s = mainSettings(); s && t.editor) applyEditorColor(t, *s);
}

void ApplyEditorMetrics(int slot)
{
    const EditorTargets t = slotTargets(slot);
    if (const IdeSettings* s = mainSettings(); s && t.editor) applyEditorMetrics(t, *s);
}

void ApplyEditorOptions(int slot)
{
    const EditorTargets t = slotTargets(slot);
    if (const IdeSettings* s = mainSettings(); s && t.editor) applyEditorOptions(t, *s);
}

void applyEditorSettingsChange(const SettingsChange& change, const std::vector<int>& openSlots)
{
    // Each named group runs on every open slot before the next group starts.
    const auto run = [&openSlots](bool named, void (*routine)(int)) {
        if (named)
            for (int slot : openSlots) routine(slot);
    };
    run(change.contains(SettingId::EdColor), &ApplyEditorColor);
    run(change.contains(SyntaxFile::Scheme), &LoadSyntaxScheme);
    run(change.contains(SyntaxFile::TextStyles), &LoadTextStyles);
    run(change.contains(SyntaxFile::CodeTemplates), &LoadCodeTemplates);
    // Any setting from Ed1 .. Ed5 re-runs the metrics.
    run(change.containsAny(SettingId::Ed1, SettingId::Ed5), &ApplyEditorMetrics);
    run(change.containsAny(SettingId::Op1, SettingId::Op18), &ApplyEditorOptions);
    // The font group runs last, after every other group.
    run(change.contains(SettingId::Font) || change.contains(SettingId::Size), &ApplyEditorFonts);
}

std::function<void(int slot)> installEditorAppliers(EditorAppliersHost appliersHost)
{
    // Replaces any host installed before.
    host() = std::move(appliersHost);
    return [](int slot) {
        const IdeSettings* settings = mainSettings();
        if (!settings) return;
        QWidget* window = slotWindow(slot);
        if (!window) return;
        // A copy is changed, so the main window's settings keep their empty ProgramFolder. An
        // unset executableFolder leaves it empty.
        if (settings->ProgramFolder.isEmpty()) {
            // No stored program folder: the Syntax files are looked for beside the executable.
            IdeSettings s = *settings;
            s.ProgramFolder = host().executableFolder ? host().executableFolder() : QString();
            applyAllEditorSettings(window, slot, s);
            return;
        }
        applyAllEditorSettings(window, slot, *settings);
    };
}

// ---- what the appliers leave with an editor -------------------------------------------------------

const TextStyleList& editorTextStyles(const ScriptEditor* editor)
{
    // Built once and shared by every editor without a look state.
    static const TextStyleList builtin = builtinTextStyles();
    const EditorLookState* s = EditorLookState::find(editor);
    return s ? s->styles : builtin;
}

const CodeTemplateList& editorCodeTemplates(const ScriptEditor* editor)
{
    static const CodeTemplateList builtin = builtinCodeTemplates();
    const EditorLookState* s = EditorLookState::find(editor);
    return s ? s->templates : builtin;
}

EditorOptionSets editorOptionSets(const ScriptEditor* editor)
{
    const EditorLookState* s = EditorLookState::find(editor);
    return s ? s->options() : EditorOptionSets{};
}

QColor editorColor(const ScriptEditor* editor)
{
    const EditorLookState* s = EditorLookState::find(editor);
    // Defaults for an editor no applier has reached yet: the window colour here and Courier New at
    // 10 points below.
    return s ? s->color : colorFromText(QStringLiteral("clWindow"));
}

QFont editorFont(const ScriptEditor* editor)
{
    const EditorLookState* s = EditorLookState::find(editor);
    return s ? s->font : QFont(QStringLiteral("Courier New"), 10);
}

void highlightSearchMatch(ScriptEditor* editor, int line, int column, int length)
{
    // An empty or out-of-range request draws nothing.
    if (!editor || line < 0 || line >= editor->lineCount() || length <= 0) return;
    EditorLookState::of(editor);
    using SB = QsciScintillaBase;
    const long start = editor->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = editor->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // POSITIONRELATIVE counts characters, not bytes; the start is held at the line's end and a
    // negative column counts as 0.
    const long from = qMin(end, editor->SendScintilla(SB::SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), long(qMax(0, column))));
    long to = editor->SendScintilla(SB::SCI_POSITIONRELATIVE, static_cast<unsigned long>(from), long(length));
    // Scintilla's POSITIONRELATIVE gives 0 when the move passes the document's end, so the mark
    // then runs to the end of the text.
    if (to <= from) to = editor->SendScintilla(SB::SCI_GETLENGTH);
    // Both indicators get the same range: one for the background, one for the text colour.
    for (int indicator : {EditorIndicators::SearchMatchBack, EditorIndicators::SearchMatchText}) {
        editor->SendScintilla(SB::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
        editor->SendScintilla(SB::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from), to - from);
    }
}

void clearSearchMatches(ScriptEditor* editor)
{
    if (!editor) return;
    using SB = QsciScintillaBase;
    // Clearing covers the whole document for both indicators, so every earlier match goes at once.
    const long length = editor->SendScintilla(SB::SCI_GETLENGTH);
    for (int indicator : {EditorIndicators::SearchMatchBack, EditorIndicators::SearchMatchText}) {
        editor->SendScintilla(SB::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
        editor->SendScintilla(SB::SCI_INDICATORCLEARRANGE, 0UL, length);
    }
}

} // namespace nv
