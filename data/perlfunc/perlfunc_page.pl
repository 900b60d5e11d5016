#!/usr/bin/perl
# Makes the help page of one Perl function: takes its entry from perlfunc.pod (the way perldoc -f
# finds it) and turns it into HTML with Pod::Html.
#   perl perlfunc_page.pl PAGE OUTFILE
# PAGE is a page name of the function list ("print", "X" for the file tests, "tr" for tr///).
# The page is written to OUTFILE.tmp and renamed to OUTFILE when complete. Exit code 0 when written,
# 1 when the function has no entry, 2 on bad arguments, 3 when perlfunc.pod cannot be found.
use strict;
use warnings;
use Fcntl qw(O_RDONLY O_WRONLY O_CREAT O_EXCL O_NOFOLLOW);
use File::Basename qw(dirname);
use Pod::Html ();

my ($page, $outfile) = @ARGV;
exit 2 unless defined $page && defined $outfile && @ARGV == 2;
exit 2 unless $page =~ /\A[A-Za-z0-9_]{1,40}\z/;

my $search = $page eq 'X' ? '-X' : $page;

# The entry of one item of a =item list in a POD file: from the =item that matches (with the =item
# lines right after it, its other spellings) to the next =item or the end of the list, nested lists
# included. $start, when given, is the heading the search begins after.
sub pod_entry {
    my ($podfile, $start, $re) = @_;
    open(my $in, '<', $podfile) or return;
    local $/ = '';   # paragraph mode
    if (defined $start) {
        while (<$in>) {
            last if /$start/;
        }
    }
    my ($found, $inlist, @pod) = (0, 0);
    while (<$in>) {
        if (/$re/) {
            $found = 1 if !$found || $found == 1;
            last if $found > 1 && !$inlist;
        } elsif (/^=item/) {
            last if $found > 1 && !$inlist;
        }
        next unless $found;
        if (/^=over/) {
            ++$inlist;
        } elsif (/^=back/) {
            last if !$inlist;
            --$inlist;
        }
        push @pod, $_;
        ++$found if /^\w/;   # the entry's text has begun
    }
    close $in;
    return @pod;
}

my ($podfile) = grep { -f $_ } map { "$_/pod/perlfunc.pod" } @INC;
exit 3 unless $podfile;

my @pod = pod_entry($podfile, qr/^=head2\s+Alphabetical Listing of Perl Functions/,
                    qr/^=item\s+(?:CORE::)?\Q$search\E(?:\b|(?=[\/\s])|\z)/);

# The quote-like operators have only a pointer to perlop in perlfunc: their page goes on with the
# operator's own section of perlop.
if ($page =~ /\A(?:m|s|tr|y|q|qq|qr|qw|qx)\z/) {
    (my $perlop = $podfile) =~ s/perlfunc\.pod\z/perlop.pod/;
    push @pod, pod_entry($perlop, undef, qr/^=item\s+C<\Q$page\E[\/?]/) if -f $perlop;
}
exit 1 unless @pod;

my $dir = dirname($outfile);
# Every file made here is its owner's alone, made anew (a link at its name is removed, never followed).
umask 077;
sub private_file {
    my ($name) = @_;
    unlink $name;
    sysopen(my $fh, $name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600) or return;
    binmode $fh;
    return $fh;
}
my $podtmp = "$outfile.pod";
my $out = private_file($podtmp) or exit 4;
print {$out} "=encoding utf8\n\n=over 8\n\n", @pod, "\n=back\n";
close $out or exit 4;

# Pod::Html writes its cache file with a plain open: it is made here first, the same way.
my $cache = private_file("$dir/pod2htmd.tmp") or exit 5;
close $cache;

my $htmltmp = "$outfile.tmp";
my $html = private_file($htmltmp) or exit 5;
close $html;
Pod::Html::pod2html("--title=$page", '--quiet', '--norecurse', "--cachedir=$dir",
                    "--infile=$podtmp", "--outfile=$htmltmp");
unlink $podtmp;
exit 5 unless -s $htmltmp;
# pod2html leaves its page readable by all.
sysopen(my $made, $htmltmp, O_RDONLY | O_NOFOLLOW) or exit 5;
chmod(0600, $made) or exit 5;
close $made;
rename($htmltmp, $outfile) or exit 5;
exit 0;
