// Recovery copies: the text of a modified script is kept in the background a moment after typing
// pauses, a termination signal keeps every one (the real handler, through its pipe), the next start
// offers each script's newest copy back, and a save or close discards the copies. Copies held by
// another running program are left alone; a folder that cannot take them is replaced by another and
// the user is told. Nothing is written into a script's own file without the user's word.
#include "FileFixture.h"
#include "RecoveryFixture.h"

#include "editing/Recovery.h"
#include "editing/RecoveryWriter.h"
#include "editing/ScriptFileIO.h"
#include "platform/NativePath.h"
#include "support/WaitBounds.h"

#include <QMutex>
#include <condition_variable>
#include <mutex>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using filetest::Ide;
using recoverytest::allCopyFiles;
using recoverytest::endAbruptlyAndStartAgain;

namespace {

QString offerText(const QString& path)
{
    return path + " was not saved when Norvane ended.\r\nOpen the unsaved text again?\r\n"
                  "(No discards it; Cancel keeps it for the next start.)";
}

QStringList copyFiles()
{
    return QDir(nv::recoveryFolder()).entryList({"*.copy"}, QDir::Files, QDir::Name);
}

// A copy as another program left it: owner and window in its name, the text kept at `savedMs`.
QString plantCopy(const QString& folder, const QString& name, const QString& path, const QString& text, qint64 savedMs,
                  const QByteArray& dataFolder = {})
{
    nv::RecoveryCopy copy;
    copy.dataFolder = dataFolder;   // "" : this program's
    copy.path = path;
    copy.caption = QFileInfo(path).fileName();
    copy.stamp = nv::fileStamp(path);
    copy.savedMs = savedMs;
    copy.text = text;
    QDir().mkpath(folder);
    QFile f(folder + name);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(nv::recoveryCopyBytes(copy));
    return f.fileName();
}

// Warnings written from any thread, while it lives.
class CaughtWarnings {
public:
    CaughtWarnings()
    {
        current_ = this;
        previous_ = qInstallMessageHandler(&handler);
    }
    ~CaughtWarnings()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (CaughtWarnings* self = current_) {
            QMutexLocker lock(&self->mutex_);
            self->lines_ << message;
        }
        if (type != QtWarningMsg && previous_)
            previous_(type, context, message);
    }
    static inline CaughtWarnings* current_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
};

// A small file system of its own over a folder (a read-only one, or a full one), while it lives.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, const QByteArray& options) : folder_(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool makeReadOnly() { return ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// Moves the copies a first "run" left into the folder of the next one (each fixture has its own).
void carryCopies(const QString& fromFolder)
{
    QDir().mkpath(nv::recoveryFolder());
    for (const QString& name : QDir(fromFolder).entryList({"*.copy"}, QDir::Files))
        QVERIFY(QFile::rename(fromFolder + name, nv::recoveryFolder() + name));
}

// The ending after a signal, caught: records the signal instead of ending the test program.
struct CaughtEnd {
    QList<int> signals_;
    CaughtEnd()
    {
        nv::setRecoveryEndForTest([this](int sig) { signals_ << sig; });
    }
    ~CaughtEnd() { nv::setRecoveryEndForTest({}); }
};

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        nv::installRecovery([]() -> nv::EditingSubsystem* { return nv::test::mainWindow() ? &nv::test::ProgramFixture::editing() : nullptr; });
    }

    // Every termination signal: the modified scripts are kept (an unmodified one is not), the script
    // files stay as they were, the run files go; the next start offers each copy back.
    void signal_keepsModifiedScripts_nextStartOffersThemBack_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signal_keepsModifiedScripts_nextStartOffersThemBack()
    {
        QFETCH(int, sig);
        QString firstFolder;
        QString untitled;
        QTemporaryDir scripts;   // outlives both runs
        const QString a = scripts.path() + "/a.pl";
        const QString b = scripts.path() + "/b.pl";
        {
            Ide ide;
            QVERIFY(ide.click("Unix1"));
            for (const auto& [path, bytes] : {std::pair{a, QByteArray("caf\xe9;\n")}, std::pair{b, QByteArray("b;\n")}}) {
                QFile f(path);   // a.pl in Windows-1252
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            ide.open(a);
            ide.open(b);
            TMF_Cod* fresh = Ide::newScript();
            QVERIFY(fresh);
            untitled = nv::test::mainWindow()->PathOfSlot(2);
            Ide::editor(0)->moveCaret(0, 0);
            Ide::type(0, "my ");
            Ide::type(2, "print 1;");
            QVERIFY(nv::test::scriptWindow(0)->ScriptModified && !nv::test::scriptWindow(1)->ScriptModified && nv::test::scriptWindow(2)->ScriptModified);
            const QString newText = Ide::editor(2)->wholeText();   // the new script's start text, typed into
            QVERIFY(newText.startsWith("print 1;"));
            QVERIFY(nv::writeTempFile("Out10.txt", "output"));
            QVERIFY(nv::writeTempFile("OutExt.htm", "<p>page</p>"));

            CaughtEnd end;
            QVERIFY(::raise(sig) == 0);   // the real handler, the real pipe
            QTRY_COMPARE_WITH_TIMEOUT(end.signals_, QList<int>{sig}, nv::test::ProcessBound);

            QCOMPARE(copyFiles().size(), 2);
            const QList<nv::RecoveryCopy> copies = nv::readRecoveryCopies();
            QCOMPARE(copies.size(), 2);
            QCOMPARE(copies[0].path, a);
            QCOMPARE(copies[0].text, QString::fromUtf8("my caf\xc3\xa9;\n"));
            QCOMPARE(int(copies[0].encoding), int(nv::Encoding::Windows1252));
            QCOMPARE(int(copies[0].format), int(nv::LineEndFormat::Unix));
            QVERIFY(copies[0].stamp.valid);
            QCOMPARE(copies[1].path, untitled);
            QCOMPARE(copies[1].text, newText);
            QVERIFY(!copies[1].stamp.valid);
            // Nothing went into the scripts' files; the run files are gone; the shutdown ran.
            QCOMPARE(Ide::bytesOf(a), QByteArray("caf\xe9;\n"));
            QCOMPARE(Ide::bytesOf(b), QByteArray("b;\n"));
            QVERIFY(!QFileInfo::exists(nv::tempFolder() + "Out10.txt"));
            QVERIFY(!QFileInfo::exists(nv::tempFolder() + "OutExt.htm"));
            QVERIFY(nv::test::mainWindow()->shutdownDone());
            firstFolder = nv::recoveryFolder();
            // (This fixture's folder goes with it: the copies move to the next start's folder first.)
            const QString keep = QDir::tempPath() + "/carried";
            QDir(keep).removeRecursively();
            QDir().mkpath(keep);
            for (const QString& name : copyFiles())
                QVERIFY(QFile::rename(firstFolder + name, keep + "/" + name));
            firstFolder = keep + "/";
        }
        // The next start: the first copy opened again (Yes), the second discarded (No).
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        carryCopies(firstFolder);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), (QStringList{offerText(a), offerText(untitled)}));
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), a);
        QCOMPARE(Ide::editor(0)->wholeText(), QString::fromUtf8("my caf\xc3\xa9;\n"));
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[1].SlotInUse);
        QCOMPARE(copyFiles().size(), 1);   // the discarded one is gone, the opened one stays until saved
        QCOMPARE(Ide::bytesOf(a), QByteArray("caf\xe9;\n"));
        // Undo goes back to what the file holds.
        Ide::editor(0)->undo();
        QCOMPARE(Ide::editor(0)->wholeText(), QString::fromUtf8("caf\xc3\xa9;\n"));
        Ide::editor(0)->redo();
        // The user's save writes it in its own encoding, and the copy goes.
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(a), QByteArray("my caf\xe9;\n"));
        QTRY_VERIFY_WITH_TIMEOUT(copyFiles().isEmpty(), nv::test::ProcessBound);
        QDir(firstFolder).removeRecursively();
    }

    // A termination signal while a window's close question is up: nobody may be there to answer it,
    // so the program ends as after any signal, with the window's text kept as a copy; the signal does
    // not close the window under the question, and nothing is written into the script.
    void signal_whileTheCloseQuestionIsUp_keepsTheTextAsACopy_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signal_whileTheCloseQuestionIsUp_keepsTheTextAsACopy()
    {
        QFETCH(int, sig);
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        ide.open(a);
        Ide::type(0, "x");
        TMF_Cod* w = nv::test::scriptWindow(0);
        CaughtEnd end;
        bool endedDuringTheQuestion = false;
        ide.prompts().setMessageHook([&](const QString& text) {
            if (text != "Save changes to a.pl?")
                return;
            QVERIFY(::raise(sig) == 0);
            QTRY_COMPARE_WITH_TIMEOUT(end.signals_, QList<int>{sig}, nv::test::ProcessBound);
            endedDuringTheQuestion = true;
            QCOMPARE(nv::test::scriptWindow(0), w);   // not closed under the question
            QVERIFY(!w->isClosed());
            ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        });
        QVERIFY(ide.click("TBXItem33"));
        ide.prompts().setMessageHook({});
        QVERIFY(endedDuringTheQuestion);
        QVERIFY(nv::test::mainWindow()->shutdownDone());
        const QList<nv::RecoveryCopy> copies = nv::readRecoveryCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies[0].path, a);
        QCOMPARE(copies[0].text, QString("x1;\n"));
        QCOMPARE(Ide::bytesOf(a), QByteArray("1;\n"));
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Save changes to a.pl?"});
    }

    // The copies kept at the session's end (the user may still cancel the logout): a close without
    // saving and a save each discard their script's copy; Cancel at the next start keeps it.
    void sessionEnd_copies_closeOrSaveDiscards_cancelKeeps()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        const QString b = ide.write("b.pl", "2;\n");
        ide.open(a);
        ide.open(b);
        Ide::type(0, "x");
        Ide::type(1, "y");
        QCOMPARE(nv::writeRecoveryCopies(nv::test::ProgramFixture::editing()), 2);
        QCOMPARE(copyFiles().size(), 2);
        // Written again (the user typed on): the same copy, updated.
        Ide::type(0, "z");
        QCOMPARE(nv::writeRecoveryCopies(nv::test::ProgramFixture::editing()), 2);
        QCOMPARE(copyFiles().size(), 2);
        QCOMPARE(nv::readRecoveryCopies().value(0).text, QString("xz1;\n"));
        // Close without saving: its copy goes.
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        nv::test::scriptWindow(0)->close();
        QTRY_COMPARE_WITH_TIMEOUT(copyFiles().size(), 1, nv::test::ProcessBound);
        QCOMPARE(nv::readRecoveryCopies().value(0).path, b);
        // A refused close keeps it; a save discards it.
        ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        nv::test::scriptWindow(1)->close();
        QCOMPARE(copyFiles().size(), 1);
        QVERIFY(nv::SaveSlot(nv::test::ProgramFixture::editing(), *nv::test::mainWindow()->slotAt(1)));
        QTRY_VERIFY_WITH_TIMEOUT(copyFiles().isEmpty(), nv::test::ProcessBound);
        QCOMPARE(Ide::bytesOf(b), QByteArray("y2;\n"));

        // The program's own copy is never offered to itself.
        Ide::type(1, "w");
        QCOMPARE(nv::writeRecoveryCopies(nv::test::ProgramFixture::editing()), 1);
        ide.prompts().clearShown();
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        // Cancel at the next start's offer keeps the copy for a later start, which offers it again.
        for (int start = 0; start < 2; ++start) {
            endAbruptlyAndStartAgain(ide);
            ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
            nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
            QCOMPARE(ide.prompts().messageTexts(), QStringList{offerText(b)});
            QCOMPARE(copyFiles().size(), 1);
        }
    }

    // The file was changed by another program, or deleted, after the text was kept: the recovered
    // script asks before a save writes over the change, and offers to write a deleted file again.
    void recovered_fileChangedOrDeletedSince_saveAsksFirst()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString a = ide.write("a.pl", "1;\n");
        const QString gone = ide.write("gone.pl", "2;\n");
        ide.open(a);
        ide.open(gone);
        Ide::type(0, "x");
        Ide::type(1, "y");
        QCOMPARE(nv::writeRecoveryCopies(nv::test::ProgramFixture::editing()), 2);
        // A new start: the files changed behind the copies.
        endAbruptlyAndStartAgain(ide);
        ide.write("a.pl", "changed;\n");
        QVERIFY(QFile::remove(gone));

        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), (QStringList{offerText(a), offerText(gone)}));
        QCOMPARE(Ide::editor(0)->wholeText(), QString("x1;\n"));
        QCOMPARE(Ide::editor(1)->wholeText(), QString("y2;\n"));
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(1), gone);
        QCOMPARE(nv::test::scriptWindow(1)->windowTitle(), QString("gone.pl"));

        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        QVERIFY(!nv::SaveSlot(nv::test::ProgramFixture::editing(), *nv::test::mainWindow()->slotAt(0)));
        QCOMPARE(ide.prompts().messageTexts().value(0), a + " was changed by another program. Overwrite it?");
        QCOMPARE(Ide::bytesOf(a), QByteArray("changed;\n"));

        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        QVERIFY(nv::SaveSlot(nv::test::ProgramFixture::editing(), *nv::test::mainWindow()->slotAt(1)));
        QCOMPARE(ide.prompts().messageTexts(), QStringList{gone + " no longer exists. Save it again there?"});
        QCOMPARE(Ide::bytesOf(gone), QByteArray("y2;\n"));
    }

    // Typing that pauses, and typing that goes on past the longest wait: either way the copy is
    // written in the background with the text typed, without any end of the program; an untouched
    // script gets none; a save removes the copy, more typing brings one back, a close without saving
    // removes it again.
    void background_copyFollowsTyping_saveAndCloseRemoveIt_data()
    {
        QTest::addColumn<int>("idleMs");
        QTest::addColumn<int>("maxMs");
        QTest::newRow("typing pauses") << 50 << 60000;
        QTest::newRow("typing goes on") << 60000 << 100;
    }
    void background_copyFollowsTyping_saveAndCloseRemoveIt()
    {
        QFETCH(int, idleMs);
        QFETCH(int, maxMs);
        nv::setRecoveryDelaysForTest(idleMs, maxMs);
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        const QString b = ide.write("b.pl", "2;\n");
        ide.open(a);
        ide.open(b);
        Ide::type(0, "typed ");
        QTRY_COMPARE_WITH_TIMEOUT(nv::readRecoveryCopies().size(), 1, nv::test::ProcessBound);
        nv::RecoveryCopy copy = nv::readRecoveryCopies().value(0);
        QCOMPARE(copy.path, a);
        QCOMPARE(copy.text, QString("typed 1;\n"));
        QVERIFY(copy.savedMs > 0);
        QCOMPARE(Ide::bytesOf(a), QByteArray("1;\n"));   // the script's own file is not touched
        // More typing: the same copy, brought up to date.
        Ide::type(0, "more ");
        QTRY_COMPARE_WITH_TIMEOUT(nv::readRecoveryCopies().value(0).text, QString("typed more 1;\n"), nv::test::ProcessBound);
        QCOMPARE(copyFiles().size(), 1);
        // Saved: gone. Typed into again: back. Closed without saving: gone.
        QVERIFY(nv::SaveSlot(nv::test::ProgramFixture::editing(), *nv::test::mainWindow()->slotAt(0)));
        QTRY_VERIFY_WITH_TIMEOUT(copyFiles().isEmpty(), nv::test::ProcessBound);
        Ide::type(0, "x");
        QTRY_COMPARE_WITH_TIMEOUT(copyFiles().size(), 1, nv::test::ProcessBound);
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        nv::test::scriptWindow(0)->close();
        QTRY_VERIFY_WITH_TIMEOUT(copyFiles().isEmpty(), nv::test::ProcessBound);
        QCOMPARE(Ide::bytesOf(a), QByteArray("typed more 1;\n"));
    }

    // A script named by bytes that are not UTF-8: its copy names it by those bytes, and after a new
    // start the recovered text saves into that very file (also when the file was deleted meanwhile);
    // no second file under the UTF-8 spelling of the name appears.
    void nonUtf8Name_recoversAndSavesIntoTheSameFile_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("file still there") << false;
        QTest::newRow("file deleted since") << true;
    }
    void nonUtf8Name_recoversAndSavesIntoTheSameFile()
    {
        QFETCH(bool, deleted);
        Ide ide;
        const QByteArray bytes = QFile::encodeName(ide.files) + "/caf\xe9.pl";
        const QByteArray utf8Spelling = QFile::encodeName(ide.files) + "/caf\xc3\xa9.pl";
        {
            const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "1;\n", 3), ssize_t(3));
            ::close(fd);
        }
        const QString shown = nv::pathFromNativeBytes(bytes);
        ide.open(shown);
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), shown);
        Ide::type(0, "x");
        QCOMPARE(nv::writeRecoveryCopies(nv::test::ProgramFixture::editing()), 1);
        endAbruptlyAndStartAgain(ide);
        if (deleted)
            QVERIFY(::unlink(bytes.constData()) == 0);

        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{offerText(shown)});
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), shown);
        QCOMPARE(Ide::editor(0)->wholeText(), QString("x1;\n"));
        ide.prompts().clearShown();
        if (deleted)
            ide.prompts().pushMessageAnswer(nv::Prompts::Yes);   // write it there again
        QVERIFY(nv::SaveSlot(nv::test::ProgramFixture::editing(), *nv::test::mainWindow()->slotAt(0)));
        QCOMPARE(ide.prompts().messageTexts(),
                 deleted ? QStringList{shown + " no longer exists. Save it again there?"} : QStringList{});
        struct stat st {};
        QVERIFY(::stat(bytes.constData(), &st) == 0);
        const int fd = ::open(bytes.constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        char buffer[16] = {};
        QCOMPARE(::read(fd, buffer, sizeof buffer), ssize_t(4));
        ::close(fd);
        QCOMPARE(QByteArray(buffer, 4), QByteArray("x1;\n"));
        QVERIFY(::lstat(utf8Spelling.constData(), &st) != 0);
        QTRY_VERIFY_WITH_TIMEOUT(allCopyFiles().isEmpty(), nv::test::ProcessBound);
        ::unlink(bytes.constData());
    }

    // A script whose file starts with a UTF-8 byte order mark keeps it through a recovery copy: the
    // save after the copy was taken back writes the mark again, in front of the recovered text.
    void byteOrderMark_survivesTheRecoveryCopy()
    {
        Ide ide;
        const QString path = ide.files + "/marked.pl";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("\xef\xbb\xbf" "1;\n"), qint64(6));
        }
        ide.open(path);
        Ide::type(0, "x");
        QCOMPARE(nv::writeRecoveryCopies(nv::test::ProgramFixture::editing()), 1);
        endAbruptlyAndStartAgain(ide);

        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(Ide::editor(0)->wholeText(), QString("x1;\n"));
        QVERIFY(nv::SaveSlot(nv::test::ProgramFixture::editing(), *nv::test::mainWindow()->slotAt(0)));
        QCOMPARE(Ide::bytesOf(path), QByteArray("\xef\xbb\xbf" "x1;\n"));
        QTRY_VERIFY_WITH_TIMEOUT(allCopyFiles().isEmpty(), nv::test::ProcessBound);
    }

    // Two copies of one script that two ended programs left (the first kept at a start that was
    // cancelled, the second at a later end): one question, with the newest text; taking it leaves one
    // copy, and the save removes it, so no later start asks again. A copy of a script that is written
    // anew (the user opened the file and typed) replaces the old ones as well.
    void twoCopiesOfOneScript_oneOffer_newestText_noneLeftAfterSave()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        plantCopy(nv::recoveryFolder(), "1000000000000-11-1-1.copy", a, "old;\n", 1000);
        plantCopy(nv::recoveryFolder(), "2000000000000-22-1-4.copy", a, "new;\n", 2000);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{offerText(a)});
        QCOMPARE(Ide::editor(0)->wholeText(), QString("new;\n"));
        QCOMPARE(allCopyFiles().size(), 1);
        QVERIFY(nv::SaveSlot(nv::test::ProgramFixture::editing(), *nv::test::mainWindow()->slotAt(0)));
        QCOMPARE(Ide::bytesOf(a), QByteArray("new;\n"));
        QTRY_VERIFY_WITH_TIMEOUT(allCopyFiles().isEmpty(), nv::test::ProcessBound);
        endAbruptlyAndStartAgain(ide);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QVERIFY(ide.prompts().messageTexts().isEmpty());

        // Cancelled at a start; then the user opens the file and types: the new copy replaces it.
        plantCopy(nv::recoveryFolder(), "3000000000000-33-1-2.copy", a, "older;\n", 3000);
        ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(allCopyFiles().size(), 1);
        ide.open(a);
        Ide::type(0, "z");
        QCOMPARE(nv::writeRecoveryCopies(nv::test::ProgramFixture::editing()), 1);
        QCOMPARE(allCopyFiles().size(), 1);
        QCOMPARE(nv::readRecoveryCopies().value(0).text, QString("znew;\n"));
    }

    // A copy that another running program holds (its lock is taken) is not offered, and so cannot be
    // discarded by a No here; once that program has ended it is offered.
    void copyHeldByAnotherRunningProgram_isNotOffered()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        nv::RecoveryCopy copy;
        copy.path = a;
        copy.stamp = nv::fileStamp(a);
        copy.savedMs = 5;
        copy.text = "held;\n";
        {
            nv::RecoveryWriter other("4000000000000-44-1", nv::recoveryFolders(), {});
            other.keep(1, nv::recoveryFolders(), nv::nativePath(a), nv::recoveryCopyBytes(copy), {});
            QVERIFY(other.finish(nv::test::ProcessBound));
            QCOMPARE(copyFiles(), QStringList{"4000000000000-44-1-1.copy"});
            nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
            QVERIFY(ide.prompts().messageTexts().isEmpty());   // not asked: no answer can discard it
            QCOMPARE(copyFiles(), QStringList{"4000000000000-44-1-1.copy"});
            // Nor does a copy written here replace it.
            ide.open(a);
            Ide::type(0, "mine ");
            QCOMPARE(nv::writeRecoveryCopies(nv::test::ProgramFixture::editing()), 1);
            QCOMPARE(copyFiles().size(), 2);
            QVERIFY(copyFiles().contains("4000000000000-44-1-1.copy"));
            ide.prompts().pushMessageAnswer(nv::Prompts::No);
            nv::test::scriptWindow(0)->close();
            QTRY_COMPARE_WITH_TIMEOUT(copyFiles(), QStringList{"4000000000000-44-1-1.copy"}, nv::test::ProcessBound);
        }
        // That program has ended (its copy stays): now it is offered.
        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{offerText(a)});
        QVERIFY(Ide::editor(0));
        QCOMPARE(Ide::editor(0)->wholeText(), QString("held;\n"));
    }

    // The recovery folder cannot take the copy (a read-only or full file system, a file in its place):
    // the copy goes to the first fallback folder, and the user is told where, on standard error and in
    // a box (once, not at every copy). The next start offers it from there, and only the newest text
    // of the script, not an older copy left in the recovery folder.
    void recoveryFolderUnusable_copyKeptElsewhere_userToldWhere_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only file system") << "read-only";
        QTest::newRow("full file system") << "full";
        QTest::newRow("a file in its place") << "file";
    }
    void recoveryFolderUnusable_copyKeptElsewhere_userToldWhere()
    {
        QFETCH(QString, how);
        nv::setRecoveryDelaysForTest(50, 200);
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        const QString fallback = nv::recoveryFolders().value(1);
        std::unique_ptr<SmallFileSystem> fs;
        if (how == "file") {
            QFile blocker(nv::recoveryFolder().chopped(1));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.write("not a folder");
        } else {
            fs = std::make_unique<SmallFileSystem>(nv::recoveryFolder(), "size=64k,mode=0700");
            if (!fs->mounted())
                QSKIP("this test needs to mount a small file system (root, or a user namespace)");
            // An older copy of the same script stays behind in the recovery folder.
            QVERIFY(!plantCopy(nv::recoveryFolder(), "1000000000000-11-1-1.copy", a, "stale;\n", 1000).isEmpty());
            if (how == "read-only") {
                QVERIFY(fs->makeReadOnly());
            } else {
                QFile filler(nv::recoveryFolder() + "filler");
                QVERIFY(filler.open(QIODevice::WriteOnly));
                while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) {
                }
            }
        }
        CaughtWarnings warnings;
        ide.open(a);
        Ide::type(0, "typed ");
        QTRY_COMPARE_WITH_TIMEOUT(QDir(fallback).entryList({"*.copy"}, QDir::Files).size(), 1, nv::test::ProcessBound);
        QTRY_VERIFY_WITH_TIMEOUT(!ide.prompts().messageTexts().isEmpty(), nv::test::ProcessBound);
        const QString told = ide.prompts().messageTexts().value(0);
        QVERIFY2(told.startsWith("Unsaved text cannot be kept in the recovery folder:\r\n"), qPrintable(told));
        QVERIFY2(told.contains(nv::recoveryFolder().chopped(1)), qPrintable(told));
        QVERIFY2(told.endsWith("\r\nIt is kept in " + fallback + " instead."), qPrintable(told));
        QTRY_VERIFY_WITH_TIMEOUT(!warnings.lines().filter("It is kept in " + fallback + " instead.").isEmpty(), nv::test::ProcessBound);
        // Typed on: the copy follows, and nobody is told twice.
        Ide::type(0, "on ");
        // (The folders are read while the program may be replacing the copy: no copy may be found for a
        // moment.)
        const auto newestText = [] {
            const QList<nv::RecoveryCopy> copies = nv::readRecoveryCopies();
            return copies.isEmpty() ? QString() : copies.last().text;
        };
        QTRY_COMPARE_WITH_TIMEOUT(newestText(), QString("typed on 1;\n"), nv::test::ProcessBound);
        QCOMPARE(ide.prompts().messageTexts().size(), 1);

        // The next start: one question, the newest text.
        endAbruptlyAndStartAgain(ide);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{offerText(a)});
        QCOMPARE(Ide::editor(0)->wholeText(), QString("typed on 1;\n"));
        // Saved: no later start offers anything of it, not the older copy either (where that cannot
        // be removed, it is written down as replaced).
        QVERIFY(nv::SaveSlot(nv::test::ProgramFixture::editing(), *nv::test::mainWindow()->slotAt(0)));
        QCOMPARE(Ide::bytesOf(a), QByteArray("typed on 1;\n"));
        QTRY_VERIFY_WITH_TIMEOUT(nv::readRecoveryCopies().isEmpty(), nv::test::ProcessBound);
        endAbruptlyAndStartAgain(ide);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{});
    }

    // A fallback folder (the one in /var/tmp) is shared by every HOME of the user: a copy there that a
    // program of another data folder kept is neither offered here (so no No can discard it) nor
    // replaced by a copy of the same script kept here; this data folder's own copy there is offered.
    void fallbackFolder_offersOnlyTheCopiesOfThisDataFolder()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        const QString fallback = nv::recoveryFolders().value(1);
        QVERIFY(!fallback.isEmpty());
        const QString others = plantCopy(fallback, "1000000000000-11-1-1.copy", a, "other home;\n", 1000,
                                         "/home/other/.local/share/norvane/");
        QVERIFY(!others.isEmpty());
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        QVERIFY(QFileInfo::exists(others));
        // Kept here for the same script: the other home's copy stays.
        ide.open(a);
        Ide::type(0, "mine ");
        QCOMPARE(nv::writeRecoveryCopies(nv::test::ProgramFixture::editing()), 1);
        QVERIFY(QFileInfo::exists(others));
        QCOMPARE(nv::readRecoveryCopies().size(), 1);
        QCOMPARE(nv::readRecoveryCopies().value(0).text, QString("mine 1;\n"));
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        nv::test::scriptWindow(0)->close();
        QTRY_VERIFY_WITH_TIMEOUT(nv::readRecoveryCopies().isEmpty(), nv::test::ProcessBound);
        QVERIFY(QFileInfo::exists(others));

        // This data folder's own copy in the fallback folder is offered; No discards only it.
        const QString own = plantCopy(fallback, "2000000000000-22-1-1.copy", a, "this home;\n", 2000);
        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{offerText(a)});
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(QFileInfo::exists(others));
    }

    // A folder that cannot be made because the folder above it is read-only (a read-only state folder):
    // the reason given is that of the step that failed, not that a folder below it is missing.
    void readOnlyParent_reasonOfTheFailingStep()
    {
        QTemporaryDir dir;
        const QString state = dir.path() + "/state";
        QVERIFY(QDir().mkpath(state));
        QVERIFY(QFile::setPermissions(state, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        filetest::WithoutFolderOverride notRoot;   // root would write into it anyway
        QList<nv::RecoveryWriter::Report> reports;
        QMutex mutex;
        {
            const QStringList folders{state + "/norvane/Recovery/"};
            nv::RecoveryWriter writer("5000000000000-55-1", folders, [&](const nv::RecoveryWriter::Report& r) {
                QMutexLocker lock(&mutex);
                reports << r;
            });
            nv::RecoveryCopy copy;
            copy.path = "/x.pl";
            copy.text = "t\n";
            writer.keep(1, folders, {}, nv::recoveryCopyBytes(copy), {});
            QVERIFY(writer.finish(nv::test::ProcessBound));
        }
        QFile::setPermissions(state, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QMutexLocker lock(&mutex);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(int(reports[0].kind), int(nv::RecoveryWriter::Report::Kind::NotKept));
        QCOMPARE(reports[0].reasons, QStringList{"Cannot create " + state + "/norvane: " + QString::fromLocal8Bit(std::strerror(EACCES))});
    }

    // What is not a copy of ours, or a damaged one, is neither offered nor removed.
    void damagedCopies_areNotOfferedAndStay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another file") << QByteArray("hello\n\nworld");
        QTest::newRow("no path") << QByteArray("Norvane recovery copy 1\nencoding UTF-8\n\ntext");
        QTest::newRow("broken stamp") << QByteArray("Norvane recovery copy 1\npath /x.pl\nstamp 1 2\n\ntext");
        QTest::newRow("header cut off") << QByteArray("Norvane recovery copy 1\npath /x.pl\n");
    }
    void damagedCopies_areNotOfferedAndStay()
    {
        QFETCH(QByteArray, bytes);
        Ide ide;
        QDir().mkpath(nv::recoveryFolder());
        QFile f(nv::recoveryFolder() + "1-2-3.copy");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
        QCOMPARE(copyFiles(), QStringList{"1-2-3.copy"});
    }

    // SIGTERM (the real handler, through its pipe) while the background writer is in the middle of a
    // copy's job, held there by the test: the end waits for the writer at most its time, keeps the last
    // text and ends by the signal, whether the job ends within that time or outlasts it; the writer's
    // thread then finishes its jobs and ends cleanly with the window (no abort, no hang).
    void signalWhileTheWriterHasAJob_endsBySignal_data()
    {
        QTest::addColumn<bool>("outlasts");
        QTest::newRow("the job ends while the end waits") << false;
        QTest::newRow("the job outlasts the end's wait") << true;
    }
    void signalWhileTheWriterHasAJob_endsBySignal()
    {
        QFETCH(bool, outlasts);
        struct Gate {
            std::mutex mutex;
            std::condition_variable changed;
            bool open = false;
            int entered = 0;
        };
        auto gate = std::make_shared<Gate>();
        const auto openGate = [gate] {
            {
                const std::lock_guard lock(gate->mutex);
                gate->open = true;
            }
            gate->changed.notify_all();
        };
        const auto entered = [gate] {
            const std::lock_guard lock(gate->mutex);
            return gate->entered;
        };
        nv::RecoveryWriter::setJobGateForTest([gate] {
            std::unique_lock lock(gate->mutex);
            ++gate->entered;
            gate->changed.wait(lock, [&] { return gate->open; });
        });
        {
            Ide ide;
            const QString a = ide.write("a.pl", "1;\n");
            ide.open(a);
            Ide::type(0, "x");
            nv::keepEditedScriptsNow(nv::test::ProgramFixture::editing());   // the writer takes the job, held
            QTRY_COMPARE_WITH_TIMEOUT(entered(), 1, nv::test::ProcessBound);
            Ide::type(0, "y");   // the last text: the end keeps it
            if (outlasts)
                nv::setRecoveryFinalWaitForTest(0);
            else   // the end's own job and its wait are queued behind the held one: the job ends now
                nv::RecoveryWriter::setJobPostedForTest([openGate](std::size_t waiting) {
                    if (waiting >= 2)
                        openGate();
                });

            CaughtEnd end;
            QVERIFY(::raise(SIGTERM) == 0);
            QTRY_COMPARE_WITH_TIMEOUT(end.signals_, QList<int>{SIGTERM}, nv::test::ProcessBound);
            QVERIFY(nv::test::mainWindow()->shutdownDone());
            if (outlasts) {
                QCOMPARE(entered(), 1);   // still held: the end did not wait for it beyond its time
                openGate();
            } else {
                QVERIFY(entered() >= 2);   // the end's own copy was written before the end
                QCOMPARE(nv::readRecoveryCopies().value(0).text, QString("xy1;\n"));
            }
            QTRY_COMPARE_WITH_TIMEOUT(nv::readRecoveryCopies().value(0).text, QString("xy1;\n"), nv::test::ProcessBound);
            QCOMPARE(Ide::bytesOf(a), QByteArray("1;\n"));
            nv::RecoveryWriter::setJobPostedForTest({});
            nv::setRecoveryFinalWaitForTest(-1);
        }   // the window goes: its writer's thread ends with it
        nv::RecoveryWriter::setJobGateForTest({});
        nv::RecoveryWriter::setJobPostedForTest({});
        nv::setRecoveryFinalWaitForTest(-1);
    }

    // Only a plain file of the user's is a copy: a link in the recovery folder (to a copy-shaped file
    // elsewhere that names another script), a named pipe or a folder under a copy's name is neither
    // read nor offered nor taken, and the files it names are left as they are.
    // The recovery folder is the user's alone: a link there is the user's own, read through and offered
    // like any copy. A link that leads on through a folder other users can write, or a pipe under a
    // copy's name, is left where it is, and the user is told which and why (never only on standard
    // error); nothing is written where a link points.
    void copyThatIsNoPlainFileOfTheUsers_isToldNotOffered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");   // "" : offered as a copy
        QTest::newRow("the user's link to a copy elsewhere") << "link" << "";
        QTest::newRow("link on through a folder others can write") << "shared link" << "a folder other users can write";
        QTest::newRow("named pipe") << "pipe" << "is not a plain file";
        QTest::newRow("folder") << "folder" << "-";   // no file: not looked at
    }
    void copyThatIsNoPlainFileOfTheUsers_isToldNotOffered()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Ide ide;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.path() + "/victim.pl";
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("victim;\n"), 8);
        }
        const QString target = plantCopy(elsewhere.path() + "/", "9-9-9.copy", victim, "kept text;\n",
                                         QDateTime::currentMSecsSinceEpoch());
        QVERIFY(!target.isEmpty());
        const QByteArray targetBytes = Ide::bytesOf(target);
        QDir().mkpath(nv::recoveryFolder());
        const QString planted = nv::recoveryFolder() + "1-2-3.copy";
        const QString shared = elsewhere.path() + "/shared";
        if (kind == "link") {
            QVERIFY(QFile::link(target, planted));
        } else if (kind == "shared link") {
            QVERIFY(QDir().mkpath(shared));
            QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
            QVERIFY(QFile::link(target, shared + "/copy"));
            QVERIFY(QFile::link(shared + "/copy", planted));
        } else if (kind == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);
        } else {
            QVERIFY(QDir().mkdir(planted));
        }

        QStringList unreadable;
        const QList<nv::RecoveryCopy> copies = nv::readRecoveryCopies(&unreadable);
        QCOMPARE(copies.size(), reason.isEmpty() ? 1 : 0);
        QCOMPARE(nv::recoveryCopyScriptKey(planted).isEmpty(), !reason.isEmpty());
        if (reason != "-")
            ide.prompts().pushMessageAnswer(reason.isEmpty() ? nv::Prompts::Cancel : nv::Prompts::Ok);   // Cancel keeps a copy
        nv::OfferRecoveredScripts(nv::test::ProgramFixture::editing());
        const QStringList shown = ide.prompts().messageTexts();
        if (reason.isEmpty()) {
            QCOMPARE(copies.first().text, QString("kept text;\n"));
            QCOMPARE(shown, QStringList{offerText(victim)});
        } else if (reason == "-") {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(unreadable.size(), 1);
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith("These recovery copies cannot be read and are left where they are:\r\n"),
                     qPrintable(shown.first()));
            QVERIFY2(shown.first().contains(reason), qPrintable(shown.first()));
            QVERIFY2(shown.first().contains(kind == "pipe" ? planted : shared + "/copy"), qPrintable(shown.first()));
        }
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
        QVERIFY(QFileInfo(planted).isSymLink() || QFileInfo::exists(planted));   // left where it is
        QCOMPARE(Ide::bytesOf(victim), QByteArray("victim;\n"));
        QCOMPARE(Ide::bytesOf(target), targetBytes);
        if (kind == "folder")
            QDir(planted).removeRecursively();
        else
            QFile::remove(planted);
        if (kind == "shared link")
            QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0700), 0);
    }

    // A copy's own format: every path byte and every character of the text come back.
    void copyBytes_roundTrip()
    {
        nv::RecoveryCopy copy;
        copy.path = QFile::decodeName("/tmp/odd\nname \xff/caf\xe9.pl");
        copy.caption = "caf\u00e9.pl";
        copy.encoding = nv::Encoding::Windows1252;
        copy.byteOrderMark = true;
        copy.format = nv::LineEndFormat::Mac;
        copy.stamp.valid = true;
        copy.stamp.device = 1;
        copy.stamp.inode = 2;
        copy.stamp.size = 3;
        copy.stamp.mtimeNs = 4;
        copy.stamp.ctimeNs = 5;
        copy.stamp.digest = QByteArray("\x00\x01\xff", 3);
        copy.text = QString("line\n\nlast \u20ac\n") + QChar(0) + "nul";
        nv::RecoveryCopy back;
        QVERIFY(nv::parseRecoveryCopy(nv::recoveryCopyBytes(copy), &back));
        QCOMPARE(QFile::encodeName(back.path), QFile::encodeName(copy.path));
        QCOMPARE(back.caption, copy.caption);
        QCOMPARE(int(back.encoding), int(copy.encoding));
        QCOMPARE(back.byteOrderMark, copy.byteOrderMark);
        QCOMPARE(int(back.format), int(copy.format));
        QVERIFY(back.stamp == copy.stamp);
        QCOMPARE(back.text, copy.text);
    }
};

QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
