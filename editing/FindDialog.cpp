// The "Find Text" dialog.
#include "editing/FindDialog.h"
#include "platform/LongTextLines.h"
#include "platform/HistoryBox.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"
#include "editing/SearchState.h"
#include "ui_FindDialog.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The number of entries kept in the find text history, loaded and stored under the key "F".
constexpr int FindHistoryLength = 30;

// Enter in a text box clicks OK; Esc is left to the dialog, which closes with Cancel.
bool isEnter(QEvent* event)
{
    // Only key presses count; Return and the keypad's Enter are treated alike.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

// The dialog keeps a pointer to the state it is given and does not own it, so the state must
// outlive the dialog. The filter is installed on both the combo box and its line edit so that
// Enter is caught in either. OK writes the state through Button1Click before accepting; Cancel
// writes nothing.
TMF_Search::TMF_Search(QWidget* parent, nv::SearchState& state)
    : QDialog(parent), ui_(std::make_unique<Ui::FindDialogForm>()), state_(&state)
{
    ui_->setupUi(this);
    setWindowFlags(nv::fixedDialogFlags());
    ComboBox1 = ui_->ComboBox1;
    nv::keepTypedText(ComboBox1);
    CheckBox1 = ui_->CheckBox1;
    CheckBox2 = ui_->CheckBox2;
    CheckBox3 = ui_->CheckBox3;
    CheckBox4 = ui_->CheckBox4;
    RadioButton7 = ui_->RadioButton7;
    RadioButton8 = ui_->RadioButton8;
    RadioButton1 = ui_->RadioButton1;
    RadioButton2 = ui_->RadioButton2;
    RadioButton3 = ui_->RadioButton3;
    RadioButton4 = ui_->RadioButton4;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button3 = ui_->Button3;
    ComboBox1->installEventFilter(this);
    if (ComboBox1->lineEdit())
        ComboBox1->lineEdit()->installEventFilter(this);
    nv::connectOkCancelHelp(*this, {Button1, Button2, Button3}, nv::showsHelpTopic(QStringLiteral("301")), [this] {
        Button1Click();
        accept();
    });
    connect(CheckBox4, &QCheckBox::clicked, this, &TMF_Search::CheckBox4Click);
    FormCreate();
}

TMF_Search::~TMF_Search() = default;

void TMF_Search::FormCreate()
{
    // The state is the editing layer's, given at construction; the form needs nothing more.
}

// Centres the dialog again on every show.
void TMF_Search::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    nv::centreOnScreen(*this);
}

// Enter is consumed after clicking OK, so it never reaches the focused control.
bool TMF_Search::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnter(event)) {
        Button1->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the controls from the state: the last find text, and ProposedScopeGlobal rather than
// ScopeGlobal.
void TMF_Search::FormShow()
{
    const nv::SearchState& s = *state_;
    nv::dialoghistory::load(ComboBox1, QStringLiteral("F"), FindHistoryLength);
    nv::setWholeText(ComboBox1->lineEdit(), s.LastFindText);   // a selection may be longer than the box holds
    CheckBox1->setChecked(s.CaseSensitive);
    CheckBox2->setChecked(s.WholeWords);
    CheckBox3->setChecked(s.RegExpr);
    CheckBox4->setChecked(s.AllScripts);
    (s.Forward ? RadioButton1 : RadioButton2)->setChecked(true);
    (s.ProposedScopeGlobal ? RadioButton7 : RadioButton8)->setChecked(true);
    (s.FromCursor ? RadioButton3 : RadioButton4)->setChecked(true);
    // "All scripts" is only available when several scripts are open; otherwise it is also
    // unchecked.
    if (s.SeveralScriptsOpen) {
        CheckBox4->setEnabled(true);
    } else {
        CheckBox4->setChecked(false);
        CheckBox4->setEnabled(false);
    }
    // "All scripts" forces Forward and the global scope and disables their alternatives. Without
    // it, the selected-text scope is offered only when there is a selection.
    if (CheckBox4->isChecked()) {
        RadioButton1->setChecked(true);
        RadioButton2->setEnabled(false);
        RadioButton7->setChecked(true);
        RadioButton8->setEnabled(false);
    } else {
        if (!s.HasSelection) {
            RadioButton7->setChecked(true);
            RadioButton8->setEnabled(false);
        } else {
            RadioButton8->setEnabled(true);
        }
        RadioButton2->setEnabled(true);
    }
    ComboBox1->setFocus();
    if (ComboBox1->lineEdit())
        ComboBox1->lineEdit()->selectAll();
}

// Checking forces Forward and the global scope. Unchecking enables the backward and selected-scope
// buttons again.
void TMF_Search::CheckBox4Click()
{
    if (CheckBox4->isChecked()) {
        RadioButton1->setChecked(true);
        RadioButton2->setEnabled(false);
        RadioButton7->setChecked(true);
        RadioButton8->setEnabled(false);
    } else {
        RadioButton2->setEnabled(true);
        RadioButton8->setEnabled(true);
    }
}

// Copies every control into the state, sets both FindText and LastFindText to the typed text, and
// adds it to the history.
void TMF_Search::Button1Click()
{
    nv::SearchState& s = *state_;
    s.CaseSensitive = CheckBox1->isChecked();
    s.WholeWords = CheckBox2->isChecked();
    s.RegExpr = CheckBox3->isChecked();
    s.AllScripts = CheckBox4->isChecked();
    s.Forward = RadioButton1->isChecked();
    s.ScopeGlobal = RadioButton7->isChecked();
    s.FromCursor = RadioButton3->isChecked();
    s.FindText = ComboBox1->currentText();
    s.LastFindText = s.FindText;
    nv::dialoghistory::store(ComboBox1, QStringLiteral("F"), FindHistoryLength, s.FindText);
}
