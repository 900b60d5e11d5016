// The environment children start with: changed only in the model, never in the IDE's own process.
#include "platform/EnvModel.h"

#include <QtTest>

using nv::EnvModel;

// EnvModel is one shared instance, so the state left by one test would leak into the next without
// the reset in init.
class TestEnvModel : public QObject {
    Q_OBJECT

private slots:
    // init runs before every test function and every data row and starts again from a copy of the
    // live process environment.
    void init() { EnvModel::instance().reset(QProcessEnvironment::systemEnvironment()); }

    void startsFromTheIdeEnvironment()
    {
        // The model is compared with the live process both by looking up the value and as a
        // NAME=value entry.
        QCOMPARE(EnvModel::instance().value("HOME"), qEnvironmentVariable("HOME"));
        QVERIFY(EnvModel::instance().entries().contains("HOME=" + qEnvironmentVariable("HOME")));
    }

    void set_changesTheModelOnly()
    {
        QVERIFY(EnvModel::instance().set("SERVER_SOFTWARE", "Norvane/2.1"));
        QCOMPARE(EnvModel::instance().value("SERVER_SOFTWARE"), QString("Norvane/2.1"));
        QVERIFY(EnvModel::instance().entries().contains("SERVER_SOFTWARE=Norvane/2.1"));
        // The IDE's own environment must stay as it was: set writes to the model only.
        QVERIFY(!qEnvironmentVariableIsSet("SERVER_SOFTWARE"));
    }

    void set_laterValueReplaces_earlierVariablesLinger()
    {
        EnvModel& env = EnvModel::instance();
        QVERIFY(env.set("QUERY_STRING", "a=1"));
        QVERIFY(env.set("CONTENT_LENGTH", "10"));
        QVERIFY(env.set("QUERY_STRING", "b=2"));
        // An empty value still counts as set: contains is true and the entry is "EMPTY_ONE=" with
        // nothing after the equals sign.
        QVERIFY(env.set("EMPTY_ONE", ""));
        QCOMPARE(env.value("QUERY_STRING"), QString("b=2"));
        QCOMPARE(env.value("CONTENT_LENGTH"), QString("10"));
        QVERIFY(env.contains("EMPTY_ONE"));
        const QStringList entries = env.entries();
        // Setting a name twice leaves one entry holding the later value, not two entries.
        QCOMPARE(entries.count("QUERY_STRING=b=2"), 1);
        QVERIFY(!entries.contains("QUERY_STRING=a=1"));
        QVERIFY(entries.contains("EMPTY_ONE="));
    }

    void set_refusesNamesTheSystemRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty name") << "" << "x";
        QTest::newRow("name with =") << "A=B" << "x";
        QTest::newRow("name starting with =") << "=A" << "x";
        QTest::newRow("name with NUL") << QString("A") + QChar(0) + "B" << "x";
        QTest::newRow("value with NUL") << "GOOD_NAME" << QString("a") + QChar(0) + "b";
    }
    void set_refusesNamesTheSystemRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        // A refused set must leave the entries exactly as they were, compared as whole lists,
        // order included.
        const QStringList before = EnvModel::instance().entries();
        QVERIFY(!EnvModel::instance().set(name, value));
        QCOMPARE(EnvModel::instance().entries(), before);
    }

    void reset_startsAgain()
    {
        // A default-constructed QProcessEnvironment is empty, so after the reset the model holds
        // only the one variable inserted here.
        QProcessEnvironment e;
        e.insert("ONLY", "one");
        EnvModel::instance().reset(e);
        QCOMPARE(EnvModel::instance().entries(), QStringList { "ONLY=one" });
    }
};

QTEST_GUILESS_MAIN(TestEnvModel)
#include "tst_envmodel.moc"
