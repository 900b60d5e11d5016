/*
 * Builds the table of all stored settings once and answers lookups into it. Each row names a store
 * key and value name, a default and how it is derived (DefaultKind), how the start-up read treats
 * the row (ReadRule), a bit mask of the passes that use it, and its owner's description. Rows held
 * by IdeSettings also get a SettingId and two functions that convert between the stored text and
 * the member. settingRow indexes rows by SettingId, writeSetting writes a row through
 * SettingsStore, findSetting looks a row up by key and name, and settingDefault computes a row's
 * default from a DefaultContext.
 */
#include "settings/SettingsTable.h"

#include "platform/SettingsStore.h"
#include "settings/IdeSettings.h"

namespace nv {
namespace {

QString flagText(bool on)
{
    return on ? QStringLiteral("t") : QStringLiteral("f");
}

bool isTrue(const QString& text)
{
    // Only the exact text "t" is true. "T", "true", "1" and an empty text all read as false.
    return text == QLatin1String("t");
}

// Gives a row its id and the member that holds it.
void bind(SettingRow& row, SettingId id, std::function<void(IdeSettings&, const QString&)> toMember = {},
          std::function<QString(const IdeSettings&)> fromMember = {})
{
    // Called without functions (as for OS, Set0 to Set9, Save4 and Save5), a row gets an id but no
    // member conversion. Such rows can be written only through the text overload of writeSetting,
    // because the other overload asserts fromMember.
    row.id = id;
    row.toMember = std::move(toMember);
    row.fromMember = std::move(fromMember);
}

// A member held as the stored text.
void bindText(SettingRow& row, SettingId id, QString IdeSettings::*member)
{
    // The member pointer is captured by value, so the lambdas stay usable after bindText returns.
    bind(row, id, [member](IdeSettings& s, const QString& v) { s.*member = v; },
         [member](const IdeSettings& s) { return s.*member; });
}

// A member held as a flag, stored "t" / "f".
void bindFlag(SettingRow& row, SettingId id, bool IdeSettings::*member)
{
    // Writes and reads back through flagText/isTrue, so a member that is true is stored as "t" and
    // read back as true.
    bind(row, id, [member](IdeSettings& s, const QString& v) { s.*member = isTrue(v); },
         [member](const IdeSettings& s) { return flagText(s.*member); });
}

void bindMenuFlag(SettingRow& row, SettingId id, bool MenuSettings::*member)
{
    // Works like bindFlag, but for a member of IdeSettings::menu.
    bind(row, id, [member](IdeSettings& s, const QString& v) { s.menu.*member = isTrue(v); },
         [member](const IdeSettings& s) { return flagText(s.menu.*member); });
}

// Op<n> is one of the View menu's toggles.
bool isViewMenuFlag(int n)
{
    // A linear search over ViewMenuFlags: Op<n> is mirrored when some entry there converts to n.
    for (EditorFlag flag : ViewMenuFlags)
        if (int(flag) == n)
            return true;
    return false;
}

SettingId offset(SettingId first, int k)
{
    // Assumes that each group of ids (Ed1, Op1, EnvName1, EnvValue1, Set0 and the rest of their
    // groups) is consecutive in SettingId. offset(Ed1, 2) is the id two past Ed1, which is Ed3
    // only while the enumerators run in that order.
    return SettingId(int(first) + k);
}

// The editor options Op1 .. Op18.
constexpr const char* EditorOptionDefaults[18] = {
    "t", "f", "t", "t", "t", "t", "t", "f", "t", "f", "f", "f", "f", "t", "t", "f", "f", "f"};

// Name/value pairs used as the defaults of the nine Opt<n>K and Opt<n>V rows, indexed from zero.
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
    // A capacity hint only. More rows merely cause reallocation, and no row pointer is kept while
    // the table is being built.
    t.reserve(260);
    // The returned reference is used at once by the bind call wrapping add, before the next
    // push_back can move the vector's elements.
    auto add = [&t](const char* key, const QString& name, const QString& def, DefaultKind kind, ReadRule rule,
                    unsigned use, const char* owner) -> SettingRow& {
        // New rows start with SettingId::None and no conversion functions; the bind helpers fill
        // these in.
        t.push_back(SettingRow{QString::fromLatin1(key), name, def, kind, rule, use, QString::fromLatin1(owner), SettingId::None, {}, {}});
        return t.back();
    };
    using Id = SettingId;
    const auto F = DefaultKind::Fixed;
    const auto N = DefaultKind::None;
    // Use masks: S is the start-up read, X the exit write, O the Options dialog. A row can be in
    // several, as S | X for the Full row below.
    const unsigned S = UseStartupRead, X = UseExitWrite, O = UseOptions;
    const auto P = ReadRule::Plain;

    // The start-up read, in its order.
    bindFlag(add("\\View\\Perl", "PAs", "t", F, ReadRule::FileTypes, S | O, "file-type registration; Options"), Id::PAs,
             &IdeSettings::PAs);
    // KeyOnly rows have neither a value name nor a default.
    add("\\DDMenuTemp", {}, {}, N, ReadRule::KeyOnly, S, "drop-down menu editor");
    add("\\DDMenu", {}, {}, N, ReadRule::KeyOnly, S, "drop-down menus");
    add("\\Start", "Path", {}, DefaultKind::ExecutableFolder, ReadRule::ProgramFolder, S, "start-up (program folder)");
    bind(add("\\File\\Format", "Out", "U", F, P, S | X, "saving format menu; exit write"), Id::Out,
         [](IdeSettings& s, const QString& v) { s.menu.savingFormat = MenuSettings::savingFormatFromText(v); },
         [](const IdeSettings& s) { return MenuSettings::savingFormatText(s.menu.savingFormat); });
    bindMenuFlag(add("\\View\\Screen", "Full", "f", F, P, S | X, "View > Full Screen; exit write"), Id::Full,
                 &MenuSettings::fullScreen);
    bind(add("\\View\\XP", "St", "t", F, P, S | X, "View > Themes; exit write"), Id::St,
         [](IdeSettings& s, const QString& v) { s.menu.theme = MenuSettings::themeFromText(v); },
         [](const IdeSettings& s) { return MenuSettings::themeText(s.menu.theme); });
    bindText(add("\\View\\Perl", "Exe", "/usr/bin/perl", F, P, S | O, "run engine, POD viewer; Options"), Id::Exe,
             &IdeSettings::Exe);
    bindText(add("\\View\\Perl", "Doc", "/usr/share/doc/perl/html/index.html", F, P, S | O,
                 "Help menu, POD viewer; Options"),
             Id::Doc, &IdeSettings::Doc);
    bindText(add("\\View\\Perl", "New", "#!/usr/bin/perl\r\n\r\n\r\n", F, P, S | O, "new script window; Options"),
             Id::New, &IdeSettings::New);
    bind(add("\\View\\Perl", "Debugger", "0", F, P, S | O, "debugger driver; Options"), Id::Debugger,
         [](IdeSettings& s, const QString& v) { s.Debugger = DebuggerSetting(v); },
         [](const IdeSettings& s) { return s.Debugger.text(); });
    bind(add("\\View\\Perl", "OS", {}, DefaultKind::OsCode, ReadRule::OsCode, S, "start-up"), Id::OS);
    bindText(add("\\View\\Perl", "DInt", {}, DefaultKind::DIntByOsCode, ReadRule::DInt, S | O, "debugger driver; Options"),
             Id::DInt, &IdeSettings::DIntText);
    // i is zero-based, so row Ed<i+1> takes edDefaults[i], maps to EdText[i] and gets
    // editorNumberSetting(i + 1).
    const char* edDefaults[5] = {"2", "8", "32", "80", "4"};
    for (int i = 0; i < 5; ++i)
        bind(add("\\View\\Editor", QStringLiteral("Ed%1").arg(i + 1), QString::fromLatin1(edDefaults[i]), F, P, S | O,
                 "editor appliers; Options"),
             editorNumberSetting(i + 1), [i](IdeSettings& s, const QString& v) { s.EdText[size_t(i)] = v; },
             [i](const IdeSettings& s) { return s.EdText[size_t(i)]; });
    // Editor flags mirrored on the View menu also get the exit-write bit. If a ViewMenuFlags entry
    // equals 3, row Op3 gets S | O | X and the longer owner text; any other Op<n> gets S | O.
    for (int n = 1; n <= IdeSettings::EditorFlagCount; ++n) {
        const bool menuMirrored = isViewMenuFlag(n);
        bind(add("\\View\\Editor", QStringLiteral("Op%1").arg(n), QString::fromLatin1(EditorOptionDefaults[n - 1]), F,
                 P, S | O | (menuMirrored ? X : 0u),
                 menuMirrored ? "editor appliers; Options; View menu; exit write" : "editor appliers; Options"),
             editorFlagSetting(n), [n](IdeSettings& s, const QString& v) { s.setOp(n, isTrue(v)); },
             [n](const IdeSettings& s) { return flagText(s.op(n)); });
    }
    bindText(add("\\View\\Font", "Font", "Courier New", F, P, S | O, "editor appliers; Options"), Id::Font,
             &IdeSettings::Font);
    bindText(add("\\View\\Font", "Size", "10", F, P, S | O, "editor appliers; Options"), Id::Size, &IdeSettings::Size);
    bindText(add("\\View\\Font", "EdColor", "clWindow", F, P, S | O, "editor appliers; Options"), Id::EdColor,
             &IdeSettings::EdColor);
    bindMenuFlag(add("\\View\\Dir", "SetByAS", "f", F, P, S | X, "Execution Directory menu; exit write"), Id::SetByAS,
                 &MenuSettings::setByActiveScript);
    // No fixed default: the ScriptsFolder kind derives it from the program folder, and the
    // ExecutionDirectory rule governs its start-up read.
    bind(add("\\View\\Dir", "Set", {}, DefaultKind::ScriptsFolder, ReadRule::ExecutionDirectory, S | X,
             "execution directory; Select...; exit write"),
         Id::Set, [](IdeSettings& s, const QString& v) { s.menu.executionDirectory = v; },
         [](const IdeSettings& s) { return s.menu.executionDirectory; });
    // Read into RecentExecutionDirectories by their rule; the exit write stores the menu's items.
    for (int i = 0; i < 10; ++i)
        bind(add("\\View\\Dir", QStringLiteral("Set%1").arg(i), "-", F, ReadRule::RecentDirectory, S | X,
                 "recent execution directories; exit write"),
             recentDirectorySetting(i));
    // Stored as "t" or "f" through bindFlag.
    bindFlag(add("\\Run", "Warn", "t", F, P, S | X, "run engine; Run > Warnings; exit write"), Id::Warn,
             &IdeSettings::Warn);
    bindText(add("\\Database", "Start", {}, DefaultKind::MySqlStart, P, S, "MySQL commands and properties"),
             Id::MySqlStart, &IdeSettings::MySQLStartCommand);
    bindText(add("\\Database", "Stop", "/usr/bin/mysqladmin shutdown", F, P, S, "MySQL commands and properties"),
             Id::MySqlStop, &IdeSettings::MySQLStopCommand);
    // Row DTip fills IdeSettings::TipsOff, so a stored "t" sets TipsOff to true.
    bindFlag(add("\\Tips", "DTip", "f", F, P, S, "tip of the day"), Id::DTip, &IdeSettings::TipsOff);
    // Nine pairs, named Opt1K to Opt9K and Opt1V to Opt9V. The zero-based i indexes both
    // UserEnvDefaults and UserEnvVars.
    for (int i = 0; i < 9; ++i) {
        bind(add("\\Perl\\EnvVar", QStringLiteral("Opt%1K").arg(i + 1), QString::fromLatin1(UserEnvDefaults[i].name), F,
                 P, S, "user environment variables dialog"),
             userEnvNameSetting(i + 1), [i](IdeSettings& s, const QString& v) { s.UserEnvVars[size_t(i)].name = v; },
             [i](const IdeSettings& s) { return s.UserEnvVars[size_t(i)].name; });
        bind(add("\\Perl\\EnvVar", QStringLiteral("Opt%1V").arg(i + 1), QString::fromLatin1(UserEnvDefaults[i].value),
                 F, P, S, "user environment variables dialog"),
             userEnvValueSetting(i + 1), [i](IdeSettings& s, const QString& v) { s.UserEnvVars[size_t(i)].value = v; },
             [i](const IdeSettings& s) { return s.UserEnvVars[size_t(i)].value; });
    }
    // Six rows under "\IconBack", one per extension, with no default and no id, read by the
    // IconBack rule.
    for (const char* ext : {"PL", "PM", "CGI", "POD", "MRB", "PPR"})
        add("\\IconBack", QString::fromLatin1(ext), {}, N, ReadRule::IconBack, S, "file-type registration; Options");

    // Values read and written by their owners when they run.
    const auto R = ReadRule::NotAtStartup;
    // Rows with the NotAtStartup rule and use 0 belong to no pass here, but findSetting still
    // finds them and settingDefault still gives their defaults.
    add("\\Tips", "CTip", "0", F, R, 0, "tip of the day");
    add("\\Tips", "ChBTip", "t", F, R, 0, "tip of the day");
    for (const char* name : {"Open1", "Open2", "Open3", "Save1", "Save2", "Save3"})
        add("\\EditorDir", QString::fromLatin1(name), {}, N, R, 0, "script window dialogs");
    // Save4 and Save5 are only in the exit write. They have an id but no member, so they are
    // written through the text overload of writeSetting.
    bind(add("\\EditorDir", "Save4", {}, N, R, X, "HTML export; exit write"), Id::Save4);
    bind(add("\\EditorDir", "Save5", {}, N, R, X, "RTF export; exit write"), Id::Save5);
    // Reopen names are one-based (File1 to File15), unlike Set0 to Set9 above.
    for (int i = 1; i <= 15; ++i)
        add("\\File\\ReOpen", QStringLiteral("File%1").arg(i), "-", F, R, 0, "reopen list (loaded before the start-up read)");
    // O1 defaults to "h", and O2 to O50 default to "-".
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
    // Built on the first call only; a function-local static is initialised once. The vector is
    // never changed afterwards, so the row addresses handed out by settingRow and findSetting stay
    // valid.
    static const std::vector<SettingRow> table = buildTable();
    return table;
}

SettingId editorNumberSetting(int i)
{
    // Ed numbers run from 1 to 5, matching rows Ed1 to Ed5.
    Q_ASSERT(i >= 1 && i <= 5);
    return offset(SettingId::Ed1, i - 1);
}

SettingId editorFlagSetting(int n)
{
    Q_ASSERT(n >= 1 && n <= IdeSettings::EditorFlagCount);
    return offset(SettingId::Op1, n - 1);
}

SettingId editorFlagSetting(EditorFlag flag)
{
    return editorFlagSetting(int(flag));
}

SettingId userEnvNameSetting(int i)
{
    Q_ASSERT(i >= 1 && i <= IdeSettings::UserEnvVarCount);
    return offset(SettingId::EnvName1, i - 1);
}

SettingId userEnvValueSetting(int i)
{
    Q_ASSERT(i >= 1 && i <= IdeSettings::UserEnvVarCount);
    return offset(SettingId::EnvValue1, i - 1);
}

SettingId recentDirectorySetting(int i)
{
    // Zero-based, matching row names Set0 to Set9.
    Q_ASSERT(i >= 0 && i < IdeSettings::RecentDirectoryCount);
    return offset(SettingId::Set0, i);
}

const SettingRow& settingRow(SettingId id)
{
    // Built once on first use. Ids with no row stay null, and if two rows shared an id the later
    // row would win.
    static const std::vector<const SettingRow*> byId = [] {
        std::vector<const SettingRow*> rows(size_t(SettingId::Count), nullptr);
        for (const SettingRow& row : settingsTable())
            if (row.id != SettingId::None)
                rows[size_t(row.id)] = &row;
        return rows;
    }();
    // Q_ASSERT checks the id range and the row's presence in debug builds only.
    Q_ASSERT(id > SettingId::None && id < SettingId::Count && byId[size_t(id)]);
    return *byId[size_t(id)];
}

QString settingDefault(SettingId id, const DefaultContext& context)
{
    return settingDefault(settingRow(id), context);
}

void writeSetting(SettingsStore& store, SettingId id, const QString& text)
{
    const SettingRow& row = settingRow(id);
    store.write(row.key, row.name, text);
}

void writeSetting(SettingsStore& store, SettingId id, const IdeSettings& settings)
{
    const SettingRow& row = settingRow(id);
    // Rows bound without conversion functions (OS, the Set<n> rows, Save4, Save5) must be written
    // through the text overload instead.
    Q_ASSERT(row.fromMember);
    store.write(row.key, row.name, row.fromMember(settings));
}

const SettingRow* findSetting(const QString& key, const QString& name)
{
    // A linear scan with exact, case-sensitive comparison that returns the first match, or nullptr
    // for an unknown key and name pair.
    for (const SettingRow& row : settingsTable())
        if (row.name == name && row.key == key)
            return &row;
    return nullptr;
}

QString settingDefault(const SettingRow& row, const DefaultContext& context)
{
    switch (row.kind) {
    case DefaultKind::None:
        // Kind None gives an empty text.
        return {};
    case DefaultKind::Fixed:
        return row.def;
    case DefaultKind::OsCode:
        return QString::number(context.osCode);
    case DefaultKind::DIntByOsCode:
        // osCode 6 or 7 gives "1"; any other code, such as 3, gives "8".
        return (context.osCode == 6 || context.osCode == 7) ? QStringLiteral("1") : QStringLiteral("8");
    case DefaultKind::MySqlStart:
        // The older systems had a second server program; on Linux one command serves every OsCode.
        return QStringLiteral("/usr/sbin/mysqld");
    case DefaultKind::ExecutableFolder:
        return context.executableFolder;
    case DefaultKind::ScriptsFolder:
        // A programFolder of "/opt/app" gives "/opt/app/Scripts". No separator check is made, so
        // "/opt/app/" gives "/opt/app//Scripts".
        return context.programFolder + QStringLiteral("/Scripts");
    }
    // Reached only for a kind value outside the enumerators listed above.
    return {};
}

} // namespace nv
