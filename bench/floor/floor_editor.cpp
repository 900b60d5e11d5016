// The floor of the side-by-side benchmark: a bare Qt 6 + QScintilla window that opens the file named on
// its command line (UTF-8) with QScintilla's own Perl highlighter, and nothing else. Norvane's start and
// its opening of a file are measured against this.
#include <Qsci/qscilexerperl.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QsciScintilla editor;
    editor.setUtf8(true);
    auto* lexer = new QsciLexerPerl(&editor);
    lexer->setDefaultFont(QFont(QStringLiteral("Courier New"), 10));
    editor.setLexer(lexer);
    editor.setMarginType(0, QsciScintilla::NumberMargin);
    editor.setMarginWidth(0, QStringLiteral("000000"));
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly))
            editor.setText(QString::fromUtf8(file.readAll()));
    }
    editor.resize(800, 600);
    editor.show();
    return app.exec();
}
