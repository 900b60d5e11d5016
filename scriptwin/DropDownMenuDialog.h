#pragma once
// The drop-down menu editor TMF_DropDownM ("Edit Drop-Down Menu"): lists of menus, menus of choices.
// It works on a working copy of the menus ("\DDMenuTemp") made when it opens; OK copies the working
// copy over the stored menus ("\DDMenu") and records the current list and menu under "\Input";
// Cancel leaves the stored menus as they were.
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui { class TMF_DropDownM; }

class TMF_DropDownM : public QDialog {
    Q_OBJECT
public:
    explicit TMF_DropDownM(QWidget* parent = nullptr);
    ~TMF_DropDownM() override;

    // Creates the dialog, shows it modally (through the Prompts seam) and frees it.
    static int Execute(QWidget* parent = nullptr);

    QString ShownList;   // the list whose menus the menu box shows
    QString ShownMenu;   // the menu whose choices the grid shows

    // Handlers.
    void FormShow();
    void ComboBox2Change();
    void ComboBox1Change();
    void Button1Click();   // add list
    void Button2Click();   // rename list
    void Button3Click();   // delete list
    void Button4Click();   // add menu
    void Button5Click();   // rename menu
    void Button6Click();   // delete menu
    void Button9Click();   // "Choices..."
    void Button10Click();  // "Values..."
    void Button7Click();   // OK
    void Button11Click();  // Help
    void StringGrid1SelectCell();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SaveMenuGrid(const QString& list, const QString& menu);
    void LoadMenuGrid(const QString& list, const QString& menu);
    bool nameAccepted(const QString& name, const QStringList& others) const;
    void blankGrid();
    void commitGridEdit();
    void applyEnabling();
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    QStringList listNames() const;
    QStringList menuNames() const;
    void readMenusOf(const QString& list);
    void deleteNumbered(const QString& key, int k, int remaining);
    void editColumn(int column, const QString& caption);

    std::unique_ptr<Ui::TMF_DropDownM> ui_;
    bool opened_ = false;
};
