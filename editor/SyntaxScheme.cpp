/*
 * Defines the text form of font styles, colour text with a window-colour fallback, the expansion
 * of identifier-start character sets, point sizes of font items, and the two built-in Perl
 * schemes. builtinPerlScheme builds one syntax block from fixed comma-separated keyword lists,
 * plus a font table whose item IDs that block's delimiters and keyword sets refer to.
 * builtinScriptWindowScheme copies that scheme and edits its words and colours in place by list
 * position. Colours stay as text here and become QColor only through colorFromText.
 */
#include "editor/SyntaxScheme.h"

#include "editor/VclColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace nv {

// Words come in the fixed order bold, italic, underline, strikeout, each at most once, so every
// style has exactly one text; the plain style gives an empty string.
QString FontStyle::toText() const
{
    QStringList words;
    if (bold) words << QStringLiteral("bold");
    if (italic) words << QStringLiteral("italic");
    if (underline) words << QStringLiteral("underline");
    if (strikeOut) words << QStringLiteral("strikeout");
    return words.join(QLatin1Char(' '));
}

// Parses into a local copy first, so *style is written only when every word is known. An empty or
// all-space text yields the plain style and true. Words match case-sensitively and repeats are
// harmless: "bold  bold" gives bold only.
bool FontStyle::fromText(const QString& text, FontStyle* style)
{
    FontStyle s;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& w : words) {
        if (w == QLatin1String("bold")) s.bold = true;
        else if (w == QLatin1String("italic")) s.italic = true;
        else if (w == QLatin1String("underline")) s.underline = true;
        else if (w == QLatin1String("strikeout")) s.strikeOut = true;
        else return false;
    }
    *style = s;
    return true;
}

// Sets all four flags, so a flag that is off is cleared on the font as well.
void FontStyle::applyTo(QFont& font) const
{
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
}

// Falls back to the window colour for text that is no colour, and also for "clDefault", whose
// integer maps to an invalid QColor.
QColor colorFromText(const QString& text)
{
    bool ok = false;
    const QColor c = VclColors::fromName(text.trimmed(), &ok);
    if (ok && c.isValid()) return c;
    return VclColors::fromName(QStringLiteral("clWindow"));
}

// Clears all 256 entries, then walks the Latin-1 bytes. A byte followed by '-' and one more byte
// marks the inclusive range between them, so "a-z" marks 'a' through 'z'; any other byte marks
// itself. A trailing "a-" is taken as two single characters, and a range whose end comes before
// its start marks nothing.
void SyntaxBlock::firstIdentTable(bool table[256]) const
{
    for (int i = 0; i < 256; ++i) table[i] = false;
    const QByteArray s = firstIdentChars.toLatin1();
    for (int i = 0; i < s.size(); ++i) {
        const unsigned char from = static_cast<unsigned char>(s[i]);
        if (i + 2 < s.size() && s[i + 1] == '-') {
            const unsigned char to = static_cast<unsigned char>(s[i + 2]);
            for (int c = from; c <= to; ++c) table[c] = true;
            i += 2;
        } else {
            table[from] = true;
        }
    }
}

// A negative height is pixels at 96 per inch: -13 gives 13*72/96 = 9.75, rounded to 10 points. A
// positive height is already in points, and zero falls back to 10.
int AttrItem::pointSize() const
{
    if (fontHeight < 0) return int(std::lround(-fontHeight * 72.0 / 96.0));
    return fontHeight > 0 ? fontHeight : 10;
}

// Searches by font ID, not by position, and the first match wins. IDs may leave gaps: the built-in
// Perl table has no 12, so its ID 13 sits at position 12.
int SyntaxScheme::indexOfFontId(int fontId) const
{
    for (int i = 0; i < fontTable.size(); ++i)
        if (fontTable[i].fontId == fontId) return i;
    return -1;
}

namespace {

// Splits on commas only, so entries keep any spaces, and an empty entry would survive as an empty
// keyword.
QStringList words(const char* commaSeparated)
{
    return QString::fromLatin1(commaSeparated).split(QLatin1Char(','));
}

const char* const kReserved =
    "and,cmp,continue,do,else,elsif,eq,for,foreach,ge,goto,gt,if,last,le,lt,my,ne,next,not,or,"
    "package,return,sub,switch,unless,until,use,while,xor,redo";

const char* const kReserved2 =
    "abs,accept,alarm,atan2,bind,binmode,bless,caller,chdir,chmod,chomp,chop,chown,chr,chroot,"
    "close,closedir,connect,cos,crypt,dbmclose,dbmopen,defined,delete,die,dump,each,endgrent,"
    "endhostent,endnetent,endprotoent,endpwent,endservent,eof,eval,exec,exists,exit,exp,fcntl,"
    "fileno,flock,fork,format,formline,getc,getgrent,getgrgid,getgrnam,gethostbyaddr,"
    "gethostbyname,gethostent,getlogin,getnetbyaddr,getnetbyname,getnetent,getpeername,getpgrp,"
    "getppid,getprgp,getpriority,getprotobyname,getprotobynumber,getprotoent,getpwent,getpwnam,"
    "getpwuid,getservbyname,getservbyport,getservent,getsockname,getsockopt,glob,gmtime,grep,hex,"
    "import,index,int,ioctl,join,keys,kill,lc,lcfirst,length,link,listen,localtime,log,lstat,map,"
    "mkdir,msgctl,msgget,msgrcv,msgsnd,no,oct,open,opendir,ord,pack,pipe,pop,pos,print,printf,"
    "prototype,push,quotemeta,rand,read,readdir,readline,readlink,readpipe,recv,ref,rename,reset,"
    "lock,reverse,rewinddir,rindex,rmdir,scalar,seek,seekdir,select,semctl,semget,semop,send,"
    "setgrent,sethostent,setnetent,setpgrp,setpriority,setprotoent,setpwent,setservent,"
    "setsockopt,shift,shmctl,shmget,shmread,shmwrite,shutdown,sin,sleep,socket,socketpair,sort,"
    "splice,split,sprintf,sqrt,srand,stat,study,substr,symlink,syscall,sysopen,sysread,sysseek,"
    "system,syswrite,tell,telldir,tie,tied,time,times,truncate,uc,ucfirst,umask,undef,unlink,"
    "unpack,unshift,untie,utime,values,vec,wait,waitpid,wantarray,warn,write,require,local,our";

const char* const kReserved3 = "m,q,qq,qr,qw,qx,s,tr,y";

const char* const kReserved4 =
    "$',$-,$!,$#,$$,$%,$&,$(,$),$*,$.,$/,$:,$;,$?,$@,$[,$\\,$],$^,$^A,$^C,$^D,$^E,$^F,$^H,$^I,"
    "$^L,$^M,$^O,$^P,$^R,$^S,$^T,$^V,$^W,$^X,$_,$`,$``,${^WARNING_BITS},${^WIDE_SYSTEM_CALLS},"
    "$|,$~,$+,$<,$=,$>,$0,$1,$2,$3,$4,$5,$6,$7,$8,$9,$ACCUMULATOR,$ARG,$ARGV,$BASETIME,"
    "$CHILD_ERROR,$COMPILING,$DEBUGGING,$EFFECTIVE_GROUP_ID,$EFFECTIVE_USER_ID,$EGID,$ENV,"
    "$ERRNO,$EUID,$EVAL_ERROR,$EXCEPTIONS_BEING_CAUGHT,$EXECUTABLE_NAME,$EXTENDED_OS_ERROR,"
    "$FORMAT_FORMFEED,$FORMAT_LINE_BREAK_CHARACTERS,$FORMAT_LINES_LEFT,$FORMAT_LINES_PER_PAGE,"
    "$FORMAT_NAME,$FORMAT_PAGE_NUMBER,$FORMAT_TOP_NAME,$GID,$INPLACE_EDIT,$INPUT_LINE_NUMBER,"
    "$INPUT_RECORD_SEPARATOR,$LAST_PAREN_MATCH,$LAST_REGEXP_CODE_RESULT,$LIST_SEPARATOR,$MATCH,"
    "$MULTILINE_MATCHING,$NR,$OFMT,$OFS,$ORS,$OS_ERROR,$OSNAME,$OUTPUT_AUTOFLUSH,"
    "$OUTPUT_FIELD_SEPARATOR,$OUTPUT_RECORD_SEPARATOR,$PERL_VERSION,$PERLDB,$PID,$POSTMATCH,"
    "$PREMATCH,$PROCESS_ID,$PROGRAM_NAME,$REAL_GROUP_ID,$REAL_USER_ID,$RS,$SIG,"
    "$SUBSCRIPT_SEPARATOR,$SUBSEP,$SYSTEM_FD_MAX,$UID,$WARNING,%^H,%ENV,%INC,%SIG,@-,@_,@+,"
    "@ARGV,@INC,ARGV,DATA,STDERR,STDIN,STDOUT";

// Fields not passed keep AttrItem's defaults, including the face, height, block ID and both
// use-default flags.
AttrItem attr(int fontId, const char* globalId, const char* colour, FontStyle style = {},
              const char* back = "clWindow")
{
    AttrItem a;
    a.fontId = fontId;
    a.globalAttrId = QString::fromLatin1(globalId);
    a.fontColor = QString::fromLatin1(colour);
    a.fontStyle = style;
    a.backColor = QString::fromLatin1(back);
    return a;
}

SyntaxBlock perlBlock()
{
    SyntaxBlock b;
    // An empty close text makes '#' comments run to the line end. The numbers 4 to 7 here, and
    // those in keywordSets below, are font IDs that must exist in builtinPerlScheme's table.
    b.singleLineCommentDelimiters = {{QStringLiteral("#"), QString(), 4}};
    b.singleLineStringDelimiters = {{QStringLiteral("\""), QStringLiteral("\""), 5},
                                    {QStringLiteral("'"), QStringLiteral("'"), 6},
                                    {QStringLiteral("`"), QStringLiteral("`"), 7}};
    b.numPrefixes = {QStringLiteral("0x"), QStringLiteral("0b"), QStringLiteral("-")};
    b.identPrefixes = {QStringLiteral("$"), QStringLiteral("@"), QStringLiteral("%")};
    b.firstIdentChars = QStringLiteral("!$-&)-;=-_a-~");
    b.keywordSets = {{QStringLiteral("reserved"), 8, words(kReserved)},
                     {QStringLiteral("reserved2"), 10, words(kReserved2)},
                     {QStringLiteral("reserved3"), 13, words(kReserved3)},
                     {QStringLiteral("reserved4"), 14, words(kReserved4)}};
    return b;
}

} // namespace

SyntaxScheme builtinPerlScheme()
{
    const FontStyle none;
    const FontStyle bold{true, false, false, false};
    const FontStyle italic{false, true, false, false};
    SyntaxScheme s;
    s.name = QStringLiteral("Perl");
    s.syntaxVersion = 3;
    s.syntaxBlocks = {perlBlock()};
    // IDs 0 to 11 sit at positions 0 to 11, with 13 and 14 after them; builtinScriptWindowScheme
    // relies on this when it edits items by position.
    s.fontTable = {
        attr(0, "Whitespace", "clBlack"),
        attr(1, "Integer", "clGreen"),
        attr(2, "Float", "clGreen"),
        attr(3, "Integer", "clGreen"),
        attr(4, "Comment", "clGray", italic),
        attr(5, "String", "clMaroon"),
        attr(6, "String", "clNavy", none, "clScrollBar"),
        attr(7, "String", "clBlack", none, "clRed"),
        attr(8, "Reserved words", "clPurple", bold),
        attr(9, "Delimiters", "clBlack"),
        attr(10, "Script ResWord", "clBlack", bold),
        attr(11, "Whitespace", "clBlack"),
        attr(13, "Script ResWord", "clTeal", bold),
        attr(14, "Script ResWord", "clNavy", bold),
    };
    return s;
}

// Edits the copy by list position: keyword set 0 is "reserved", set 1 is "reserved2", and
// font-table positions 1 to 7 hold IDs 1 to 7.
SyntaxScheme builtinScriptWindowScheme()
{
    SyntaxScheme s = builtinPerlScheme();
    QList<KeywordSet>& sets = s.syntaxBlocks[0].keywordSets;
    sets[0].keywords.removeAll(QStringLiteral("redo"));
    QStringList& fn = sets[1].keywords;
    // Moves "redo" to just after "recv" in the second set; if "recv" were absent, indexOf's -1
    // would put it first.
    fn.insert(fn.indexOf(QStringLiteral("recv")) + 1, QStringLiteral("redo"));
    for (const char* w : {"lock", "require", "local", "our"}) fn.removeAll(QString::fromLatin1(w));
    for (int i : {1, 2, 3}) s.fontTable[i].fontColor = QStringLiteral("clBlue");
    s.fontTable[4].fontColor = QStringLiteral("clGreen");
    for (int i : {6, 7}) {
        s.fontTable[i].fontColor = QStringLiteral("clMaroon");
        s.fontTable[i].backColor = QStringLiteral("clWindow");
    }
    return s;
}

} // namespace nv
