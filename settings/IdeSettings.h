#pragma once
// The settings held in memory after start-up: what the start-up read fills (LoadSettings), what the
// Options dialog, the View toggles and the exit write (SaveExitSettings) work on. Members are named
// after the stored value they come from.
#include "settings/DebuggerChoice.h"

#include <QString>
#include <QStringList>
#include <array>

namespace nv {

// The settings that live in the main window's menus (saving format, full screen, theme, the Execution
// Directory submenu). The menus mirror this struct: they are set from it after the start-up read and
// written back into it before the exit write.
struct MenuSettings {
    enum class SavingFormat { Windows, Unix, Mac };      // Windows1 / Unix1 / Mac1
    enum class Theme { Default, OfficeXP, Stripes };      // TBXItem28 "&Office 2000" / TBXItem29 / TBXItem30

    SavingFormat savingFormat = SavingFormat::Windows;
    bool fullScreen = false;                              // FullScreen1
    Theme theme = Theme::Default;
    bool setByActiveScript = false;                       // TBXItem35
    // The current execution directory: entry 10 of ExecutionDirectories, caption of TBXItem34_W.
    QString executionDirectory;
    // Captions of the visible recent-directory items TBXItem37_1 .. TBXItem46_10, in order (at most 10);
    // the items after them are hidden.
    QStringList recentDirectoryItems;

    // "U" -> Unix, "M" -> Mac, anything else Windows; and back ("W", "U", "M").
    static SavingFormat savingFormatFromText(const QString& out);
    static QString savingFormatText(SavingFormat format);
    // "t" -> OfficeXP, "st" -> Stripes, anything else Default; back: "t", "st", "f".
    static Theme themeFromText(const QString& st);
    static QString themeText(Theme theme);
    // The theme switcher's name: "OfficeXP", "Stripes", "Default".
    static QString themeName(Theme theme);
    // The caption of TBXItem34_W: the execution directory, "" when it is "-".
    QString executionDirectoryCaption() const;
};

struct UserEnvVar {
    QString name;   // held as read, "-" included
    QString value;
};

// The editor flags the program reads one by one; the value is the n of the stored name Op<n>. The
// other flags are only ever handled as the whole set.
enum class EditorFlag : int {
    AutoIndent = 1,
    SmartTab = 2,
    UseTabCharacter = 3,
    LineNumbers = 5,
    SyntaxHighlighting = 14,
    WordWrap = 17,
};

// The flags the View menu's toggles mirror (and the exit write stores), in the order they are stored.
inline constexpr std::array<EditorFlag, 4> ViewMenuFlags{EditorFlag::AutoIndent, EditorFlag::LineNumbers,
                                                         EditorFlag::SyntaxHighlighting, EditorFlag::WordWrap};

struct IdeSettings {
    static constexpr int EditorFlagCount = 18;
    static constexpr int UserEnvVarCount = 9;
    static constexpr int RecentDirectoryCount = 10;

    // "\View\Perl"
    QString Exe;                 // the Perl interpreter
    QString Doc;                 // local Perl documentation page
    QString New;                 // the text of a new script window
    DebuggerSetting Debugger;    // stored "0", "1" or "2" (any other stored value is held as the default)
    QString DIntText;            // typing-interval index as stored
    int DInt = 0;                // typing-interval index (fallback 5 when a conversion fails)
    bool PAs = false;            // keep the script file types registered
    // "\View\Editor"
    int Ed1 = 0, Ed2 = 0, Ed3 = 0, Ed4 = 0, Ed5 = 0;   // block indent, tab stop, gutter, margin, left indent
    std::array<QString, 5> EdText;                      // Ed1 .. Ed5 as stored
    std::array<bool, EditorFlagCount> EditorFlags{};    // Op1 .. Op18 at index 0 .. 17
    // "\View\Font"
    QString Font;
    QString Size;                // held as text
    QString EdColor;             // a colour name ("clWindow", "$00BBGGRR", ...)
    // "\Run", "\Tips", "\Database"
    bool Warn = false;
    bool TipsOff = false;        // DTip "t"
    QString MySQLStartCommand;
    QString MySQLStopCommand;
    // "\Start"
    QString ProgramFolder;       // without a trailing '/'
    QString HelpFolder;          // ProgramFolder + "/help" (empty when "\Start" could not be opened)
    // "\Perl\EnvVar"
    std::array<UserEnvVar, UserEnvVarCount> UserEnvVars;
    // ".pl", ".pm", ".cgi", ".pod", ".mrb", ".ppr": the type each had before the registration took it
    // ("===" when it already was ours); empty until the registration runs.
    std::array<QString, 6> PreviousFileTypes;
    // "\View\Dir" Set0 .. Set9 as read ("-" written back for an empty one stays empty here).
    std::array<QString, RecentDirectoryCount> RecentExecutionDirectories;

    MenuSettings menu;

    // The debugger the stored choice names.
    DebuggerChoice debugger() const { return Debugger.choice(); }

    // Op<n>, n = 1 .. 18.
    bool op(int n) const { return EditorFlags[size_t(n - 1)]; }
    void setOp(int n, bool on) { EditorFlags[size_t(n - 1)] = on; }
    bool op(EditorFlag flag) const { return op(int(flag)); }
    void setOp(EditorFlag flag, bool on) { setOp(int(flag), on); }
};

} // namespace nv
