#pragma once
// The subsystems of one main window, in layer order (destroyed in the reverse order). The composition
// root (app/ProgramAssembly.cpp) builds them as each main window is made and keeps them in this object,
// a child of that window, so they go with it.
//
// of() is the one lookup for code that starts without them in hand: the program's tests and
// benchmarks, which make a main window and then reach its parts. The subsystems themselves never use
// it: each is handed what it needs.
#include <QObject>
#include <memory>

class QWidget;

namespace nv {

class EditingSubsystem;
class RunSubsystem;
class ScriptWindowSubsystem;
class SidePanelSubsystem;
class ToolsSubsystem;

class ProgramSubsystems final : public QObject {
public:
    explicit ProgramSubsystems(QWidget& window);
    ~ProgramSubsystems() override;

    // The subsystems of the given main window; null when it has none (not a main window, or gone).
    static ProgramSubsystems* of(QWidget* window);

    std::unique_ptr<ScriptWindowSubsystem> scriptWindows;
    std::unique_ptr<RunSubsystem> run;
    std::unique_ptr<EditingSubsystem> editing;
    std::unique_ptr<SidePanelSubsystem> sidePanel;
    std::unique_ptr<ToolsSubsystem> tools;
};

} // namespace nv
