// The "Replace Text" dialog.
#include "editing/ReplaceDialog.h"
#include "platform/LongTextLines.h"
#include "platform/HistoryBox.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"
#include "editing/SearchState.h"
#include "ui_ReplaceDialog.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The most entries kept in each of the "T" and "R" histories.
constexpr int HistoryLength = 30;
} // namespace

// Keeps pointers to the editing layer's search and replace state; that state must outlive the
// dialog.
TMF_Replace::TMF_Replace(QWidget* parent, nv::SearchState& search, nv::ReplaceState& replace)
    : QDialog(parent), search_(&search), replace_(&replace), ui_(std::make_unique<Ui::ReplaceDialogForm>())
{
    ui_->setupUi(this);
    setWindowFlags(nv::fixedDialogFlags());
    // The widgets are children of the dialog through setupUi; these public pointers only name them
    // for the other routines.
    ComboBox1 = ui_->ComboBox1;
    ComboBox2 = ui_->ComboBox2;
    CheckBox1 = ui_->CheckBox1;
    CheckBox2 = ui_->CheckBox2;
    CheckBox3 = ui_->CheckBox3;
    CheckBox4 = ui_->CheckBox4;
    CheckBox5 = ui_->CheckBox5;
    RadioButton1 = ui_->RadioButton1;
    RadioButton2 = ui_->RadioButton2;
    RadioButton3 = ui_->RadioButton3;
    RadioButton4 = ui_->RadioButton4;
    RadioButton5 = ui_->RadioButton5;
    RadioButton6 = ui_->RadioButton6;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button3 = ui_->Button3;
    Button4 = ui_->Button4;
    // Both boxes and their line edits are filtered so Return or Enter in either takes the OK path
    // of eventFilter.
    for (QComboBox* box : {ComboBox1, ComboBox2}) {
        nv::keepTypedText(box);
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
    // OK, Cancel and Help are Button1, Button3 and Button4; "Replace All" (Button2) stands between them.
    nv::connectOkCancelHelp(*this, {Button1, Button3, Button4}, nv::showsHelpTopic(QStringLiteral("303")), [this] {
        Button1Click();
        done(QDialog::Accepted);
    });
    // "Replace All" writes the form back with ReplaceAll true and closes with ReplaceAllResult,
    // which Replace2Click accepts alongside Accepted.
    connect(Button2, &QPushButton::clicked, this, [this] {
        Button2Click();
        done(ReplaceAllResult);
    });
    connect(CheckBox5, &QCheckBox::clicked, this, &TMF_Replace::CheckBox5Click);
    FormCreate();
}

TMF_Replace::~TMF_Replace() = default;

void TMF_Replace::FormCreate()
{
    // PromptOnReplace starts true with the editing layer's replace state (given at construction).
}

void TMF_Replace::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    nv::centreOnScreen(*this);
}

bool TMF_Replace::eventFilter(QObject* watched, QEvent* event)
{
    // Return or Enter in a watched box clicks OK, taking the typed text as it stands, and the key
    // is consumed so no other handling sees it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button1->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Fills every control from the shared state on each show; Replace2Click calls it just before
// running the dialog.
void TMF_Replace::FormShow()
{
    const nv::SearchState& s = *search_;
    const nv::ReplaceState& r = *replace_;
    nv::dialoghistory::load(ComboBox1, QStringLiteral("T"), HistoryLength);
    nv::dialoghistory::load(ComboBox2, QStringLiteral("R"), HistoryLength);
    // A selection may be longer than a box holds by itself: searched for whole.
    nv::setWholeText(ComboBox1->lineEdit(), s.LastFindText);
    nv::setWholeText(ComboBox2->lineEdit(), r.LastReplaceText);
    CheckBox1->setChecked(s.CaseSensitive);
    CheckBox2->setChecked(s.WholeWords);
    CheckBox3->setChecked(s.RegExpr);
    CheckBox4->setChecked(r.PromptOnReplace);
    CheckBox5->setChecked(s.AllScripts);
    (s.Forward ? RadioButton3 : RadioButton4)->setChecked(true);
    (s.ProposedScopeGlobal ? RadioButton1 : RadioButton2)->setChecked(true);
    (s.FromCursor ? RadioButton5 : RadioButton6)->setChecked(true);
    // With one script open "All open scripts" is cleared and disabled, even when the state had it
    // set.
    if (!s.SeveralScriptsOpen) {
        CheckBox5->setChecked(false);
        CheckBox5->setEnabled(false);
    } else {
        CheckBox5->setEnabled(true);
    }
    // All scripts forces Global and Forward and disables their alternatives; CheckBox5Click
    // applies the same rule when the box is clicked, so both must change together.
    if (CheckBox5->isChecked()) {
        RadioButton1->setChecked(true);
        RadioButton2->setEnabled(false);
        RadioButton3->setChecked(true);
        RadioButton4->setEnabled(false);
    } else {
        // Without a selection in the script only the Global scope can be chosen.
        if (!s.HasSelection) {
            RadioButton1->setChecked(true);
            RadioButton2->setEnabled(false);
        } else {
            RadioButton2->setEnabled(true);
        }
        RadioButton4->setEnabled(true);
    }
    ComboBox1->setFocus();
    if (ComboBox1->lineEdit())
        ComboBox1->lineEdit()->selectAll();
}

// Clicking "All open scripts" on forces Global and Forward; clicking it off enables Selected text
// and Backward again.
void TMF_Replace::CheckBox5Click()
{
    if (CheckBox5->isChecked()) {
        RadioButton1->setChecked(true);
        RadioButton2->setEnabled(false);
        RadioButton3->setChecked(true);
        RadioButton4->setEnabled(false);
    } else {
        RadioButton2->setEnabled(true);
        RadioButton4->setEnabled(true);
    }
}

// Copies every control back into the shared state and records both texts in their histories; each
// button calls it before closing the dialog, so Cancel leaves the state untouched.
void TMF_Replace::accepted(bool all)
{
    nv::SearchState& s = *search_;
    nv::ReplaceState& r = *replace_;
    s.CaseSensitive = CheckBox1->isChecked();
    s.WholeWords = CheckBox2->isChecked();
    s.RegExpr = CheckBox3->isChecked();
    r.PromptOnReplace = CheckBox4->isChecked();
    s.AllScripts = CheckBox5->isChecked();
    s.Forward = RadioButton3->isChecked();
    s.ScopeGlobal = RadioButton1->isChecked();
    s.FromCursor = RadioButton5->isChecked();
    s.FindText = ComboBox1->currentText();
    s.LastFindText = s.FindText;
    r.ReplaceText = ComboBox2->currentText();
    r.LastReplaceText = r.ReplaceText;
    nv::dialoghistory::store(ComboBox1, QStringLiteral("T"), HistoryLength, s.FindText);
    nv::dialoghistory::store(ComboBox2, QStringLiteral("R"), HistoryLength, r.ReplaceText);
    // The one value that differs between the two buttons; Replace2Click reads it to decide how far
    // the walk goes.
    r.ReplaceAll = all;
}

void TMF_Replace::Button1Click() { accepted(false); }
void TMF_Replace::Button2Click() { accepted(true); }
