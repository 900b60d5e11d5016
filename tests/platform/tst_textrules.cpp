/*
 * Table-driven test of nv::trimControls. It drops the blank and every code below it (tab, CR, LF,
 * NUL, 0x01 to 0x1F) from both ends only. It keeps everything from code 33 up, including DEL, the
 * no-break space and the ideographic space, as well as blanks inside the text.
 */
#include <QtTest>

#include "platform/TextRules.h"

class TextRulesTest : public QObject {
    Q_OBJECT
private slots:
    void trimControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("nothing to drop") << QStringLiteral("a b") << QStringLiteral("a b");
        QTest::newRow("blanks both ends, inner blank stays") << QStringLiteral("  a b  ") << QStringLiteral("a b");
        QTest::newRow("tabs and line ends") << QStringLiteral("\t\r\nname\r\n") << QStringLiteral("name");
        QTest::newRow("nul and other controls") << (QString(QChar(0)) + QStringLiteral("\x01x\x1f"))
                                                << QStringLiteral("x");
        // A text of nothing but blanks and controls trims to the empty string.
        QTest::newRow("only blanks and controls") << QStringLiteral(" \t\x1f ") << QString();
        QTest::newRow("code 33 stays") << QStringLiteral(" !x! ") << QStringLiteral("!x!");
        QTest::newRow("delete stays") << QStringLiteral("\x7fx\x7f") << QStringLiteral("\x7fx\x7f");
        QTest::newRow("no-break space stays") << QStringLiteral("\u00A0x\u00A0") << QStringLiteral("\u00A0x\u00A0");
        // Trimming stops at the first character it keeps: the ideographic space shields nothing,
        // but it is itself kept, while the ASCII blanks on both sides go.
        QTest::newRow("ideographic space stays") << QStringLiteral(" \u3000x ") << QStringLiteral("\u3000x");
        QTest::newRow("one character") << QStringLiteral(" y ") << QStringLiteral("y");
    }
    void trimControls()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(nv::trimControls(text), trimmed);
    }
};

QTEST_GUILESS_MAIN(TextRulesTest)
#include "tst_textrules.moc"
