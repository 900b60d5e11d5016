#pragma once
// The "Go to Line Number" dialog TMF_GotoLineNumber: a text box with the drop-down history "G" of the
// settings key "\Search" (ten entries), OK, Cancel and Help. OK accepts only a whole number between 1
// and LineCount; anything else is answered by an error box and the dialog stays open. A new dialog is
// made for every use (object MF_GotoLineNumber), on the stack of the command that shows it.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
class QPushButton;

namespace Ui { class GoToLineForm; }

class TMF_GotoLineNumber final : public QDialog {
    Q_OBJECT
public:
    explicit TMF_GotoLineNumber(QWidget* parent = nullptr);
    ~TMF_GotoLineNumber() override;

    QString LineText;       // preset by the command; set by OK to the accepted text, trimmed
    int LineCount = 0;      // the highest line number allowed
    bool Accepted = false;  // closed by a valid OK
    // One flag for the class: false while the dialog is shown, true only when OK closes it.
    static bool ClosedByOk;

    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;   // "OK"
    QPushButton* Button2 = nullptr;   // "Cancel"
    QPushButton* Button3 = nullptr;   // "Help"

    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();

    // A whole number as the run-time reads it: optional blanks around, an optional sign, then decimal
    // digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X"; within 32 bits.
    static std::optional<int> parseInteger(const QString& text);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::GoToLineForm> ui_;
};

