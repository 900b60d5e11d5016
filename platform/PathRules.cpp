#include "platform/PathRules.h"

#include <QDir>
#include <QStringList>

namespace nv {

QString cleanAbsolutePath(const QString& path, const QString& base)
{
    if (path.isEmpty())
        return {};
    QString full = path;
    if (!full.startsWith(QLatin1Char('/'))) {
        QString from = base.isEmpty() ? QDir::currentPath() : cleanAbsolutePath(base);
        if (!from.endsWith(QLatin1Char('/')))
            from += QLatin1Char('/');
        full = from + full;
    }
    // A lexical clean of our own: QDir::cleanPath keeps a leading "//" and treats some names specially.
    QStringList kept;
    const QStringList parts = full.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;    // ".." of the root folder is the root folder
        }
        kept.append(part);
    }
    return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

QString FileNameOfPath(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString scriptDialogFilter()
{
    // The descriptions are the dialogs' own; the patterns are those of a non-native Qt dialog (which
    // matches them case-insensitively). "All Files" must match names without a dot as well.
    return QStringLiteral("Perl Files (*.cgi;*.pl;*.pm;*.pod) (*.cgi *.pl *.pm *.pod);;"
                          "CGI (*.cgi) (*.cgi);;"
                          "PL (*.pl) (*.pl);;"
                          "PM (*.pm) (*.pm);;"
                          "All Files (*.*) (*)");
}

QString withScriptExtension(const QString& path, int filterIndex)
{
    if (FileNameOfPath(path).contains(QLatin1Char('.')))
        return path;
    switch (static_cast<ScriptFilter>(filterIndex)) {
    case ScriptFilter::Pl: return path + QStringLiteral(".pl");
    case ScriptFilter::Pm: return path + QStringLiteral(".pm");
    default: break;
    }
    return path + QStringLiteral(".cgi");
}

} // namespace nv
