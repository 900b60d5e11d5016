#!/usr/bin/perl
# Makes one page of the installed Perl documentation (the pod/*.pod files that perl-doc installs) as
# HTML for the program's documentation window:
#   perl perldoc_page.pl PAGE OUTFILE
# PAGE is a page of the core documentation ("perl", "perlintro", "perlfunc"). A link to another core
# page points to PAGE.html beside OUTFILE (made when it is followed); other links go to the web.
# The page is written to OUTFILE.tmp and renamed to OUTFILE when complete. Exit code 0 when written,
# 1 when there is no such page, 2 on bad arguments, 3 when no documentation is installed, 4 when the
# page cannot be written.
use strict;
use warnings;
use Fcntl qw(O_WRONLY O_CREAT O_EXCL O_NOFOLLOW);
use Pod::Simple::XHTML ();

my ($page, $outfile) = @ARGV;
exit 2 unless defined $page && defined $outfile && @ARGV == 2;
exit 2 unless $page =~ /\A[a-z][a-z0-9]{0,40}\z/;

our ($poddir) = grep { -f "$_/perl.pod" } map { "$_/pod" } @INC;
exit 3 unless $poddir;
my $podfile = "$poddir/$page.pod";
exit 1 unless -f $podfile;

package LocalPages {
    our @ISA = ('Pod::Simple::XHTML');
    sub resolve_pod_page_link {
        my ($self, $to, $section) = @_;
        if (defined $to && $to =~ /\A[a-z][a-z0-9]{0,40}\z/ && -f "$main::poddir/$to.pod") {
            my $url = "$to.html";
            $url .= '#' . $self->idify($section, 1) if defined $section && length $section;
            return $url;
        }
        return $self->SUPER::resolve_pod_page_link($to, $section);
    }
}

my $html = '';
my $parser = LocalPages->new;
$parser->html_charset('UTF-8');
$parser->html_header_tags('<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">');
$parser->force_title($page);
$parser->index(1);
$parser->output_string(\$html);
$parser->parse_file($podfile);
exit 1 unless length $html;

# The overview pages list the other pages in verbatim blocks ("    perlintro   Perl introduction ..."):
# each name there that is a page becomes a link to it.
$html =~ s{(<pre><code>)(.*?)(</code></pre>)}{
    my ($open, $body, $close) = ($1, $2, $3);
    $body =~ s{^(\s*)(perl[a-z0-9]{0,40})(?=\s|$)}{-f "$poddir/$2.pod" ? qq($1<a href="$2.html">$2</a>) : "$1$2"}mge;
    "$open$body$close";
}gse;

# The page is its owner's alone, made anew (a link at the name is removed, never followed).
my $tmp = "$outfile.tmp";
umask 077;
unlink $tmp;
sysopen(my $out, $tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600) or exit 4;
binmode($out, ':encoding(UTF-8)') or exit 4;
print {$out} $html;
close $out or exit 4;
rename($tmp, $outfile) or exit 4;
exit 0;
