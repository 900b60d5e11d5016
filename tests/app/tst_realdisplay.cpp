// The real program on an X server of the test's own, typed into with real keys (xdotool): when the X
// server goes away, or the program is killed outright, a moment after typing, the next start offers the
// typed text back; a file handed to a start while the program is ending is opened once it has ended.
#include <QtTest>

#include "app/Entry.h"
#include "editing/Recovery.h"
#include "support/X11Frames.h"
#include "support/WaitBounds.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Program = QStringLiteral(NORVANE_BIN_DIR "/norvane");

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An X server (Xvfb on a display it chooses itself) with openbox managing it.
class XServer {
public:
    ~XServer()
    {
        for (QProcess* p : {&wm_, &xvfb_}) {
            p->kill();
            p->waitForFinished(nv::test::ProcessBound);
        }
    }
    bool start()
    {
        // Without auto-repeat: a key the test holds for a moment on a loaded machine is pressed once.
        xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-r"});
        if (!xvfb_.waitForStarted(nv::test::ProcessBound))
            return false;
        QElapsedTimer t;
        t.start();
        QByteArray number;
        while (!number.contains('\n') && t.elapsed() < 120000 && xvfb_.state() == QProcess::Running) {
            xvfb_.waitForReadyRead(1000);
            number += xvfb_.readAllStandardOutput();
        }
        if (!number.contains('\n'))
            return false;
        display = ":" + QString::fromLatin1(number.trimmed());
        QProcessEnvironment env = environment();
        env.remove("SESSION_MANAGER");
        wm_.setProcessEnvironment(env);
        // A window manager that gives up at its start (it now and then fails to connect to a display
        // that has just started, when several start side by side) is started again, a few times.
        for (int attempt = 0; attempt < 3; ++attempt) {
            wm_.start("openbox", {"--sm-disable"});
            if (!wm_.waitForStarted(nv::test::ProcessBound))
                return false;
            while (t.elapsed() < 120000 && wm_.state() == QProcess::Running) {
                if (run("xprop", {"-root", "_NET_WORKAREA"}).contains("="))
                    return true;
                QTest::qWait(50);
            }
            if (wm_.state() == QProcess::Running)
                break;   // running, but it never took the display over
            qWarning("openbox ended at its start (attempt %d): %s", attempt + 1, wm_.readAllStandardError().constData());
            wm_.waitForFinished(nv::test::ProcessBound);
        }
        return false;
    }
    // The X server goes away at once, as a crashed one does.
    void kill()
    {
        xvfb_.kill();
        xvfb_.waitForFinished(nv::test::ProcessBound);
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        return env;
    }
    // Runs an X tool on this display; its standard output.
    QString run(const QString& tool, const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(tool, args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The window with this exact name comes up, is activated and gets the keys typed (once it is the
    // active window: a program may pass the activation on to another of its windows).
    bool typeInto(const QString& window, const QString& keys, bool keyNames = false) const
    {
        const QString pattern = "^" + QRegularExpression::escape(window) + "$";
        const QString id = run("xdotool", {"search", "--sync", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
        if (id.isEmpty())
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 120000) {
            if (xdotool({"windowactivate", "--sync", id}) && run("xdotool", {"getactivewindow"}).trimmed() == id)
                return typeKeys(keys, keyNames);
            QTest::qWait(100);
        }
        return false;
    }
    // The window manager is asked to close the window with this exact name, as its close button does.
    bool closeWindow(const QString& window) const
    {
        const QString pattern = "^" + QRegularExpression::escape(window) + "$";
        const QString id = run("xdotool", {"search", "--sync", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
        bool ok = false;
        const quint32 x11 = id.toUInt(&ok);
        return ok && nv::test::x11RequestClose(display, x11);
    }
    // The names of the process's visible windows, one a line.
    QString windowsOf(qint64 pid) const
    {
        return run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid), "getwindowname", "%@"});
    }
    // The window (an id) is activated and gets the keys.
    bool pressInto(const QString& window, const QString& keys) const
    {
        return xdotool({"windowactivate", "--sync", window}) && typeKeys(keys, true);
    }
    // The visible dialog window (a message box) of the process, as an id; "" while there is none.
    QString dialogOf(qint64 pid) const
    {
        const QStringList ids = run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)})
                                    .split('\n', Qt::SkipEmptyParts);
        for (const QString& id : ids)
            if (run("xprop", {"-id", id, "_NET_WM_WINDOW_TYPE"}).contains("_NET_WM_WINDOW_TYPE_DIALOG"))
                return id;
        return {};
    }

    QString display;

private:
    bool xdotool(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start("xdotool", args);
        return p.waitForFinished(120000) && p.exitCode() == 0;
    }
    // The keys go to whatever has the focus, as from a keyboard. (Given a window, xdotool sends a key's
    // release to that window itself once the focus has left it, say to the box the key opened: the
    // server then holds the key down, and Alt+F4 held closes every window that comes up after it.)
    bool typeKeys(const QString& keys, bool keyNames) const
    {
        return xdotool({keyNames ? "key" : "type", "--delay", "50", keys});
    }

    QProcess xvfb_;
    QProcess wm_;
};

// A user's own folders for one program: HOME, the XDG folders and a private runtime folder.
struct Desktop {
    QTemporaryDir dir;
    QString log = dir.path() + "/log";
    QString data = dir.path() + "/data";
    QString runtime = dir.path() + "/runtime";
    QString recovery = data + "/norvane/Recovery/";

    Desktop()
    {
        for (const char* sub : {"home", "config", "data", "cache", "runtime"})
            QDir().mkpath(dir.path() + "/" + sub);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
    }
    // The program's environment: offscreen, or on the X server given.
    QProcessEnvironment env(const XServer* x, const QString& answer) const
    {
        QProcessEnvironment e = x ? x->environment() : QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", x ? "xcb" : "offscreen");
        e.insert("HOME", dir.path() + "/home");
        e.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        e.insert("XDG_DATA_HOME", data);
        e.insert("XDG_CACHE_HOME", dir.path() + "/cache");
        e.insert("XDG_RUNTIME_DIR", runtime);
        e.insert(nv::HandoffLogVariable, log);
        e.insert(nv::AnswerVariable, answer);
        return e;
    }
    QString socket() const { return runtime + "/norvane/instance.sock"; }
    // Starts the program; true once its single-instance socket is there.
    bool start(QProcess& p, const QProcessEnvironment& env, const QStringList& args = {}) const
    {
        p.setProcessEnvironment(env);
        p.start(Program, args);
        if (!p.waitForStarted(nv::test::ProcessBound))
            return false;
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(socket()) && t.elapsed() < 60000)
            QTest::qWait(20);
        return QFileInfo::exists(socket());
    }
    QList<nv::RecoveryCopy> copies() const
    {
        QList<nv::RecoveryCopy> found;
        for (const QString& name : QDir(recovery).entryList({"*.copy"}, QDir::Files, QDir::Name)) {
            QFile f(recovery + name);
            nv::RecoveryCopy copy;
            if (f.open(QIODevice::ReadOnly) && nv::parseRecoveryCopy(f.readAll(), &copy))
                found << copy;
        }
        return found;
    }
    QString copiedText() const { return copies().size() == 1 ? copies().value(0).text : QString(); }
};

// The processes started with this log (a program that another one started for a file), ended.
void endProgramsLoggingTo(const QString& log)
{
    const QByteArray marker = QByteArray(nv::HandoffLogVariable) + '=' + QFile::encodeName(log);
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile environ("/proc/" + pid + "/environ");
        if (pid.toInt() > 0 && environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(marker))
            ::kill(pid.toInt(), SIGTERM);
    }
}

} // namespace

class RealDisplayTest : public QObject {
    Q_OBJECT
private slots:
    // Typed into a script, then the end: the X server dies (the program's copy is written as its
    // display goes, nothing before: the pause after typing is set far longer than the test), or the
    // program is killed outright a moment after typing (the copy the pause wrote is what is left).
    void typedText_survivesTheEnd_nextStartOffersIt_data()
    {
        QTest::addColumn<bool>("killDisplay");
        QTest::newRow("X server killed") << true;
        QTest::newRow("program killed (SIGKILL)") << false;
    }
    void typedText_survivesTheEnd_nextStartOffersIt()
    {
        QFETCH(bool, killDisplay);
        Desktop desk;
        XServer x;
        QVERIFY(x.start());
        const QString a = desk.dir.path() + "/a.pl";
        QVERIFY(writeFile(a, "a;\n"));
        QProcessEnvironment env = desk.env(&x, "Cancel");
        if (killDisplay)
            env.insert(nv::RecoveryDelayVariable, "600000");
        QProcess first;
        QVERIFY(desk.start(first, env, {a}));
        QVERIFY(x.typeInto("a.pl", "typed "));
        if (killDisplay) {
            // The keys have reached the editor once the close question they are followed by is asked.
            QVERIFY(x.typeInto("a.pl", "ctrl+F4", true));
            QTRY_VERIFY_WITH_TIMEOUT(readAll(desk.log).contains("message: Save changes to a.pl?"), 60000);
            QVERIFY(desk.copies().isEmpty());
            x.kill();
            QVERIFY(first.waitForFinished(60000));   // Qt ends the program itself
            QCOMPARE(desk.copiedText(), QString("typed a;\n"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(desk.copiedText(), QString("typed a;\n"), 60000);
            QVERIFY(::kill(pid_t(first.processId()), SIGKILL) == 0);
            QVERIFY(first.waitForFinished(60000));
        }
        QCOMPARE(readAll(a), QString("a;\n"));
        QFile::remove(desk.socket());   // the socket file of a program gone

        QFile::remove(desk.log);
        QProcess second;
        QVERIFY(desk.start(second, desk.env(nullptr, "Yes")));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(desk.log).contains("recovered: " + a), 60000);
        QVERIFY(readAll(desk.log).contains("message: " + a + " was not saved when Norvane ended."));
        second.terminate();
        QVERIFY(second.waitForFinished(60000));
    }

    // The user closes the program; while its close question is open a later start hands over a file
    // and goes (the path is taken); the user answers No and the program ends. The file is opened all
    // the same, by a program started for it once the first has ended.
    void fileHandedOverWhileTheProgramEnds_isOpenedAfterItsEnd()
    {
        Desktop desk;
        XServer x;
        QVERIFY(x.start());
        const QString a = desk.dir.path() + "/a.pl";
        const QString b = desk.dir.path() + "/b.pl";
        QVERIFY(writeFile(a, "a;\n"));
        QVERIFY(writeFile(b, "b;\n"));
        QProcessEnvironment env = desk.env(&x, "No");
        env.insert(nv::HandoffBoxVariable, "600000");   // the question stays until the user answers it
        QProcess first;
        // What the programs say goes to a file (the program started for b.pl inherits it): a pipe would
        // be closed under it once the first has ended.
        const QString output = desk.dir.path() + "/output";
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.setStandardOutputFile(output);
        QVERIFY(desk.start(first, env, {a}));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(desk.log).contains("opened: " + a), 60000);
        QVERIFY(x.typeInto("a.pl", "x"));
        // The user closes the main window with its title bar's button. (Alt+F4 goes to whichever window
        // has the focus when the key arrives: the program may pass the activation on to the a.pl window
        // after the main window came to the front, and that window asks the same question.)
        QVERIFY(x.closeWindow("Norvane"));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(desk.log).contains("message: Save changes to a.pl?"), 60000);
        QString question;
        QTRY_VERIFY_WITH_TIMEOUT(!(question = x.dialogOf(first.processId())).isEmpty(), 60000);

        QProcess later;
        later.setProcessEnvironment(env);
        later.start(Program, {b});
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitCode(), 0);   // taken
        QVERIFY(!readAll(desk.log).contains("opened: " + b));
        QVERIFY2(!readAll(desk.log).contains("closed"), "the question closed before the user answered it");

        QVERIFY(x.pressInto(question, "Return"));   // the answer is No
        QVERIFY2(first.waitForFinished(60000), qPrintable(readAll(desk.log) + "windows:\n" + x.windowsOf(first.processId())));
        QTRY_VERIFY2_WITH_TIMEOUT(readAll(desk.log).contains("opened: " + b),
                                  qPrintable(readAll(desk.log) + readAll(output)), 60000);
        QCOMPARE(readAll(a), QString("a;\n"));
        endProgramsLoggingTo(desk.log);
    }
};

QTEST_GUILESS_MAIN(RealDisplayTest)
#include "tst_realdisplay.moc"
