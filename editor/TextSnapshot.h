#pragma once
// A copy of a script editor's whole text (UTF-8, the bytes as the editor holds them) taken a slice per
// turn of the event loop, so that a text of any size costs the interface's thread no more than one
// slice's copy at a time, and keys typed meanwhile are answered between the slices.
//
// Edits made while the copy goes on are followed: one before the part already copied takes the copy
// back to where the edit is, one after it changes nothing that was copied. The finished copy is
// therefore the text exactly as it stands when the last slice is taken.
#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>

namespace nv {

class ScriptEditor;

class TextSnapshot final : public QObject {
public:
    using Done = std::function<void(QByteArray)>;
    static constexpr qsizetype DefaultSliceBytes = 1024 * 1024;

    // Starts a copy of the editor's text; `done` runs from the event loop once it is whole. The copy
    // belongs to the editor: it goes, and `done` never runs, when the editor goes first or cancel() is
    // called. Returns the running copy.
    static TextSnapshot* take(ScriptEditor* editor, Done done, qsizetype sliceBytes = DefaultSliceBytes);

    void cancel();
    // The bytes copied so far (tests follow the slices).
    qsizetype copiedBytes() const { return copied_; }

private:
    TextSnapshot(ScriptEditor* editor, Done done, qsizetype sliceBytes);
    void textAboutToChange(long position);
    void nextSlice();
    void schedule();

    QPointer<ScriptEditor> editor_;
    Done done_;
    qsizetype slice_;
    QByteArray bytes_;
    qsizetype copied_ = 0;
    bool scheduled_ = false;
};

} // namespace nv
