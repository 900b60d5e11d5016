#pragma once
// Answers are written as designated initialisers that name only what differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// The running program for the search tests: the file fixture's main window plus helpers that open
// script windows with File > New, fill them, and answer the Find and Replace dialogs through their
// real controls.
#include "editing/FileFixture.h"
#include "support/Screenshot.h"

#include "platform/ErrorBox.h"
#include "app/SlotWindowAccess.h"
#include "editing/FindCommands.h"
#include "editing/FindDialog.h"
#include "editing/ReplaceDialog.h"
#include "editing/SearchEngine.h"
#include "editing/SearchState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace searchtest {

using filetest::Ide;

// What the user does in a search dialog.
struct Answer {
    QString text;
    QString replaceWith;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regExpr = false;
    bool allScripts = false;
    bool backward = false;
    bool entireScope = false;
    bool prompt = false;          // Replace: "Prompt on replace"
    bool selectedText = false;    // Replace: scope "Selected text"
    enum class Close { Ok, Enter, Cancel, ReplaceAll } close = Close::Ok;
};

inline void setCheck(QCheckBox* box, bool on)
{
    if (box->isEnabled() && box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton);
}
inline void choose(QRadioButton* on)
{
    if (on->isEnabled())
        QTest::mouseClick(on, Qt::LeftButton);
}
inline void typeInto(QComboBox* box, const QString& text)
{
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(box->lineEdit(), text);
    else
        box->lineEdit()->insert(text);   // what an input method delivers
}

struct SearchIde : Ide {
    // Snapshots of the dialogs as the user met them (taken before the answer is given).
    struct Seen {
        QString text;
        bool allChecked = false, allEnabled = false, selectedChecked = false, selectedEnabled = false;
        bool backwardEnabled = false;
        QStringList history;
    };
    QList<Seen> seen;
    std::optional<Answer> pending;

    SearchIde()
    {
        prompts().setDialogHook([this](QWidget* w) { return drive(w); });
    }

    int drive(QWidget* w)
    {
        if (auto* d = qobject_cast<TMF_Search*>(w)) {
            Seen s{d->ComboBox1->currentText(), d->CheckBox4->isChecked(), d->CheckBox4->isEnabled(),
                   d->RadioButton8->isChecked(), d->RadioButton8->isEnabled(), d->RadioButton2->isEnabled(), {}};
            for (int i = 0; i < d->ComboBox1->count(); ++i)
                s.history << d->ComboBox1->itemText(i);
            seen << s;
            if (!pending)
                return int(QDialog::Rejected);
            const Answer a = *pending;
            pending.reset();
            d->setResult(0);
            typeInto(d->ComboBox1, a.text);
            setCheck(d->CheckBox1, a.caseSensitive);
            setCheck(d->CheckBox2, a.wholeWords);
            setCheck(d->CheckBox3, a.regExpr);
            setCheck(d->CheckBox4, a.allScripts);
            choose(a.backward ? d->RadioButton2 : d->RadioButton1);
            choose(a.entireScope ? d->RadioButton4 : d->RadioButton3);
            return close(d, a.close, d->Button1, nullptr, d->ComboBox1);
        }
        if (auto* d = qobject_cast<TMF_Replace*>(w)) {
            Seen s{d->ComboBox1->currentText(), d->CheckBox5->isChecked(), d->CheckBox5->isEnabled(),
                   d->RadioButton2->isChecked(), d->RadioButton2->isEnabled(), d->RadioButton4->isEnabled(), {}};
            for (int i = 0; i < d->ComboBox2->count(); ++i)
                s.history << d->ComboBox2->itemText(i);
            seen << s;
            if (!pending)
                return int(QDialog::Rejected);
            const Answer a = *pending;
            pending.reset();
            d->setResult(0);
            typeInto(d->ComboBox1, a.text);
            typeInto(d->ComboBox2, a.replaceWith);
            setCheck(d->CheckBox1, a.caseSensitive);
            setCheck(d->CheckBox2, a.wholeWords);
            setCheck(d->CheckBox3, a.regExpr);
            setCheck(d->CheckBox4, a.prompt);
            setCheck(d->CheckBox5, a.allScripts);
            choose(a.backward ? d->RadioButton4 : d->RadioButton3);
            choose(a.entireScope ? d->RadioButton6 : d->RadioButton5);
            choose(a.selectedText ? d->RadioButton2 : d->RadioButton1);
            return close(d, a.close, d->Button1, d->Button2, d->ComboBox1);
        }
        return int(QDialog::Rejected);
    }

    static int close(QDialog* d, Answer::Close how, QPushButton* ok, QPushButton* all, QComboBox* box)
    {
        switch (how) {
        case Answer::Close::Ok: QTest::mouseClick(ok, Qt::LeftButton); break;
        case Answer::Close::Enter: QTest::keyClick(box->lineEdit(), Qt::Key_Return); break;
        case Answer::Close::Cancel: QTest::keyClick(box->lineEdit(), Qt::Key_Escape); break;   // Esc in the text box
        case Answer::Close::ReplaceAll: QTest::mouseClick(all, Qt::LeftButton); break;
        }
        closedByAnswer = !d->isVisible();
        return d->result();
    }
    static inline bool closedByAnswer = false;   // the last answer closed the dialog

    // File > New n times; returns the slots filled, in order.
    void newScripts(int n)
    {
        for (int i = 0; i < n; ++i)
            click(QStringLiteral("New1"));
    }
    // Keeps only the given slots open (the others of 0..9 that are open are closed).
    void keepOnly(const QList<int>& keep)
    {
        for (int k = 0; k < TMF_Cod::SlotCount; ++k)
            if (nv::test::scriptWindow(k) && !keep.contains(k))
                nv::test::mainWindow()->slotWindows().close(k);
        flushDeletes();
    }
    static void fill(int slot, const QString& text) { editor(slot)->loadText(text); }
    static void activate(int slot)
    {
        nv::test::mainWindow()->slotWindows().giveFocus(slot);
        QCoreApplication::processEvents();
    }

    void find(const Answer& a)
    {
        pending = a;
        click(QStringLiteral("Find2"));
    }
    void replace(const Answer& a)
    {
        pending = a;
        click(QStringLiteral("Replace2"));
    }
    // F3 as the user presses it, in the window that has the focus.
    void pressF3(int focusSlot)
    {
        QTest::keyClick(editor(focusSlot), Qt::Key_F3);
        QCoreApplication::processEvents();
    }
    bool findNextEnabled() { return command(QStringLiteral("FindNext1"))->isEnabled(); }
    static QString selected(int slot)
    {
        const QStringList lines = nv::EditorSelectionLines(*editor(slot));
        return lines.join('\n');
    }
    QStringList messages() { return prompts().messageTexts(); }
};

} // namespace searchtest
