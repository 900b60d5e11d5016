/*
 * Reads and writes a line-based object text and maps highlighting schemes onto it. parse turns
 * bytes into a tree of Object nodes holding Property lines, and write turns such a tree back into
 * UTF-8 text. The toInt/toBool/toText and addText/addInt/addBool helpers convert single properties
 * between typed values and text. readFile and writeFile wrap parse and write with the user-file
 * read, the decode and encode, and the save-encoding question. The scheme part maps SyntaxScheme,
 * its blocks, delimiters, keyword sets and font table through tables of property names and member
 * pointers, so one table drives both schemeToText and the reads in readBlock, readAttr and
 * schemeFromObject.
 */
#include "settings/SchemeFile.h"

#include "platform/AtomicWrite.h"
#include "platform/TextCodec.h"
#include "platform/UserTextFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <variant>

namespace nv {
namespace ObjectText {

namespace {

QString lineError(int line, const QString& what)
{
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

// Allowed characters of object types and property names: letters, digits, underscore and dot. A
// name such as "Font-Size" or "Font Size" fails.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// Reads a quoted value starting at s[i] == '"'; i ends after the closing quote.
bool readQuoted(const QString& s, int& i, QString* out, QString* what)
{
    // Collects the unescaped value. *out is set only when the closing quote is found, so on any
    // failure it keeps whatever it held before.
    QString v;
    // Steps over the opening quote; the caller has already checked that s[i] is '"'.
    ++i;
    while (i < s.size()) {
        const QChar c = s[i];
        // The first unescaped quote ends the value. Any text after it is left to the caller, and
        // parse rejects anything but blanks there.
        if (c == QLatin1Char('"')) {
            ++i;
            *out = v;
            return true;
        }
        if (c == QLatin1Char('\\')) {
            // A backslash as the last character cannot start an escape; breaking out reports
            // "closing quote missing".
            if (i + 1 >= s.size()) break;
            const QChar e = s[i + 1];
            // "\\" and "\"" each give the character itself and consume two characters.
            if (e == QLatin1Char('\\') || e == QLatin1Char('"')) {
                v += e;
                i += 2;
            } else if (e == QLatin1Char('x') && i + 3 < s.size()) {
                // Exactly two hexadecimal digits: toInt alone would also take a sign ("\x-1").
                auto hex = [](QChar h) { return h.isDigit() || (h.toLower() >= QLatin1Char('a') && h.toLower() <= QLatin1Char('f')); };
                // For example, "\x41" gives code 0x41 and consumes four characters, while "\xG1"
                // fails the digit check and reports a bad escape. Only codes 0x00 to 0xFF can be
                // written this way. When fewer than two characters follow the 'x', the condition
                // above is false and the branch below reports "unknown escape".
                bool ok = hex(s[i + 2]) && hex(s[i + 3]);
                const int code = ok ? s.mid(i + 2, 2).toInt(&ok, 16) : 0;
                if (!ok) {
                    *what = QStringLiteral("bad escape %1").arg(quoted(QStringLiteral("\\x") + s.mid(i + 2, 2)));
                    return false;
                }
                v += QChar(code);
                i += 4;
            } else {
                *what = QStringLiteral("unknown escape %1").arg(quoted(QStringLiteral("\\") + e));
                return false;
            }
            // The escape has already advanced i, so the plain-character append below is skipped.
            continue;
        }
        v += c;
        ++i;
    }
    *what = QStringLiteral("closing quote missing");
    return false;
}

} // namespace

// Builds text for error messages only. Backslashes and quotes are not escaped, so the result is
// not meant to be parsed back. With MaxQuoted at 60, a 60-character text is shown whole, while a
// 61-character text shows its first 60 characters followed by "...".
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    int shown = 0;
    for (const QChar c : text) {
        // The count is tested before each append, so the ellipsis appears only when at least one
        // character would have gone past the limit.
        if (shown++ == MaxQuoted) {
            out += QStringLiteral("...");
            break;
        }
        // Characters below 0x20 and those in the control category (such as 0x7f to 0x9f) become
        // "\x" plus two lowercase hex digits; a tab shows as "\x09".
        if (c.unicode() < 0x20 || c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

namespace {

// Is the inverse of readQuoted. It escapes backslash and quote, and writes characters below 0x20
// and 0x7f as "\xHH", so a value containing a newline stays on one line; a"b becomes "a\"b". Other
// characters, non-ASCII included, pass through unchanged and are carried by the UTF-8 encoding.
QString quote(const QString& v)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : v) {
        if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('"')) out += QStringLiteral("\\\"");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// Indents two spaces per depth, and properties two more than their object. All properties come
// before the children, and "end" sits at the object's own indent. Bare values are written
// unchanged, so they must contain no spaces or quotes if parse is to read them back.
void writeObject(const Object& o, int depth, QString& out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    out += indent + QStringLiteral("object ") + o.type + QLatin1Char('\n');
    for (const Property& p : o.properties)
        out += indent + QStringLiteral("  ") + p.name + QStringLiteral(" = ") +
               (p.quoted ? quote(p.value) : p.value) + QLatin1Char('\n');
    for (const Object& c : o.children) writeObject(c, depth + 1, out);
    out += indent + QStringLiteral("end\n");
}

} // namespace

bool parse(const QByteArray& bytes, Object* root, QString* error)
{
    // UTF-8 when valid, else Windows-1252; a byte order mark is no part of the text.
    const QString text = decodeUserText(bytes).text;
    // Splitting on '\n' alone also handles CRLF text, because the trimmed below removes the '\r'.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Holds the open objects, innermost last. An object moves into its parent's children, or
    // becomes the result, only when its "end" is read.
    QList<Object> stack;
    bool haveRoot = false;
    Object result;
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        const QString line = lines[n].trimmed();
        // Skips blank lines and lines whose first non-blank character is '#'. A '#' later in a
        // line is not a comment and stays part of the value.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // "object" alone also passes this test, so it is rejected below as having no type instead
        // of falling through to the property checks.
        if (line.startsWith(QLatin1String("object ")) || line == QLatin1String("object")) {
            // mid(6) drops the keyword; "object Scheme" leaves " Scheme", which is trimmed to
            // "Scheme".
            const QString type = line.mid(6).trimmed();
            if (type.isEmpty() || !std::all_of(type.begin(), type.end(), isNameChar)) {
                *error = lineError(lineNo, QStringLiteral("object without a type name"));
                return false;
            }
            // A second top-level object is caught only after the first has been closed; while the
            // first is open, a further "object" nests inside it.
            if (stack.isEmpty() && haveRoot) {
                *error = lineError(lineNo, QStringLiteral("a second object at the top level"));
                return false;
            }
            // With MaxNesting at 64, up to 64 objects can be open at once, and the 65th "object"
            // line is refused.
            if (stack.size() >= MaxNesting) {
                *error = lineError(lineNo, QStringLiteral("objects nested deeper than %1 levels").arg(MaxNesting));
                return false;
            }
            Object o;
            o.type = type;
            o.line = lineNo;
            stack.append(o);
            continue;
        }
        if (line == QLatin1String("end")) {
            if (stack.isEmpty()) {
                *error = lineError(lineNo, QStringLiteral("\"end\" without an open object"));
                return false;
            }
            // The closed object is appended to its parent by value, after all its own properties
            // and children are complete.
            Object done = stack.takeLast();
            if (stack.isEmpty()) {
                result = done;
                haveRoot = true;
            } else {
                stack.last().children.append(done);
            }
            continue;
        }
        // The first '=' splits the name from the value, so a quoted value may itself contain '='.
        const int eq = line.indexOf(QLatin1Char('='));
        // -1 means there is no '=' at all, and 0 means the name is empty, as in "= 5".
        if (eq <= 0) {
            *error = lineError(lineNo, QStringLiteral("expected \"Name = value\", \"object\" or \"end\""));
            return false;
        }
        Property p;
        p.line = lineNo;
        p.name = line.left(eq).trimmed();
        // The name is checked before the open-object test, so a bad name outside any object
        // reports the name rather than the missing object.
        if (p.name.isEmpty() || !std::all_of(p.name.begin(), p.name.end(), isNameChar)) {
            *error = lineError(lineNo, QStringLiteral("bad property name %1").arg(quoted(p.name)));
            return false;
        }
        if (stack.isEmpty()) {
            *error = lineError(lineNo, QStringLiteral("property outside an object"));
            return false;
        }
        const QString rest = line.mid(eq + 1).trimmed();
        if (rest.startsWith(QLatin1Char('"'))) {
            int i = 0;
            QString what;
            if (!readQuoted(rest, i, &p.value, &what)) {
                *error = lineError(lineNo, what);
                return false;
            }
            // Only blanks may follow the closing quote; Name = "a" # note is rejected.
            if (!rest.mid(i).trimmed().isEmpty()) {
                *error = lineError(lineNo, QStringLiteral("text after the closing quote"));
                return false;
            }
            p.quoted = true;
        } else {
            // A bare value must be non-empty and contain no space or quote. "12", "true" and "-1"
            // pass; "two words" fails. Its type is checked only later, by toInt or toBool.
            if (rest.isEmpty() || rest.contains(QLatin1Char(' ')) || rest.contains(QLatin1Char('"'))) {
                *error = lineError(lineNo, QStringLiteral("bad value %1").arg(quoted(rest)));
                return false;
            }
            p.value = rest;
        }
        // Properties keep file order and duplicates; the repeated NumPrefix, IdentPrefix and
        // Keyword lines rely on this.
        stack.last().properties.append(p);
    }
    if (!stack.isEmpty()) {
        *error = lineError(lines.size(), QStringLiteral("\"end\" missing for the object \"%1\" of line %2")
                                             .arg(stack.last().type).arg(stack.last().line));
        return false;
    }
    if (!haveRoot) {
        *error = lineError(lines.size(), QStringLiteral("no object in the file"));
        return false;
    }
    *root = result;
    return true;
}

// Each non-empty line of headerComment becomes a "# " comment line, and empty lines are dropped.
// The text is returned as UTF-8 without a byte order mark; writeFile re-encodes it to the target
// file's format.
QByteArray write(const Object& root, const QString& headerComment)
{
    QString out;
    for (const QString& l : headerComment.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out += QStringLiteral("# ") + l + QLatin1Char('\n');
    writeObject(root, 0, out);
    return out.toUtf8();
}

bool toInt(const Property& p, int* value, QString* error)
{
    bool ok = false;
    const int v = p.value.toInt(&ok);
    // A quoted number is refused even when its text is numeric, so Size = "10" fails while Size =
    // 10 passes. The error names the property.
    if (!ok || p.quoted) {
        *error = lineError(p.line, QStringLiteral("%1 needs a whole number").arg(p.name));
        return false;
    }
    *value = v;
    return true;
}

bool toBool(const Property& p, bool* value, QString* error)
{
    // Accepts only bare, lowercase true and false. "True", 1, or "true" in quotes all give the
    // error.
    if (!p.quoted && (p.value == QLatin1String("true") || p.value == QLatin1String("false"))) {
        *value = p.value == QLatin1String("true");
        return true;
    }
    *error = lineError(p.line, QStringLiteral("%1 needs true or false").arg(p.name));
    return false;
}

bool toText(const Property& p, QString* value, QString* error)
{
    // Only quoted values count as text: Name = abc fails, while Name = "abc" and Name = "" pass.
    if (!p.quoted) {
        *error = lineError(p.line, QStringLiteral("%1 needs a text in double quotes").arg(p.name));
        return false;
    }
    *value = p.value;
    return true;
}

void addText(Object& o, const QString& name, const QString& value)
{
    o.properties.append({name, value, true, 0});
}

void addInt(Object& o, const QString& name, int value)
{
    o.properties.append({name, QString::number(value), false, 0});
}

void addBool(Object& o, const QString& name, bool value)
{
    o.properties.append({name, value ? QStringLiteral("true") : QStringLiteral("false"), false, 0});
}

LoadResult<Object> readFile(const QString& path)
{
    LoadResult<Object> r;
    const UserFileBytes file = readUserFileBytes(path);
    if (!file.ok) {
        // The file could not be read; r.value stays default-constructed.
        r.status = LoadStatus::CannotOpen;
        r.error = QStringLiteral("Cannot open \"%1\": %2").arg(path, file.error);
        return r;
    }
    const QByteArray& bytes = file.bytes;
    QString what;
    // parse leaves r.value untouched when it fails, so a Damaged result carries a default Object.
    if (!parse(bytes, &r.value, &what)) {
        r.status = LoadStatus::Damaged;
        // The message is the quoted path followed by parse's "line N: ..." text.
        r.error = QStringLiteral("\"%1\", %2").arg(path, what);
        return r;
    }
    r.status = LoadStatus::Ok;
    return r;
}

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    // The message is cleared first, so a declined encoding question returns false with an empty
    // message, which tells it apart from a write failure.
    if (error)
        error->clear();
    // The file keeps the encoding and the byte order mark it has; a text its encoding cannot hold is
    // the user's question first (No writes nothing).
    TextFileFormat format;
    // A file that cannot be read, such as one not yet created, leaves format default-constructed.
    if (const UserFileBytes old = readUserFileBytes(path); old.ok)
        format = decodeUserText(old.bytes).format;
    // data is decoded as UTF-8 here and is then re-encoded in the file's own format.
    const QString text = QString::fromUtf8(data);
    // confirmSaveEncoding receives format by pointer and may change it before the encode below.
    if (!confirmSaveEncoding(QFileInfo(path).fileName(), text, &format))
        return false;
    // writeUserFile reports success with an empty reason.
    if (const QString reason = writeUserFile(path, encodeUserText(text, format)); !reason.isEmpty()) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, reason);
        return false;
    }
    return true;
}

} // namespace ObjectText

bool SyntaxFiles::isFactory(const char* name)
{
    // Compares characters, not pointers, so a name from a different string with the same text also
    // matches. The comparison is case-sensitive.
    const QLatin1String n(name);
    return n == QLatin1String(FactoryScheme) || n == QLatin1String(FactoryTextStyles)
        || n == QLatin1String(FactoryCodeTemplates);
}

QString SyntaxFiles::path(const QString& programFolder, const char* name)
{
    QString folder = programFolder;
    // A '/' is added only when missing. An empty programFolder gives "/Syntax/perl.sch".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QStringLiteral("Syntax/") + QString::fromLatin1(name);
}

// ---- the scheme file ----

namespace {

using namespace ObjectText;

// Pairs a property name with a pointer to an int, bool or QString member of T. The member's type
// alone selects addInt/addBool/addText on write and toInt/toBool/toText on read.
template <class T>
struct Field {
    const char* name;
    std::variant<int T::*, bool T::*, QString T::*> member;
};

// The order of this table is the order in which properties are written inside a Block. Renaming an
// entry makes the reader skip that property in existing files, which leaves the block's default
// value in place.
const Field<SyntaxBlock> kBlockFields[] = {
    {"Name", &SyntaxBlock::name},
    {"ID", &SyntaxBlock::id},
    {"CaseSensitive", &SyntaxBlock::caseSensitive},
    {"UseMetaSymbol", &SyntaxBlock::useMetaSymbol},
    {"MetaSymbol", &SyntaxBlock::metaSymbol},
    {"UseMetaToWrapLines", &SyntaxBlock::useMetaToWrapLines},
    {"FIText", &SyntaxBlock::fiText},
    {"FIIntNum", &SyntaxBlock::fiIntNum},
    {"FIFloatNum", &SyntaxBlock::fiFloatNum},
    {"FIHexNum", &SyntaxBlock::fiHexNum},
    {"FISymbol", &SyntaxBlock::fiSymbol},
    {"FIIdentifier", &SyntaxBlock::fiIdentifier},
    {"UseSymbols", &SyntaxBlock::useSymbols},
    {"UseComments", &SyntaxBlock::useComments},
    {"UseSingleLineComments", &SyntaxBlock::useSingleLineComments},
    {"UseStrings", &SyntaxBlock::useStrings},
    {"UseSingleLineStrings", &SyntaxBlock::useSingleLineStrings},
    {"UseNumbers", &SyntaxBlock::useNumbers},
    {"UsePrefixedNumbers", &SyntaxBlock::usePrefixedNumbers},
    {"UsePrefixedIdentifiers", &SyntaxBlock::usePrefixedIdentifiers},
    {"UseKeywords", &SyntaxBlock::useKeywords},
    {"FirstIdentChars", &SyntaxBlock::firstIdentChars},
};

// FontStyle is not in this table: readAttr and schemeToText handle it separately, because it is
// converted through FontStyle's own text form.
const Field<AttrItem> kAttrFields[] = {
    {"FontID", &AttrItem::fontId},
    {"GlobalAttrID", &AttrItem::globalAttrId},
    {"BlockID", &AttrItem::blockId},
    {"FontName", &AttrItem::fontName},
    {"FontHeight", &AttrItem::fontHeight},
    {"FontColor", &AttrItem::fontColor},
    {"BackColor", &AttrItem::backColor},
    {"UseDefFont", &AttrItem::useDefFont},
    {"UseDefBack", &AttrItem::useDefBack},
};

const Field<Delimiter> kDelimiterFields[] = {
    {"Open", &Delimiter::open},
    {"Close", &Delimiter::close},
    {"FontID", &Delimiter::fontId},
};

// Maps a delimiter child object's type to the SyntaxBlock list that holds it. The order of
// kDelimiterLists decides the order in which those children are written.
struct DelimiterList {
    const char* type;
    QList<Delimiter> SyntaxBlock::*member;
};

const DelimiterList kDelimiterLists[] = {
    {"BlockDelimiter", &SyntaxBlock::blockDelimiters},
    {"CommentDelimiter", &SyntaxBlock::commentDelimiters},
    {"SingleLineCommentDelimiter", &SyntaxBlock::singleLineCommentDelimiters},
    {"StringDelimiter", &SyntaxBlock::stringDelimiters},
    {"SingleLineStringDelimiter", &SyntaxBlock::singleLineStringDelimiters},
};

template <class T, size_t N>
void writeFields(Object& o, const T& value, const Field<T> (&fields)[N])
{
    // std::visit selects the active member pointer, and if constexpr on that member's type selects
    // the builder. A bool member becomes a bare true/false line, and a QString member becomes a
    // quoted one.
    for (const Field<T>& f : fields) {
        const QString name = QString::fromLatin1(f.name);
        std::visit([&](auto member) {
            using M = std::remove_cvref_t<decltype(value.*member)>;
            if constexpr (std::is_same_v<M, int>) addInt(o, name, value.*member);
            else if constexpr (std::is_same_v<M, bool>) addBool(o, name, value.*member);
            else addText(o, name, value.*member);
        }, f.member);
    }
}

// 1: read, 0: not a field of this list, -1: a field with a bad value.
template <class T, size_t N>
int readField(const Property& p, T& value, const Field<T> (&fields)[N], QString* error)
{
    for (const Field<T>& f : fields) {
        // The first table entry with the exact property name wins. A property that appears twice
        // is read twice, so its last value stays.
        if (p.name != QLatin1String(f.name)) continue;
        bool ok = std::visit([&](auto member) {
            using M = std::remove_cvref_t<decltype(value.*member)>;
            if constexpr (std::is_same_v<M, int>) return toInt(p, &(value.*member), error);
            else if constexpr (std::is_same_v<M, bool>) return toBool(p, &(value.*member), error);
            else return toText(p, &(value.*member), error);
        }, f.member);
        // Maps the typed read's result to the 1 / -1 convention; 0 below means no entry has this
        // name.
        return ok ? 1 : -1;
    }
    return 0;
}

template <class T, size_t N>
bool readObject(const Object& o, T& value, const Field<T> (&fields)[N], QString* error)
{
    // Unknown properties are skipped. The read stops at the first bad value with *error set,
    // leaving value partly filled.
    for (const Property& p : o.properties)
        if (readField(p, value, fields, error) < 0) return false;
    return true;
}

bool readBlock(const Object& o, SyntaxBlock& b, QString* error)
{
    // Starts from a default block, so missing properties keep their defaults and nothing from the
    // caller's b survives.
    b = SyntaxBlock();
    for (const Property& p : o.properties) {
        const int r = readField(p, b, kBlockFields, error);
        if (r < 0) return false;
        // Names outside kBlockFields fall through; only NumPrefix and IdentPrefix are taken, and
        // any other name is ignored.
        if (r > 0) continue;
        QString text;
        // Each line appends one prefix, in file order.
        if (p.name == QLatin1String("NumPrefix") || p.name == QLatin1String("IdentPrefix")) {
            if (!toText(p, &text, error)) return false;
            (p.name == QLatin1String("NumPrefix") ? b.numPrefixes : b.identPrefixes).append(text);
        }
    }
    for (const Object& c : o.children) {
        // Reads a KeywordSet inline: Name, FontID and any number of Keyword lines. Other
        // properties are ignored, and a set with no keywords is still appended.
        if (c.type == QLatin1String("KeywordSet")) {
            KeywordSet set;
            for (const Property& p : c.properties) {
                QString text;
                if (p.name == QLatin1String("Name")) {
                    if (!toText(p, &set.name, error)) return false;
                } else if (p.name == QLatin1String("FontID")) {
                    if (!toInt(p, &set.fontId, error)) return false;
                } else if (p.name == QLatin1String("Keyword")) {
                    if (!toText(p, &text, error)) return false;
                    set.keywords.append(text);
                }
            }
            b.keywordSets.append(set);
            continue;
        }
        // A child whose type is neither KeywordSet nor any delimiter list type is skipped.
        for (const DelimiterList& list : kDelimiterLists) {
            if (c.type != QLatin1String(list.type)) continue;
            Delimiter d;
            if (!readObject(c, d, kDelimiterFields, error)) return false;
            // This check runs after the property reads. The error gives the object's own line,
            // because a missing Open property has no line of its own.
            if (d.open.isEmpty()) {
                *error = QStringLiteral("line %1: %2 without an opening text").arg(c.line).arg(c.type);
                return false;
            }
            (b.*list.member).append(d);
        }
    }
    return true;
}

bool readAttr(const Object& o, AttrItem& a, QString* error)
{
    a = AttrItem();
    if (!readObject(o, a, kAttrFields, error)) return false;
    // FontStyle is read after the table fields. Its text must be known to FontStyle::fromText, and
    // a repeated FontStyle keeps its last value.
    for (const Property& p : o.properties) {
        if (p.name != QLatin1String("FontStyle")) continue;
        QString text;
        if (!toText(p, &text, error)) return false;
        if (!FontStyle::fromText(text, &a.fontStyle)) {
            *error = QStringLiteral("line %1: unknown font style %2").arg(p.line).arg(quoted(text));
            return false;
        }
    }
    return true;
}

} // namespace

// Writes Name and SyntaxVersion, then one Block per syntax block (table fields, then prefixes,
// then delimiter children in kDelimiterLists order, then keyword sets), then one Attr per
// font-table item. The readers dispatch on object type, so only the order within each list matters
// when reading back.
QByteArray schemeToText(const SyntaxScheme& scheme)
{
    Object root;
    root.type = QStringLiteral("Scheme");
    addText(root, QStringLiteral("Name"), scheme.name);
    addInt(root, QStringLiteral("SyntaxVersion"), scheme.syntaxVersion);
    for (const SyntaxBlock& b : scheme.syntaxBlocks) {
        Object ob;
        ob.type = QStringLiteral("Block");
        writeFields(ob, b, kBlockFields);
        for (const QString& p : b.numPrefixes) addText(ob, QStringLiteral("NumPrefix"), p);
        for (const QString& p : b.identPrefixes) addText(ob, QStringLiteral("IdentPrefix"), p);
        for (const DelimiterList& list : kDelimiterLists) {
            for (const Delimiter& d : b.*list.member) {
                Object od;
                od.type = QString::fromLatin1(list.type);
                writeFields(od, d, kDelimiterFields);
                ob.children.append(od);
            }
        }
        for (const KeywordSet& set : b.keywordSets) {
            Object ok;
            ok.type = QStringLiteral("KeywordSet");
            addText(ok, QStringLiteral("Name"), set.name);
            addInt(ok, QStringLiteral("FontID"), set.fontId);
            for (const QString& w : set.keywords) addText(ok, QStringLiteral("Keyword"), w);
            ob.children.append(ok);
        }
        root.children.append(ob);
    }
    for (const AttrItem& a : scheme.fontTable) {
        Object oa;
        oa.type = QStringLiteral("Attr");
        writeFields(oa, a, kAttrFields);
        // FontStyle follows the table fields as its text form, which readAttr converts back with
        // FontStyle::fromText.
        addText(oa, QStringLiteral("FontStyle"), a.fontStyle.toText());
        root.children.append(oa);
    }
    return write(root, QStringLiteral("Norvane highlighting scheme"));
}

static bool schemeFromObject(const Object& root, SyntaxScheme* scheme, QString* error)
{
    // The root must be of type Scheme. Below, unknown root properties and child types are skipped.
    if (root.type != QLatin1String("Scheme")) {
        *error = QStringLiteral("line %1: expected \"object Scheme\", found \"object %2\"")
                     .arg(root.line).arg(root.type);
        return false;
    }
    SyntaxScheme s;
    for (const Property& p : root.properties) {
        if (p.name == QLatin1String("Name")) {
            if (!toText(p, &s.name, error)) return false;
        } else if (p.name == QLatin1String("SyntaxVersion")) {
            if (!toInt(p, &s.syntaxVersion, error)) return false;
        }
    }
    for (const Object& c : root.children) {
        if (c.type == QLatin1String("Block")) {
            SyntaxBlock b;
            if (!readBlock(c, b, error)) return false;
            s.syntaxBlocks.append(b);
        } else if (c.type == QLatin1String("Attr")) {
            AttrItem a;
            if (!readAttr(c, a, error)) return false;
            s.fontTable.append(a);
        }
    }
    *scheme = s;
    return true;
}

bool schemeFromText(const QByteArray& text, SyntaxScheme* scheme, QString* error)
{
    Object root;
    // Both stages give "line N: ..." errors without a path. Because of the short-circuit, the
    // mapping runs only on text that parsed.
    return parse(text, &root, error) && schemeFromObject(root, scheme, error);
}

LoadResult<SyntaxScheme> loadScheme(const QString& path)
{
    LoadResult<SyntaxScheme> r;
    const LoadResult<Object> file = readFile(path);
    r.status = file.status;
    r.error = file.error;
    // CannotOpen, or Damaged from parse, passes through with readFile's message, which already
    // names the path.
    if (!file.ok()) return r;
    QString what;
    // Mapping errors get the path prefix here, since readFile adds it only to parse errors.
    if (!schemeFromObject(file.value, &r.value, &what)) {
        r.status = LoadStatus::Damaged;
        r.error = QStringLiteral("\"%1\", %2").arg(path, what);
        // A damaged result carries an empty scheme rather than a partly read one.
        r.value = SyntaxScheme();
    }
    return r;
}

bool saveScheme(const QString& path, const SyntaxScheme& scheme, QString* error)
{
    // The scheme is turned into text first; the encoding question and the write happen in
    // writeFile.
    return writeFile(path, schemeToText(scheme), error);
}

} // namespace nv
