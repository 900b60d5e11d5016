#pragma once
// The running program for the file-command tests: the main window with its real menus, the script
// windows the commands create, fakes for the dialogs, and a folder of script files.
#include <QtTest>

#include "app/MainWindow.h"
#include "app/ProgramSubsystems.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/NativePath.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"
#include "support/Unprivileged.h"
#include "support/WaitBounds.h"

#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace filetest {

inline const QString ReopenKey = QStringLiteral("\\File\\ReOpen");

// The editing layer of the running program's main window: its commands' state.
inline nv::EditingSubsystem& editing()
{
    return nv::test::ProgramFixture::editing();
}

struct Ide : nv::test::ProgramFixture {
    QString files;   // the user's scripts

    Ide()
    {
        files = root.path() + "/files";
        QDir().mkpath(files);
        // The tip of the day would open 500 ms after the main window shows and take the activation
        // from the script window of a test still running then (a slow machine, the sanitizer build).
        nv::test::mainWindow()->settings().TipsOff = true;
        nv::setLastOpenFolder(QString());
        nv::setLastSaveFolder(QString());
    }

    // A file in the user's folder with exactly these bytes.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = files + "/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        return path;
    }
    // By the bytes that name the file (a name that is not UTF-8 too).
    static QByteArray bytesOf(const QString& path)
    {
        QFile f;
        const int fd = ::open(nv::nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            if (fd >= 0)
                ::close(fd);
            return QByteArray("<missing>");
        }
        return f.readAll();
    }

    // File > Open with the dialog answering this path.
    void open(const QString& path)
    {
        prompts().pushFile(path);
        click(QStringLiteral("Open1"));
    }

    // Types text at the caret of a slot's editor with real key presses.
    static void type(int slot, const QString& text)
    {
        nv::ScriptEditor* e = editor(slot);
        e->setFocus();
        QTest::keyClicks(e, text);
    }

    // The Reopen list as the menu shows it (visible items' captions, in order).
    QStringList reopenMenu()
    {
        QStringList shown;
        for (int i = 110; i <= 124; ++i)
            if (nv::Command* item = command(QStringLiteral("N%1").arg(i)); item && item->isVisible())
                shown << item->caption();
        return shown;
    }
    QString reopenValue(const QString& name) { return store().read(ReopenKey, name); }
};

// While it lives, the process does without the privileges that let root write into any folder.
using WithoutFolderOverride = nv::test::WithoutFolderOverride;

// File > New, then the text loaded, the window active and its editor holding the focus as after a
// click into it. nullptr when the window did not appear or become active.
inline TMF_Cod* newScript(Ide& ide, const QString& text)
{
    nv::test::mainWindow()->show();
    TMF_Cod* w = ide.newScript();
    if (!w)
        return nullptr;
    w->editor()->loadText(text);
    QApplication::setActiveWindow(w);
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w, nv::test::DisplayBound))
        return nullptr;
    w->editor()->clearFocus();
    w->editor()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    return w;
}

} // namespace filetest
