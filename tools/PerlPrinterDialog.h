#pragma once
// The "Perl Printer" dialog TMF_print: the quoting mode (ComboBox1), the here-document terminator
// (Edit1), the escape options "$scalar", "@array", "Escape sequences", "Multiple lines", OK, Cancel and
// Help. It only collects the choices; the Perl menu command converts the selection. Choosing a mode sets
// the other controls for it. Enter does not confirm; Esc cancels.
#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui { class PerlPrinterForm; }

class TMF_print final : public QDialog {
    Q_OBJECT
public:
    explicit TMF_print(QWidget* parent = nullptr);
    ~TMF_print() override;

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;      // the quoting mode 0..3
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;          // the terminator
    QCheckBox* CheckBox1 = nullptr;      // "$scalar"
    QCheckBox* CheckBox2 = nullptr;      // "@array"
    QCheckBox* CheckBox3 = nullptr;      // "Escape sequences"
    QCheckBox* CheckBox4 = nullptr;      // "Multiple lines"
    QPushButton* Button1 = nullptr;      // "OK"
    QPushButton* Button2 = nullptr;      // "Cancel"
    QPushButton* Button3 = nullptr;      // "Help"

    // Sets the controls for the mode now chosen.
    void ComboBox1Change();
    void Edit1Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setTerminatorEnabled(bool enabled);
    std::unique_ptr<Ui::PerlPrinterForm> ui_;
};
