#include "editor/TextSnapshot.h"

#include "editor/ScriptEditor.h"

#include <QTimer>

#include <algorithm>

namespace nv {

TextSnapshot* TextSnapshot::take(ScriptEditor* editor, Done done, qsizetype sliceBytes)
{
    if (!editor)
        return nullptr;
    return new TextSnapshot(editor, std::move(done), sliceBytes);
}

TextSnapshot::TextSnapshot(ScriptEditor* editor, Done done, qsizetype sliceBytes)
    : QObject(editor), editor_(editor), done_(std::move(done)), slice_(std::max<qsizetype>(sliceBytes, 1))
{
    connect(editor, &ScriptEditor::textAboutToChange, this, &TextSnapshot::textAboutToChange);
    schedule();
}

void TextSnapshot::cancel()
{
    done_ = nullptr;
    deleteLater();
}

void TextSnapshot::textAboutToChange(long position)
{
    // What was copied before the edit's place stays what the text holds there; the rest is copied anew.
    if (position < copied_) {
        copied_ = std::max<qsizetype>(0, position);
        bytes_.truncate(copied_);
    }
}

void TextSnapshot::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        nextSlice();
    });
}

void TextSnapshot::nextSlice()
{
    if (!editor_ || !done_)
        return;
    const qsizetype length = qsizetype(editor_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (copied_ > length) {   // cannot be after the edits were followed; taken again in that case
        copied_ = 0;
        bytes_.clear();
    }
    if (bytes_.capacity() < length)
        bytes_.reserve(length + length / 8 + 1);   // room for what is typed meanwhile
    const qsizetype to = std::min(length, copied_ + slice_);
    if (to > copied_) {
        // Copied around the document's gap, which stays where it is; Scintilla ends the range with a NUL.
        bytes_.resize(to + 1);
        editor_->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, long(copied_), long(to), bytes_.data() + copied_);
        bytes_.truncate(to);
        copied_ = to;
    }
    if (copied_ < length) {
        schedule();
        return;
    }
    Done done = std::move(done_);
    done_ = nullptr;
    QByteArray whole = std::move(bytes_);
    deleteLater();
    done(std::move(whole));
}

} // namespace nv
