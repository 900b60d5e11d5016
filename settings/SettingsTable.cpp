#include "settings/SettingsTable.h"

namespace nv {
namespace {

// The editor options Op1 .. Op18.
constexpr const char* EditorOptionDefaults[18] = {
    "t", "f", "t", "t", "t", "t", "t", "f", "t", "f", "f", "f", "f", "t", "t", "f", "f", "f"};

struct EnvDefault {
    const char* name;
    const char* value;
};
constexpr EnvDefault UserEnvDefaults[9] = {
    {"REMOTE_ADDR", "127.0.0.1"},  {"REMOTE_HOST", "localhost"},   {"HTTP_COOKIE", "-"},
    {"SERVER_NAME", "localhost"},  {"SERVER_ADMIN", "-"},          {"HTTP_USER_AGENT", "Mozilla/4.0"},
    {"HTTP_REFERER", MakerWebAddress}, {"SERVER_PROTOCOL", "HTTP/1.1"}, {"SERVER_PORT", "80"}};

std::vector<SettingRow> buildTable()
{
    std::vector<SettingRow> t;
    t.reserve(260);
    auto add = [&t](const char* key, const QString& name, const QString& def, DefaultKind kind, ReadRule rule,
                    unsigned use, const char* owner) {
        t.push_back(SettingRow{QString::fromLatin1(key), name, def, kind, rule, use, QString::fromLatin1(owner)});
    };
    const auto F = DefaultKind::Fixed;
    const auto N = DefaultKind::None;
    const unsigned S = UseStartupRead, X = UseExitWrite, O = UseOptions;
    const auto P = ReadRule::Plain;

    // The start-up read, in its order.
    add("\\View\\Perl", "PAs", "t", F, ReadRule::FileTypes, S | O, "file-type registration; Options");
    add("\\DDMenuTemp", {}, {}, N, ReadRule::KeyOnly, S, "drop-down menu editor");
    add("\\DDMenu", {}, {}, N, ReadRule::KeyOnly, S, "drop-down menus");
    add("\\Start", "Path", {}, DefaultKind::ExecutableFolder, ReadRule::ProgramFolder, S, "start-up (program folder)");
    add("\\File\\Format", "Out", "U", F, P, S | X, "saving format menu; exit write");
    add("\\View\\Screen", "Full", "f", F, P, S | X, "View > Full Screen; exit write");
    add("\\View\\XP", "St", "t", F, P, S | X, "View > Themes; exit write");
    add("\\View\\Perl", "Exe", "/usr/bin/perl", F, P, S | O, "run engine, POD viewer; Options");
    add("\\View\\Perl", "Doc", "/usr/share/doc/perl/html/index.html", F, P, S | O, "Help menu, POD viewer; Options");
    add("\\View\\Perl", "New", "#!/usr/bin/perl\r\n\r\n\r\n", F, P, S | O, "new script window; Options");
    add("\\View\\Perl", "Debugger", "0", F, P, S | O, "debugger driver; Options");
    add("\\View\\Perl", "OS", {}, DefaultKind::OsCode, ReadRule::OsCode, S, "start-up");
    add("\\View\\Perl", "DInt", {}, DefaultKind::DIntByOsCode, ReadRule::DInt, S | O, "debugger driver; Options");
    const char* edDefaults[5] = {"2", "8", "32", "80", "4"};
    for (int i = 0; i < 5; ++i)
        add("\\View\\Editor", QStringLiteral("Ed%1").arg(i + 1), QString::fromLatin1(edDefaults[i]), F, P, S | O,
            "editor appliers; Options");
    for (int i = 0; i < 18; ++i) {
        const bool menuMirrored = i == 0 || i == 4 || i == 13 || i == 16;
        add("\\View\\Editor", QStringLiteral("Op%1").arg(i + 1), QString::fromLatin1(EditorOptionDefaults[i]), F, P,
            S | O | (menuMirrored ? X : 0u), menuMirrored ? "editor appliers; Options; View menu; exit write"
                                                          : "editor appliers; Options");
    }
    add("\\View\\Font", "Font", "Courier New", F, P, S | O, "editor appliers; Options");
    add("\\View\\Font", "Size", "10", F, P, S | O, "editor appliers; Options");
    add("\\View\\Font", "EdColor", "clWindow", F, P, S | O, "editor appliers; Options");
    add("\\View\\Dir", "SetByAS", "f", F, P, S | X, "Execution Directory menu; exit write");
    add("\\View\\Dir", "Set", {}, DefaultKind::ScriptsFolder, ReadRule::ExecutionDirectory, S | X,
        "execution directory; Select...; exit write");
    for (int i = 0; i < 10; ++i)
        add("\\View\\Dir", QStringLiteral("Set%1").arg(i), "-", F, ReadRule::RecentDirectory, S | X,
            "recent execution directories; exit write");
    add("\\Run", "Warn", "t", F, P, S | X, "run engine; Run > Warnings; exit write");
    add("\\Database", "Start", {}, DefaultKind::MySqlStart, P, S, "MySQL commands and properties");
    add("\\Database", "Stop", "/usr/bin/mysqladmin shutdown", F, P, S, "MySQL commands and properties");
    add("\\Tips", "DTip", "f", F, P, S, "tip of the day");
    for (int i = 0; i < 9; ++i) {
        add("\\Perl\\EnvVar", QStringLiteral("Opt%1K").arg(i + 1), QString::fromLatin1(UserEnvDefaults[i].name), F, P, S,
            "user environment variables dialog");
        add("\\Perl\\EnvVar", QStringLiteral("Opt%1V").arg(i + 1), QString::fromLatin1(UserEnvDefaults[i].value), F, P, S,
            "user environment variables dialog");
    }
    for (const char* ext : {"PL", "PM", "CGI", "POD", "MRB", "PPR"})
        add("\\IconBack", QString::fromLatin1(ext), {}, N, ReadRule::IconBack, S, "file-type registration; Options");

    // Values read and written by their owners when they run.
    const auto R = ReadRule::NotAtStartup;
    add("\\Tips", "CTip", "0", F, R, 0, "tip of the day");
    add("\\Tips", "ChBTip", "t", F, R, 0, "tip of the day");
    for (const char* name : {"Open1", "Open2", "Open3", "Save1", "Save2", "Save3"})
        add("\\EditorDir", QString::fromLatin1(name), {}, N, R, 0, "script window dialogs");
    add("\\EditorDir", "Save4", {}, N, R, X, "HTML export; exit write");
    add("\\EditorDir", "Save5", {}, N, R, X, "RTF export; exit write");
    for (int i = 1; i <= 15; ++i)
        add("\\File\\ReOpen", QStringLiteral("File%1").arg(i), "-", F, R, 0, "reopen list (loaded before the start-up read)");
    for (int i = 1; i <= 50; ++i)
        add("\\Output", QStringLiteral("O%1").arg(i), i == 1 ? "h" : "-", F, R, 0, "input-line history");
    for (int i = 1; i <= 30; ++i)
        add("\\Search", QStringLiteral("F%1").arg(i), "-", F, R, 0, "find history");
    for (int i = 1; i <= 30; ++i)
        add("\\Search", QStringLiteral("T%1").arg(i), "-", F, R, 0, "replace dialog find history");
    for (int i = 1; i <= 30; ++i)
        add("\\Search", QStringLiteral("R%1").arg(i), "-", F, R, 0, "replace-with history");
    for (int i = 1; i <= 10; ++i)
        add("\\Search", QStringLiteral("G%1").arg(i), "-", F, R, 0, "go-to-line history");
    add("\\Input", "CurrList", {}, N, R, 0, "drop-down menus");
    add("\\Input", "CurrMenu", {}, N, R, 0, "drop-down menus");
    add("\\Additional\\Sort", "Name", "++", F, R, 0, "directory window");
    add("\\Additional\\Sort", "Type", "+", F, R, 0, "directory window");
    add("\\Additional\\Sort", "Size", "+", F, R, 0, "directory window");
    add("\\Additional\\Sort", "Date", "-", F, R, 0, "directory window");
    add("\\Additional\\Project", "LastNVPRJ", "-", F, R, 0, "projects page");
    for (int i = 1; i <= 15; ++i)
        add("\\Additional\\DirList", QStringLiteral("Dir%1").arg(i), "-", F, R, 0, "directory window history");
    // Per reopen entry n (1..15), written by the reopen list when an entry is made: Line<n>, Char<n>,
    // Top<n> "0"; BkmL<n>_<k>, BkmCh<n>_<k> "-1" (bookmark k not set). The drop-down menus live in
    // "\DDMenu" sub-keys named by the user. Both are their owners' alone.
    return t;
}

} // namespace

const std::vector<SettingRow>& settingsTable()
{
    static const std::vector<SettingRow> table = buildTable();
    return table;
}

const SettingRow* findSetting(const QString& key, const QString& name)
{
    for (const SettingRow& row : settingsTable())
        if (row.name == name && row.key == key)
            return &row;
    return nullptr;
}

QString settingDefault(const SettingRow& row, const DefaultContext& context)
{
    switch (row.kind) {
    case DefaultKind::None:
        return {};
    case DefaultKind::Fixed:
        return row.def;
    case DefaultKind::OsCode:
        return QString::number(context.osCode);
    case DefaultKind::DIntByOsCode:
        return (context.osCode == 6 || context.osCode == 7) ? QStringLiteral("1") : QStringLiteral("8");
    case DefaultKind::MySqlStart:
        // The older systems had a second server program; on Linux one command serves every OsCode.
        return QStringLiteral("/usr/sbin/mysqld");
    case DefaultKind::ExecutableFolder:
        return context.executableFolder;
    case DefaultKind::ScriptsFolder:
        return context.programFolder + QStringLiteral("/Scripts");
    }
    return {};
}

QString settingDefault(const QString& key, const QString& name, const DefaultContext& context)
{
    const SettingRow* row = findSetting(key, name);
    return row ? settingDefault(*row, context) : QString();
}

} // namespace nv
