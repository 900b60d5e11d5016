#pragma once
// The "ODBC MS Access" dialog TMF_ODBCOpt: the database file (typed or chosen with the edit's browse
// button) and its password for the MS Access sample script. OK is always enabled; Esc cancels.
#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TMF_ODBCOpt final : public QDialog {
    Q_OBJECT
public:
    explicit TMF_ODBCOpt(QWidget* parent = nullptr);
    ~TMF_ODBCOpt() override;

    QLabel* Label1 = nullptr;
    QLineEdit* DCFileNameEdit1 = nullptr;
    QAction* BrowseAction = nullptr;     // the edit's browse button
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;          // the password
    QPushButton* Button1 = nullptr;      // "OK"
    QPushButton* Button2 = nullptr;      // "Cancel"
    QPushButton* Button3 = nullptr;      // "Help"

    // The browse button: a file-open dialog for Access files whose chosen path becomes the edit's text.
    void BrowseClick();

protected:
    void showEvent(QShowEvent* event) override;
};
