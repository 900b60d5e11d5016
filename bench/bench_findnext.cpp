// Find Next (F3) across ten open script windows of 10,000 lines each, with "All open scripts" on: the
// search text stands on the first line of slot 0 and on the last line of slot 9 only, so one F3 after
// the Find searches the rest of slot 0, all of slots 1 .. 8 and slot 9 down to its last line. A second
// F3 then finds nothing more and ends the search with the "not found" message (answered at once).
// Runs offscreen unless a platform is given; uses a private settings store and temporary folders.
#include "BenchSupport.h"

#include "app/Workbench.h"
#include "app/ProgramSubsystems.h"
#include "editing/EditingSubsystem.h"
#include "editing/FindCommands.h"
#include "editing/FindDialog.h"
#include "editing/SearchEngine.h"
#include "editing/SearchState.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"
#include "scriptwin/ScriptWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers the Find dialog with the search text and "All open scripts"; every message box with OK.
class BenchPrompts final : public nv::DecliningPrompts {
public:
    int messages = 0;
    int message(const QString&, Icon, int, const QString&) override { ++messages; return Ok; }
    int execDialog(QWidget* dialog) override
    {
        auto* find = qobject_cast<TMF_Search*>(dialog);
        if (!find)
            return 0;
        find->ComboBox1->setEditText(QStringLiteral("needle_in_haystack"));
        find->CheckBox4->setChecked(true);
        find->CheckBox4Click();
        find->Button1Click();
        return 1;
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The last slot, which holds the second needle.
constexpr int LastSlot = nv::Workbench::SlotCount - 1;

QString script(int slot)
{
    QString text;
    text.reserve(10000 * 40);
    for (int line = 0; line < 10000; ++line) {
        if ((slot == 0 && line == 0) || (slot == LastSlot && line == 9999))
            text += QStringLiteral("my $needle_in_haystack = 1;\n");
        else
            text += QStringLiteral("my $value%1 = $hash{'key'} . \"text\";   # %2\n").arg(line).arg(slot);
    }
    return text;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The editing layer of the main window the benchmark made: the search's state.
nv::EditingSubsystem& editing(nv::Workbench& main)
{
    return *nv::ProgramSubsystems::of(main.mainWindow())->editing;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessGiven();
    QApplication app(argc, argv);
    QTemporaryDir root;
    bench::programInMemory(root.path());
    auto owned = std::make_unique<BenchPrompts>();
    BenchPrompts* prompts = owned.get();
    nv::installPrompts(std::move(owned));

    nv::Workbench& main = *nv::createWorkbench();
    main.mainWindow()->show();
    settle();
    nv::Command* newItem = main.commands()->command(QStringLiteral("New1"));
    for (int k = 0; k < TMF_Cod::SlotCount; ++k) {
        newItem->click();
        settle();
        bench::scriptWindow(main, k)->editor()->loadText(script(k));
    }
    settle();
    nv::Command* findItem = main.commands()->command(QStringLiteral("Find2"));
    nv::Command* nextItem = main.commands()->command(QStringLiteral("FindNext1"));

    std::vector<double> across, ending;
    bool ok = true;
    for (int run = 0; run < 15; ++run) {
        bench::scriptWindow(main, 0)->editor()->moveCaret(0, 0);
        main.ActivateRunListPosition(main.scriptSlots()[0].RunListPosition);
        settle();
        findItem->click();   // finds line 1 of slot 0
        settle();
        ok = ok && editing(main).search.CurrentSlot == 0 && nextItem->isEnabled();

        QElapsedTimer timer;
        timer.start();
        nextItem->click();   // F3: through slots 0 .. 9 to the last line of slot 9
        across.push_back(timer.nsecsElapsed() / 1e6);
        ok = ok && editing(main).search.CurrentSlot == LastSlot && bench::scriptWindow(main, LastSlot)->editor()->caretLine() == 9999;

        const int before = prompts->messages;
        timer.restart();
        nextItem->click();   // F3: nothing more; "not found" once
        ending.push_back(timer.nsecsElapsed() / 1e6);
        ok = ok && prompts->messages == before + 1 && !nextItem->isEnabled();
        settle();
    }
    {
        // The text search alone, without bringing windows to the front.
        QElapsedTimer t;
        t.start();
        for (int k = 1; k < TMF_Cod::SlotCount; ++k) {
            bench::scriptWindow(main, k)->editor()->moveCaret(0, 0);
            nv::EditorSearchAgain(editing(main).engine, *bench::scriptWindow(main, k)->editor());
        }
        std::printf("search alone, slots 1 .. 9: %.2f ms\n", t.nsecsElapsed() / 1e6);
    }
    std::printf("Find Next across ten 10,000-line scripts (match on the last line of slot 9): median %.2f ms, max %.2f ms\n",
                median(across), *std::max_element(across.begin(), across.end()));
    std::printf("Find Next that ends the search (rest of slot 9, not found): median %.2f ms, max %.2f ms\n",
                median(ending), *std::max_element(ending.begin(), ending.end()));
    std::printf("%s (budget: under 50 ms)\n", ok ? "results as expected" : "UNEXPECTED RESULTS");
    for (int k = 0; k < TMF_Cod::SlotCount; ++k)
        delete bench::scriptWindow(main, k);
    delete main.mainWindow();
    return ok ? 0 : 1;
}
