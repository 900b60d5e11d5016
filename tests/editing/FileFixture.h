#pragma once
// The running program for the file-command tests: the main window with its real menus, the script
// windows the commands create, fakes for the dialogs, and a folder of script files.
#include <QtTest>

#include "app/MainWindow.h"
#include "editing/FileService.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace filetest {

inline const QString ReopenKey = QStringLiteral("\\File\\ReOpen");

struct Ide {
    QTemporaryDir root;
    QString exe;
    QString files;   // the user's scripts
    nv::test::Fakes fakes;

    Ide()
    {
        exe = root.path() + "/prog";
        files = root.path() + "/files";
        QDir().mkpath(exe + "/Syntax");
        QDir().mkpath(files);
        for (const QString& f : QDir(NORVANE_SOURCE_DIR "/data/Syntax").entryList(QDir::Files))
            QFile::copy(NORVANE_SOURCE_DIR "/data/Syntax/" + f, exe + "/Syntax/" + f);
        nv::setExecutableFolderOverride(exe);
        nv::setTempFolderOverride(root.path() + "/norvn");
        nv::setOsCode(0);
        nv::EnvModel::instance().reset(QProcessEnvironment());
        fakes = nv::test::installFakes();
        UntitledCounter() = 0;
        NewWindowFailed() = false;
        nv::LastOpenFolder().clear();
        CreateMainWindow();
        // The tip of the day would open 500 ms after the main window shows and take the activation
        // from the script window of a test still running then (a slow machine, the sanitizer build).
        MF_Start->Settings.TipsOff = true;
        nv::LastOpenFolder().clear();
        nv::LastSaveFolder().clear();
    }
    ~Ide()
    {
        for (int k = 0; k < TMF_Cod::SlotCount; ++k)
            delete MF_Cod(k);
        delete MF_Start;
        nv::setExecutableFolderOverride({});
        nv::setTempFolderOverride({});
    }

    nv::test::ScriptedPrompts& prompts() { return *fakes.prompts; }
    nv::MemorySettingsStore& store() { return *fakes.settings; }
    nv::Command* command(const QString& name) { return MF_Start->Menus->command(name); }
    bool click(const QString& name)
    {
        nv::Command* c = command(name);
        return c && c->click();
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
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // File > Open with the dialog answering this path.
    void open(const QString& path)
    {
        prompts().pushFile(path);
        click(QStringLiteral("Open1"));
    }

    int openCount() const
    {
        int n = 0;
        for (const ScriptSlot& s : MF_Start->Slots)
            n += s.SlotInUse ? 1 : 0;
        return n;
    }
    // The slot whose window shows this caption, -1 when none.
    static int slotOf(const QString& caption)
    {
        for (int k = 0; k < TMF_Cod::SlotCount; ++k)
            if (MF_Cod(k) && MF_Cod(k)->windowTitle() == caption)
                return k;
        return -1;
    }
    static nv::ScriptEditor* editor(int slot) { return MF_Cod(slot) ? MF_Cod(slot)->editor() : nullptr; }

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

    // Lets windows closed with deleteLater go.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// While it lives, the process does without the privileges that let root write into any folder.
class WithoutFolderOverride {
public:
    WithoutFolderOverride()
    {
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        std::memcpy(dropped_, saved_, sizeof saved_);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            dropped_[cap / 32].effective &= ~(1u << (cap % 32));
        active_ = syscall(SYS_capset, &header_, dropped_) == 0;
    }
    ~WithoutFolderOverride()
    {
        if (active_)
            syscall(SYS_capset, &header_, saved_);
    }
    WithoutFolderOverride(const WithoutFolderOverride&) = delete;
    WithoutFolderOverride& operator=(const WithoutFolderOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    __user_cap_data_struct dropped_[2]{};
    bool active_ = false;
};

// File > New, then the text loaded, the window active and its editor holding the focus as after a
// click into it. nullptr when the window did not appear or become active.
inline TMF_Cod* newScript(Ide& ide, const QString& text)
{
    MF_Start->show();
    ide.click(QStringLiteral("TBXItem1"));
    TMF_Cod* w = MF_Cod(ide.openCount() - 1);
    if (!w)
        return nullptr;
    w->editor()->loadText(text);
    QApplication::setActiveWindow(w);
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    w->editor()->clearFocus();
    w->editor()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    return w;
}

} // namespace filetest
