// The debugger choice as the store holds it: exactly "0", "1" and "2" name a debugger, every other text
// names none (and counts as the default), and a choice goes back to the store as the text it came from.
#include <QtTest>

#include "settings/DebuggerChoice.h"
#include "settings/IdeSettings.h"

using nv::DebuggerChoice;

Q_DECLARE_METATYPE(std::optional<DebuggerChoice>)

class TestDebuggerChoice : public QObject {
    Q_OBJECT
private slots:
    void storedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<DebuggerChoice>>("named");
        QTest::addColumn<int>("used");
        QTest::newRow("0") << "0" << std::optional(DebuggerChoice::PerlDefault) << 0;
        QTest::newRow("1") << "1" << std::optional(DebuggerChoice::Outside) << 1;
        QTest::newRow("2") << "2" << std::optional(DebuggerChoice::Perl5DbNamed) << 2;
        QTest::newRow("empty") << "" << std::optional<DebuggerChoice>() << 0;
        QTest::newRow("3") << "3" << std::optional<DebuggerChoice>() << 0;
        QTest::newRow("leading zero") << "01" << std::optional<DebuggerChoice>() << 0;
        QTest::newRow("space") << " 1" << std::optional<DebuggerChoice>() << 0;
        QTest::newRow("word") << "outside" << std::optional<DebuggerChoice>() << 0;
    }
    void storedText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<DebuggerChoice>, named);
        QFETCH(int, used);
        QCOMPARE(nv::DebuggerChoiceFromText(text), named);
        QCOMPARE(nv::DebuggerChoiceOf(text), DebuggerChoice(used));
        nv::IdeSettings s;
        s.Debugger = text;
        QCOMPARE(s.debugger(), DebuggerChoice(used));
        if (named)
            QCOMPARE(nv::DebuggerChoiceText(*named), text);
    }
};

QTEST_APPLESS_MAIN(TestDebuggerChoice)
#include "tst_debuggerchoice.moc"
