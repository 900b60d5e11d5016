// Search > Replace, "Replace All" by a pattern (`a` by `Z`, regular expressions, no prompt) over one line
// of 500,000 "ab" pairs after `print 1;`: forward from the start and backward from the end, 500,000
// matches each. Times the replace (wall and CPU), the Edit > Undo that takes it back, and the longest
// turn of the event loop during the replace (the program answers its events while it works). Runs
// offscreen unless a platform is given; uses a private HOME and settings.
#include "BenchSupport.h"

#include "editing/EditingSubsystem.h"
#include "editing/ReplaceDialog.h"
#include "editing/SearchEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <sys/resource.h>

namespace {

constexpr int Pairs = 500000;

// Answers the "Replace Text" dialog: `a` by `Z`, a regular expression, no prompt, from the caret, in
// the direction asked, "Replace All"; message boxes are counted and answered OK.
class BenchPrompts final : public nv::DecliningPrompts {
public:
    bool backward = false;
    int messages = 0;
    int message(const QString& text, Icon, int, const QString&) override
    {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Ok;
    }
    int execDialog(QWidget* dialog) override
    {
        auto* d = qobject_cast<TMF_Replace*>(dialog);
        if (!d)
            return 0;
        d->ComboBox1->setEditText(QStringLiteral("a"));
        d->ComboBox2->setEditText(QStringLiteral("Z"));
        d->CheckBox1->setChecked(true);
        d->CheckBox2->setChecked(false);
        d->CheckBox3->setChecked(true);
        d->CheckBox4->setChecked(false);
        d->CheckBox5->setChecked(false);
        (backward ? d->RadioButton4 : d->RadioButton3)->setChecked(true);
        d->RadioButton5->setChecked(true);
        d->Button2Click();
        return TMF_Replace::ReplaceAllResult;
    }
};

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::privateFolders(home);
    QApplication app(argc, argv);
    bench::shippedProgramFolder(home.path());
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    nv::Workbench& main = bench::createIde(home);
    auto owned = std::make_unique<BenchPrompts>();
    BenchPrompts* prompts = owned.get();
    nv::installPrompts(std::move(owned));
    main.mainWindow()->show();
    settle();

    const QString line = QStringLiteral("ab").repeated(Pairs);
    const QString text = QStringLiteral("print 1;\n") + line + QStringLiteral("\n");
    const QString replaced = QStringLiteral("print 1;\n") + QStringLiteral("Zb").repeated(Pairs) + QStringLiteral("\n");
    nv::Command* replace = main.commands()->command(QStringLiteral("Replace2"));
    nv::Command* undo = main.commands()->command(QStringLiteral("Undo1"));
    nv::EditingSubsystem& editing = *bench::subsystemsOf(main).editing;
    bool ok = true;
    std::printf("one line of %d pairs \"ab\" (%lld bytes): Replace All of the pattern 'a' by 'Z'\n", Pairs,
                static_cast<long long>(line.size()));
    for (const bool backward : {false, true}) {
        std::vector<double> walls, cpus, turns, undos;
        for (int run = 0; run < runs; ++run) {
            TMF_Cod* w = bench::openScript(main, 0, QStringList{QStringLiteral("print 1;"), line, QString()});
            if (!w)
                return 3;
            w->show();
            nv::ScriptEditor* e = w->editor();
            settle();
            if (backward)
                nv::EditorMoveCaret(*e, 0, 2);
            else
                nv::EditorMoveCaret(*e, 0, 0);
            settle();
            prompts->backward = backward;
            const int before = prompts->messages;
            bench::BlockMeter meter;
            QElapsedTimer timer;
            const double cpu0 = cpuSeconds();
            meter.start();
            timer.start();
            replace->click();
            const double wall = timer.nsecsElapsed() / 1e6;
            settle();
            meter.stop();
            walls.push_back(wall);
            cpus.push_back((cpuSeconds() - cpu0) * 1000);
            turns.push_back(meter.longestMs());
            ok = ok && prompts->messages == before && editing.engine.replaceCount == Pairs && e->wholeText() == replaced;
            timer.restart();
            undo->click();
            undos.push_back(timer.nsecsElapsed() / 1e6);
            ok = ok && e->wholeText() == text;
            std::printf("%s, run %d: %d replaced in %.1f ms wall, %.1f ms CPU; longest event-loop turn %.1f ms; "
                        "undo %.1f ms\n",
                        backward ? "backward" : "forward", run, editing.engine.replaceCount, walls.back(), cpus.back(),
                        turns.back(), undos.back());
            e->setTextModified(false);
            w->ScriptModified = false;
            w->close();
            settle();
        }
        std::sort(walls.begin(), walls.end());
        std::sort(cpus.begin(), cpus.end());
        std::printf("%s median: %.1f ms wall, %.1f ms CPU; longest event-loop turn of all runs %.1f ms\n",
                    backward ? "backward" : "forward", walls[walls.size() / 2], cpus[cpus.size() / 2],
                    *std::max_element(turns.begin(), turns.end()));
    }
    std::printf("%s\n", ok ? "results as expected" : "UNEXPECTED RESULTS");
    delete main.mainWindow();
    return ok ? 0 : 1;
}
