#pragma once
// How a script window's editor saves its text: the encoding its file was read in (UTF-8 for a new
// script) and whether the file starts with a UTF-8 byte order mark. Kept with the editor, so a new
// window starts with UTF-8 and no mark. A save writes in this format, and so does every copy of the
// script given to perl (a run, a syntax check, a debug session): perl reads the bytes the file holds.
#include "platform/UserTextFile.h"

namespace nv {

class ScriptEditor;

Encoding scriptEncoding(const ScriptEditor* editor);
void setScriptEncoding(ScriptEditor* editor, Encoding encoding);
bool scriptByteOrderMark(const ScriptEditor* editor);
void setScriptByteOrderMark(ScriptEditor* editor, bool mark);
// Both together: the format a save writes in.
TextFileFormat scriptFileFormat(const ScriptEditor* editor);
void setScriptFileFormat(ScriptEditor* editor, const TextFileFormat& format);

} // namespace nv
