// Highlighting speed: a 100,000-line Perl file opened in a script editor as a script window opens
// it (highlighter attached, text loaded, the seven settings appliers with the shipped Syntax files).
// Prints the time to the first highlighted screen, to Ctrl+End, and to type a character near the
// end (each with the lines the lexer had to look at), and to type a here-document introducer that
// turns every following line into its body. Runs offscreen.
#include "editor/ScriptEditor.h"
#include "settings/EditorAppliers.h"
#include "editor/PerlLexer.h"
#include "settings/SchemeFile.h"
#include "editor/SyntaxScheme.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

QByteArray perlSource(int lines)
{
    static const char* const chunk[] = {
        "#!/usr/bin/perl -w\n",
        "use strict;  # always\n",
        "my @items = qw(alpha beta gamma);\n",
        "foreach my $item (@ARGV) {\n",
        "    print STDERR \"item: $item, count \\\"$#items\\\"\\n\" if $item ne '';\n",
        "    my $n = 0x1F + -3 * 2.5e3 / length($item);\n",
        "    $total{$item} += $n; # keep a sum\n",
        "    my $line = `ls -l $item`;\n",
        "    print \"continued \\\n  on the next line\\n\";\n",
        "}\n",
    };
    QByteArray out;
    out.reserve(lines * 40);
    for (int i = 0; i < lines; ++i) out += chunk[i % 10];
    return out;
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = 100000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.pl"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(perlSource(lines));
    }
    // The program folder with the shipped Syntax files.
    const QString programFolder = dir.filePath(QStringLiteral("prog"));
    QDir().mkpath(programFolder + QStringLiteral("/Syntax"));
    for (const char* name : {"perl.sch", "perl.rgb", "perl.ctm"})
        QFile::copy(QStringLiteral(NORVANE_SOURCE_DIR "/data/Syntax/") + QString::fromLatin1(name),
                    programFolder + QStringLiteral("/Syntax/") + QString::fromLatin1(name));
    nv::IdeSettings settings;
    settings.Ed1 = 2, settings.Ed2 = 8, settings.Ed3 = 32, settings.Ed4 = 80, settings.Ed5 = 4;
    for (int op : {1, 3, 4, 5, 6, 7, 9, 14, 15}) settings.setOp(op, true);
    settings.Font = QStringLiteral("Courier New");
    settings.Size = QStringLiteral("10");
    settings.EdColor = QStringLiteral("clWindow");
    settings.ProgramFolder = programFolder;

    // Open: read the file, make the editor with its highlighter, load the text, apply the settings,
    // show, paint.
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    const QString text = QString::fromUtf8(f.readAll());
    const double read = ms(t);
    nv::ScriptEditor ed;
    ed.resize(1000, 700);
    nv::PerlLexer& lexer = *nv::preparePerlEditor(&ed);
    const double made = ms(t);
    ed.loadText(text);
    const double loaded = ms(t);
    nv::applyAllEditorSettings(&ed, 0, settings);
    const double applied = ms(t);
    ed.show();
    ed.grab();
    const double open = ms(t);
    std::printf("  read file %.2f ms, editor and lexer %.2f ms, loadText %.2f ms, seven appliers %.2f ms, first paint %.2f ms\n",
                read, made - read, loaded - made, applied - loaded, open - applied);
    const qint64 openLines = lexer.linesLexed();
    std::printf("first highlighted screen:   %8.2f ms  (%lld lines lexed of %d)\n", open,
                static_cast<long long>(openLines), lines);

    // Ctrl+End: the text up to the end is lexed once.
    t.restart();
    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&ed, &ctrlEnd);
    ed.grab();
    const double end = ms(t);
    std::printf("Ctrl+End:                   %8.2f ms  (%lld lines lexed)\n", end,
                static_cast<long long>(lexer.linesLexed() - openLines));

    // Type a character near the end, then again (the second one is the steady state).
    for (int round = 0; round < 3; ++round) {
        ed.setCursorPosition(lines - 20, 4);
        const qint64 before = lexer.linesLexed();
        t.restart();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&ed, &key);
        const double typed = ms(t);
        ed.grab();
        std::printf("type a character near end:  %8.2f ms  (key %.2f ms, %lld lines lexed)\n", ms(t), typed,
                    static_cast<long long>(lexer.linesLexed() - before));
    }

    // Type a character near the top, then jump to the end: lines after the edit keep their styles.
    ed.setFirstVisibleLine(0);
    ed.setCursorPosition(5, 4);
    qint64 before = lexer.linesLexed();
    t.restart();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    QApplication::sendEvent(&ed, &key);
    ed.grab();
    std::printf("type a character near top:  %8.2f ms  (%lld lines lexed)\n", ms(t),
                static_cast<long long>(lexer.linesLexed() - before));
    before = lexer.linesLexed();
    t.restart();
    QApplication::sendEvent(&ed, &ctrlEnd);
    ed.grab();
    std::printf("then Ctrl+End:              %8.2f ms  (%lld lines lexed)\n", ms(t),
                static_cast<long long>(lexer.linesLexed() - before));

    // Type a here-document's introducer near the top: every line below becomes its body. The lexer
    // follows a bounded number of them at once, the rest when they are shown.
    ed.setFirstVisibleLine(0);
    ed.setCursorPosition(5, 4);
    double worst = 0;
    before = lexer.linesLexed();
    for (const QChar c : QStringLiteral("<<END")) {
        t.restart();
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&ed, &k);
        ed.grab();
        worst = std::max(worst, ms(t));
    }
    std::printf("type <<END near top:        %8.2f ms  worst key (%lld lines lexed for 5 keys)\n", worst,
                static_cast<long long>(lexer.linesLexed() - before));
    before = lexer.linesLexed();
    t.restart();
    QApplication::sendEvent(&ed, &ctrlEnd);
    ed.grab();
    std::printf("then Ctrl+End:              %8.2f ms  (%lld lines lexed)\n", ms(t),
                static_cast<long long>(lexer.linesLexed() - before));
    ed.undo();
    ed.setFirstVisibleLine(0);
    ed.grab();
    before = lexer.linesLexed();
    t.restart();
    QApplication::sendEvent(&ed, &ctrlEnd);
    ed.grab();
    std::printf("undone, then Ctrl+End:      %8.2f ms  (%lld lines lexed)\n", ms(t),
                static_cast<long long>(lexer.linesLexed() - before));

    // A scheme change recolours what is shown.
    before = lexer.linesLexed();
    t.restart();
    lexer.setScheme(nv::builtinScriptWindowScheme());
    ed.grab();
    std::printf("scheme change:              %8.2f ms  (%lld lines lexed)\n", ms(t),
                static_cast<long long>(lexer.linesLexed() - before));

    // For comparison: the lexer attached after the text colours the whole document at once.
    QsciScintilla late;
    late.resize(1000, 700);
    nv::PerlLexer lateLexer;
    late.setText(text);
    t.restart();
    late.setLexer(&lateLexer);
    late.show();
    late.grab();
    std::printf("lexer attached after text:  %8.2f ms  (%lld lines lexed)\n", ms(t),
                static_cast<long long>(lateLexer.linesLexed()));
    // For comparison: the same editor with no lexer at all.
    QsciScintilla bare;
    bare.resize(1000, 700);
    t.restart();
    bare.setText(text);
    bare.show();
    bare.grab();
    std::printf("no lexer: first screen:     %8.2f ms\n", ms(t));
    QApplication::sendEvent(&bare, &ctrlEnd);
    bare.grab();
    for (int round = 0; round < 2; ++round) {
        bare.setCursorPosition(lines - 20, 4);
        t.restart();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&bare, &key);
        const double typed = ms(t);
        bare.grab();
        std::printf("no lexer: type near end:    %8.2f ms  (key %.2f ms)\n", ms(t), typed);
    }
    late.setLexer(nullptr);
    return 0;
}
