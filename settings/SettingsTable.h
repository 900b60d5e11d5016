#pragma once
// The one table of stored settings: every key and value with its default, how the default is computed,
// how the start-up read treats it and who reads and writes it. The start-up read (LoadSettings), the exit
// write (SaveExitSettings) and the Options dialog's "Default" all take their defaults from here.
// Keys are store paths below the product key ("\View\Perl").
#include <QString>
#include <vector>

namespace nv {

// The address of the maker's web site (Help menu links, the HTTP_REFERER default).
inline constexpr char MakerWebAddress[] = "http://www.norvane.example/";

enum class DefaultKind {
    None,              // no default is ever written
    Fixed,             // the row's text
    OsCode,            // the current OsCode in decimal
    DIntByOsCode,      // "1" when OsCode is 6 or 7, else "8"
    MySqlStart,        // the server start command (one Linux command for every OsCode)
    ExecutableFolder,  // the executable's folder
    ScriptsFolder,     // ProgramFolder + "/Scripts"
};

// How the start-up read treats a row (rows it does not read are NotAtStartup).
enum class ReadRule {
    NotAtStartup,
    Plain,             // read; empty -> default written and used
    FileTypes,         // Plain, then the file-type registration when "Icons" exists and the value is "t"
    KeyOnly,           // the key is made to exist; nothing is read
    ProgramFolder,     // "\Start" Path: the program-folder rule
    OsCode,            // "\View\Perl" OS: rewritten whenever it differs from the current code
    DInt,              // reset to its default when OS was empty or different
    ExecutionDirectory,// "\View\Dir" Set: "-" or empty -> Scripts folder, also written as Set0
    RecentDirectory,   // "\View\Dir" Set0 .. Set9: empty -> "-" written, empty in memory
    IconBack,          // "\IconBack": only with "Icons" and PAs; kept once from PreviousFileTypes
};

enum SettingUse : unsigned {
    UseStartupRead = 0x1,    // read by the start-up read
    UseExitWrite = 0x2,      // written by the exit write
    UseOptions = 0x4,        // shown and written by the Options dialog (its "Default" button)
};

struct SettingRow {
    QString key;             // "\View\Perl"
    QString name;            // "Exe"; empty for a KeyOnly row
    QString def;             // the default text for DefaultKind::Fixed
    DefaultKind kind = DefaultKind::Fixed;
    ReadRule rule = ReadRule::NotAtStartup;
    unsigned use = 0;
    QString owner;           // who gives the value its behaviour and writes it besides the default
};

// What a computed default depends on.
struct DefaultContext {
    int osCode = 0;
    QString executableFolder;   // without a trailing '/'
    QString programFolder;      // without a trailing '/'
};

// Every row; the rows of the start-up read come first, in the order of reading.
const std::vector<SettingRow>& settingsTable();
// The row of key/name, or nullptr.
const SettingRow* findSetting(const QString& key, const QString& name);
// The default of a row ("" for DefaultKind::None).
QString settingDefault(const SettingRow& row, const DefaultContext& context);
// The default of key/name ("" when there is no such row or it has no default).
QString settingDefault(const QString& key, const QString& name, const DefaultContext& context);

} // namespace nv
