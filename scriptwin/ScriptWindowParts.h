#pragma once
// The parts of a script window that are made when first needed. A new window builds what it shows:
// its frame, the page control with its three tabs, the status bar and the "Script" page. The other
// pages and panes are made the first time they are shown, or the first time code asks for one of their
// controls (a run fills the output without showing it): TMF_Cod::buildPart is the one place that makes
// a part, and a control field of a part (a ScriptPartControl) asks for its part when it is read.
// Code that attaches behaviour to a part's widgets does so through TMF_Cod::whenBuilt, which runs at
// once for a part already made and otherwise right after the part is made.

class TMF_Cod;

namespace nv {

enum class ScriptPart : int {
    InputPage = 0,    // "Std. Input": its toolbar, the stack of mode pages, the interactive-I/O note
    QueryEditor,      // the query grid, its toolbar and the query string
    InputFiles,       // the input-files grid, its toolbar and the input file's text
    HtmlSource,       // the form's HTML source
    OutputPage,       // "Std. Output": its toolbar, the output text, the input line, the tabs under them
    ErrorGrid,        // the "Std. Error" tab's grid (shown by a run, filled by a run that writes errors)
    PagerPane,        // the " pager " tab's pane (shown by a debug session, filled by the debugger)
};
inline constexpr int ScriptPartCount = 7;

// Makes the part of a window (nothing when it is made already).
void buildScriptPart(const TMF_Cod* window, ScriptPart part);

// A control of a part: reads as the control's pointer, making the part first when it is not made yet.
// ifBuilt() reads it without making anything (nullptr while the part is not made).
template <class T>
class ScriptPartControl {
public:
    ScriptPartControl(const TMF_Cod* window, ScriptPart part) : window_(window), part_(part) {}
    ScriptPartControl(const ScriptPartControl&) = delete;
    ScriptPartControl& operator=(const ScriptPartControl&) = delete;

    ScriptPartControl& operator=(T* control)
    {
        control_ = control;
        return *this;
    }
    T* get() const
    {
        if (!control_)
            buildScriptPart(window_, part_);
        return control_;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T* ifBuilt() const { return control_; }

private:
    const TMF_Cod* window_;
    ScriptPart part_;
    T* control_ = nullptr;
};

} // namespace nv
