// Writes the launcher, the MIME package and the type icons that an install puts under <prefix>/share,
// with the same code that registers the file types for one user. Usage: desktop_files DATA OUT
// (DATA holds "Icons"; OUT receives applications/, mime/packages/ and icons/hicolor/).
#include "settings/FileTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: desktop_files DATA OUT\n";
        return 2;
    }
    qputenv("NORVANE_NO_DESKTOP_TOOLS", "1");
    QTemporaryDir config;   // the user defaults this writes are not installed
    if (!config.isValid() || !QDir().mkpath(args[2]))
        return 1;
    // The launcher starts the program found on the PATH, so it serves /usr and /usr/local alike.
    nv::RegisterFileTypes(nv::FileTypeCount, args[1], QStringLiteral("norvane"), {args[2], config.path(), {}});
    return QDir(args[2] + QStringLiteral("/applications")).exists() ? 0 : 1;
}
