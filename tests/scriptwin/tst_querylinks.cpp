// The Std. Input side's writers through a link in a sticky folder, by their real commands: the query
// string pane's Save As, the query file's Save As, and the Save of an input file being edited whose
// name another user has meanwhile made a link. Another user's link is refused with its name and
// where it leads, and the file it leads to stays as it was; the user's own link is followed (its target
// written, the link kept). Another user's link is made with lchown, which only root may do: those rows
// are skipped otherwise.
#include <QtTest>

#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "scriptwin/InputFilesPage.h"
#include "scriptwin/QueryGrid.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/QueryProgramFixture.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Program = nv::test::QueryProgram;

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class QueryLinksTest : public QObject {
    Q_OBJECT
private slots:
    void saveAs_linkInAStickyFolder_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("others");
        QTest::newRow("query string, another user's link") << "TBXItem1" << "query.txt" << true;
        QTest::newRow("query string, my link") << "TBXItem1" << "query.txt" << false;
        QTest::newRow("query file, another user's link") << "TBXItem29" << "values.mrb" << true;
        QTest::newRow("query file, my link") << "TBXItem29" << "values.mrb" << false;
    }
    void saveAs_linkInAStickyFolder()
    {
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(bool, others);
        if (others && ::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        Program p;
        TMF_Cod* w = p.newWindow(false);
        QVERIFY(w);
        w->queryStringPane()->setPlainText("k=v");
        const QString victim = p.root.path() + "/profile";
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("mine\n"), 5);
        }
        const QString shared = p.root.path() + "/shared";
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString link = shared + "/" + name;
        QVERIFY(QFile::link(victim, link));
        if (others)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        p.prompts().pushSaveFile(link);
        p.prompts().pushMessageAnswer(nv::Prompts::Yes);   // a question to replace it, if asked
        QVERIFY(w->item(item)->click());

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
        if (!others) {
            QVERIFY(readBytes(victim) != "mine\n");
            ::chmod(QFile::encodeName(shared).constData(), 0700);
            return;
        }
        QCOMPARE(readBytes(victim), QByteArray("mine\n"));
        const QStringList boxes = p.prompts().messageTexts();
        QVERIFY(!boxes.isEmpty());
        QVERIFY2(boxes.last().contains(link + " is another user's link in " + shared
                                       + ", a folder other users can write; it leads to " + victim + ", which the link's owner does not own. Nothing was written."),
                 qPrintable(boxes.last()));
        ::chmod(QFile::encodeName(shared).constData(), 0700);
    }
    // Loading a query file by the same rule: through another user's link in a sticky folder that leads to
    // the user's own file, the box names the link and where it leads, and tells nothing of that file
    // (not its size either); the grid keeps what it held.
    void queryFileLoad_throughAnotherUsersLink_isRefused()
    {
        if (::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        Program p;
        TMF_Cod* w = p.newWindow(false);
        QVERIFY(w);
        const QString victim = p.root.path() + "/profile";
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("mine\n"), 5);
        }
        const QString shared = p.root.path() + "/shared";
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString link = shared + "/values.mrb";
        QVERIFY(QFile::link(victim, link));
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        const QString before = w->queryStringPane()->toPlainText();
        QVERIFY(!nv::LoadQueryFile(w, link));
        const QStringList boxes = p.prompts().messageTexts();
        QVERIFY(!boxes.isEmpty());
        QVERIFY2(boxes.last().contains(link + " is another user's link in " + shared + ", a folder other users can write; it leads to "
                                       + victim + ", which the link's owner does not own. Nothing was read."),
                 qPrintable(boxes.last()));
        QVERIFY2(!boxes.last().contains("5 bytes"), qPrintable(boxes.last()));
        QVERIFY(w->QueryFileName != link);
        QCOMPARE(w->queryStringPane()->toPlainText(), before);
        ::chmod(QFile::encodeName(shared).constData(), 0700);
    }

    void inputFileSave_replacedByAnotherUsersLink_isRefused()
    {
        if (::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        Program p;
        TMF_Cod* w = p.newWindow(false);
        QVERIFY(w);
        const QString victim = p.root.path() + "/profile";
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("mine\n"), 5);
        }
        const QString shared = p.root.path() + "/shared";
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString input = shared + "/input.txt";
        {
            QFile f(input);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("a=1\r\n"), 5);
        }
        w->EditedInputFile = input;
        w->inputFilePane()->setReadOnly(false);
        w->inputFilePane()->setText("a=2");
        // Its owner puts a link to the saver's file in its place.
        QVERIFY(QFile::remove(input));
        QVERIFY(QFile::link(victim, input));
        QCOMPARE(::lchown(QFile::encodeName(input).constData(), 65534, 65534), 0);
        nv::SaveInputFileClick(w);
        QCOMPARE(readBytes(victim), QByteArray("mine\n"));
        QVERIFY(QFileInfo(input).isSymLink());
        const QStringList boxes = p.prompts().messageTexts();
        QVERIFY(!boxes.isEmpty());
        QVERIFY2(boxes.last().contains(input + " is another user's link in " + shared + ", a folder other users can write; it leads to "
                                       + victim + ", which the link's owner does not own. Nothing was written."),
                 qPrintable(boxes.last()));
        ::chmod(QFile::encodeName(shared).constData(), 0700);
    }
};

QTEST_MAIN(QueryLinksTest)
#include "tst_querylinks.moc"
