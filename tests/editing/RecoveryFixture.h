#pragma once
// A program that ends as a killed one does and starts again, for the tests of recovery copies.
#include "editing/FileFixture.h"

#include "editing/RecoveryCopy.h"
#include "editing/RecoveryWriter.h"
#include "platform/NativePath.h"

namespace recoverytest {

// Every copy file in every folder, by full path.
inline QStringList allCopyFiles()
{
    QStringList files;
    for (const QString& folder : nv::recoveryFolders())
        for (const QString& name : QDir(folder).entryList({"*.copy"}, QDir::Files, QDir::Name))
            files << folder + name;
    return files;
}

// The program ends as a killed one does (its copies stay as they are, its locks go with it) and starts
// again: in this process the copies are set aside while the windows close, then put back, and the
// names remembered for bytes are forgotten as by a new process.
inline void endAbruptlyAndStartAgain(filetest::Ide& ide)
{
    QHash<QString, QByteArray> kept;
    for (const QString& file : allCopyFiles()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        kept.insert(file, f.readAll());
    }
    ide.restart(nv::test::ProgramFixture::Rebuild::Yes);
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (QFileInfo::exists(it.key()))
            continue;   // still there (the closing windows took only their own)
        QFile f(it.key());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(it.value()), it.value().size());
    }
    ide.prompts().clearShown();
}

} // namespace recoverytest
