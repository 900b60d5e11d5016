// Every writer of the user's files takes a link in a folder others can write by one rule: another user's
// link (here for the folder on the way to the file) is followed only into a folder its owner owns; into
// the saver's own folder it is not followed, the write is refused with the link's name and where it leads, and nothing is written there;
// the user's own link is followed. One row a writer: query files, project files (rewritten and made
// anew), syntax files, a new Code Library snippet, and the one writer the editors' saves go through
// (Save, the query string pane, input files, form source and snippets: saveUserText).
//
// "Another user" is uid 65534 given to the link with lchown, which only root can do: those rows are
// skipped otherwise, as the group-writable folder is where no shared group can be given to a folder.
#include <QtTest>

#include "platform/UserTextFile.h"
#include "scriptwin/QueryFile.h"
#include "settings/SchemeFile.h"
#include "sidepanel/CodeLibraryStore.h"
#include "sidepanel/ProjectFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t OtherUser = 65534;

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes path with the writer named; "" or the reason.
QString writeWith(const QString& writer, const QString& path)
{
    QString reason;
    if (writer == "query file") {
        nv::query::QueryRows rows(nv::query::RowCount);
        rows[0] = {nv::query::OneLineTextBox, "name", "value", ""};
        return nv::query::writeQueryFile(path, rows, nv::Encoding::Utf8, &reason) == nv::query::WriteStatus::Ok
            ? QString() : reason;
    }
    if (writer == "project file")
        return nv::project::writeRecords(path, {}, &reason) ? QString() : reason;
    if (writer == "new project file")
        return nv::project::createEmpty(path, &reason) ? QString() : reason;
    if (writer == "syntax file")
        return nv::ObjectText::writeFile(path, "object Syntax\nend\n", &reason) ? QString() : reason;
    if (writer == "new snippet")
        return nv::WriteNewLibraryFile(path, "print 1;\n", &reason) ? QString() : reason;
    if (writer == "editor's save") {
        nv::TextFileFormat format;
        return nv::saveUserText(path, "print 1;\n", &format, QFileInfo(path).fileName(), &reason) == nv::SaveOutcome::Saved
            ? QString() : reason;
    }
    return QStringLiteral("<no such writer>");
}

} // namespace

class WriterLinksTest : public QObject {
    Q_OBJECT
private slots:
    void everyWriter_linkInASharedFolder_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("existing");   // a file the writer replaces, else one it makes
        QTest::addColumn<QString>("folderKind");
        QTest::addColumn<bool>("others");
        const struct {
            const char* writer;
            const char* name;
            bool existing;
        } writers[] = {{"query file", "values.mrb", true},       {"project file", "site.prj", true},
                       {"new project file", "new.prj", false},   {"syntax file", "Perl.syn", true},
                       {"new snippet", "hello.txt", false},      {"editor's save", "input.txt", true}};
        for (const auto& w : writers) {
            for (const char* kind : {"sticky", "group"}) {
                QTest::addRow("%s, %s folder, another user's link", w.writer, kind) << w.writer << w.name << w.existing
                                                                                  << kind << true;
                QTest::addRow("%s, %s folder, my link", w.writer, kind) << w.writer << w.name << w.existing << kind
                                                                        << false;
            }
        }
    }
    void everyWriter_linkInASharedFolder()
    {
        QFETCH(QString, writer);
        QFETCH(QString, fileName);
        QFETCH(bool, existing);
        QFETCH(QString, folderKind);
        QFETCH(bool, others);
        if (others && ::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString home = base.path() + "/home";
        QVERIFY(QDir().mkdir(home));
        const QString victim = home + "/" + fileName;
        if (existing) {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("mine\n"), 5);
        }
        const QString shared = base.path() + "/shared";
        QVERIFY(QDir().mkdir(shared));
        const QByteArray native = QFile::encodeName(shared);
        if (folderKind == "group" && ::chown(native.constData(), uid_t(-1), OtherUser) != 0)
            QSKIP("no shared group can be given to a folder by this user");
        QCOMPARE(::chmod(native.constData(), folderKind == "group" ? 0775 : 01777), 0);
        const QString link = shared + "/work";
        QVERIFY(QFile::link(home, link));
        if (others)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), OtherUser, OtherUser), 0);

        const QString error = writeWith(writer, link + "/" + fileName);

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"work"});
        if (!others) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(QFileInfo(victim).isFile());
            QVERIFY(readBytes(victim) != "mine\n");
        } else {
            QVERIFY2(error.contains(link + " is another user's link in " + shared
                                    + ", a folder other users can write; it leads to " + home
                                    + ", which the link's owner does not own. Nothing was written."),
                     qPrintable(error));
            if (existing)
                QCOMPARE(readBytes(victim), QByteArray("mine\n"));
            QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     existing ? QStringList{fileName} : QStringList());
        }
        ::chmod(native.constData(), 0700);
    }
};

QTEST_MAIN(WriterLinksTest)
#include "tst_writerlinks.moc"
