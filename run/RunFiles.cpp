#include "run/RunFiles.h"

#include "run/InterpreterLineSwitches.h"

#include "app/BreakpointLine.h"
#include "platform/NativePath.h"
#include "platform/TempFolder.h"

#include <QFile>

namespace nv {

namespace {
// The run files of the ten slots go with the rest of the program's files in the temporary folder.
const bool runFileNamesRegistered = registerTempFileNames(
    {QStringLiteral("temp?.cgi"), QStringLiteral("temp10.cgi"), QStringLiteral("Out1?.txt"), QStringLiteral("Err1?.txt"),
     QStringLiteral("Pag1?.txt"), QStringLiteral("Out1?.htm")});
} // namespace

QString tempScriptName(int slot)
{
    return QStringLiteral("temp%1.cgi").arg(slot + 1);
}

QString outFileName(int slot)
{
    return QStringLiteral("Out1%1.txt").arg(slot);
}

QString errFileName(int slot)
{
    return QStringLiteral("Err1%1.txt").arg(slot);
}

QString pagerFileName(int slot)
{
    return QStringLiteral("Pag1%1.txt").arg(slot);
}

QString pageFileName(int slot)
{
    return QStringLiteral("Out1%1.htm").arg(slot);
}

QString tempScriptPath(int slot) { return tempFolder() + tempScriptName(slot); }
QString outFilePath(int slot) { return tempFolder() + outFileName(slot); }
QString errFilePath(int slot) { return tempFolder() + errFileName(slot); }
QString pagerFilePath(int slot) { return tempFolder() + pagerFileName(slot); }
QString pageFilePath(int slot) { return tempFolder() + pageFileName(slot); }

RunFileSet::RunFileSet(int slot)
    : tempScriptName(nv::tempScriptName(slot))
    , outName(outFileName(slot))
    , errName(errFileName(slot))
    , pagerName(pagerFileName(slot))
    , pageName(pageFileName(slot))
{
    const QString folder = tempFolder();
    tempScript = folder + tempScriptName;
    out = folder + outName;
    err = folder + errName;
    pager = folder + pagerName;
    page = folder + pageName;
}

QString perlSingleQuotedBody(const QString& text)
{
    if (!text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('\'')))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString redirectLine(const RunFileSet& files, RedirectVariant variant, const QString& folder, const QString& scriptFile)
{
    const QString t = perlSingleQuotedBody(folder.isEmpty() ? tempFolder() : folder);
    const QString err = t + files.errName;
    const QString out = t + files.outName;
    QString name;
    if (!scriptFile.isEmpty() && !scriptFile.contains(QLatin1Char('\n')) && !scriptFile.contains(QLatin1Char('\r')))
        name = QStringLiteral("$0 = '") + perlSingleQuotedBody(scriptFile) + QStringLiteral("'; ");
    if (variant == RedirectVariant::RunOrCheck)
        return QStringLiteral("BEGIN { ") + name + QStringLiteral("open(STDERR, '>") + err + QStringLiteral("');  open(STDOUT, '>") + out
            + QStringLiteral("'); select(STDOUT); $| = 1; } ");
    return QStringLiteral("BEGIN { ") + name + QStringLiteral("open(STDERR, '>") + err + QStringLiteral("'); open(STDOUT, '>") + out
        + QStringLiteral("'); select(STDOUT); $| = 1;  } ");
}

bool startsWithInterpreterLine(const QStringList& editorLines)
{
    if (editorLines.isEmpty())
        return false;
    return isInterpreterLine(editorLines.first());
}

QString lineDirectiveName(const QString& scriptFile)
{
    if (scriptFile.isEmpty() || scriptFile.contains(QLatin1Char('\n')) || scriptFile.contains(QLatin1Char('\r')))
        return QString();
    if (!scriptFile.contains(QLatin1Char('"')))
        return QLatin1Char('"') + scriptFile + QLatin1Char('"');
    // Unquoted, perl takes the name up to the first white space (its isSPACE: blank, tab, vertical tab,
    // form feed), and a name that begins with '"' would be read as a quoted one.
    for (const QChar c : scriptFile)
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\v') || c == QLatin1Char('\f'))
            return QString();
    return scriptFile.startsWith(QLatin1Char('"')) ? QString() : scriptFile;
}

QString runningScriptName(const RunFileSet& files, const QString& scriptFile)
{
    return lineDirectiveName(scriptFile).isEmpty() ? files.tempScript : scriptFile;
}

QByteArray runningScriptNameBytes(const RunFileSet& files, const QString& scriptFile)
{
    return nativePath(runningScriptName(files, scriptFile));
}

QByteArray perlSingleQuotedBytes(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out;
}

namespace {

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// The redirecting line's bytes: every name in it (the run folder, the script's saved file in its $0
// assignment) by the very bytes that name it (platform/NativePath.h); a held byte is never a quote or a
// backslash, so the quoting stays as it was.
QByteArray redirectLineBytes(const QString& redirect)
{
    return nativePath(redirect);
}

// The "#line" directive's name by the bytes that name the file; "" when it cannot be given.
QByteArray lineDirectiveBytes(const QString& scriptFile)
{
    const QString name = lineDirectiveName(scriptFile);
    if (name.isEmpty())
        return {};
    const QByteArray native = nativePath(scriptFile);
    return name.startsWith(QLatin1Char('"')) ? '"' + native + '"' : native;   // quoted, or bare
}

} // namespace

QByteArray tempScriptBytes(const QString& redirect, const QStringList& editorLines, const TextFileFormat& format,
                           const QString& scriptFile)
{
    // The script's lines as a save writes them (platform/UserTextFile.h): in its encoding, with its byte
    // order mark, which stays at the very start of the copy, where perl takes it as the file's.
    const qsizetype count = editorLines.size();
    // A "#!" line whose switches perl refuses stays, so that perl refuses it as it would the script.
    const qsizetype from =
        startsWithInterpreterLine(editorLines) && interpreterLineSwitches(editorLines).refused.isEmpty() ? 1 : 0;
    // The editor's lines joined by LF and nothing after the last one: a text that ends with a line break
    // has an empty last line already, so the copy ends exactly where the editor's text ends (<DATA>
    // after __END__ reads the editor's records, no extra empty one).
    QString text;
    qsizetype size = 0;
    for (qsizetype i = from; i < count; ++i)
        size += editorLines.at(i).size() + 1;
    text.reserve(size);
    for (qsizetype i = from; i < count; ++i) {
        if (i > from)
            text += QLatin1Char('\n');
        text += editorLines.at(i);
    }
    QByteArray body = encodeUserText(text, format);
    QByteArray bytes;
    if (body.startsWith(ByteOrderMark)) {
        bytes = ByteOrderMark;
        body.remove(0, ByteOrderMark.size());
    }
    // The first line carries file names: their bytes are the file system's, whatever the script's encoding.
    bytes += redirectLineBytes(redirect);
    bytes += '\n';
    // The next line is the editor's line 1 (or 2 after a "#!" line, which the redirecting line replaced).
    const QByteArray name = lineDirectiveBytes(scriptFile);
    if (!name.isEmpty())
        bytes += "#line " + QByteArray::number(from + 1) + ' ' + name + '\n';
    else if (from == 0)
        bytes += "#line 1\n";
    bytes += body;
    return bytes;
}

bool writeTempScript(const RunFileSet& files, RedirectVariant variant, const QStringList& editorLines,
                     const TextFileFormat& format, QString* error, const QString& scriptFile)
{
    const QString folder = tempFolder();
    if (folder.contains(QLatin1Char('\n')) || folder.contains(QLatin1Char('\r'))) {
        if (error)
            *error = QStringLiteral("The temporary folder name holds a line break: %1").arg(folder);
        return false;
    }
    return writeTempFile(files.tempScriptName,
                         tempScriptBytes(redirectLine(files, variant, folder, scriptFile), editorLines, format, scriptFile),
                         error);
}

QByteArray prewrittenRunFileBytes()
{
    return QByteArrayLiteral(" \r\n");
}

bool prewriteOutputFiles(const RunFileSet& files, QString* error)
{
    return writeTempFile(files.outName, prewrittenRunFileBytes(), error)
        && writeTempFile(files.errName, prewrittenRunFileBytes(), error);
}

bool prewritePagerFile(const RunFileSet& files, QString* error)
{
    return writeTempFile(files.pagerName, prewrittenRunFileBytes(), error);
}

} // namespace nv
