#pragma once
// Reading and writing script files. A script is read as UTF-8 when its bytes are valid UTF-8, else as
// Windows-1252, and written back in the encoding it came in, with the line end of the saving format
// after every line (the last one included). Every write goes to a temporary file in the target's folder
// that is renamed over the target only when it is complete, so a failed write leaves the old file whole.
#include "platform/AtomicWrite.h"
#include "platform/FileStamp.h"
#include "editor/ScriptEditor.h"
#include "editor/ScriptTextFormat.h"
#include "platform/TextCodec.h"
#include "platform/UserTextFile.h"
#include <QByteArray>
#include <QString>

namespace nv {

// The digest of a file's bytes as the stamps keep it.
QByteArray contentDigest(const QByteArray& bytes);
// True when the bytes have that digest (also one of the SHA-256 digests older stamps kept).
bool digestMatches(const QByteArray& bytes, const QByteArray& digest);
// True when the file at path is no longer the one `known` describes: another file, another size or
// modification time, or a new change time with other content than known (the content is read only
// then). False when either stamp is invalid (no file known, or none there now). When only the change
// time moved and the content is the same, `known` takes the new change time, so it is read once.
bool fileChangedSince(FileStamp& known, const QString& path);

struct ScriptFileText {
    bool ok = false;
    // The text as the editor holds it: UTF-8 with "\n" line ends. A UTF-8 file with "\n" line ends is
    // its own bytes, neither decoded nor copied (a large file goes to the editor in one piece).
    QByteArray utf8;
    QString text() const;   // decoded
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;   // the file starts with a UTF-8 byte order mark (not in the text)
    FileStamp stamp;     // the file as it was read
    QString error;       // the system's reason when ok is false
};

// Reads and decodes a script file through the one reader (a file larger than the editor holds is
// refused before it is read).
ScriptFileText readScriptFile(const QString& path);

// The bytes of a script: every line of the text followed by the format's line end, the last line too;
// the empty line after a final line end is no line of its own. Encoded in the given encoding (text that
// Windows-1252 cannot hold is written as UTF-8, so nothing is lost; *used tells which was written).
QByteArray scriptBytes(const QString& text, Encoding encoding, LineEndFormat format, Encoding* used = nullptr);
// The same in a file's format (its encoding and byte order mark).
QByteArray scriptBytes(const QString& text, const TextFileFormat& fileFormat, LineEndFormat format);


// The stamp of the editor's file as it was last read or saved (invalid for a new script).
FileStamp scriptStamp(const ScriptEditor* editor);
void setScriptStamp(ScriptEditor* editor, const FileStamp& stamp);


} // namespace nv
