// File-type registration with user-level freedesktop data (see FileTypes.h).
#include "settings/FileTypes.h"
#include "platform/AtomicWrite.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramFolder.h"
#include "settings/IdeSettings.h"
#include "settings/OptionsCommand.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>

namespace nv {

namespace {

const QString DesktopId = QStringLiteral("norvane.desktop");
const QString BackupKey = QStringLiteral("\\IconBack");
const QString PackageName = QStringLiteral("norvane-filetypes.xml");
const QString AppIconName = QStringLiteral("norvane");
// Perl scripts come as application/x-perl and, from some programs and older databases, as its alias
// text/x-perl: the launcher lists both and the user's default follows the canonical type.
const QString PerlMime = QStringLiteral("application/x-perl");
const QString PerlAlias = QStringLiteral("text/x-perl");

QString iconName(const FileTypeInfo& t)
{
    return QStringLiteral("norvane-") + QString::fromLatin1(t.backupName).toLower();
}

// Set when a run changed a file, so the desktop's caches are refreshed only then.
bool filesChanged = false;
// The files a registration could not write (path, ": ", reason), reported at its end.
QStringList notWritten;

// Names the files the last registration could not write, in one box.
void reportNotWritten()
{
    if (notWritten.isEmpty())
        return;
    prompts().message(QStringLiteral("The file types are not registered completely. These files could not be written:\r\n")
                          + notWritten.join(QStringLiteral("\r\n")),
                      Prompts::Icon::Warning, Prompts::Ok);
    notWritten.clear();
}

// The registration's files are the user's: a link the user put in place of one (a dotfiles folder) is
// read through and its target replaced; a link another user could have put there is refused.
AtomicWriteOptions registrationWrite()
{
    AtomicWriteOptions options;
    options.onlyUsersLinks = true;
    return options;
}

// Writes only when the content differs; temporary file + rename.
bool writeIfDifferent(const QString& path, const QByteArray& data)
{
    QByteArray old;
    if (readUserFile(path, &old) && old == data)
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        notWritten << QFileInfo(path).absolutePath() + QStringLiteral(": the folder cannot be made");
        return false;
    }
    if (const QString error = writeFileAtomically(path, data, registrationWrite()); !error.isEmpty()) {
        notWritten << path + QStringLiteral(": ") + error;
        return false;
    }
    filesChanged = true;
    return true;
}

QByteArray keyBytes(const QString& text)
{
    return text.toUtf8();
}

// The [Default Applications] section of mimeapps.list, edited in place by its bytes: only the lines
// of the keys set here change; every other line and section, and every byte of them (in whatever
// encoding the user's other programs wrote them), stays as the user had it.
class MimeAppsList {
public:
    explicit MimeAppsList(const QString& path) : path_(path)
    {
        QByteArray bytes;
        bool missing = false;
        QString why;
        if (!readUserFile(path, &bytes, &why, MaxBytes, &missing) && !missing) {
            unreadable_ = why;   // never written over: the user's lines are not known
            return;
        }
        lines_ = bytes.isEmpty() ? QList<QByteArray>() : bytes.split('\n');
        if (!lines_.isEmpty() && lines_.last().isEmpty())
            lines_.removeLast();
        original_ = lines_;
        lastLineOpen_ = !bytes.isEmpty() && !bytes.endsWith('\n');
    }
    QString value(const QString& mime) const
    {
        const int i = find(mime);
        return i < 0 ? QString() : QString::fromUtf8(lines_[i].mid(lines_[i].indexOf('=') + 1).trimmed());
    }
    // An empty value removes the entry.
    void setValue(const QString& mime, const QString& value)
    {
        const int i = find(mime);
        if (value.isEmpty()) {
            if (i >= 0) {
                lines_.removeAt(i);
                dropEmptySection();
            }
            return;
        }
        const QByteArray line = keyBytes(mime) + '=' + keyBytes(value);
        if (i >= 0) {
            if (lines_[i].mid(lines_[i].indexOf('=') + 1).trimmed() != keyBytes(value))
                lines_[i] = line;
            return;
        }
        int s = section();
        if (s < 0) {
            if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
                lines_.append(QByteArray());
            lines_.append("[Default Applications]");
            lines_.append(line);
            return;
        }
        int end = s + 1;
        while (end < lines_.size() && !lines_[end].trimmed().startsWith('['))
            ++end;
        while (end > s + 1 && lines_[end - 1].trimmed().isEmpty())
            --end;                                        // before the blank line that ends the section
        lines_.insert(end, line);
    }
    bool save() const
    {
        if (!unreadable_.isEmpty()) {
            notWritten << unreadable_;
            return false;
        }
        if (lines_ == original_)
            return true;
        QByteArray bytes = lines_.join('\n');
        // A last line the user left without a line break keeps it so while it stays the last.
        if (!lines_.isEmpty() && !(lastLineOpen_ && lines_.last() == original_.last()))
            bytes += '\n';
        struct stat st {};
        const bool link = ::lstat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISLNK(st.st_mode);
        if (bytes.trimmed().isEmpty() && !link) {
            filesChanged = true;
            return QFile::remove(path_);   // nothing left: no file
        }
        return writeIfDifferent(path_, bytes);   // a link of the user's stays, its target emptied
    }

private:
    // No mimeapps.list comes near this size: a larger one is left alone.
    static constexpr qint64 MaxBytes = 16 * 1024 * 1024;

    // A [Default Applications] section left without entries goes, with the blank line that set it off.
    void dropEmptySection()
    {
        const int s = section();
        if (s < 0)
            return;
        int end = s + 1;
        while (end < lines_.size() && lines_[end].trimmed().isEmpty())
            ++end;
        if (end < lines_.size() && !lines_[end].trimmed().startsWith('['))
            return;                                       // it still has entries (or comments)
        int begin = s;
        if (end == lines_.size() && begin > 0 && lines_[begin - 1].trimmed().isEmpty())
            --begin;                                      // the blank line before a section at the end
        lines_.erase(lines_.begin() + begin, lines_.begin() + end);
    }

    int section() const
    {
        for (int i = 0; i < lines_.size(); ++i)
            if (lines_[i].trimmed() == "[Default Applications]")
                return i;
        return -1;
    }
    int find(const QString& mime) const
    {
        const int s = section();
        if (s < 0)
            return -1;
        const QByteArray key = keyBytes(mime);
        for (int i = s + 1; i < lines_.size() && !lines_[i].trimmed().startsWith('['); ++i) {
            const QByteArray& l = lines_[i];
            const int eq = l.indexOf('=');
            if (eq > 0 && l.left(eq).trimmed() == key)
                return i;
        }
        return -1;
    }
    QString path_;
    QList<QByteArray> lines_;
    QList<QByteArray> original_;
    bool lastLineOpen_ = false;
    QString unreadable_;
};

QString mimeAppsPath(const FileTypeFolders& f) { return f.configHome + QStringLiteral("/mimeapps.list"); }
QString desktopPath(const FileTypeFolders& f) { return f.dataHome + QStringLiteral("/applications/") + DesktopId; }
QString packagePath(const FileTypeFolders& f) { return f.dataHome + QStringLiteral("/mime/packages/") + PackageName; }
QString appIconPath(const FileTypeFolders& f)
{
    return f.dataHome + QStringLiteral("/icons/hicolor/scalable/apps/") + AppIconName + QStringLiteral(".svg");
}
QString iconPath(const FileTypeFolders& f, const FileTypeInfo& t, bool scalable)
{
    return f.dataHome + (scalable ? QStringLiteral("/icons/hicolor/scalable/mimetypes/")
                                  : QStringLiteral("/icons/hicolor/48x48/mimetypes/"))
        + iconName(t) + (scalable ? QStringLiteral(".svg") : QStringLiteral(".png"));
}

// An install into the user's own data folder (--prefix ~/.local) put its launcher and MIME package
// where the user's registration writes: those are the package's files, never removed as the user's.
bool packageIsTheUsersFolder(const FileTypeFolders& f)
{
    return !f.systemDataHome.isEmpty() && QDir::cleanPath(f.systemDataHome) == QDir::cleanPath(f.dataHome);
}

FileTypeFolders resolved(FileTypeFolders f)
{
    const FileTypeFolders d = defaultFileTypeFolders();
    if (f.dataHome.isEmpty() && f.systemDataHome.isEmpty()) f.systemDataHome = installedPackageDataHome();
    if (f.dataHome.isEmpty()) f.dataHome = d.dataHome;
    if (f.configHome.isEmpty()) f.configHome = d.configHome;
    return f;
}


// The program's own icon, for the launcher: Icons/norvane.svg as it is. A missing icon is skipped.
void installAppIcon(const FileTypeFolders& f, const QString& iconFolder)
{
    QFile svg(iconFolder + QStringLiteral("/Icons/") + AppIconName + QStringLiteral(".svg"));
    if (svg.open(QIODevice::ReadOnly))
        writeIfDifferent(appIconPath(f), svg.readAll());
}

// Copies the type's icon: an SVG as it is, a PNG or ICO as a 48x48 PNG. A missing icon is skipped.
void installIcon(const FileTypeFolders& f, const FileTypeInfo& t, const QString& iconFolder)
{
    const QString base = iconFolder + QStringLiteral("/Icons/") + QString::fromLatin1(t.backupName);
    QFile svg(base + QStringLiteral(".svg"));
    if (svg.open(QIODevice::ReadOnly)) {
        writeIfDifferent(iconPath(f, t, true), svg.readAll());
        return;
    }
    for (const char* suffix : {".png", ".ico"}) {
        QImage image(base + QString::fromLatin1(suffix));
        if (image.isNull())
            continue;
        if (image.size() != QSize(48, 48))
            image = image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        writeIfDifferent(iconPath(f, t, false), data);
        return;
    }
}

bool anyTypeStillOurs(const MimeAppsList& list)
{
    for (const FileTypeInfo& t : fileTypeTable())
        if (list.value(QString::fromLatin1(t.mimeType)) == DesktopId)
            return true;
    return false;
}

void removeInstalledFiles(const FileTypeFolders& f)
{
    filesChanged = true;
    QFile::remove(desktopPath(f));
    QFile::remove(packagePath(f));
    QFile::remove(appIconPath(f));
    for (const FileTypeInfo& t : fileTypeTable()) {
        QFile::remove(iconPath(f, t, true));
        QFile::remove(iconPath(f, t, false));
    }
}

// The desktop's caches of the user folders are refreshed when the tools are there; their absence
// only delays what the desktop shows.
void refreshDesktopCaches(const FileTypeFolders& f)
{
    const bool changed = filesChanged;
    filesChanged = false;
    if (!changed || qEnvironmentVariableIsSet("NORVANE_NO_DESKTOP_TOOLS"))
        return;
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!mime.isEmpty() && QFileInfo(f.dataHome + QStringLiteral("/mime/packages")).isDir())
        QProcess::startDetached(mime, {f.dataHome + QStringLiteral("/mime")});
    const QString desk = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!desk.isEmpty() && QFileInfo(f.dataHome + QStringLiteral("/applications")).isDir())
        QProcess::startDetached(desk, {f.dataHome + QStringLiteral("/applications")});
}

} // namespace

const std::array<FileTypeInfo, FileTypeCount>& fileTypeTable()
{
    static const std::array<FileTypeInfo, FileTypeCount> table{{
        {".pl", "PL", "Perl File", "application/x-perl", false, true, ""},
        {".pm", "PM", "Perl Module", "application/x-perl", false, true, ""},
        // A CGI script is a Perl script, so every program offered for Perl or text stays offered.
        {".cgi", "CGI", "Perl Script", "application/x-norvane-cgi", true, true, "application/x-perl;text/plain"},
        {".pod", "POD", "POD File", "application/x-perl", false, true, ""},
        // Query and project files are fixed-size binary records (NUL-padded): not text.
        {".mrb", "MRB", "Query File", "application/x-norvane-query", true, false, ""},
        {".ppr", "PPR", "Norvane Project", "application/x-norvane-project", true, true, ""},
    }};
    return table;
}

FileTypeFolders defaultFileTypeFolders()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), {}};
}

QString installedPackageDataHome()
{
    const QString data = QDir::cleanPath(sharedDataFolder());
    if (!data.endsWith(QStringLiteral("/share/norvane")))
        return {};
    const QString share = data.left(data.size() - int(qstrlen("/norvane")));
    FileTypeFolders f{share, {}, {}};
    if (!QFileInfo::exists(desktopPath(f)) || !QFileInfo::exists(packagePath(f)))
        return {};
    // The types are known only once the prefix's MIME database was updated from the package.
    for (const FileTypeInfo& t : fileTypeTable())
        if (t.ownMimeType
            && !QFileInfo::exists(share + QStringLiteral("/mime/") + QString::fromLatin1(t.mimeType) + QStringLiteral(".xml")))
            return {};
    const QStringList seen = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& folder : seen)
        if (QDir::cleanPath(folder) == share)
            return share;
    return {};
}

QString desktopExecLine(const QString& programPath)
{
    // A path without reserved characters stands as it is (only '%' is doubled for the field codes):
    // simple launcher readers take the first word literally, quotes included.
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    bool plain = !programPath.isEmpty();
    for (const QChar c : programPath)
        plain = plain && !reserved.contains(c) && c != QChar(0x7f) && c >= QLatin1Char(' ');
    if (plain)
        return QString(programPath).replace(QLatin1Char('%'), QStringLiteral("%%")) + QStringLiteral(" %f");
    // Quoted argument: '"', '`', '$' and '\' take a backslash; '%' is doubled for the field codes.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    const QString arg = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Then the string escapes of the key file: every backslash doubled, line breaks escaped.
    QString value;
    for (const QChar c : arg + QStringLiteral(" %f")) {
        if (c == QLatin1Char('\\')) value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r')) value += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t')) value += QStringLiteral("\\t");
        else value += c;
    }
    return value;
}

QByteArray desktopFileText(const QString& programPath)
{
    QStringList mimes;
    for (const FileTypeInfo& t : fileTypeTable()) {
        const QString mime = QString::fromLatin1(t.mimeType);
        if (t.opens && !mimes.contains(mime))
            mimes << mime;
        if (t.opens && mime == PerlMime && !mimes.contains(PerlAlias))
            mimes << PerlAlias;
    }
    QString s = QStringLiteral("[Desktop Entry]\nType=Application\nName=Norvane\n"
                               "GenericName=Perl IDE\nComment=Edit, run and debug Perl and CGI scripts\n");
    s += QStringLiteral("Exec=") + desktopExecLine(programPath) + QLatin1Char('\n');
    s += QStringLiteral("Icon=") + AppIconName + QStringLiteral("\nTerminal=false\nCategories=Development;IDE;\n");
    s += QStringLiteral("Keywords=Perl;CGI;debugger;\n");
    s += QStringLiteral("MimeType=") + mimes.join(QLatin1Char(';')) + QStringLiteral(";\n");
    return s.toUtf8();
}

QByteArray mimePackageText()
{
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const FileTypeInfo& t : fileTypeTable()) {
        if (!t.ownMimeType)
            continue;
        s += QStringLiteral("  <mime-type type=\"%1\">\n    <comment>%2</comment>\n")
                 .arg(QString::fromLatin1(t.mimeType), QString::fromLatin1(t.description));
        for (const QString& parent : QString::fromLatin1(t.subClassOf).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            s += QStringLiteral("    <sub-class-of type=\"%1\"/>\n").arg(parent);
        s += QStringLiteral("    <icon name=\"%1\"/>\n    <glob pattern=\"*%2\"/>\n  </mime-type>\n")
                 .arg(iconName(t), QString::fromLatin1(t.extension));
    }
    s += QStringLiteral("</mime-info>\n");
    return s.toUtf8();
}

std::array<QString, FileTypeCount> RegisterFileTypes(int count, const QString& iconFolder,
                                                     const QString& programPath, const FileTypeFolders& folders)
{
    const FileTypeFolders f = resolved(folders);
    notWritten.clear();
    std::array<QString, FileTypeCount> previous;
    MimeAppsList list(mimeAppsPath(f));
    // The previous associations are all read before any is changed (types may share a MIME type).
    for (int i = 0; i < count; ++i) {
        // A type the launcher does not open (query files) gets no association, so nothing is taken over.
        const FileTypeInfo& t = fileTypeTable()[size_t(i)];
        const QString v = list.value(QString::fromLatin1(t.mimeType));
        previous[size_t(i)] = !t.opens || v == DesktopId ? QString::fromLatin1(FileTypeAlreadyOurs) : v;
    }
    // The alias follows the Perl type unless the user gave it a program of its own.
    const QString aliasBefore = list.value(PerlAlias);
    const bool takeAlias = aliasBefore.isEmpty() || aliasBefore == list.value(PerlMime) || aliasBefore == DesktopId;
    // With the package's launcher, MIME package and icons in place, the user's own copies would only
    // hide them (and might name another program): they go, and only the defaults are set.
    const bool packaged = !f.systemDataHome.isEmpty();
    if (packaged) {
        if (!packageIsTheUsersFolder(f) && (QFileInfo::exists(desktopPath(f)) || QFileInfo::exists(packagePath(f))))
            removeInstalledFiles(f);
    } else {
        writeIfDifferent(desktopPath(f), desktopFileText(programPath));
        writeIfDifferent(packagePath(f), mimePackageText());
        installAppIcon(f, iconFolder);
    }
    for (int i = 0; i < count; ++i) {
        const FileTypeInfo& t = fileTypeTable()[size_t(i)];
        if (t.opens)
            list.setValue(QString::fromLatin1(t.mimeType), DesktopId);
        if (t.opens && QLatin1String(t.mimeType) == PerlMime && takeAlias)
            list.setValue(PerlAlias, DesktopId);
        if (!packaged)
            installIcon(f, t, iconFolder);
    }
    list.save();
    refreshDesktopCaches(f);
    reportNotWritten();
    return previous;
}

void SaveFileTypeBackup(SettingsStore& store, int count, const std::array<QString, FileTypeCount>& previous)
{
    if (!store.openKey(BackupKey))
        return;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(fileTypeTable()[size_t(i)].backupName);
        const QString& p = previous[size_t(i)];
        if (p != QLatin1String(FileTypeAlreadyOurs) && !p.isEmpty() && store.read(BackupKey, name).isEmpty())
            store.write(BackupKey, name, p);
    }
}

void RestoreFileTypes(SettingsStore& store, const FileTypeFolders& folders)
{
    if (!store.keyExists(BackupKey))
        return;
    const FileTypeFolders f = resolved(folders);
    notWritten.clear();
    MimeAppsList list(mimeAppsPath(f));
    QStringList done;
    // Types that share a MIME type are restored once, from the first kept association.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < OptionsFileTypeCount; ++i) {
            const FileTypeInfo& t = fileTypeTable()[size_t(i)];
            const QString mime = QString::fromLatin1(t.mimeType);
            const QString saved = store.read(BackupKey, QString::fromLatin1(t.backupName));
            if (done.contains(mime) || (pass == 0 && saved.isEmpty()))
                continue;
            if (saved != QLatin1String(FileTypeAlreadyOurs)) {
                if (list.value(mime) == DesktopId || pass == 0)
                    list.setValue(mime, saved);
                if (mime == PerlMime && list.value(PerlAlias) == DesktopId)
                    list.setValue(PerlAlias, {});      // the alias resolves to its type again
                done << mime;
            }
        }
    }
    list.save();
    if (!anyTypeStillOurs(list) && !packageIsTheUsersFolder(f))
        removeInstalledFiles(f);
    refreshDesktopCaches(f);
    reportNotWritten();
}

void registerFileTypesAtStartup(IdeSettings& settings, const QString& executableFolder)
{
    if (!QFileInfo(executableFolder + QStringLiteral("/Icons")).isDir())
        return;
    const auto previous = RegisterFileTypes(FileTypeCount, executableFolder,
                                            QCoreApplication::applicationFilePath());
    for (int i = 0; i < FileTypeCount; ++i)
        settings.PreviousFileTypes[size_t(i)] = previous[size_t(i)];
}

void installFileTypes()
{
    OptionsRegisterFileTypesHook() = [] {
        const QString folder = sharedDataFolder();
        if (!QFileInfo(folder + QStringLiteral("/Icons")).isDir())
            return;
        const auto previous = RegisterFileTypes(OptionsFileTypeCount, folder,
                                                QCoreApplication::applicationFilePath());
        try {
            SaveFileTypeBackup(settings(), OptionsFileTypeCount, previous);
        } catch (const SettingsError& e) {
            prompts().message(QString::fromStdString(e.what()), Prompts::Icon::Error, Prompts::Ok);
        }
    };
    OptionsRestoreFileTypesHook() = [] {
        try {
            RestoreFileTypes(settings());
            } catch (const SettingsError& e) {
            prompts().message(QString::fromStdString(e.what()), Prompts::Icon::Error, Prompts::Ok);
        }
    };
}

} // namespace nv
