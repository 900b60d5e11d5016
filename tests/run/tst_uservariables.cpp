// The user's environment variables: the "Environment Variables" dialog (Perl menu) with its name rule,
// "Default" and OK enabling, typed by keys; accepting sets the variables for every script started
// afterwards (the real perl sees them) and stores the rows; Cancel changes nothing.
#include "RunFixture.h"

#include "platform/MemorySettingsStore.h"
#include "platform/SettingsStore.h"
#include "platform/TextRules.h"
#include "run/UserVariables.h"
#include "run/UserVariablesDialog.h"
#include "settings/SettingsTable.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

// Every dialog row r, from 1 to 9, is stored under this key as OptrK for its name and OptrV for
// its value.
const QString Key = QStringLiteral("\\Perl\\EnvVar");

// For example, stored(3, 'V') reads the value "Opt3V". Rows here count from 1, while the dialog's
// edit arrays and UserEnvVars count from 0.
QString stored(int row, char kind)
{
    return settings().read(Key, QStringLiteral("Opt%1%2").arg(row).arg(QLatin1Char(kind)));
}

// Replaces an edit's text by typing, as the user does.
void retype(QLineEdit* edit, const QString& text)
{
    // The edit is emptied by Select All and Delete, as key events, so its change handling runs as
    // it does when the user types.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // An empty text leaves the edit cleared, with nothing more typed.
    if (!text.isEmpty())
        QTest::keyClicks(edit, text);
}

// True when the edit is read-only and its base colour is the palette's Button colour, so it is
// drawn greyed.
bool greyedReadOnly(QLineEdit* edit)
{
    return edit->isReadOnly()
           && edit->palette().color(QPalette::Base) == QApplication::palette(edit).color(QPalette::Button);
}

// Runs the command with `drive` acting on the shown dialog; its result is the dialog's.
void runDialog(RunProgram& p, const std::function<void(TMF_EnvVar*)>& drive)
{
    // Every shown dialog reaches this hook; any dialog other than TMF_EnvVar is rejected. The
    // result is preset to Rejected, so a drive that neither accepts nor cancels counts as Cancel,
    // and d->result() is returned as the dialog's result.
    p.fakes.prompts->setDialogHook([drive](QWidget* widget) {
        auto* d = qobject_cast<TMF_EnvVar*>(widget);
        if (!d)
            return int(QDialog::Rejected);
        d->setResult(QDialog::Rejected);
        drive(d);
        return d->result();
    });
    QVERIFY(nv::test::mainWindow()->commands()->command(QStringLiteral("Environmentvariables1"))->click());
    // The hook is cleared so dialogs shown later are not driven by this drive.
    p.fakes.prompts->setDialogHook(nullptr);
}

void clickOk(TMF_EnvVar* d)
{
    // OK must be enabled, since a click on a disabled button does nothing and the test would then
    // wrongly see a cancel.
    QVERIFY(d->Button1->isEnabled());
    QTest::mouseClick(d->Button1, Qt::LeftButton);
}

} // namespace

class UserVariablesTest : public QObject {
    Q_OBJECT
private slots:
    // The stored row 3 value "-" is shown as an empty box. Row 2's name and value are retyped; the
    // value "  alice  " is stored trimmed as "alice". The script then sees the new values together
    // with the factory REMOTE_HOST and SERVER_PORT.
    void dialog_showsStoredRows_andAcceptReachesScript()
    {
        RunProgram p;
        // The start-up set the factory rows.
        QCOMPARE(EnvModel::instance().value("REMOTE_HOST"), QString("localhost"));
        QCOMPARE(stored(3, 'V'), QString("-"));

        runDialog(p, [](TMF_EnvVar* d) {
            QVERIFY(d->isVisible());
            QCOMPARE(d->windowTitle(), QString("Environment Variables"));
            QCOMPARE(d->NameEdits[0]->text(), QString("REMOTE_ADDR"));
            QCOMPARE(d->ValueEdits[0]->text(), QString("127.0.0.1"));
            QCOMPARE(d->ValueEdits[2]->text(), QString());    // "-" shows as empty
            QVERIFY(!d->ValueEdits[2]->isReadOnly());
            QVERIFY(d->Button1->isEnabled());
            QVERIFY(!d->CheckBox1->isChecked());
            NV_EXPECT_SCREENSHOT(d, "uservariables_dialog");
            retype(d->NameEdits[1], "REMOTE_USER");
            retype(d->ValueEdits[1], "  alice  ");
            retype(d->ValueEdits[2], "session=42");
            clickOk(d);
        });
        QCOMPARE(stored(2, 'K'), QString("REMOTE_USER"));
        QCOMPARE(stored(2, 'V'), QString("alice"));
        QCOMPARE(stored(3, 'V'), QString("session=42"));
        QCOMPARE(nv::test::mainWindow()->settings().UserEnvVars[1].name, QString("REMOTE_USER"));
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());

        // A script started now sees the new variables; the renamed one lingers until the IDE ends.
        TMF_Cod* w = p.open(0, {"#!/usr/bin/perl",
                                "print \"$_=\", (defined $ENV{$_} ? $ENV{$_} : '<undef>'), \"\\n\" for "
                                "qw(REMOTE_USER HTTP_COOKIE REMOTE_HOST SERVER_PORT);"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        QCOMPARE(RunProgram::output(w),
                 QString("REMOTE_USER=alice\nHTTP_COOKIE=session=42\nREMOTE_HOST=localhost\nSERVER_PORT=80"));
    }

    // Digits, lower case, inner blanks, the reserved names listed and non-ASCII letters break the
    // rule; blanks around a name and an empty name pass.
    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("digit") << "SERVER_PORT2" << false;
        QTest::newRow("lower case") << "Server" << false;
        QTest::newRow("inner blank") << "MY VAR" << false;
        QTest::newRow("reserved PATH") << "PATH" << false;
        QTest::newRow("reserved QUERY_STRING") << "QUERY_STRING" << false;
        QTest::newRow("reserved WINDIR") << "WINDIR" << false;
        QTest::newRow("umlaut") << QString::fromUtf8("ÄB") << false;
        QTest::newRow("blanks around") << " MY_VAR " << true;
        QTest::newRow("plain") << "MY_VAR" << true;
        QTest::newRow("empty") << "" << true;
    }
    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        RunProgram p;
        runDialog(p, [&](TMF_EnvVar* d) {
            d->NameEdits[4]->setText(name);   // row 5; typed or pasted, the check is the same
            QCOMPARE(d->Button1->isEnabled(), ok);
            // OK follows the rule alone, but the value box is editable only for a name that passes
            // and is not empty after trimControls. So "" keeps OK on with its value greyed, while
            // " MY_VAR " is editable.
            const bool editable = ok && !trimControls(name).isEmpty();
            QCOMPARE(d->ValueEdits[4]->isReadOnly(), !editable);
            QCOMPARE(greyedReadOnly(d->ValueEdits[4]), !editable);
            // Another row's change keeps OK off while this name breaks the rule.
            retype(d->NameEdits[0], "REMOTE_IP");
            QCOMPARE(d->Button1->isEnabled(), ok);
            // A fixed name enables OK and makes the value box editable again, so the check runs on
            // each name change.
            d->NameEdits[4]->setText("FIXED");
            QVERIFY(d->Button1->isEnabled());
            QVERIFY(!d->ValueEdits[4]->isReadOnly());
        });
    }

    void blanksAroundName_setAndStoredWithout()
    {
        RunProgram p;
        runDialog(p, [](TMF_EnvVar* d) {
            retype(d->NameEdits[0], " MY_ADDR ");
            clickOk(d);
        });
        QCOMPARE(stored(1, 'K'), QString("MY_ADDR"));
        QCOMPARE(EnvModel::instance().value("MY_ADDR"), QString("127.0.0.1"));
    }

    // A second REMOTE_ADDR in row 4 turns OK off, though both value boxes stay editable. Emptying
    // row 1's name ends the duplicate, and on OK row 1 is stored as "-" for both name and value.
    void duplicates_disableOk()
    {
        RunProgram p;
        runDialog(p, [](TMF_EnvVar* d) {
            retype(d->NameEdits[3], "REMOTE_ADDR");
            QVERIFY(!d->Button1->isEnabled());
            QVERIFY(!d->ValueEdits[0]->isReadOnly());
            QVERIFY(!d->ValueEdits[3]->isReadOnly());
            retype(d->NameEdits[0], "");
            QVERIFY(d->Button1->isEnabled());
            QVERIFY(d->ValueEdits[0]->isReadOnly());
            QCOMPARE(d->ValueEdits[0]->text(), QString("127.0.0.1"));   // a read-only value keeps its text
            NV_EXPECT_SCREENSHOT(d, "uservariables_rowoff");
            clickOk(d);
        });
        QCOMPARE(stored(1, 'K'), QString("-"));
        QCOMPARE(stored(1, 'V'), QString("-"));   // the value of a row without a name is dropped
        QCOMPARE(stored(4, 'K'), QString("REMOTE_ADDR"));
        QCOMPARE(stored(4, 'V'), QString("localhost"));
        QCOMPARE(nv::test::mainWindow()->settings().UserEnvVars[0].value, QString("-"));
    }

    // With every name cleared, OK stays on, the environment entries are left unchanged, and all
    // nine rows store "-" for name and value.
    void allNamesEmpty_setsNothing_storesDashes()
    {
        RunProgram p;
        const QStringList before = EnvModel::instance().entries();
        runDialog(p, [](TMF_EnvVar* d) {
            for (QLineEdit* e : d->NameEdits)
                e->clear();
            QVERIFY(d->Button1->isEnabled());
            clickOk(d);
        });
        QCOMPARE(EnvModel::instance().entries(), before);
        for (int r = 1; r <= 9; ++r) {
            QCOMPARE(stored(r, 'K'), QString("-"));
            QCOMPARE(stored(r, 'V'), QString("-"));
        }
    }

    // A typed "-" sets SERVER_PORT as present but empty and stores "-", so "-" is the stored form
    // of an empty value both ways.
    void dashValue_setEmpty_storedDash()
    {
        RunProgram p;
        runDialog(p, [](TMF_EnvVar* d) {
            retype(d->ValueEdits[8], "-");
            clickOk(d);
        });
        QVERIFY(EnvModel::instance().contains("SERVER_PORT"));
        QCOMPARE(EnvModel::instance().value("SERVER_PORT"), QString());
        QCOMPARE(stored(9, 'V'), QString("-"));
        QCOMPARE(nv::test::mainWindow()->settings().UserEnvVars[8].value, QString());
    }

    // A stored value longer than a one-line box holds by itself (a cookie jar pasted into the settings
    // file): shown whole, and OK stores and sets it as it was, not cut.
    void longStoredValue_survivesOk()
    {
        RunProgram p;
        // The value is 40,008 characters long: "session=" plus 40,000 'c'. It is put both in the
        // store and in the loaded settings, so the dialog shows it.
        const QString cookie = "session=" + QString(40000, QChar('c'));
        settings().write(Key, "Opt3K", "HTTP_COOKIE");
        settings().write(Key, "Opt3V", cookie);
        nv::test::mainWindow()->settings().UserEnvVars[2] = {QStringLiteral("HTTP_COOKIE"), cookie};
        runDialog(p, [&](TMF_EnvVar* d) {
            QCOMPARE(d->ValueEdits[2]->text(), cookie);
            clickOk(d);
        });
        QCOMPARE(stored(3, 'V'), cookie);
        QCOMPARE(EnvModel::instance().value("HTTP_COOKIE"), cookie);
    }

    void default_fillsRows_cancelChangesNothing()
    {
        RunProgram p;
        settings().write(Key, "Opt1K", "MY_A");
        settings().write(Key, "Opt1V", "1");
        nv::test::mainWindow()->settings().UserEnvVars[0] = {QStringLiteral("MY_A"), QStringLiteral("1")};
        // The stored name "lower" in row 5 breaks the rule, so OK is off when the dialog opens.
        nv::test::mainWindow()->settings().UserEnvVars[4] = {QStringLiteral("lower"), QStringLiteral("x")};
        const QStringList before = EnvModel::instance().entries();
        runDialog(p, [](TMF_EnvVar* d) {
            QVERIFY(!d->Button1->isEnabled());   // a stored name that breaks the rule
            // Checking Default fills the factory rows and turns OK on; row 5 becomes SERVER_ADMIN
            // with an empty value.
            QTest::mouseClick(d->CheckBox1, Qt::LeftButton);
            QVERIFY(d->Button1->isEnabled());
            QCOMPARE(d->NameEdits[0]->text(), QString("REMOTE_ADDR"));
            QCOMPARE(d->NameEdits[4]->text(), QString("SERVER_ADMIN"));
            QCOMPARE(d->ValueEdits[4]->text(), QString());
            QCOMPARE(d->ValueEdits[6]->text(), QString::fromLatin1(MakerWebAddress));
            QTest::mouseClick(d->CheckBox1, Qt::LeftButton);   // unchecking does nothing
            QCOMPARE(d->NameEdits[0]->text(), QString("REMOTE_ADDR"));
            QTest::keyClick(d->NameEdits[2], Qt::Key_Escape);   // Esc closes as Cancel does
            QVERIFY(!d->isVisible());
        });
        // Esc closed the dialog as a cancel, so the environment, the stored row 1 and the loaded
        // settings all keep MY_A.
        QCOMPARE(EnvModel::instance().entries(), before);
        QCOMPARE(stored(1, 'K'), QString("MY_A"));
        QCOMPARE(nv::test::mainWindow()->settings().UserEnvVars[0].name, QString("MY_A"));
    }

    void defaults_matchTheStartUp()
    {
        // Array index r matches the keys of row r + 1. Each row's setting defaults must equal the
        // UserVariableDefaults entry used at start-up.
        for (int r = 0; r < 9; ++r) {
            const UserVariableDefault& d = UserVariableDefaults()[size_t(r)];
            const SettingRow* k = findSetting(Key, QStringLiteral("Opt%1K").arg(r + 1));
            const SettingRow* v = findSetting(Key, QStringLiteral("Opt%1V").arg(r + 1));
            QVERIFY(k && v);
            QCOMPARE(k->def, QString::fromLatin1(d.name));
            QCOMPARE(v->def, QString::fromLatin1(d.value));
        }
    }

    void storeRefused_variablesStillSet_noMessage()
    {
        RunProgram p;
        // Writes under Key fail. The variables are still set and no message is shown, and once
        // failures are cleared row 3 still holds HTTP_COOKIE, so nothing was written.
        p.fakes.settings->failOnKey(Key);
        runDialog(p, [](TMF_EnvVar* d) {
            retype(d->NameEdits[2], "MY_COOKIE");
            retype(d->ValueEdits[2], "c=1");
            clickOk(d);
        });
        QCOMPARE(EnvModel::instance().value("MY_COOKIE"), QString("c=1"));
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());
        p.fakes.settings->clearFailures();
        QCOMPARE(stored(3, 'K'), QString("HTTP_COOKIE"));
    }

    // Empty names are never counted as duplicates, and names are compared with case, so "AB" and
    // "Ab" differ.
    void helpers_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("none") << QStringList{"A", "B", "", ""} << false;
        QTest::newRow("equal") << QStringList{"A", "", "B", "A"} << true;
        QTest::newRow("empties do not count") << QStringList{"", "", "A"} << false;
        QTest::newRow("case differs") << QStringList{"AB", "Ab"} << false;
    }
    void helpers()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, duplicate);
        QCOMPARE(HasDuplicateEnvVarNames(names), duplicate);
    }
};

QTEST_MAIN(UserVariablesTest)
#include "tst_uservariables.moc"
