#pragma once
// The Perl script the editor benchmarks open: routines of ten lines with tabs, a hash, a CGI header
// and a few characters beyond ASCII, cut to the number of lines asked for.
#include <QString>

namespace bench {

inline QString perlScript(int lines)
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

} // namespace bench
