#pragma once
// The Options dialog TMF_Options (object MF_Options, caption "Options"): five pages ("Perl",
// "Editor", "Colors/Font", "File Template", "Code Templates"), the "Default" box and OK, Cancel,
// Help. The form (settings/OptionsForm.cpp) builds the controls under the system's names; the
// handlers live with the settings: settings/OptionsDialog.cpp (loading, "Default", OK, the Perl and
// Editor pages), settings/OptionsColors.cpp (the "Colors/Font" page) and
// settings/OptionsTemplates.cpp (the "Code Templates" page).
//
// The dialog writes nothing: it fills itself from the settings in memory and the three Syntax
// files, edits working copies and reports through its change flags what the Options command
// (settings/OptionsCommand.h) has to save and apply.
#include "platform/PlainTextBox.h"
#include "settings/CodeTemplates.h"
#include "settings/IdeSettings.h"
#include "settings/OptionsBindings.h"
#include "editor/SyntaxScheme.h"
#include "settings/TextStyles.h"

#include <QDialog>
#include <QFont>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace nv { class OptionsColorEdit; class OptionsFileNameEdit; }

class TMF_Options final : public QDialog {
    Q_OBJECT
public:
    enum Page { PagePerl = 0, PageEditor = 1, PageColors = 2, PageFileTemplate = 3, PageCodeTemplates = 4 };
    static constexpr int ColorElementCount = 17;

    // settings: the settings in memory the dialog shows (loading may clear Op3, see FormShow).
    explicit TMF_Options(nv::IdeSettings* settings, int osCode, QWidget* parent = nullptr);
    ~TMF_Options() override;

    // ---- OptionsChangeFlags
    bool SchemeChanged = false;
    bool TextStylesChanged = false;
    bool FontChanged = false;
    bool TemplatesChanged = false;
    bool EditorOptionsChanged = false;
    bool EditorColorChanged = false;
    bool Accepted = false;          // set by OK only, after validation
    QString EditorColorName;        // the editor background as colour text

    // ---- working copies: the scheme (SyntaxParser1), the text styles and code templates (DCMemo1)
    nv::SyntaxScheme WorkingScheme;
    nv::TextStyleList WorkingTextStyles;
    nv::CodeTemplateList WorkingTemplates;
    // The font dialog's face, size and style (FontDialog1).
    QFont FontDialogFont;
    // The widgets that show and edit a settings row, each bound to its row (TMF_Options::bindSettings).
    nv::OptionsBindings Bindings;

    // ---- frame
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;   // "Perl"
    QWidget* TabSheet2 = nullptr;   // "Editor"
    QWidget* TabSheet3 = nullptr;   // "Colors/Font"
    QWidget* TabSheet4 = nullptr;   // "File Template"
    QWidget* TabSheet5 = nullptr;   // "Code Templates"
    QCheckBox* CheckBox1 = nullptr;   // "Default"
    QPushButton* Button1 = nullptr;   // "OK"
    QPushButton* Button2 = nullptr;   // "Cancel"
    QPushButton* Button3 = nullptr;   // "Help"

    // ---- "Perl" page
    QGroupBox* GroupBox1 = nullptr;   // "Path to Perl"
    nv::OptionsFileNameEdit* DCFileNameEdit1 = nullptr;   // the Perl interpreter
    nv::OptionsFileNameEdit* DCFileNameEdit2 = nullptr;   // Perl Docs
    QLabel* Label6 = nullptr;         // "Download Perl Interpreter"
    QGroupBox* GroupBox2 = nullptr;   // "Debugger"
    QComboBox* ComboBox3 = nullptr;   // debugger choice
    QLabel* Label21 = nullptr;        // "Interval:"
    QComboBox* ComboBox2 = nullptr;   // typing interval
    QGroupBox* GroupBox5 = nullptr;   // "Registered File Types"
    QCheckBox* CheckBox23 = nullptr;  // "Associate Perl files with Norvane"
    QCheckBox* CheckBox24 = nullptr;  // "Restore associations"

    // ---- "Editor" page: the option box of each flag Op1 .. Op18 (index 0 .. 17) and the numbers
    QGroupBox* GroupBox6 = nullptr;   // "Editor options"
    std::array<QCheckBox*, nv::IdeSettings::EditorFlagCount> OptionBoxes{};
    QCheckBox* CheckBox2 = nullptr;   // Op1 "Auto indent mode"
    QCheckBox* CheckBox3 = nullptr;   // Op2 "Smart tab"
    QCheckBox* CheckBox4 = nullptr;   // Op3 "Use tab character"
    QCheckBox* CheckBox5 = nullptr;   // Op4
    QCheckBox* CheckBox6 = nullptr;   // Op5
    QCheckBox* CheckBox7 = nullptr;   // Op6
    QCheckBox* CheckBox9 = nullptr;   // Op7
    QCheckBox* CheckBox14 = nullptr;  // Op8
    QCheckBox* CheckBox8 = nullptr;   // Op9
    QCheckBox* CheckBox10 = nullptr;  // Op10, shown negated
    QCheckBox* CheckBox11 = nullptr;  // Op11, shown negated
    QCheckBox* CheckBox13 = nullptr;  // Op12
    QCheckBox* CheckBox15 = nullptr;  // Op13
    QCheckBox* CheckBox18 = nullptr;  // Op14
    QCheckBox* CheckBox19 = nullptr;  // Op15
    QCheckBox* CheckBox20 = nullptr;  // Op16
    QCheckBox* CheckBox12 = nullptr;  // Op17
    QCheckBox* CheckBox16 = nullptr;  // Op18
    QLineEdit* Edit1 = nullptr;   // block indent
    QLineEdit* Edit2 = nullptr;   // tab stop
    QLineEdit* Edit3 = nullptr;   // gutter width
    QLineEdit* Edit4 = nullptr;   // margin position
    QLineEdit* Edit6 = nullptr;   // left indent

    // ---- "Colors/Font" page
    QListWidget* ListBox1 = nullptr;
    nv::OptionsColorEdit* DCColorEdit1 = nullptr;   // foreground
    QLabel* Label15 = nullptr;                      // "Background color:"
    nv::OptionsColorEdit* DCColorEdit2 = nullptr;   // background
    QGroupBox* GroupBox4 = nullptr;                 // "Text attributes"
    QCheckBox* CheckBox17 = nullptr;                // "Bold"
    QCheckBox* CheckBox21 = nullptr;                // "Italic"
    QCheckBox* CheckBox22 = nullptr;                // "Underline"
    QPushButton* Button6 = nullptr;                 // "Font"
    QLabel* Label18 = nullptr;                      // font face preview
    QLabel* Label19 = nullptr;                      // font size preview
    nv::OptionsColorEdit* DCColorEdit3 = nullptr;   // editor colour

    // ---- "File Template" page
    nv::PlainTextBox* Memo1 = nullptr;

    // ---- "Code Templates" page
    QGroupBox* GroupBox3 = nullptr;
    QPushButton* Button4 = nullptr;   // "Add..."
    QPushButton* Button5 = nullptr;   // "Delete"
    QPushButton* Button7 = nullptr;   // "Edit..."
    QComboBox* ComboBox1 = nullptr;   // template names
    QLineEdit* Edit5 = nullptr;       // description
    nv::PlainTextBox* Memo2 = nullptr;  // code

    // ---- handlers: loading, "Default", OK, Help, the Perl and Editor pages (settings/OptionsDialog.cpp)
    void FormShow();
    void CheckBox1Click();
    void Button1Click();
    void Button3Click();
    void ComboBox3Change();
    void CheckBox23Click();
    void CheckBox24Click();
    void OptionBoxClick(int flagIndex);   // CheckBox2Click .. CheckBox20Click
    void Label6Click();
    // ---- the "Colors/Font" page (settings/OptionsColors.cpp)
    void ListBox1Click();
    void DCColorEdit1Change();
    void DCColorEdit2Change();
    void StyleBoxClick(int bit);          // CheckBox17Click (0 bold), CheckBox21Click (1), CheckBox22Click (2)
    void Button6Click();
    void DCColorEdit3Change();
    void PageControl1Change();
    void ShowStyleChecks(bool lock, bool bold, bool italic, bool underline);
    // Selects and shows the "Text" element as a click on it would.
    void SelectTextElement();
    // The face, size and style of the font preview labels (Label18, Label19).
    void SetFontPreview(const QString& face, const QString& size, const nv::FontStyle& style);
    // ---- the "Code Templates" page (settings/OptionsTemplates.cpp)
    void RefillTemplates();
    void ComboBox1Change();
    void Button4Click();
    void Button7Click();
    void Button5Click();

    // The text of each element of ListBox1, in list order.
    static QStringList colorElementCaptions();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void buildPerlPage();
    void buildEditorPage();
    void buildColorsPage();
    void buildTemplatePages();
    void connectHandlers();
    void bindSettings();
    void setLinkState(bool hot, bool pressed);
    void ShowTemplate(int index);
    // While set, ListBox1's selection changes come from code and run no click.
    bool listFromCode_ = false;
    bool tabPairBusy_ = false;

public:
    nv::IdeSettings* Settings = nullptr;
    int OsCode = 0;
    QString ProgramFolder;   // where "Syntax" is looked for (the settings' ProgramFolder by default)
};
