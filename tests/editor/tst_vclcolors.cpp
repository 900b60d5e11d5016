/*
 * Checks how colour names and numbers map to each other in both directions. Named colours map to
 * fixed RGB values. System colour names follow QApplication's palette but keep an integer of their
 * own. Text may also be hex after '$' or '0x', or decimal, with blanks around it and in any letter
 * case. init gives every test a palette in which each role has a distinct colour, so a palette
 * lookup can be told apart. Rejected text must give ok false, an invalid QColor and a false
 * valueFromName together.
 */
#include <QtTest>

#include "editor/VclColors.h"

#include <QApplication>

namespace VclColors = nv::VclColors;

class VclColorsTest : public QObject {
    Q_OBJECT
private:
    // Builds the palette that init installs. The counter i runs over every group and role in
    // order, so the Active group's first role gets (1, 254, 100), the next (2, 253, 100), and no
    // two roles share a colour. A blue part of 100 matches none of the named colours' blue parts,
    // so toName can never return a palette colour as a named colour.
    QPalette testPalette() const
    {
        // Every role gets its own colour, so a test can tell which role a system colour took.
        QPalette p;
        int i = 1;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                // NoRole is skipped, so i advances only for the roles that get a colour.
                if (role == QPalette::NoRole)
                    continue;
                p.setColor(group, QPalette::ColorRole(role), QColor(i, 255 - i, 100));
                ++i;
            }
        }
        return p;
    }

private slots:
    // QTest calls init before each test function and each data row, so the palette that
    // systemColours_followThePalette changes at its end is reset for the next row.
    void init() { QApplication::setPalette(testPalette()); }

    void namedColours_bothWays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("color");
        QTest::newRow("clBlack") << "clBlack" << QColor(0, 0, 0);
        QTest::newRow("clMaroon") << "clMaroon" << QColor(0x80, 0, 0);
        QTest::newRow("clGreen") << "clGreen" << QColor(0, 0x80, 0);
        QTest::newRow("clOlive") << "clOlive" << QColor(0x80, 0x80, 0);
        QTest::newRow("clNavy") << "clNavy" << QColor(0, 0, 0x80);
        QTest::newRow("clPurple") << "clPurple" << QColor(0x80, 0, 0x80);
        QTest::newRow("clTeal") << "clTeal" << QColor(0, 0x80, 0x80);
        QTest::newRow("clGray") << "clGray" << QColor(0x80, 0x80, 0x80);
        QTest::newRow("clSilver") << "clSilver" << QColor(0xC0, 0xC0, 0xC0);
        QTest::newRow("clRed") << "clRed" << QColor(0xFF, 0, 0);
        QTest::newRow("clLime") << "clLime" << QColor(0, 0xFF, 0);
        QTest::newRow("clYellow") << "clYellow" << QColor(0xFF, 0xFF, 0);
        QTest::newRow("clBlue") << "clBlue" << QColor(0, 0, 0xFF);
        QTest::newRow("clFuchsia") << "clFuchsia" << QColor(0xFF, 0, 0xFF);
        QTest::newRow("clAqua") << "clAqua" << QColor(0, 0xFF, 0xFF);
        QTest::newRow("clWhite") << "clWhite" << QColor(0xFF, 0xFF, 0xFF);
        QTest::newRow("clMoneyGreen") << "clMoneyGreen" << QColor(0xC0, 0xDC, 0xC0);
        QTest::newRow("clSkyBlue") << "clSkyBlue" << QColor(0xA6, 0xCA, 0xF0);
        QTest::newRow("clCream") << "clCream" << QColor(0xFF, 0xFB, 0xF0);
        QTest::newRow("clMedGray") << "clMedGray" << QColor(0xA0, 0xA0, 0xA4);
    }
    // Each named colour must parse with ok set and come back from toName with the same spelling,
    // so the table also fixes the letter case toName writes.
    void namedColours_bothWays()
    {
        QFETCH(QString, name);
        QFETCH(QColor, color);
        bool ok = false;
        QCOMPARE(VclColors::fromName(name, &ok), color);
        QVERIFY(ok);
        QCOMPARE(VclColors::toName(color), name);
    }

    void systemColours_followThePalette_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("number");  // the library's integer, as "$FF0000nn"
        QTest::newRow("clWindow") << "clWindow" << int(QPalette::Active) << int(QPalette::Base) << "$FF000005";
        QTest::newRow("clWindowText") << "clWindowText" << int(QPalette::Active) << int(QPalette::Text) << "$FF000008";
        QTest::newRow("clBtnFace") << "clBtnFace" << int(QPalette::Active) << int(QPalette::Button) << "$FF00000F";
        QTest::newRow("clBtnText") << "clBtnText" << int(QPalette::Active) << int(QPalette::ButtonText) << "$FF000012";
        QTest::newRow("clHighlight") << "clHighlight" << int(QPalette::Active) << int(QPalette::Highlight) << "$FF00000D";
        QTest::newRow("clHighlightText") << "clHighlightText" << int(QPalette::Active) << int(QPalette::HighlightedText)
                                         << "$FF00000E";
        QTest::newRow("clInfoBk") << "clInfoBk" << int(QPalette::Active) << int(QPalette::ToolTipBase) << "$FF000018";
        QTest::newRow("clInfoText") << "clInfoText" << int(QPalette::Active) << int(QPalette::ToolTipText) << "$FF000017";
        // clGrayText is the only row read from the Disabled group.
        QTest::newRow("clGrayText") << "clGrayText" << int(QPalette::Disabled) << int(QPalette::Text) << "$FF000011";
        QTest::newRow("clMenu") << "clMenu" << int(QPalette::Active) << int(QPalette::Window) << "$FF000004";
        QTest::newRow("clMenuText") << "clMenuText" << int(QPalette::Active) << int(QPalette::WindowText) << "$FF000007";
        QTest::newRow("clBtnShadow") << "clBtnShadow" << int(QPalette::Active) << int(QPalette::Dark) << "$FF000010";
        QTest::newRow("clBtnHighlight") << "clBtnHighlight" << int(QPalette::Active) << int(QPalette::Light) << "$FF000014";
        QTest::newRow("cl3DDkShadow") << "cl3DDkShadow" << int(QPalette::Active) << int(QPalette::Shadow) << "$FF000015";
        QTest::newRow("cl3DLight") << "cl3DLight" << int(QPalette::Active) << int(QPalette::Midlight) << "$FF000016";
        QTest::newRow("clHotLight") << "clHotLight" << int(QPalette::Active) << int(QPalette::Link) << "$FF00001A";
        // clMenuBar reads the same palette role as clMenu but has its own number, so a name cannot
        // be recovered from the colour alone; the round trip in the test goes through the integer.
        QTest::newRow("clMenuBar") << "clMenuBar" << int(QPalette::Active) << int(QPalette::Window) << "$FF00001E";
    }
    void systemColours_followThePalette()
    {
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QString, number);
        // The expected colour is read from the palette that init set rather than written into the
        // table, so the row checks the lookup and not a fixed value.
        const QColor expected = QApplication::palette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role));
        bool ok = false;
        QCOMPARE(VclColors::fromName(name, &ok), expected);
        QVERIFY(ok);
        // The integer keeps the system colour's identity both ways.
        qint32 value = 0;
        QVERIFY(VclColors::valueFromName(name, &value));
        QCOMPARE(VclColors::nameFromValue(value), name);
        qint32 fromNumber = 0;
        // The '$' hex form of the number must parse to the same integer that the name gives.
        QVERIFY(VclColors::valueFromName(number, &fromNumber));
        QCOMPARE(fromNumber, value);
        // With the top byte set the value is negative as a qint32, e.g. $FF000005 is -16777211,
        // and that decimal text must still resolve to the palette colour.
        QCOMPARE(VclColors::fromName(QString::number(value), &ok), expected);  // decimal, negative
        QVERIFY(ok);
        // A new palette changes the colour, not the name.
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role), QColor(1, 2, 3));
        // After the palette changes, the same name must give the new colour, so fromName reads the
        // palette at the time of the call.
        QApplication::setPalette(dark);
        QCOMPARE(VclColors::fromName(name), QColor(1, 2, 3));
    }

    void everyListedName_isKnown()
    {
        const QStringList names = VclColors::names();
        // 52 names with no duplicates are expected; the 20 equals the number of rows in
        // namedColours_bothWays_data.
        QCOMPARE(names.size(), 20 + 30 + 2);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        for (const QString& name : names) {
            qint32 v = 0;
            QVERIFY2(VclColors::valueFromName(name, &v), qPrintable(name));
            QCOMPARE(VclColors::nameFromValue(v), name);
            // Upper-case names must parse too, and a null out-pointer must be accepted.
            QVERIFY2(VclColors::valueFromName(name.toUpper(), nullptr), qPrintable(name));
        }
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("name");
        // The low byte of the number is red, so $00563412 is red 0x12, green 0x34, blue 0x56;
        // toName writes eight upper-case hex digits.
        QTest::newRow("hex BGR") << "$00563412" << QColor(0x12, 0x34, 0x56) << "$00563412";
        QTest::newRow("hex lower case") << "$00abcdef" << QColor(0xEF, 0xCD, 0xAB) << "$00ABCDEF";
        // $FF is red 0xFF with green and blue zero, which equals clRed, so toName gives the name
        // rather than the number.
        QTest::newRow("hex short") << "$FF" << QColor(0xFF, 0, 0) << "clRed";
        QTest::newRow("0x prefix") << "0x00123456" << QColor(0x56, 0x34, 0x12) << "$00123456";
        // 1193046 is 0x123456, so red is 0x56, as in the 0x row.
        QTest::newRow("decimal") << "1193046" << QColor(0x56, 0x34, 0x12) << "$00123456";
        // 65535 is 0x00FFFF: red and green 0xFF, blue 0, which is the value of clYellow.
        QTest::newRow("decimal of a named colour") << "65535" << QColor(0xFF, 0xFF, 0) << "clYellow";
        QTest::newRow("decimal zero") << "0" << QColor(0, 0, 0) << "clBlack";
        QTest::newRow("blanks around") << " clRed " << QColor(0xFF, 0, 0) << "clRed";
        QTest::newRow("any letter case") << "CLMONEYGREEN" << QColor(0xC0, 0xDC, 0xC0) << "clMoneyGreen";
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QFETCH(QString, name);
        bool ok = false;
        const QColor c = VclColors::fromName(text, &ok);
        QVERIFY(ok);
        QCOMPARE(c, color);
        QCOMPARE(VclColors::toName(c), name);
    }

    void notAColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown name") << "clPink";
        QTest::newRow("name without prefix") << "Red";
        QTest::newRow("html form") << "#ff0000";
        // Nine hex digits, one more than a 32-bit value holds.
        QTest::newRow("hex too long") << "$000000000";
        QTest::newRow("hex not hex") << "$00GG0000";
        QTest::newRow("bare dollar") << "$";
        // 2^32, one past the largest unsigned 32-bit value.
        QTest::newRow("decimal above 32 bits") << "4294967296";
        QTest::newRow("unknown system colour") << "$FF000019";
        QTest::newRow("unknown high byte") << "$05000000";
        QTest::newRow("trailing text") << "12abc";
    }
    void notAColour()
    {
        QFETCH(QString, text);
        // ok starts true, so the test sees fromName set it to false.
        bool ok = true;
        const QColor c = VclColors::fromName(text, &ok);
        QVERIFY(!ok);
        QVERIFY(!c.isValid());
        QVERIFY(!VclColors::valueFromName(text, nullptr));
    }

    void noneAndDefault()
    {
        bool ok = false;
        const QColor none = VclColors::fromName(QStringLiteral("clNone"), &ok);
        QVERIFY(ok);
        // clNone is a valid colour with alpha 0, while clDefault is an invalid QColor; toName
        // tells the two apart by that difference.
        QCOMPARE(none.alpha(), 0);
        QCOMPARE(VclColors::toName(none), QStringLiteral("clNone"));
        const QColor def = VclColors::fromName(QStringLiteral("clDefault"), &ok);
        QVERIFY(ok);
        QVERIFY(!def.isValid());
        QCOMPARE(VclColors::toName(def), QStringLiteral("clDefault"));
        // The integer 0x1FFFFFFF names clNone, and its '$' form gives the same transparent colour.
        QCOMPARE(VclColors::nameFromValue(0x1FFFFFFF), QStringLiteral("clNone"));
        QCOMPARE(VclColors::fromName(QStringLiteral("$1FFFFFFF")).alpha(), 0);
    }

    void toName_neverGuessesSystemColours()
    {
        // The window colour of the palette is a plain value once it is a QColor.
        const QColor window = VclColors::fromName(QStringLiteral("clWindow"));
        // Once it is a QColor, a palette colour is named by its number, the same as going through
        // valueFromColor and nameFromValue. The name starts with '$' and is not clWindow.
        QCOMPARE(VclColors::toName(window), VclColors::nameFromValue(VclColors::valueFromColor(window)));
        QVERIFY(VclColors::toName(window).startsWith(u'$'));
        // Alpha does not enter the name of an opaque-enough colour.
        QCOMPARE(VclColors::toName(QColor(255, 0, 0, 128)), QStringLiteral("clRed"));
    }
};

// QTEST_MAIN supplies the application object whose palette these tests set and read.
QTEST_MAIN(VclColorsTest)
#include "tst_vclcolors.moc"
