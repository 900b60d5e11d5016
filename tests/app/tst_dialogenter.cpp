// Every dialog of the program: each access key (Alt+letter) reaches one control, on every page.
// Enter on a button: whichever button has the focus (reached with Tab, as a user does), Return and the
// keypad's Enter press it, once. And in a dialog with a default button, Enter in one of its text fields
// presses that button. The keys go through the application as the window system's do (the shortcut
// dispatcher sees them first).
#include <QtTest>

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/TipOfDay.h"
#include "editing/FindDialog.h"
#include "editing/GoToLineDialog.h"
#include "editing/ReplaceDialog.h"
#include "editing/SearchState.h"
#include "forms/MySqlProperties.h"
#include "forms/OdbcOptions.h"
#include "help/HelpSystem.h"
#include "platform/ShortcutDispatcher.h"
#include "run/UserVariablesDialog.h"
#include "scriptwin/DropDownLineEditor.h"
#include "scriptwin/DropDownMenuDialog.h"
#include "settings/CodeTemplateDialog.h"
#include "settings/OptionsForm.h"
#include "sidepanel/CodeLibraryAddDialog.h"
#include "support/AccessKeys.h"
#include "support/ProgramFixture.h"
#include "tools/NewProcedureDialog.h"
#include "tools/PerlPrinterDialog.h"
#include "tools/RequireModuleDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

namespace {

nv::SearchState& searchState()
{
    static nv::SearchState s;
    return s;
}

nv::ReplaceState& replaceState()
{
    static nv::ReplaceState s;
    return s;
}

const std::map<QString, std::function<QDialog*()>>& dialogs()
{
    static const std::map<QString, std::function<QDialog*()>> all = {
        {"Go to Line", [] { return new TMF_GotoLineNumber; }},
        {"Find", [] { return new TMF_Search(nullptr, searchState()); }},
        {"Replace", [] { return new TMF_Replace(nullptr, searchState(), replaceState()); }},
        {"Options", [] { return new TMF_Options(&nv::test::mainWindow()->settings(), 0); }},
        {"Require Module", [] { return new TMF_Req_mod; }},
        {"Perl Printer", [] { return new TMF_print; }},
        {"New Procedure", [] { return new TMF_New_subrout; }},
        {"User Variables", [] { return new TMF_EnvVar; }},
        {"Add to Code Library", [] { return new TMF_AddCodeLibrary; }},
        {"Code Template", [] { return new TMF_AddEditCT; }},
        {"MySQL Properties", [] { return new TMF_MySQLPr; }},
        {"ODBC Options", [] { return new TMF_ODBCOpt; }},
        {"Edit Choices", [] { return new TMF_KeysValues; }},
        {"Drop-Down Menu", [] { return new TMF_DropDownM; }},
        {"Tip", [] { return new TMF_Tips; }},
        {"About", [] { return new TMF_About; }},
    };
    return all;
}

// The dialog shown and active, as the user meets it.
std::unique_ptr<QDialog> shown(const QString& name)
{
    std::unique_ptr<QDialog> d(dialogs().at(name)());
    d->show();
    d->activateWindow();
    if (!QTest::qWaitForWindowActive(d.get()))
        return nullptr;
    return d;
}

// The buttons a user can Tab to: visible, enabled, taking the focus from the keyboard.
QList<QAbstractButton*> tabButtons(QDialog* d)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && b->isVisibleTo(d) && b->isEnabled()
            && (b->focusPolicy() & Qt::TabFocus))
            out << b;
    }
    return out;
}

// Counts the presses of a button without running what it does (no message box, no help window, no
// dialog closing under the test).
struct Presses {
    explicit Presses(QAbstractButton* b)
    {
        b->disconnect(SIGNAL(clicked(bool)));
        b->disconnect(SIGNAL(clicked()));
        QObject::connect(b, &QAbstractButton::clicked, b, [this] { ++count; });
    }
    int count = 0;
};

QLineEdit* firstField(QDialog* d)
{
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
        if (e->isVisibleTo(d) && e->isEnabled() && !e->isReadOnly())
            return e;
    return nullptr;
}

} // namespace

class DialogEnterTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fixture_ = std::make_unique<nv::test::ProgramFixture>();
        nv::ShortcutDispatcher::instance();
    }
    void cleanup()
    {
        nv::help::quit();
        fixture_.reset();
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("key");
        for (const auto& [name, make] : dialogs()) {
            QTest::newRow(qPrintable(name + ", Return")) << name << int(Qt::Key_Return);
            QTest::newRow(qPrintable(name + ", Enter")) << name << int(Qt::Key_Enter);
        }
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, dialog);
        QFETCH(int, key);
        const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        std::unique_ptr<QDialog> probe = shown(dialog);
        QVERIFY(probe);
        const int buttons = int(tabButtons(probe.get()).size());
        QVERIFY2(buttons > 0, "no button to Tab to");
        probe.reset();
        QStringList missed;
        for (int i = 0; i < buttons; ++i) {
            std::unique_ptr<QDialog> d = shown(dialog);
            QVERIFY(d);
            const QList<QAbstractButton*> all = d->findChildren<QAbstractButton*>();
            std::vector<std::unique_ptr<Presses>> presses;
            for (QAbstractButton* other : all)
                presses.push_back(std::make_unique<Presses>(other));
            QAbstractButton* b = tabButtons(d.get()).at(i);
            b->setFocus(Qt::TabFocusReason);
            QVERIFY(b->hasFocus());
            QTest::keyClick(b, Qt::Key(key), mods);
            // That button, once; no other (the dialog's default button least of all).
            for (qsizetype k = 0; k < all.size(); ++k) {
                const int wanted = all[k] == b ? 1 : 0;
                if (presses[size_t(k)]->count != wanted)
                    missed << QString("with \"%1\" focused, %2 \"%3\" pressed %4 times")
                                  .arg(b->text(), all[k]->objectName(), all[k]->text())
                                  .arg(presses[size_t(k)]->count);
            }
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join("; ")));
    }

    // Each Alt+letter of a dialog reaches one control, on every page of the dialog.
    void accessKeys_eachLetterOnce_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const auto& [name, make] : dialogs())
            QTest::newRow(qPrintable(name)) << name;
    }
    void accessKeys_eachLetterOnce()
    {
        QFETCH(QString, dialog);
        std::unique_ptr<QDialog> d = shown(dialog);
        QVERIFY(d);
        const QStringList clashes = nv::test::accessKeyClashes(d.get());
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
    }

    void enterInAFieldPressesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("dialog");
        nv::test::ProgramFixture program;   // the dialogs' settings and fakes
        for (const auto& [name, make] : dialogs()) {
            std::unique_ptr<QDialog> d(make());
            bool hasDefault = false;
            for (QPushButton* b : d->findChildren<QPushButton*>())
                hasDefault = hasDefault || b->isDefault();
            if (hasDefault && firstField(d.get()))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void enterInAFieldPressesTheDefaultButton()
    {
        QFETCH(QString, dialog);
        std::unique_ptr<QDialog> d = shown(dialog);
        QVERIFY(d);
        QPushButton* byDefault = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isDefault())
                byDefault = b;
        QVERIFY(byDefault);
        QLineEdit* field = firstField(d.get());
        QVERIFY(field);
        // Fields filled in (each its own text), so that the default button takes a press (OK waits for them in some dialogs).
        int n = 0;
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            if (e->isVisibleTo(d.get()) && e->isEnabled() && !e->isReadOnly() && e->text().isEmpty())
                e->setText(QString("NV_") + QChar('A' + n++));   // a variable name too
        QVERIFY(byDefault->isEnabled());
        Presses presses(byDefault);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(presses.count, 1);
    }

private:
    std::unique_ptr<nv::test::ProgramFixture> fixture_;
};

QTEST_MAIN(DialogEnterTest)
#include "tst_dialogenter.moc"
