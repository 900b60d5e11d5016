#pragma once
// One of the ten script slots: the single owner of everything the IDE keeps for the script open in it.
// A slot knows its own number (0..9), given once when the slot table makes its ten slots; code that
// holds a slot asks it for its number and its window instead of carrying a bare number beside it.
// The slot holds its script window's pointer (set when the window is made, cleared when it closes or is
// destroyed), its Run list position, its folder, its standard-error lines and the edit flags. Its run
// side (the Perl process and its pipe, the debug terminal, the run state, what was read of the run files,
// the debugger's current line and session) is the run engine's (run/RunTable.h), which releases it as the
// slot's window closes. Every member is zero, false or empty when the main window is created; closing the
// slot's window resets the slot whole (release()).
//
// The window is held as a plain QWidget: the script window's own layer gives it its type.
#include "app/RunListPosition.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

class QWidget;

class ScriptSlot {
public:
    explicit ScriptSlot(int index);
    ~ScriptSlot();
    ScriptSlot(const ScriptSlot&) = delete;
    ScriptSlot& operator=(const ScriptSlot&) = delete;

    // The slots 0 .. N-1, each made with its number (the slot table's ten).
    template <std::size_t N>
    static std::array<ScriptSlot, N> numbered() { return numbered(std::make_index_sequence<N>()); }

    // ---- the slot's number, 0..9: its window is MF_Cod_1<index>, its run entry and run files follow it
    int index() const { return index_; }

    // ---- the script window (MF_Cod_10 .. MF_Cod_19); nullptr while the slot has none
    QWidget* window() const { return window_; }
    void setWindow(QWidget* window) { window_ = window; }
    // Clears the window pointer when it is `window` (a window going away forgets only itself).
    void forgetWindow(const QWidget* window);

    // The slot's window closed: the window pointer, the in-use flag, the folder, the error lines and the
    // edit flags are reset. The Run list position is the slot table's: its unregistration has cleared it
    // before.
    void release();
    // Everything back to its state at creation, the Run list position included.
    void reset();

    bool SlotInUse = false;           // the slot holds an open script window
    int RunListPosition = RunList::NotListed;   // else ActivePosition (the active script) .. LastPosition
    bool EditedSinceDebugStart = false;
    bool EditedSinceRun = false;
    QString folder;                   // entry k of ExecutionDirectories: the script's folder, "" if untitled
    QStringList StdErrLines;          // the slot's standard-error lines

private:
    template <std::size_t... I>
    static std::array<ScriptSlot, sizeof...(I)> numbered(std::index_sequence<I...>) { return {ScriptSlot(int(I))...}; }
    const int index_;
    QWidget* window_ = nullptr;
};
