#!/usr/bin/perl
# Prints, for each line of a Perl file, the kind of every byte as PPI's tokenizer sees it:
#   c code, m comment / POD / data section, s string, pattern or here-document, blank for white space.
# A quote-like operator's word (qw, s, m ...) counts as code, its delimited parts as string.
# PPI knows no format bodies: a "format NAME =" line's body, up to and with its "." line, is marked a
# string.
use strict;
use warnings;
use PPI::Tokenizer;

my $path = shift or die "usage: perl_kinds.pl FILE\n";
open my $fh, '<:raw', $path or die "$path: $!\n";
my $src = do { local $/; <$fh> };
close $fh;

sub kind_of {
    my ($t) = @_;
    return 'm' if $t->isa('PPI::Token::Comment') || $t->isa('PPI::Token::Pod')
               || $t->isa('PPI::Token::End') || $t->isa('PPI::Token::Data')
               || ($t->isa('PPI::Token::Separator'));
    return 'c' if $t->isa('PPI::Token::QuoteLike::Readline');
    return 's' if $t->isa('PPI::Token::Quote') || $t->isa('PPI::Token::QuoteLike')
               || $t->isa('PPI::Token::Regexp') || $t->isa('PPI::Token::HereDoc');
    return 'c';
}

sub mark {
    my ($text, $kind) = @_;
    (my $out = $text) =~ s/[^\s]/$kind/g;
    $out =~ s/\s/ /g;
    return $out;
}

my @src = split /\n/, $src, -1;
my $tokenizer = PPI::Tokenizer->new(\$src) or die "PPI cannot read $path\n";
my @lines = ('');
my @pending;    # here-documents whose bodies follow the current line
while (my $t = $tokenizer->get_token) {
    my $kind = kind_of($t);
    my $content = $t->content;
    my $lead = 0;   # bytes of the operator word that stay code
    if ($kind eq 's' && $content =~ /^(qq|qw|qr|qx|q|m|s|tr|y)(?=[^\w])/ && !$t->isa('PPI::Token::HereDoc')
        && !$t->isa('PPI::Token::Quote::Single') && !$t->isa('PPI::Token::Quote::Double')) {
        $lead = length $1;
    }
    my @parts = split /(\n)/, $content, -1;
    my $col = 0;
    for my $part (@parts) {
        if ($part eq "\n") {
            push @lines, '';
            if (@pending) {
                # The body lines as the file holds them (PPI strips the indent of <<~ bodies).
                for my $doc (@pending) {
                    my $count = () = ($doc->heredoc, grep { defined } $doc->{_terminator_line});
                    for (1 .. $count) {
                        $lines[-1] = mark($src[$#lines] // '', 's');
                        push @lines, '';
                    }
                }
                @pending = ();
            }
            next;
        }
        my $text = $part;
        if ($lead > $col) {
            my $n = $lead - $col < length $text ? $lead - $col : length $text;
            $lines[-1] .= mark(substr($text, 0, $n), 'c');
            $text = substr($text, $n);
            $col += $n;
        }
        $lines[-1] .= mark($text, $kind);
        $col += length $text;
    }
    push @pending, $t if $t->isa('PPI::Token::HereDoc');
}

# Format bodies.
for (my $i = 0; $i < @src; ++$i) {
    next unless $src[$i] =~ /^\s*format\b[\w:\s]*=\s*$/ && ($lines[$i] // '') =~ /^\s*c/;
    for (my $j = $i + 1; $j < @src; ++$j) {
        $lines[$j] = mark($src[$j], 's');
        last if $src[$j] =~ /^\.\s*\r?$/;
    }
}

pop @lines if @lines > @src;
binmode STDOUT;
print "$_\n" for @lines;
