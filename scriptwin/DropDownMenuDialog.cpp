/*
 * Runs the drop-down menu editor: ComboBox2 picks a list, ComboBox1 picks one of its menus, and a
 * 100-row, two-column grid holds that menu's choices and values. Every change made while the
 * dialog is open goes to the working copy under WorkKey, and only OK (Button7Click) stages that
 * copy and swaps it in for StoreKey. ShownList and ShownMenu name what the boxes and grid
 * currently belong to. Handlers that move away from a shown menu first save it with SaveMenuGrid,
 * then blank the grid, load the next menu with LoadMenuGrid and finish with applyEnabling. Store
 * errors are caught and ignored in each handler.
 */
#include "scriptwin/DropDownMenuDialog.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/TextRules.h"
#include "scriptwin/DropDownLineEditor.h"
#include "scriptwin/DropDownMenus.h"
#include "scriptwin/QueryCellDelegate.h"
#include "scriptwin/QueryRows.h"
#include "ui_DropDownMenuEditor.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

using namespace nv;
using nv::query::isBlank;
using nv::trimControls;
namespace dd = nv::dropdown;

namespace {
// The grid's fixed row count, equal to dd::MaxEntries (100), so a full menu fits and every row
// from 0 to 99 has cells.
constexpr int kRows = 100;
// Value name of the n-th entry of a numbered key, counted from 1: nameValue(3) gives "Name3".
QString nameValue(int n) { return QStringLiteral("Name%1").arg(n); }

// The choice grid's cell editor, one line: it shows the cell's text as the query grid's editor does
// (nv::cellShownAsEntered): a cell entered shows its text selected, so typing replaces it, also a Value
// filled in from its Choice as the cell is entered; F2 or a double-click puts the caret at the end of the
// text to edit it.
class ChoiceCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Marks a new line editor as just entered, and marks it edited at its first keystroke, so
        // cellShownAsEntered can tell the two states apart in setEditorData.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            nv::markCellEntered(edit);
            connect(edit, &QLineEdit::textEdited, edit, [edit] { nv::markCellEdited(edit); });
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        // Selects all only while the editor is still in its entered state; once a click, F2 or a
        // keystroke has marked it edited, the text and caret are left where they are.
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && nv::cellShownAsEntered(edit))
            edit->selectAll();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A single click marks the editor edited but is not consumed, so it still places the
        // caret; F2 and a double-click are consumed here after the caret is moved to the end with
        // nothing selected.
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            const bool f2 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2;
            if (event->type() == QEvent::MouseButtonPress)
                nv::markCellEdited(edit);
            if (f2 || event->type() == QEvent::MouseButtonDblClick) {
                nv::markCellEdited(edit);
                edit->deselect();
                edit->end(false);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
};
} // namespace

TMF_DropDownM::TMF_DropDownM(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TMF_DropDownM>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("MF_DropDownM"));
    setWindowFlags(nv::fixedDialogFlags());
    // FormCreate: the grid and its headers.
    QTableWidget* g = ui_->StringGrid1;
    g->setColumnCount(2);
    g->setRowCount(kRows);
    g->setHorizontalHeaderLabels({QStringLiteral(" Choice"), QStringLiteral(" Value")});
    g->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->verticalHeader()->hide();
    g->verticalHeader()->setMinimumSectionSize(15);
    g->verticalHeader()->setDefaultSectionSize(17);
    g->horizontalHeader()->setFixedHeight(18);
    g->setColumnWidth(0, 118);
    g->setColumnWidth(1, 194);
    g->horizontalHeader()->setStretchLastSection(true);
    // Any trigger opens an editor, so typing into a selected cell starts editing at once.
    g->setEditTriggers(QAbstractItemView::AllEditTriggers);
    g->setTabKeyNavigation(true);
    // The grid is the delegate's parent and so owns it.
    g->setItemDelegate(new ChoiceCellDelegate(g));
    g->setWordWrap(false);
    // Every cell gets an item up front, so cell() finds an item in all 100 rows.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 2; ++c)
            g->setItem(r, c, new QTableWidgetItem());

    // Only the user's choices run the box handlers (activated), never a selection made by code.
    connect(ui_->ComboBox2, &QComboBox::activated, this, &TMF_DropDownM::ComboBox2Change);
    connect(ui_->ComboBox1, &QComboBox::activated, this, &TMF_DropDownM::ComboBox1Change);
    connect(ui_->Button1, &QPushButton::clicked, this, &TMF_DropDownM::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TMF_DropDownM::Button2Click);
    connect(ui_->Button3, &QPushButton::clicked, this, &TMF_DropDownM::Button3Click);
    connect(ui_->Button4, &QPushButton::clicked, this, &TMF_DropDownM::Button4Click);
    connect(ui_->Button5, &QPushButton::clicked, this, &TMF_DropDownM::Button5Click);
    connect(ui_->Button6, &QPushButton::clicked, this, &TMF_DropDownM::Button6Click);
    connect(ui_->Button9, &QPushButton::clicked, this, &TMF_DropDownM::Button9Click);
    connect(ui_->Button10, &QPushButton::clicked, this, &TMF_DropDownM::Button10Click);
    // OK saves the shown menu and swaps the working copy into the store before closing; Cancel
    // (Button8) only rejects, and the stored menus keep their state.
    connect(ui_->Button7, &QPushButton::clicked, this, [this] {
        Button7Click();
        accept();
    });
    connect(ui_->Button8, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Button11, &QPushButton::clicked, this, &TMF_DropDownM::Button11Click);
    // Each move of the current cell fills blank values from their choices (StringGrid1SelectCell).
    connect(g, &QTableWidget::currentCellChanged, this, &TMF_DropDownM::StringGrid1SelectCell);
}

TMF_DropDownM::~TMF_DropDownM() = default;

int TMF_DropDownM::Execute(QWidget* parent)
{
    // The dialog is deleted right after the modal run; whatever OK kept is already in the settings
    // store by then.
    auto* dialog = new TMF_DropDownM(parent);
    const int result = prompts().execDialog(dialog);
    delete dialog;
    return result;
}

void TMF_DropDownM::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; opened_ makes FormShow, which rebuilds the working copy, run
    // only on the first one.
    if (!opened_) {
        opened_ = true;
        FormShow();
    }
}

// ---- helpers --------------------------------------------------------------------------------------

QString TMF_DropDownM::cell(int row, int col) const
{
    const QTableWidgetItem* it = ui_->StringGrid1->item(row, col);
    // A cell with no item reads as an empty string.
    return it ? it->text() : QString();
}

void TMF_DropDownM::setCell(int row, int col, const QString& text)
{
    QTableWidget* g = ui_->StringGrid1;
    // Creates the item when the cell has none, so a write never depends on the constructor having
    // filled the row.
    if (QTableWidgetItem* it = g->item(row, col))
        it->setText(text);
    else
        g->setItem(row, col, new QTableWidgetItem(text));
}

void TMF_DropDownM::commitGridEdit()
{
    // An open cell editor hands its text to the grid when it loses the focus.
    QWidget* focus = QApplication::focusWidget();
    // An open editor is a descendant of the grid; moving the focus to the grid itself makes the
    // delegate commit its text. Without this, SaveMenuGrid and editColumn would read the cell as
    // it was before the edit.
    if (focus && ui_->StringGrid1->isAncestorOf(focus) && focus != ui_->StringGrid1)
        ui_->StringGrid1->setFocus();
}

void TMF_DropDownM::blankGrid()
{
    // The open editor is committed first, so its text cannot be written back into a row of the
    // next menu after the blanking; the blocker keeps the grid silent during the 200 cell writes.
    commitGridEdit();
    const QSignalBlocker block(ui_->StringGrid1);
    for (int r = 0; r < kRows; ++r) {
        setCell(r, 0, QString());
        setCell(r, 1, QString());
    }
}

QStringList TMF_DropDownM::listNames() const
{
    // Box texts in index order, so position i matches value Name<i+1> of the working copy, the
    // rule every add, rename and delete below keeps.
    QStringList names;
    for (int i = 0; i < ui_->ComboBox2->count(); ++i)
        names << ui_->ComboBox2->itemText(i);
    return names;
}

QStringList TMF_DropDownM::menuNames() const
{
    QStringList names;
    for (int i = 0; i < ui_->ComboBox1->count(); ++i)
        names << ui_->ComboBox1->itemText(i);
    return names;
}

void TMF_DropDownM::readMenusOf(const QString& list)
{
    try {
        // Appends the list's menu names to ComboBox1 without clearing it first; a store error
        // thrown by readNames adds nothing.
        ui_->ComboBox1->addItems(dd::readNames(settings(), dd::listKey(dd::WorkKey, list)));
    } catch (const SettingsError&) {
    }
}

void TMF_DropDownM::applyEnabling()
{
    // Renaming and deleting a list and adding a menu need a list; renaming and deleting a menu,
    // the two column editors, the multiple-choice box and the grid need a menu as well. Button1
    // (add list) is never disabled here.
    const bool lists = ui_->ComboBox2->count() > 0;
    const bool menus = lists && ui_->ComboBox1->count() > 0;
    ui_->Button2->setEnabled(lists);
    ui_->Button3->setEnabled(lists);
    ui_->Button4->setEnabled(lists);
    for (QWidget* w : {static_cast<QWidget*>(ui_->Button5), static_cast<QWidget*>(ui_->Button6),
                       static_cast<QWidget*>(ui_->Button9), static_cast<QWidget*>(ui_->Button10),
                       static_cast<QWidget*>(ui_->CheckBox1)})
        w->setEnabled(menus);
    // The grid takes no cell unless a list and a menu are shown.
    ui_->StringGrid1->setEnabled(menus);
}

bool TMF_DropDownM::nameAccepted(const QString& name, const QStringList& others) const
{
    // The empty and duplicate checks use the name with control characters trimmed, while the
    // backslash check looks at the raw text. The comparison is case-sensitive: with "Fruit"
    // present, "Fruit" is refused and "fruit" is accepted. Any failure shows one error and returns
    // false.
    const QString t = trimControls(name);
    bool ok = !t.isEmpty() && !name.contains(QLatin1Char('\\'));
    for (const QString& other : others)
        ok = ok && trimControls(other) != t;
    if (!ok)
        showError(QStringLiteral("Invalid Name."));
    return ok;
}

void TMF_DropDownM::deleteNumbered(const QString& key, int k, int remaining)
{
    SettingsStore& s = settings();
    // Removes entry k from a numbered key that held remaining+1 names: Name<k> is deleted, each
    // later name moves down one, and the last slot is deleted. With three lists and the second
    // deleted, k = 2 and remaining = 2: Name2 is deleted, Name3 is renamed to Name2, then Name3 is
    // deleted.
    s.deleteValue(key, nameValue(k));
    for (int j = k + 1; j <= remaining + 1; ++j)
        s.renameValue(key, nameValue(j), nameValue(j - 1));
    s.deleteValue(key, nameValue(remaining + 1));
}

// ---- opening ----------------------------------------------------------------------------------------

void TMF_DropDownM::FormShow()
{
    // Both boxes and the grid are cleared before the store is read, so a failed read leaves an
    // empty editor rather than the rows of an earlier run.
    ui_->ComboBox2->clear();
    ui_->ComboBox1->clear();
    blankGrid();
    ui_->CheckBox1->setChecked(false);
    QString currList, currMenu;
    try {
        SettingsStore& s = settings();
        s.openKey(dd::StoreKey);
        // The working copy is rebuilt from the stored menus (store operations are synchronous, so no
        // pause is needed between the steps).
        s.deleteKey(dd::WorkKey);
        s.copyKey(dd::StoreKey, dd::WorkKey);
        s.openKey(dd::WorkKey);
        ui_->ComboBox2->addItems(dd::readNames(s, dd::WorkKey));
        s.openKey(dd::InputKey);
        currList = trimControls(s.read(dd::InputKey, QStringLiteral("CurrList")));
        currMenu = trimControls(s.read(dd::InputKey, QStringLiteral("CurrMenu")));
    } catch (const SettingsError&) {
    }
    const QStringList lists = listNames();
    // A recorded list that is blank or no longer present falls back to index 0: CurrList "Old"
    // with lists {"A", "B"} starts on "A". The menu below is chosen the same way.
    int li = currList.isEmpty() ? -1 : int(lists.indexOf(currList));
    if (li < 0)
        li = 0;
    // Menus are read only for the chosen list, so ComboBox1 stays empty when there are no lists.
    if (!lists.isEmpty())
        readMenusOf(lists.at(li));
    const QStringList menus = menuNames();
    int mi = currMenu.isEmpty() ? -1 : int(menus.indexOf(currMenu));
    if (mi < 0)
        mi = 0;

    if (lists.isEmpty()) {
        ShownList.clear();
    } else {
        ui_->ComboBox2->setCurrentIndex(li);
        ShownList = lists.at(li);
    }
    if (menus.isEmpty()) {
        ShownMenu.clear();
    } else {
        ui_->ComboBox1->setCurrentIndex(mi);
        LoadMenuGrid(ShownList, menus.at(mi));
        ShownMenu = menus.at(mi);
    }
    applyEnabling();
}

// ---- lists ------------------------------------------------------------------------------------------

void TMF_DropDownM::ComboBox2Change()
{
    // When activated fires the box has already moved, so ShownList (not currentText) names the
    // list the grid belongs to; ComboBox1 still holds that list's menus, so its current text names
    // the menu to save.
    if (ui_->ComboBox1->count() > 0 && !ShownList.isEmpty() && !ui_->ComboBox1->currentText().isEmpty())
        SaveMenuGrid(ShownList, ui_->ComboBox1->currentText());
    ui_->ComboBox1->clear();
    blankGrid();
    ui_->CheckBox1->setChecked(false);
    const int at = ui_->ComboBox2->currentIndex();
    // A negative index means there is nothing to show; both shown names are cleared so later
    // handlers skip saving.
    if (at < 0) {
        ShownList.clear();
        ShownMenu.clear();
        applyEnabling();
        return;
    }
    const QString list = ui_->ComboBox2->currentText();
    readMenusOf(list);
    ShownList = list;
    if (ui_->ComboBox1->count() == 0) {
        ShownMenu.clear();
    } else {
        // A newly chosen list always opens on its first menu.
        ui_->ComboBox1->setCurrentIndex(0);
        ShownMenu = ui_->ComboBox1->itemText(0);
        LoadMenuGrid(list, ShownMenu);
    }
    applyEnabling();
}

void TMF_DropDownM::Button1Click()
{
    // MaxEntries caps the lists at 100, the most that readNames reads back.
    if (ui_->ComboBox2->count() >= dd::MaxEntries) {
        showError(QStringLiteral("Maximum quantity of the lists - 100."));
        return;
    }
    QString name;
    if (!prompts().input(QStringLiteral("Add List"), QStringLiteral("Name:"), name))
        return;
    if (!nameAccepted(name, listNames()))
        return;
    const QString list = ui_->ComboBox2->currentText();
    // The shown menu is saved before the new list replaces it; an empty ShownMenu means the grid
    // belongs to no menu, so there is nothing to save.
    if (ui_->ComboBox2->currentIndex() >= 0 && ui_->ComboBox1->currentIndex() >= 0 && !list.isEmpty()
        && !ShownMenu.isEmpty())
        SaveMenuGrid(list, ui_->ComboBox1->currentText());
    blankGrid();
    ui_->CheckBox1->setChecked(false);
    ui_->ComboBox1->clear();
    ShownMenu.clear();
    ui_->ComboBox2->addItem(name);
    // Selecting by code does not emit activated, so ComboBox2Change does not run; this handler
    // resets the menu box and the grid itself.
    ui_->ComboBox2->setCurrentIndex(ui_->ComboBox2->count() - 1);
    try {
        SettingsStore& s = settings();
        s.openKey(dd::WorkKey);
        // Written after addItem, so the count is the new entry's 1-based number: with two lists
        // present it writes Name3.
        s.write(dd::WorkKey, nameValue(ui_->ComboBox2->count()), name);
        // Opening the new list's key creates it with no menus.
        s.openKey(dd::listKey(dd::WorkKey, name));
    } catch (const SettingsError&) {
    }
    ShownList = name;
    applyEnabling();
}

void TMF_DropDownM::Button2Click()
{
    const int at = ui_->ComboBox2->currentIndex();
    if (at < 0)
        return;
    const QString old = ui_->ComboBox2->currentText();
    QString name = old;
    if (!prompts().input(QStringLiteral("Edit List"), QStringLiteral("Name:"), name))
        return;
    QStringList others = listNames();
    // The list's own entry is left out of the duplicate check, so confirming the same name is
    // accepted.
    others.removeAt(at);
    if (!nameAccepted(name, others))
        return;
    ui_->ComboBox2->setItemText(at, name);
    ui_->ComboBox2->setCurrentIndex(at);
    try {
        SettingsStore& s = settings();
        s.openKey(dd::WorkKey);
        // Box position at maps to value Name<at+1>.
        s.write(dd::WorkKey, nameValue(at + 1), name);
        const QString from = dd::listKey(dd::WorkKey, old), to = dd::listKey(dd::WorkKey, name);
        // The keys are compared after escaping; the subtree moves only when the new key does not
        // exist yet, and an existing target is left as it is.
        if (from != to && !s.keyExists(to))
            s.moveKey(from, to);
    } catch (const SettingsError&) {
    }
    ShownList = name;
    applyEnabling();
}

void TMF_DropDownM::Button3Click()
{
    const int at = ui_->ComboBox2->currentIndex();
    if (ui_->ComboBox2->count() == 0 || at < 0)
        return;
    const QString list = ui_->ComboBox2->itemText(at);
    // removeItem moves the current index without emitting activated, so ComboBox2Change does not
    // run and the deleted list's grid is not saved.
    ui_->ComboBox2->removeItem(at);
    const int remaining = ui_->ComboBox2->count();
    try {
        SettingsStore& s = settings();
        // The list's subtree is removed first, then the numbered names close the gap.
        s.deleteKey(dd::listKey(dd::WorkKey, list));
        s.openKey(dd::WorkKey);
        deleteNumbered(dd::WorkKey, at + 1, remaining);
    } catch (const SettingsError&) {
    }
    if (remaining > 0)
        ui_->ComboBox2->setCurrentIndex(at > 0 ? at - 1 : 0);
    ui_->ComboBox1->clear();
    blankGrid();
    ui_->CheckBox1->setChecked(false);
    ShownMenu.clear();
    ShownList.clear();
    if (remaining > 0 && !ui_->ComboBox2->currentText().isEmpty()) {
        ShownList = ui_->ComboBox2->currentText();
        readMenusOf(ShownList);
        if (ui_->ComboBox1->count() > 0) {
            ui_->ComboBox1->setCurrentIndex(0);
            ShownMenu = ui_->ComboBox1->itemText(0);
            LoadMenuGrid(ShownList, ShownMenu);
        }
    }
    applyEnabling();
}

// ---- menus ------------------------------------------------------------------------------------------

void TMF_DropDownM::ComboBox1Change()
{
    const QString list = ui_->ComboBox2->currentText();
    // ShownMenu is the menu being left, because the box already shows the new one when activated
    // fires.
    if (!list.isEmpty() && !ShownMenu.isEmpty())
        SaveMenuGrid(list, ShownMenu);
    blankGrid();
    ui_->CheckBox1->setChecked(false);
    if (ui_->ComboBox1->currentIndex() < 0) {
        ShownMenu.clear();
        applyEnabling();
        return;
    }
    const QString menu = ui_->ComboBox1->currentText();
    if (!list.isEmpty() && !menu.isEmpty())
        LoadMenuGrid(list, menu);
    ShownMenu = menu;
    applyEnabling();
}

void TMF_DropDownM::Button4Click()
{
    if (ui_->ComboBox2->currentIndex() < 0)
        return;
    if (ui_->ComboBox1->count() >= dd::MaxEntries) {
        showError(QStringLiteral("Maximum quantity of the Drop-Down Menus - 100."));
        return;
    }
    QString name;
    if (!prompts().input(QStringLiteral("Add Drop-Down Menu"), QStringLiteral("Name:"), name))
        return;
    if (!nameAccepted(name, menuNames()))
        return;
    const QString list = ui_->ComboBox2->currentText();
    // The menu shown so far is saved under the box's current text before the new menu's item is
    // added and selected.
    if (ui_->ComboBox1->currentIndex() >= 0 && !list.isEmpty() && !isBlank(ui_->ComboBox1->currentText()))
        SaveMenuGrid(list, ui_->ComboBox1->currentText());
    ui_->ComboBox1->addItem(name);
    ui_->ComboBox1->setCurrentIndex(ui_->ComboBox1->count() - 1);
    try {
        SettingsStore& s = settings();
        const QString key = dd::listKey(dd::WorkKey, list);
        s.openKey(key);
        // As with lists, Name<count> after addItem is the new menu's number.
        s.write(key, nameValue(ui_->ComboBox1->count()), name);
        s.openKey(dd::menuKey(dd::WorkKey, list, name));
    } catch (const SettingsError&) {
    }
    // The new menu starts with an empty grid and single choice; its "ms" is written as "f" when it
    // is first saved with the box unchecked.
    blankGrid();
    ui_->CheckBox1->setChecked(false);
    ShownMenu = name;
    applyEnabling();
}

void TMF_DropDownM::Button5Click()
{
    const int at = ui_->ComboBox1->currentIndex();
    if (at < 0)
        return;
    const QString list = ui_->ComboBox2->currentText();
    const QString old = ui_->ComboBox1->currentText();
    QString name = old;
    if (!prompts().input(QStringLiteral("Edit Drop-Down Menu"), QStringLiteral("Name:"), name))
        return;
    QStringList others = menuNames();
    // The menu's own entry is left out of the duplicate check, so confirming the same name is
    // accepted.
    others.removeAt(at);
    if (!nameAccepted(name, others))
        return;
    ui_->ComboBox1->setItemText(at, name);
    ui_->ComboBox1->setCurrentIndex(at);
    try {
        SettingsStore& s = settings();
        const QString key = dd::listKey(dd::WorkKey, list);
        s.openKey(key);
        s.write(key, nameValue(at + 1), name);
        const QString from = dd::menuKey(dd::WorkKey, list, old), to = dd::menuKey(dd::WorkKey, list, name);
        // The menu's subtree moves within the same list only when the new escaped key does not
        // exist yet.
        if (from != to && !s.keyExists(to))
            s.moveKey(from, to);
    } catch (const SettingsError&) {
    }
    ShownMenu = name;
    applyEnabling();
}

void TMF_DropDownM::Button6Click()
{
    const int at = ui_->ComboBox1->currentIndex();
    if (ui_->ComboBox1->count() == 0 || at < 0)
        return;
    const QString list = ui_->ComboBox2->currentText();
    const QString menu = ui_->ComboBox1->itemText(at);
    ui_->ComboBox1->removeItem(at);
    const int remaining = ui_->ComboBox1->count();
    try {
        SettingsStore& s = settings();
        s.deleteKey(dd::menuKey(dd::WorkKey, list, menu));
        const QString key = dd::listKey(dd::WorkKey, list);
        s.openKey(key);
        // The list's menu names are renumbered as in deleteNumbered's example.
        deleteNumbered(key, at + 1, remaining);
    } catch (const SettingsError&) {
    }
    blankGrid();
    ui_->CheckBox1->setChecked(false);
    if (remaining > 0) {
        // Selects the menu above the deleted one, or the new first one, and loads it; nothing is
        // saved for the deleted menu.
        ui_->ComboBox1->setCurrentIndex(at > 0 ? at - 1 : 0);
        ShownMenu = ui_->ComboBox1->currentText();
        LoadMenuGrid(list, ShownMenu);
    } else {
        ShownMenu.clear();
    }
    applyEnabling();
}

// ---- OK and Help ------------------------------------------------------------------------------------

void TMF_DropDownM::Button7Click()
{
    // With no lists or no menus the texts are empty, so no grid is saved and empty CurrList and
    // CurrMenu are recorded, which readCurrentMenu treats as no current menu.
    const bool lists = ui_->ComboBox2->count() > 0;
    const bool menus = lists && ui_->ComboBox1->count() > 0;
    const QString list = lists ? ui_->ComboBox2->currentText() : QString();
    const QString menu = menus ? ui_->ComboBox1->currentText() : QString();
    if (!list.isEmpty() && !menu.isEmpty())
        SaveMenuGrid(list, menu);
    try {
        SettingsStore& s = settings();
        // The stored menus are replaced only by a complete copy of the working copy: it is copied
        // aside first, so a working copy that cannot be read whole leaves the stored menus as they were.
        s.deleteKey(dd::StagingKey);
        s.copyKey(dd::WorkKey, dd::StagingKey);
        // keyExists confirms that the copy produced the staging key before the stored tree is
        // deleted.
        if (s.keyExists(dd::StagingKey)) {
            s.deleteKey(dd::StoreKey);
            s.moveKey(dd::StagingKey, dd::StoreKey);
        }
        s.openKey(dd::StoreKey);
        s.openKey(dd::InputKey);
        s.write(dd::InputKey, QStringLiteral("CurrList"), list);
        s.write(dd::InputKey, QStringLiteral("CurrMenu"), menu);
    } catch (const SettingsError&) {
    }
}

void TMF_DropDownM::Button11Click()
{
    help::showTopic(QStringLiteral("8004"));
}
