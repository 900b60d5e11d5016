// The floor of the side-by-side benchmark: a bare Qt 6 + QScintilla window that opens the file named on
// its command line (UTF-8) with QScintilla's own Perl highlighter, and nothing else. Norvane's start and
// its opening of a file are measured against this.
// Each line read on standard input, "WIDTHxHEIGHT PATH", opens a further top-level window of that size
// with the file in it, made as the first one: what the platform itself charges for one more window.
#include <Qsci/qscilexerperl.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>

#include <unistd.h>

namespace {

QsciScintilla* newEditor(const QString& path, QSize size)
{
    auto* editor = new QsciScintilla;
    editor->setUtf8(true);
    auto* lexer = new QsciLexerPerl(editor);
    lexer->setDefaultFont(QFont(QStringLiteral("Courier New"), 10));
    editor->setLexer(lexer);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginWidth(0, QStringLiteral("000000"));
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            editor->setText(QString::fromUtf8(file.readAll()));
    }
    editor->resize(size);
    editor->show();
    return editor;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QsciScintilla* first = newEditor(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), QSize(800, 600));
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            const qsizetype space = line.indexOf(' ');
            const QList<QByteArray> size = line.left(space).split('x');
            if (space < 0 || size.size() != 2)
                continue;
            newEditor(QString::fromLocal8Bit(line.mid(space + 1)), QSize(size[0].toInt(), size[1].toInt()));
        }
    });
    const int result = app.exec();
    delete first;
    return result;
}
