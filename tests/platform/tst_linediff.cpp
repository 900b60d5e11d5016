// The line diff that finds an editor line in an older copy of the text: unchanged lines keep their place
// in the older text, inserted and changed lines have none, repeated lines are matched in order, and a
// large file with a few edits is matched whole.
#include "platform/LineDiff.h"

#include <QtTest>

using namespace nv;

namespace {

QStringList numbered(int count, const QString& prefix = QStringLiteral("line "))
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(prefix + QString::number(i));
    return lines;
}

// The matches are a common subsequence: increasing, and each matched pair holds the same text.
void checkConsistent(const QStringList& older, const QStringList& newer, const QList<int>& match)
{
    // There is one entry per newer line. Entries of -1 are skipped, and the other entries must
    // rise strictly, so no two matches cross.
    QCOMPARE(match.size(), newer.size());
    int last = -1;
    for (int j = 0; j < match.size(); ++j) {
        if (match[j] < 0)
            continue;
        QVERIFY(match[j] > last);
        QCOMPARE(older.at(match[j]), newer.at(j));
        last = match[j];
    }
}

} // namespace

class LineDiffTest : public QObject {
    Q_OBJECT
private slots:
    void matchLines_data()
    {
        QTest::addColumn<QStringList>("older");
        QTest::addColumn<QStringList>("newer");
        // For each newer line, the index of its match in older, or -1 when it has none.
        QTest::addColumn<QList<int>>("match");
        const QStringList five{"a", "b", "c", "d", "e"};
        QTest::newRow("same") << five << five << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("line inserted") << five << QStringList{"a", "b", "new", "c", "d", "e"}
                                       << QList<int>{0, 1, -1, 2, 3, 4};
        QTest::newRow("two inserted at the top") << five << QStringList{"x", "y", "a", "b", "c", "d", "e"}
                                                 << QList<int>{-1, -1, 0, 1, 2, 3, 4};
        QTest::newRow("line deleted") << five << QStringList{"a", "c", "d", "e"} << QList<int>{0, 2, 3, 4};
        // A changed line counts as new, and the older "c" at index 2 is left unused.
        QTest::newRow("line changed") << five << QStringList{"a", "b", "C", "d", "e"} << QList<int>{0, 1, -1, 3, 4};
        QTest::newRow("edits at both ends") << five << QStringList{"0", "a", "b", "c", "d"}
                                            << QList<int>{-1, 0, 1, 2, 3};
        // Repeated "}" lines are paired in order: the first newer "}" takes older 0 and the last
        // two take 2 and 3; "y" matches nothing.
        QTest::newRow("repeated lines") << QStringList{"}", "x", "}", "}"} << QStringList{"}", "x", "y", "}", "}"}
                                        << QList<int>{0, 1, -1, 2, 3};
        QTest::newRow("all new") << five << QStringList{"p", "q"} << QList<int>{-1, -1};
        // With an empty older list every newer line is -1, and an empty newer list gives an empty
        // result.
        QTest::newRow("empty older") << QStringList{} << QStringList{"a"} << QList<int>{-1};
        QTest::newRow("empty newer") << five << QStringList{} << QList<int>{};
    }
    void matchLines()
    {
        QFETCH(QStringList, older);
        QFETCH(QStringList, newer);
        QFETCH(QList<int>, match);
        const QList<int> got = nv::matchLines(older, newer);
        QCOMPARE(got, match);
        checkConsistent(older, newer, got);
    }

    // alignLines also pairs a changed line with the old line it replaced when as many lines sit
    // between the same matched neighbours on both sides. Worked: in "two lines joined" one new
    // line stands where two old ones were, so it stays -1.
    void alignLines_pairsLinesEditedInPlace_data()
    {
        QTest::addColumn<QStringList>("older");
        QTest::addColumn<QStringList>("newer");
        QTest::addColumn<QList<int>>("match");
        const QStringList five{"a", "b", "c", "d", "e"};
        QTest::newRow("same") << five << five << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("line changed") << five << QStringList{"a", "b", "C", "d", "e"} << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("two lines changed") << five << QStringList{"a", "B", "C", "d", "e"} << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("first and last changed") << five << QStringList{"A", "b", "c", "d", "E"}
                                                << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("line inserted") << five << QStringList{"a", "b", "new", "c", "d", "e"}
                                       << QList<int>{0, 1, -1, 2, 3, 4};
        QTest::newRow("line deleted") << five << QStringList{"a", "c", "d", "e"} << QList<int>{0, 2, 3, 4};
        QTest::newRow("two lines joined") << five << QStringList{"a", "bc", "d", "e"} << QList<int>{0, -1, 3, 4};
        QTest::newRow("line split") << five << QStringList{"a", "b", "c1", "c2", "d", "e"}
                                    << QList<int>{0, 1, -1, -1, 3, 4};
        QTest::newRow("changed and inserted elsewhere") << five << QStringList{"a", "B", "c", "new", "d", "e"}
                                                        << QList<int>{0, 1, 2, -1, 3, 4};
    }
    void alignLines_pairsLinesEditedInPlace()
    {
        QFETCH(QStringList, older);
        QFETCH(QStringList, newer);
        QFETCH(QList<int>, match);
        QCOMPARE(nv::alignLines(older, newer), match);
    }

    void bigFile_fewEditsFarApart_matchesEveryOtherLine()
    {
        const QStringList older = numbered(20000);
        QStringList newer = older;
        // Insertion at 15000 and removal at 9000 come before the early insertion, so those indices
        // still count in the unshifted numbering.
        newer.insert(15000, "inserted late");
        newer.removeAt(9000);              // "line 9001"
        newer.insert(10, "inserted early");
        newer[5000] = "changed";           // was "line 5000" (shifted by the early insertion)
        const QList<int> match = nv::matchLines(older, newer);
        checkConsistent(older, newer, match);
        // Three unmatched lines: the two insertions and the changed line; the removed line leaves
        // no entry in newer at all.
        QCOMPARE(match.count(-1), 3);
        QCOMPARE(match.value(10), -1);
        QCOMPARE(match.value(11), 10);      // "line 11" is where it was
        QCOMPARE(match.value(5000), -1);
        QCOMPARE(match.value(20000), 19999);
    }

    void tooManyEdits_leavesTheMiddleUnmatched()
    {
        const QStringList older = numbered(50);
        QStringList newer = numbered(50, "other ");
        newer.prepend("line 1");
        newer.append("line 50");
        // Passing 10 as the third argument, with all 50 middle lines different, leaves only the
        // first and last lines matched; the 50 "other" lines stay -1.
        const QList<int> match = nv::matchLines(older, newer, 10);
        QCOMPARE(match.first(), 0);
        QCOMPARE(match.last(), 49);
        QCOMPARE(match.count(-1), 50);
    }
};

QTEST_MAIN(LineDiffTest)
#include "tst_linediff.moc"
