// Runs a fuzz harness over files instead of generated inputs: every file named on the command line
// and every file inside a folder named there (recursively, in name order). Each input is announced
// before it runs, so the log names the one that crashed. Notes beside the inputs (*.md) are not inputs.
// A named path that does not exist is an error,
// so that a moved corpus cannot turn the replay into a run over nothing.
#include "fuzz/FuzzCheck.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

bool runFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::printf("input %s (%lld bytes)\n", qPrintable(path), static_cast<long long>(bytes.size()));
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file or folder>...\n", argv[0]);
        return 2;
    }
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        const QFileInfo info(arg);
        if (!info.exists()) {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            ok = false;
            continue;
        }
        if (!info.isDir()) {
            ok = runFile(arg) && ok;
            continue;
        }
        QStringList files;
        QDirIterator it(arg, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.endsWith(QLatin1String(".md")))
                files << file;
        }
        std::sort(files.begin(), files.end());
        for (const QString& f : files)
            ok = runFile(f) && ok;
    }
    return ok ? 0 : 1;
}
