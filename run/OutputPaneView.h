#pragma once
// The output pane as the view of a run file's tail (process/RunOutputTail.h): the tail's lines are put
// into the pane by editing it in place (with undo collection off, by the caller), so a long pane is never
// reloaded whole. A trim of its first lines keeps the highlighting of what follows them.
#include "process/RunOutputTail.h"

class QsciScintilla;

namespace nv {

class PaneTailView final : public TailView {
public:
    explicit PaneTailView(QsciScintilla* pane) : pane_(pane) {}

    void clear() override;
    void removeLines(int from, int count, int viewLines) override;
    void insertFirst(const QString& line, int viewLines) override;
    void replaceFirst(const QString& line) override;
    void append(const QStringList& lines, int viewLines) override;

private:
    long position(int line);
    // By length, so a NUL byte of the text is inserted too.
    void replaceRange(long begin, long end, const QByteArray& bytes);
    long length();
    QByteArray encode(const QString& text);

    QsciScintilla* pane_;
};

} // namespace nv
