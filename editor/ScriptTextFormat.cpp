/*
 * Keeps each editor's file format as two Qt dynamic properties on the editor object, so the
 * encoding and the byte-order-mark flag live as long as the editor does. Reads fall back to UTF-8
 * and no mark when the editor is null or a property was never set, and writes to a null editor are
 * ignored.
 */
#include "editor/ScriptTextFormat.h"

#include "editor/ScriptEditor.h"

#include <QVariant>

namespace nv {
namespace {

const char* const EncodingProperty = "nvScriptEncoding";
const char* const ByteOrderMarkProperty = "nvScriptByteOrderMark";

} // namespace

Encoding scriptEncoding(const ScriptEditor* editor)
{
    if (!editor)
        return Encoding::Utf8;
    const QVariant v = editor->property(EncodingProperty);
    // Any stored value other than Windows1252 reads as UTF-8.
    return v.isValid() && v.toInt() == int(Encoding::Windows1252) ? Encoding::Windows1252 : Encoding::Utf8;
}

void setScriptEncoding(ScriptEditor* editor, Encoding encoding)
{
    if (editor)
        editor->setProperty(EncodingProperty, int(encoding));
}

bool scriptByteOrderMark(const ScriptEditor* editor)
{
    return editor && editor->property(ByteOrderMarkProperty).toBool();
}

void setScriptByteOrderMark(ScriptEditor* editor, bool mark)
{
    if (editor)
        editor->setProperty(ByteOrderMarkProperty, mark);
}

TextFileFormat scriptFileFormat(const ScriptEditor* editor)
{
    return {scriptEncoding(editor), scriptByteOrderMark(editor)};
}

void setScriptFileFormat(ScriptEditor* editor, const TextFileFormat& format)
{
    setScriptEncoding(editor, format.encoding);
    setScriptByteOrderMark(editor, format.byteOrderMark);
}

} // namespace nv
