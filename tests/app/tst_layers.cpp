// The folders are layers, each built as its own library: a folder may use only the folders before it
// (platform < forms < settings < app < scriptwin < run < editing < sidepanel, tools). The build's
// --no-undefined link catches a call into a later folder; this test catches the include that would
// bring one in (a type, an inline function, a macro), and points at the line. The composition root,
// the program's entry and the code that builds the main window and installs every subsystem, is the
// one place that may include every layer.
#include <QtTest>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

const QStringList Layers = {"platform", "forms", "settings", "app", "scriptwin", "run", "editing",
                            "sidepanel", "tools"};

// sidepanel and tools stand side by side on top of editing.
int rankOf(const QString& folder)
{
    const int i = Layers.indexOf(folder);
    return folder == QLatin1String("tools") ? Layers.indexOf(QStringLiteral("sidepanel")) : i;
}

const QStringList CompositionRoot = {"app/main.cpp", "app/ProgramAssembly.cpp"};

// Every include of a later folder in the sources of `folder`, as "file:line: include".
QStringList upwardIncludes(const QString& sourceDir, const QString& folder)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/[^\"]+\""));
    QStringList found;
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(sourceDir.size() + 1);
        if (CompositionRoot.contains(relative))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNumber;
            const auto m = include.match(line);
            if (!m.hasMatch())
                continue;
            const QString target = m.captured(1);
            if (Layers.contains(target) && rankOf(target) > rankOf(folder))
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(line);
        }
    }
    return found;
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void noFolderIncludesALaterOne_data()
    {
        QTest::addColumn<QString>("folder");
        for (const QString& folder : Layers)
            QTest::newRow(qPrintable(folder)) << folder;
    }
    void noFolderIncludesALaterOne()
    {
        QFETCH(QString, folder);
        QVERIFY2(QDir(QStringLiteral(NORVANE_SOURCE_DIR "/") + folder).exists(), "the folder is gone");
        const QStringList found = upwardIncludes(QStringLiteral(NORVANE_SOURCE_DIR), folder);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("includes of a later layer:\n") + found.join('\n')));
    }

    // The check itself sees an upward include, in a .h and in a nested folder, and lets the root pass.
    void theCheckSeesAnUpwardInclude()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&](const QString& relative, const QByteArray& text) {
            QDir(dir.path()).mkpath(QFileInfo(dir.path() + '/' + relative).path());
            QFile f(dir.path() + '/' + relative);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("settings/deep/A.h", "#pragma once\n#include \"platform/X.h\"\n  #  include \"run/RunService.h\"\n");
        write("app/ProgramAssembly.cpp", "#include \"tools/ToolsService.h\"\n");
        write("app/B.cpp", "#include \"app/B.h\"\n#include \"sidepanel/SidePanelService.h\"\n");
        write("sidepanel/C.cpp", "#include \"tools/ToolsService.h\"\n#include \"editing/FileService.h\"\n");
        QCOMPARE(upwardIncludes(dir.path(), "settings"),
                 QStringList{"settings/deep/A.h:3: #  include \"run/RunService.h\""});
        QCOMPARE(upwardIncludes(dir.path(), "app"),
                 QStringList{"app/B.cpp:2: #include \"sidepanel/SidePanelService.h\""});
        QCOMPARE(upwardIncludes(dir.path(), "sidepanel"), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
