#pragma once
// The one table of stored settings: every key and value with its default, how the default is computed,
// how the start-up read treats it, who reads and writes it and the IdeSettings member that holds it in
// memory. The start-up read (LoadSettings), the exit write (SaveExitSettings), the Options command and
// the Options dialog's "Default" all take their keys, defaults and conversions from here: a stored
// setting is written down once, as its row, and named elsewhere by its SettingId.
// Keys are store paths below the product key ("\View\Perl").
#include <QString>
#include <functional>
#include <vector>

namespace nv {

struct IdeSettings;
class SettingsStore;
enum class EditorFlag : int;

// The rows the program names. A family has one id per row, in order (Ed1 .. Ed5, Op1 .. Op18, the user's
// variables' names and values 1 .. 9); editorNumberSetting and the others give the id of a member.
enum class SettingId : int {
    None,           // a row no code names (its owner reads and writes it by itself)
    // "\View\Perl"
    PAs, Exe, Doc, New, Debugger, OS, DInt,
    // "\View\Editor"
    Ed1, Ed5 = Ed1 + 4,
    Op1, Op18 = Op1 + 17,
    // "\View\Font"
    Font, Size, EdColor,
    // the menu-held values
    Out, Full, St, SetByAS, Set,
    Set0, Set9 = Set0 + 9,            // the recent execution directories as the exit write stores them
    // "\EditorDir": the export dialogs' folders (the exit write's, held by the export commands)
    Save4, Save5,
    // "\Run", "\Database", "\Tips", "\Perl\EnvVar"
    Warn, MySqlStart, MySqlStop, DTip,
    EnvName1, EnvName9 = EnvName1 + 8,
    EnvValue1, EnvValue9 = EnvValue1 + 8,
    Count
};

SettingId editorNumberSetting(int i);      // Ed<i>, i = 1 .. 5
SettingId editorFlagSetting(int n);        // Op<n>, n = 1 .. 18
SettingId editorFlagSetting(EditorFlag flag);
SettingId userEnvNameSetting(int i);       // Opt<i>K, i = 1 .. 9
SettingId userEnvValueSetting(int i);      // Opt<i>V, i = 1 .. 9
SettingId recentDirectorySetting(int i);   // Set<i>, i = 0 .. 9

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
    SettingId id = SettingId::None;
    // The member that holds the value in memory: the stored text into it (the start-up read), and the
    // text to store from it (the Options command, the exit write). Unset for a row no member holds.
    std::function<void(IdeSettings&, const QString&)> toMember;
    std::function<QString(const IdeSettings&)> fromMember;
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
// The row of id (not SettingId::None or Count).
const SettingRow& settingRow(SettingId id);
// The default of a row ("" for DefaultKind::None).
QString settingDefault(const SettingRow& row, const DefaultContext& context);
QString settingDefault(SettingId id, const DefaultContext& context);

// Writes the text of row id (from its member, or the given text) under the row's key and name. Throws
// SettingsError as the store does; the key is not opened here.
void writeSetting(SettingsStore& store, SettingId id, const IdeSettings& settings);
void writeSetting(SettingsStore& store, SettingId id, const QString& text);

} // namespace nv
