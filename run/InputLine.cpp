#include "run/InputLine.h"
#include "run/RunSubsystem.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "process/ChildProcess.h"
#include "platform/SettingsStore.h"
#include "platform/TextRules.h"
#include "run/Debugger.h"
#include "run/RunService.h"
#include "run/ScriptProcess.h"
#include "scriptwin/ScriptWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace nv {
namespace {

const char* const AttachedProperty = "nvInputLineAttached";
const QString OutputKey = QStringLiteral("\\Output");
const QString InteractiveCaption = QStringLiteral("  Interactive I/O:");
const QString ComposingCaption = QStringLiteral("  Debugger: +");
constexpr int HistorySize = 50;

QString entryName(int n)
{
    return QStringLiteral("O%1").arg(n);
}

} // namespace

void SendScriptInput(RunSubsystem& run, bool toStandardInput, ScriptSlot& slot, const QString& text)
{
    SlotRun* r = &run.runs().of(slot);
    ChildProcess* process = r->process();
    r->PolledExitCode = uint32_t(pollExitCode(process));
    const bool alive = r->PolledExitCode == SlotRun::StillActive;
    if (toStandardInput) {
        if (!alive) {
            ShowErrorCode(1008);
            return;
        }
        // Queued: what the pipe cannot take now is written as the script reads.
        process->write(text.toUtf8());
        return;
    }
    if (!alive) {
        ShowErrorCode(1009);
        return;
    }
    if (r->SlotRunState != RunState::Debugging)
        return;
    if (Debugger* debugger = run.debugger(); debugger && !debugger->sendInput(slot, text))
        ShowErrorCode(1010);
}

void RecordInputLine(QComboBox* list, const QString& line)
{
    if (!list || line.isEmpty() || line == QLatin1String("-"))
        return;
    const QString editText = list->currentText();
    SettingsStore& store = settings();
    try {
        if (!store.openKey(OutputKey))
            return;
        SettingsBatch batch(store);
        const QSignalBlocker quiet(list);
        // Reload the list from the stored entries, writing back what is missing.
        list->clear();
        for (int n = 1; n <= HistorySize; ++n) {
            QString value = store.read(OutputKey, entryName(n));
            if (value.isEmpty()) {
                if (n == 1) {
                    value = QStringLiteral("h");
                    store.write(OutputKey, entryName(n), value);
                } else {
                    store.write(OutputKey, entryName(n), QStringLiteral("-"));
                    continue;
                }
            }
            if (value == QLatin1String("-"))
                continue;
            list->addItem(value);
        }
        // The line goes in front; the list is written back over the entries.
        store.write(OutputKey, entryName(1), line);
        list->insertItem(0, line);
        for (int n = 2; n <= HistorySize; ++n) {
            if (list->count() < n)
                break;
            store.write(OutputKey, entryName(n), list->itemText(n - 1));
        }
        if (list->count() > HistorySize)
            list->removeItem(HistorySize);
        // The older copy of the line goes.
        for (int n = 2; n <= HistorySize; ++n) {
            if (store.read(OutputKey, entryName(n)) != line)
                continue;
            store.write(OutputKey, entryName(n), QStringLiteral("-"));
            if (n - 1 < list->count())
                list->removeItem(n - 1);
        }
    } catch (const SettingsError&) {
        // The line has been delivered; the history stays as far as it got.
    }
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(-1);
    list->setEditText(editText);
}

void InputLineEnterClick(RunSubsystem& run, TMF_Cod* w)
{
    if (!w || !w->inputTargetBox() || !w->inputLine())
        return;
    ScriptSlot* slot = run.slotTable().slotAt(w->SlotIndex);
    if (!slot)
        return;
    SlotRun& r = run.runs().of(*slot);
    const QString caption = w->inputTargetBox()->text();
    const QString line = w->inputLine()->currentText();
    const bool toStandardInput = w->inputTargetBox()->isChecked();

    if (caption == ComposingCaption) {
        // One more line of a multi-line debugger command; nothing is sent yet.
        if (r.PendingDebuggerCommandSet)
            r.PendingDebuggerCommand += line + QLatin1Char('\n');
        else
            r.PendingDebuggerCommand = line + QLatin1Char('\n');
        r.PendingDebuggerCommandSet = true;
    } else if (caption == InteractiveCaption) {
        SendScriptInput(run, toStandardInput, *slot, line + QLatin1Char('\n'));
    } else {
        QString text;
        // Every command goes with "|": the debugger writes its reply to the pager file, which the pane
        // shows (a composed command too; the debugger reads its continued lines before the "|").
        if (r.PendingDebuggerCommandSet)
            text = QLatin1Char('|') + r.PendingDebuggerCommand + line + QLatin1Char('\n');
        else if (trimControls(line) == QLatin1String("R"))
            text = QStringLiteral("|q\n");   // the debugger's restart is never typed: quit instead
        else
            text = QLatin1Char('|') + line + QLatin1Char('\n');   // the reply goes to the pager file
        SendScriptInput(run, toStandardInput, *slot, text);
        r.PendingDebuggerCommandSet = false;
    }

    RecordInputLine(w->inputLine(), line);

    // The line is emptied for the next one, in every mode: a debugger command left standing would have
    // the next one typed onto its end. The history's list gives it back.
    w->inputLine()->setEditText(QString());
    // The next line is typed where this one was.
    if (w->inputLine()->isVisible())
        w->inputLine()->setFocus(Qt::OtherFocusReason);
}

void AttachInputLine(RunSubsystem& run, TMF_Cod* w)
{
    if (!w || w->property(AttachedProperty).toBool())
        return;
    w->setProperty(AttachedProperty, true);
    w->whenBuilt(ScriptPart::OutputPage, [&run, w] {
        QObject::connect(w->enterButton(), &QPushButton::clicked, w, [&run, w] { InputLineEnterClick(run, w); });
        // No completion from the history while typing: "b 3" must not go as the "b 31" of an earlier
        // line. The history stays one click away in the drop-down list.
        if (w->inputLine()->isEditable())
            w->inputLine()->setCompleter(nullptr);
    });
}

} // namespace nv
