#pragma once
// The "MySQL Properties" dialog TMF_MySQLPr: the command lines that start and stop the MySQL server.
// It only collects the two lines; the Database menu command stores them. OK is enabled exactly while
// both trimmed lines are non-empty. Esc cancels.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TMF_MySQLPr final : public QDialog {
    Q_OBJECT
public:
    explicit TMF_MySQLPr(QWidget* parent = nullptr);
    ~TMF_MySQLPr() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;      // the start command line
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;      // the stop command line
    QPushButton* Button1 = nullptr;  // "OK"
    QPushButton* Button2 = nullptr;  // "Cancel"
    QPushButton* Button3 = nullptr;  // "Help"

    void Edit1Change();
    void Edit2Change();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateOk();
};
