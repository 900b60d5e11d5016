#pragma once
// The "Environment Variables" dialog TMF_EnvVar (form object MF_EnvVar): nine rows of a
// name edit (Edit1 .. Edit9) and a value edit (Edit10 .. Edit18), "Default", OK, Cancel and Help. OK is
// enabled exactly when no name breaks the name rule and no two non-empty names are equal; a value edit
// is editable exactly when its row's name is non-empty and valid (else read-only on the button face).
#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Ui { class UserVariablesForm; }

class TMF_EnvVar final : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowCount = 9;

    explicit TMF_EnvVar(QWidget* parent = nullptr);
    ~TMF_EnvVar() override;

    std::array<QLineEdit*, RowCount> NameEdits{};    // Edit1 .. Edit9
    std::array<QLineEdit*, RowCount> ValueEdits{};   // Edit10 .. Edit18
    QCheckBox* CheckBox1 = nullptr;                  // "Default"
    QPushButton* Button1 = nullptr;                  // "OK"
    QPushButton* Button2 = nullptr;                  // "Cancel"
    QPushButton* Button3 = nullptr;                  // "Help"

    // The row check of row 0..8 (Edit1Change .. Edit9Change).
    void EditChange(int row);
    void FormShow();           // every row check, row 1 first
    void CheckBox1Click();     // "Default" checked: the factory rows are filled in, OK enabled

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setValueEditable(int row, bool editable);
    std::unique_ptr<Ui::UserVariablesForm> ui_;
    bool centred_ = false;
};
