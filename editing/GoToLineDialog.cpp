// The "Go to Line Number" dialog; its text box keeps the "G" history of the search dialogs.
#include "editing/GoToLineDialog.h"
#include "platform/HistoryBox.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"
#include "editing/SearchState.h"
#include "platform/Prompts.h"

#include "ui_GoToLine.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

// The flag is shared by every instance. FormShow clears it, only a valid OK sets it, and FormClose
// reads it to decide Accepted.
bool TMF_GotoLineNumber::ClosedByOk = false;

TMF_GotoLineNumber::TMF_GotoLineNumber(QWidget* parent)
    : QDialog(parent, nv::fixedDialogFlags()),
      ui_(std::make_unique<Ui::GoToLineForm>())
{
    ui_->setupUi(this);
    ComboBox1 = ui_->ComboBox1;
    nv::keepTypedText(ComboBox1);
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button3 = ui_->Button3;
    ComboBox1->setMaxVisibleItems(10);
    nv::connectOkCancelHelp(*this, {Button1, Button2, Button3}, nv::showsHelpTopic(QStringLiteral("304")),
                            [this] { Button1Click(); }, [this] { Button2Click(); });
    // Key presses reach the line edit while typing, so both the combo box and its line edit are
    // filtered.
    ComboBox1->installEventFilter(this);
    if (ComboBox1->lineEdit())
        ComboBox1->lineEdit()->installEventFilter(this);
    // The width is at least 300 pixels, the height is whatever the layout needs, and then the size
    // is fixed.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

TMF_GotoLineNumber::~TMF_GotoLineNumber() = default;

std::optional<int> TMF_GotoLineNumber::parseInteger(const QString& text)
{
    // The sign is taken before the hex prefix, so "-$10" gives -16, while "$-10" fails at the '-'
    // digit.
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    } else if (t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1Char('x'), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar ch : t) {
        const char16_t u = ch.unicode();
        int digit = -1;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        // The letters a-f are read in either base, so decimal "1a" is refused here because its
        // digit is at least the base.
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Stopping once the value passes 2^32 keeps long digit strings from overflowing the 64-bit
        // accumulator. The checks below then narrow the range.
        if (value > qint64(1) << 32)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (base == 10 && (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()))
        return std::nullopt;
    // For example, "$FFFFFFFF" is 4294967295 and becomes the 32-bit pattern -1, while "-$80000000"
    // is the lowest value allowed.
    if (base == 16) {
        // Hexadecimal text may name the 32-bit pattern of a negative number.
        if (value > 0xFFFFFFFFLL || value < -qint64(0x80000000LL))
            return std::nullopt;
        return int(quint32(qint64(value)));
    }
    return int(value);
}

void TMF_GotoLineNumber::FormShow()
{
    // Ten history entries are loaded first. Then the preset LineText replaces the edit text and is
    // selected, so typing overwrites it.
    nv::dialoghistory::load(ComboBox1, QStringLiteral("G"), 10);
    ComboBox1->setEditText(LineText);
    ComboBox1->lineEdit()->selectAll();
    ClosedByOk = false;
}

void TMF_GotoLineNumber::Button1Click()
{
    const QString t = ComboBox1->currentText();
    // Accepted is set before the checks, and each error resets it. Because accept() is not reached
    // after an error box, the dialog stays open.
    Accepted = true;
    const std::optional<int> n = parseInteger(t);
    if (!n) {
        nv::prompts().message(QLatin1Char('"') + t + QStringLiteral("\" is not a valid integer value."),
                              nv::Prompts::Icon::Error, nv::Prompts::Ok);
        Accepted = false;
        return;
    }
    // With LineCount 0, every number fails this check.
    if (*n < 1 || *n > LineCount) {
        nv::prompts().message(QStringLiteral("Line number must be between 1 and ") + QString::number(LineCount)
                                  + QLatin1Char('.'),
                              nv::Prompts::Icon::Error, nv::Prompts::Ok);
        Accepted = false;
        return;
    }
    LineText = t.trimmed();
    // Only a number that passed both checks enters the "G" history, in its trimmed form.
    nv::dialoghistory::store(ComboBox1, QStringLiteral("G"), 10, LineText);
    ClosedByOk = true;
    accept();
}

void TMF_GotoLineNumber::Button2Click()
{
    ClosedByOk = false;
    Accepted = false;
    reject();
}

void TMF_GotoLineNumber::FormClose()
{
    if (!ClosedByOk)
        Accepted = false;
}

void TMF_GotoLineNumber::done(int result)
{
    // Every way of closing passes through done(), including OK, Cancel, Escape and the title bar.
    // So FormClose always runs and clears Accepted unless OK set ClosedByOk.
    FormClose();
    QDialog::done(result);
}

void TMF_GotoLineNumber::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Only the dialog's own show centres it and reloads the form, so a reshow keeps the typed
    // text.
    if (event->spontaneous())
        return;
    nv::centreOnScreen(*this);
    FormShow();
    ComboBox1->setFocus();
}

bool TMF_GotoLineNumber::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ComboBox1 || watched == ComboBox1->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // While the drop-down list is open, Escape and Enter are left to the list, to close it or
        // to pick an entry.
        if (key->key() == Qt::Key_Escape && !ComboBox1->view()->isVisible()) {
            // The form's shortcut closes the dialog; the text box keeps nothing of the key.
            reject();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !ComboBox1->view()->isVisible()) {
            // Enter goes through the OK button's click, the same path as a mouse click, so the
            // validation in Button1Click applies.
            Button1->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
