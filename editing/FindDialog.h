#pragma once
// The "Find Text" dialog TMF_Search (form object MF_Search): the text to find with its "F" history, the
// options, scope, direction and origin. It reads the shared search state when it is shown and writes it
// back on OK. Made by the editing layer of a main window on first use, over that layer's search state,
// and kept by it (EditingSubsystem::findDialog()).
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace Ui { class FindDialogForm; }
namespace nv { struct SearchState; }

class TMF_Search final : public QDialog {
    Q_OBJECT
public:
    TMF_Search(QWidget* parent, nv::SearchState& state);
    ~TMF_Search() override;

    void FormCreate();
    void FormShow();
    void Button1Click();      // OK
    void CheckBox4Click();    // "All open scripts"

    // Controls by their names.
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;      // "Case sensitive"
    QCheckBox* CheckBox2 = nullptr;      // "Whole words only"
    QCheckBox* CheckBox3 = nullptr;      // "Regular expressions"
    QCheckBox* CheckBox4 = nullptr;      // "All open scripts"
    QRadioButton* RadioButton7 = nullptr;   // "Global"
    QRadioButton* RadioButton8 = nullptr;   // "Selected text"
    QRadioButton* RadioButton1 = nullptr;   // "Forward"
    QRadioButton* RadioButton2 = nullptr;   // "Backward"
    QRadioButton* RadioButton3 = nullptr;   // "From cursor"
    QRadioButton* RadioButton4 = nullptr;   // "Entire scope"
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::FindDialogForm> ui_;
    nv::SearchState* state_;   // what the form shows and what OK sets
};
