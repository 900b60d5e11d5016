#pragma once
// The "Replace Text" dialog TMF_Replace (form object MF_Replace): the text to find ("T" history) and the
// replacement ("R" history), the options shared with the Find dialog, "Prompt on replace", and OK (the
// next match) or "Replace All". Made by the editing layer of a main window on first use, over that
// layer's search and replace state, and kept by it (EditingSubsystem::replaceDialog()).
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace Ui { class ReplaceDialogForm; }
namespace nv { struct ReplaceState; struct SearchState; }

class TMF_Replace final : public QDialog {
    Q_OBJECT
public:
    static constexpr int ReplaceAllResult = 10;   // the modal result of "Replace All"

    TMF_Replace(QWidget* parent, nv::SearchState& search, nv::ReplaceState& replace);
    ~TMF_Replace() override;

    void FormCreate();
    void FormShow();
    void Button1Click();      // OK
    void Button2Click();      // "Replace All"
    void CheckBox5Click();    // "All open scripts"

    QComboBox* ComboBox1 = nullptr;      // "Text to find:"
    QComboBox* ComboBox2 = nullptr;      // "Replace with:"
    QCheckBox* CheckBox1 = nullptr;      // "Case sensitive"
    QCheckBox* CheckBox2 = nullptr;      // "Whole words only"
    QCheckBox* CheckBox3 = nullptr;      // "Regular expressions"
    QCheckBox* CheckBox4 = nullptr;      // "Prompt on replace"
    QCheckBox* CheckBox5 = nullptr;      // "All open scripts"
    QRadioButton* RadioButton1 = nullptr;   // "Global"
    QRadioButton* RadioButton2 = nullptr;   // "Selected text"
    QRadioButton* RadioButton3 = nullptr;   // "Forward"
    QRadioButton* RadioButton4 = nullptr;   // "Backward"
    QRadioButton* RadioButton5 = nullptr;   // "From cursor"
    QRadioButton* RadioButton6 = nullptr;   // "Entire scope"
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accepted(bool all);
    nv::SearchState* search_;     // what the form shows and what its buttons set
    nv::ReplaceState* replace_;
    std::unique_ptr<Ui::ReplaceDialogForm> ui_;
};
