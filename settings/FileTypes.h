#pragma once
// File-type registration on the user's desktop: Perl scripts, modules, CGI scripts, POD files, query
// files and project files open with the IDE. Everything is user-level freedesktop data below the XDG
// data and config folders: the launcher "norvane.desktop", a MIME package for the types the system
// does not know, the [Default Applications] entries of mimeapps.list and the type icons in "hicolor".
// The association each MIME type had before the IDE first took it over is kept under "\IconBack".
#include <QString>
#include <array>

namespace nv {

class SettingsStore;
struct IdeSettings;

inline constexpr int FileTypeCount = 6;          // .pl .pm .cgi .pod .mrb .ppr
inline constexpr int OptionsFileTypeCount = 4;   // .pl .pm .cgi .pod
inline constexpr char FileTypeAlreadyOurs[] = "===";

struct FileTypeInfo {
    const char* extension;     // ".pl"
    const char* backupName;    // "PL": the value under "\IconBack" and the icon file's base name
    const char* description;   // "Perl File"
    const char* mimeType;      // the MIME type the extension is opened as
    bool ownMimeType;          // the IDE's MIME package defines it
    bool opens;                // the launcher opens it
    const char* subClassOf;    // the own type's parents in the MIME package, ';'-separated ("" none)
};
const std::array<FileTypeInfo, FileTypeCount>& fileTypeTable();

// Where the data goes; empty fields take the XDG defaults (XDG_DATA_HOME, XDG_CONFIG_HOME).
// systemDataHome is the data folder of an installed package that already holds the launcher and the
// MIME package (<prefix>/share); then the user's registration only sets the user's defaults. It is
// found by itself only when dataHome is left empty.
struct FileTypeFolders {
    QString dataHome;
    QString configHome;
    QString systemDataHome;
};
FileTypeFolders defaultFileTypeFolders();

// The installed package's data folder (<prefix>/share) when the program runs from an install whose
// launcher and MIME package are in place and seen by the desktop (in XDG_DATA_DIRS), and whose MIME
// database knows every own type (update-mime-database ran there); "" otherwise, and the user's own
// registration then stands in for it.
QString installedPackageDataHome();

// The launcher's Exec value for the program file: the path as it is when it holds none of the
// desktop-entry rules' reserved characters (every launcher reader, xdg-open's generic one included,
// takes it so), otherwise quoted by those rules.
QString desktopExecLine(const QString& programPath);

// The launcher and the MIME package as registration writes them (desktop_files installs the same).
QByteArray desktopFileText(const QString& programPath);
QByteArray mimePackageText();

// Registers the first `count` types (6 at start-up, 4 from Options) for the program file, with the
// icons of iconFolder + "/Icons". Returns the previous association of each extension: the desktop
// id it had, "===" when it was already the IDE's, "" when there was none. Unchanged data is not
// rewritten; every file is replaced atomically (a full disk leaves the old file whole), and one warning
// box names the files that could not be written.
std::array<QString, FileTypeCount> RegisterFileTypes(int count, const QString& iconFolder,
                                                     const QString& programPath,
                                                     const FileTypeFolders& folders = {});

// Keeps the previous associations of the first `count` types under "\IconBack", once.
void SaveFileTypeBackup(SettingsStore& store, int count, const std::array<QString, FileTypeCount>& previous);

// Puts back the associations kept under "\IconBack" for .pl .pm .cgi .pod. When no type is left with
// the IDE, the launcher, the MIME package and the icons are removed again.
void RestoreFileTypes(SettingsStore& store, const FileTypeFolders& folders = {});

// Start-up road: registers all six types when executableFolder holds "Icons" (PreviousFileTypes is
// filled; the start-up read keeps the backup).
void registerFileTypesAtStartup(IdeSettings& settings, const QString& executableFolder);

// Sets the Options command's register and restore hooks.
void installFileTypes();

} // namespace nv
