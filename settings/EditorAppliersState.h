#pragma once
// Internal to the appliers: what they leave with one editor. A child object of the editor keeps
// the text styles, code templates, option sets, colour, font and metrics, and carries the option
// behaviours QScintilla has no switch for (double click selects the line, no dragging, smart tab,
// no grouped undo, line separators, Ctrl+J) and the text colours of the line styles.
#include "settings/CodeTemplates.h"
#include "settings/EditorAppliersOptions.h"
#include "settings/TextStyles.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>

namespace nv {

class ScriptEditor;
class PerlLexer;

class EditorLookState final : public QObject {
    Q_OBJECT
public:
    // The editor's state, made on first use.
    static EditorLookState* of(ScriptEditor* editor);
    // The state when it was made, else null.
    static EditorLookState* find(const ScriptEditor* editor);

    TextStyleList styles = builtinTextStyles();
    CodeTemplateList templates = builtinCodeTemplates();
    QColor color;                                      // the editor colour (EdColor)
    QString colorName = QStringLiteral("clWindow");    // as the styles store it
    QFont font;                                        // the editor font
    bool paneFontGiven = false;                        // applyEditorFonts gave the panes the font
    int gutterWidth = 32;
    int marginPos = 80;
    int leftIndent = 4;

    const EditorOptionSets& options() const { return m_options; }
    void setOptions(const EditorOptionSets& options);

    // Gives the editor the colours the style list carries: selection, search match, editor text,
    // and the background and text colour of the break-point, error and current lines.
    void applyStyleColors(PerlLexer* lexer);
    // The list follows the editor: UseMemoColor styles take its colour, UseMemoFont styles its
    // whole font, every style its font face and size. Then applyStyleColors.
    void refreshStyles(PerlLexer* lexer);

    // The text colour of the line styles, laid over the lines that carry them now.
    void refreshLineText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EditorLookState(ScriptEditor* editor);
    void onModified(int position, int type);
    void scheduleLineText();
    bool smartTab();
    void placeOverlay();
    QString wordLeftOfCaret() const;
    void showTemplateList();
    void templateChosen(int id, const QString& item);

    ScriptEditor* m_editor;
    QWidget* m_viewport;  // the editor's viewport, watched for paint, resize and mouse events
    QPointer<QWidget> m_separators;
    EditorOptionSets m_options;
    bool m_lineTextPending = false;
    bool m_lineTextShown = false;
    QStringList m_listItems;   // the template list shown by Ctrl+J, and the template of each item
    QList<int> m_listTemplates;
};

} // namespace nv
