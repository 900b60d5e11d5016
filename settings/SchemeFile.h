#pragma once
// The text format of the Syntax files ("perl.sch", "perl.rgb", "perl.ctm" and their factory
// copies) and the scheme file's read and write.
//
// The format: one object per "object <Type>" ... "end" block, one property per line as
// "Name = value"; a text value is in double quotes with "\\", "\"" and "\xHH" escapes; numbers
// and true/false stand bare. A property may repeat (one keyword or code line per line), which
// keeps the files readable and their diffs small. Lines starting with "#" are comments.
#include "editor/SyntaxScheme.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nv {

enum class LoadStatus { Ok, CannotOpen, Damaged };

// What a load gives: the value, or why there is none. error names the file (and for a damaged
// file the line).
template <class T>
struct LoadResult {
    LoadStatus status = LoadStatus::CannotOpen;
    T value{};
    QString error;
    bool ok() const { return status == LoadStatus::Ok; }
};

namespace ObjectText {

struct Property {
    QString name;
    QString value;  // unquoted, unescaped
    bool quoted = false;
    int line = 0;
};

struct Object {
    QString type;
    int line = 0;
    QList<Property> properties;
    QList<Object> children;
};

// Objects nest at most this deep; deeper text is damaged.
inline constexpr int MaxNesting = 64;

// Parses text into its root object. False with *error ("line N: what") for damaged text. Text that
// is not valid UTF-8 is read as Windows-1252.
bool parse(const QByteArray& text, Object* root, QString* error);
QByteArray write(const Object& root, const QString& headerComment);

// Text of a file as an error message quotes it: in double quotes, its control characters (what a
// binary file decodes to) written as "\xHH" escapes, and cut after MaxQuoted characters with "...".
inline constexpr int MaxQuoted = 60;
QString quoted(const QString& text);

// Typed reads of a property, with "line N: ..." errors.
bool toInt(const Property& p, int* value, QString* error);
bool toBool(const Property& p, bool* value, QString* error);
bool toText(const Property& p, QString* value, QString* error);

// Builders for the writer.
void addText(Object& o, const QString& name, const QString& value);
void addInt(Object& o, const QString& name, int value);
void addBool(Object& o, const QString& name, bool value);

// Reads a whole file: CannotOpen when it cannot be read, Damaged with "<path>, line N: ..."
// when parse fails.
LoadResult<Object> readFile(const QString& path);
// Writes atomically (a damaged half-written file never replaces a good one). data is UTF-8; the file
// keeps the encoding and the byte order mark it has (a Windows-1252 file stays so). When the text holds
// a character that encoding cannot hold, the user is asked first (confirmSaveEncoding); on No nothing
// is written and false comes back with *error empty. A failure gives false with *error.
bool writeFile(const QString& path, const QByteArray& data, QString* error);

} // namespace ObjectText

// The six files of the program folder's "Syntax" folder.
namespace SyntaxFiles {
inline constexpr const char* Scheme = "perl.sch";
inline constexpr const char* TextStyles = "perl.rgb";
inline constexpr const char* CodeTemplates = "perl.ctm";
inline constexpr const char* FactoryScheme = "perld.sch";
inline constexpr const char* FactoryTextStyles = "perld.rgb";
inline constexpr const char* FactoryCodeTemplates = "perld.ctm";
// True for the three factory files.
bool isFactory(const char* name);
// programFolder + "/Syntax/" + name (with or without a trailing "/" on the folder).
QString path(const QString& programFolder, const char* name);
} // namespace SyntaxFiles

// Reads a scheme file into a fresh scheme. Properties and objects the reader does not know are
// skipped. The target of the caller is replaced only when this succeeded.
LoadResult<SyntaxScheme> loadScheme(const QString& path);
// Written through ObjectText::writeFile: false with *error empty when the user declined the encoding question.
bool saveScheme(const QString& path, const SyntaxScheme& scheme, QString* error = nullptr);

// The file text of a scheme, and a scheme from text ("line N: ..." errors, no path).
QByteArray schemeToText(const SyntaxScheme& scheme);
bool schemeFromText(const QByteArray& text, SyntaxScheme* scheme, QString* error);

} // namespace nv
