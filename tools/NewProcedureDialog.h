#pragma once
// The "New Procedure" dialog TMF_New_subrout: the subroutine's name, its arguments one per line, OK,
// Cancel and Help. It only collects the input; the Perl menu command builds the skeleton. OK is enabled
// exactly while the trimmed name is a Perl identifier. Enter does not confirm; Esc cancels.
#include "platform/PlainTextBox.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class QPushButton;

namespace Ui { class NewProcedureForm; }

class TMF_New_subrout final : public QDialog {
    Q_OBJECT
public:
    explicit TMF_New_subrout(QWidget* parent = nullptr);
    ~TMF_New_subrout() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;          // the name
    QLabel* Label2 = nullptr;
    nv::PlainTextBox* Memo1 = nullptr;   // one argument per line
    QPushButton* Button1 = nullptr;      // "OK"
    QPushButton* Button2 = nullptr;      // "Cancel"
    QPushButton* Button3 = nullptr;      // "Help"

    void Edit1Change();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::NewProcedureForm> ui_;
};
