#pragma once
// The program as the Options tests meet it: a program folder with the shipped Syntax files, an
// in-memory settings store, the main window, script windows made with File > New, and the Options
// dialog opened through View > Options... and driven by real clicks and keys while it is shown.
#include <QtTest>

#include "app/MainWindow.h"
#include "settings/CodeTemplateDialog.h"
#include "forms/OptionsEdits.h"
#include "settings/OptionsForm.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace optest {

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Ide : nv::test::ProgramFixture {
    // Drives the Options dialog while it is shown; it closes it with OK or Cancel, or leaves it
    // open (then it is cancelled).
    std::function<void(TMF_Options*)> driveOptions;
    // Drives the template dialog; same rules.
    std::function<void(TMF_AddEditCT*)> driveTemplate;
    // Copies of what the dialog reported, read after it closed.
    struct Result {
        bool accepted = false;
        bool scheme = false, styles = false, font = false, templates = false, options = false, color = false;
    } last;

    Ide()
    {
        fakes.prompts->setDialogHook([this](QWidget* w) -> int {
            if (auto* t = qobject_cast<TMF_AddEditCT*>(w)) {
                if (driveTemplate) driveTemplate(t);
                return QDialog::Rejected;
            }
            if (auto* d = qobject_cast<TMF_Options*>(w)) {
                if (driveOptions) driveOptions(d);
                last.accepted = d->Accepted;
                last.scheme = d->SchemeChanged;
                last.styles = d->TextStylesChanged;
                last.font = d->FontChanged;
                last.templates = d->TemplatesChanged;
                last.options = d->EditorOptionsChanged;
                last.color = d->EditorColorChanged;
            }
            return QDialog::Rejected;
        });
    }

    nv::Command* command(const char* name) { return nv::test::mainWindow()->commands()->command(QString::fromLatin1(name)); }
    void newScript() { QVERIFY(command("TBXItem1")->click()); }
    QString stored(const char* key, const char* name) const
    {
        return fakes.settings->read(QString::fromLatin1(key), QString::fromLatin1(name));
    }
    QString syntaxFile(const char* name) const { return exe + "/Syntax/" + QString::fromLatin1(name); }
    // View > Options...
    void openOptions(std::function<void(TMF_Options*)> drive)
    {
        driveOptions = std::move(drive);
        last = {};
        QVERIFY(command("Options1")->click());
    }
};

// A click on a page's tab, as the user selects a page.
inline void showPage(TMF_Options* d, int page)
{
    QTabBar* bar = d->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    QCOMPARE(d->PageControl1->currentIndex(), page);
}

inline void click(QAbstractButton* b)
{
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Replaces an edit's text by typing.
inline void retype(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// Clicks a ListBox1 element.
inline void clickElement(TMF_Options* d, int row)
{
    QListWidget* l = d->ListBox1;
    const QRect r = l->visualItemRect(l->item(row));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(l->currentRow(), row);
}

// Types a colour name into a colour edit.
inline void typeColor(nv::OptionsColorEdit* e, const QString& name)
{
    QLineEdit* le = e->comboBox()->lineEdit();
    le->setFocus();
    le->selectAll();
    QTest::keyClick(le, Qt::Key_Delete);
    QTest::keyClicks(le, name);
}

} // namespace optest
