#pragma once
// The "Require Module" dialog TMF_Req_mod: a file name (typed or chosen with the edit's browse
// button), "Remove path" and the placement check box ("Start of code" / "Cursor position"), OK, Cancel
// and Help. It only collects the input; the Perl menu command does the work. OK stays disabled while
// the trimmed name is empty. Enter does not confirm; Esc cancels.
#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui { class RequireModuleForm; }

class TMF_Req_mod final : public QDialog {
    Q_OBJECT
public:
    explicit TMF_Req_mod(QWidget* parent = nullptr);
    ~TMF_Req_mod() override;

    QLabel* Label1 = nullptr;
    QLineEdit* DCFileNameEdit1 = nullptr;
    QAction* BrowseAction = nullptr;     // the edit's browse button
    QCheckBox* CheckBox1 = nullptr;      // "Remove path"
    QCheckBox* CheckBox2 = nullptr;      // "Start of code" / "Cursor position"
    QPushButton* Button1 = nullptr;      // "OK"
    QPushButton* Button2 = nullptr;      // "Cancel"
    QPushButton* Button3 = nullptr;      // "Help"

    void DCFileNameEdit1Change();
    void CheckBox2Click();
    // The browse button: a file-open dialog whose chosen path becomes the edit's text.
    void BrowseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::RequireModuleForm> ui_;
};
