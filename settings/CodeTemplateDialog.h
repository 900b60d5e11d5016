#pragma once
// The code template dialog TMF_AddEditCT (object MF_AddEditCT): name (at most 20 characters),
// description (at most 40) and code of one template, with OK, Cancel and Help. Its caption is set
// by the opener ("Add Code Template", "Edit Code Template"). OK refuses a blank name.
#include "platform/PlainTextBox.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

class QPushButton;

class TMF_AddEditCT final : public QDialog {
    Q_OBJECT
public:
    explicit TMF_AddEditCT(QWidget* parent = nullptr);
    ~TMF_AddEditCT() override;

    bool Accepted = false;   // set by OK only

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;        // "Name:"
    QLineEdit* Edit2 = nullptr;        // "Description:"
    nv::PlainTextBox* Memo1 = nullptr;   // "Code:"
    QPushButton* Button1 = nullptr;    // "OK"
    QPushButton* Button2 = nullptr;    // "Cancel"
    QPushButton* Button3 = nullptr;    // "Help"

    void Button1Click();
};
