#!/usr/bin/perl -w
# A CGI script holding the constructs a Perl highlighter most often takes the wrong way.
use strict;
use CGI qw(:standard);

my %in = (name => param('name') // 'nobody', y => 1, s => 2);
my $d = $in{name} // 0;
my $e = $d // $in{s};
$in{count} //= 1;
my $started = time / 60;
my $mins = (time - $^T) / 60;
my $half = $#ARGV / 2;
my $each = wantarray ? 1 : 0;
my $rate = shift // 10;
my @parts = split /,/, $d;
my @chars = split //, $d;
print "matched\n" if $d =~ /it's/;

(my $man = $0) =~ s,/+,::,g;
$man =~ s;\.pm$;;;
my @marks = qw,~ ! ^ ' ,;
my $spaced = $man =~ m;^ \w+ $;x;
$man =~ tr,a-z,A-Z,;
(my $squeezed = $man) =~ y;a-z;;d;

{
    local $" = ", ";
    local $; = "'";
    local $, = '"';
    print "@marks\n";
}

my $page = "<html>
<head><title>it's #1</title></head>
<body bgcolor='white'>
";
my @m;
push(@m, '
	# not a comment, "not a string start"
	$(MAKE) all
');
print $page, @m;

my $text = $d =~ s{
    (\w+)   # a word
}{
    uc $1   # its capitals
}gexr;
my $path = $text =~ s{/}/::/gr;

print <<"END_HTML";
<p>Hello, $in{name} # not a comment</p>
<p>it's 'quoted'</p>
END_HTML

print <<~'INDENTED';
    # not code either: it's text
    INDENTED

format STDOUT_TOP =
Name        Count   # it's the header
----------  -----
.

format STDOUT =
@<<<<<<<<<  @>>>>
$in{name},  $in{count}
.

write;
my $line = <STDIN> // '';
my $out = $in{name} x 2 / 1;
print "done: $out, $line\n";

my %tot = (total => 10, count => 4);
my $avg = $tot{total}
    / $tot{count}; # it's a division
my $aref = [1, 2, 3];
my $mid = $aref->$#* / 2; # it's one
my $last = $#{$aref} / 2; # it's one too
my $quoted = q
{it's # no comment};
my @dirs = grep { -d } <$0/local/lib/x/*>;
my @more = map { $_ } <$0/c/*>; # it's a glob
print "$avg $mid $last $quoted @dirs @more\n";

=cut

print "not run: perl reads a lone =cut as the start of POD\n";

=cut

print "run again\n";

__END__

=head1 NAME

perl_traps.cgi - it's only text here
