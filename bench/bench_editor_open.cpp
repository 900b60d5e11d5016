// Times the script editor on large Perl files: load to first paint, Ctrl+End, and typing a character
// near the end (each until the editor has painted). Runs offscreen unless a platform is given.
#include "BenchSupport.h"

#include "editor/ScriptEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QString perlScript(int lines)
{
    QString text;
    text.reserve(lines * 40);
    text += QStringLiteral("#!/usr/bin/perl -w\nuse strict;\nuse CGI qw(:standard);\n");
    int n = 3;
    for (int sub = 0; n < lines; ++sub) {
        const QString block[] = {
            QStringLiteral("# Routine %1: adds up its arguments").arg(sub),
            QStringLiteral("sub routine_%1 {").arg(sub),
            QStringLiteral("    my ($first, @rest) = @_;"),
            QStringLiteral("    my %seen = (name => \"r%1\", count => %1);").arg(sub),
            QStringLiteral("    foreach my $item (@rest) {"),
            QStringLiteral("\t$first += $item if defined $item; # caf\u00e9 \u20ac"),
            QStringLiteral("    }"),
            QStringLiteral("    print \"Content-type: text/html\\r\\n\\r\\n\" unless $seen{count};"),
            QStringLiteral("    return $first;"),
            QStringLiteral("}"),
        };
        for (const QString &line : block) {
            if (n++ >= lines)
                break;
            text += line + QLatin1Char('\n');
        }
    }
    return text;
}

void run(int lines, const QString &folder)
{
    // The file goes through disk and UTF-8 decoding as a script being opened does.
    const QString path = folder + QStringLiteral("/big%1.pl").arg(lines);
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(perlScript(lines).toUtf8());
    }

    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    nv::ScriptEditor editor;
    bench::PaintCounter counter;
    editor.viewport()->installEventFilter(&counter);
    editor.resize(800, 600);
    editor.loadText(text);
    editor.show();
    bench::waitForPaint(editor.viewport(), counter);
    const double openMs = timer.nsecsElapsed() / 1e6;

    editor.setFocus();
    timer.restart();
    bench::sendKey(&editor, Qt::Key_End, Qt::ControlModifier);
    bench::waitForPaint(editor.viewport(), counter);
    const double endMs = timer.nsecsElapsed() / 1e6;

    editor.moveCaret(editor.lineCount() - 3, 4);
    bench::waitForPaint(editor.viewport(), counter);
    timer.restart();
    bench::sendKey(&editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    const double keyMs = timer.nsecsElapsed() / 1e6;
    bench::waitForPaint(editor.viewport(), counter);
    const double typeMs = timer.nsecsElapsed() / 1e6;

    std::printf("%7d lines: open to first paint %7.1f ms, Ctrl+End %6.1f ms, typing %6.1f ms (key handled in %.1f ms)"
                " (lines %d, modified %s)\n",
                lines, openMs, endMs, typeMs, keyMs, editor.lineCount(), editor.isTextModified() ? "yes" : "no");
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    {
        // Warm up fonts and the platform so the first measurement is not the process start-up.
        nv::ScriptEditor warm;
        warm.loadText(QStringLiteral("print 1;\n"));
        warm.show();
        QCoreApplication::processEvents();
    }
    std::printf("budget: 50,000 lines open < 400 ms, Ctrl+End < 100 ms, typing immediate\n");
    run(50000, folder.path());
    run(100000, folder.path());
    return 0;
}
