#!/usr/bin/perl
# Writes THIRD-PARTY-NOTICES.txt of the Windows release to standard output,
# and copies the licence texts of Qt's own third-party code into
# LICENCES/qt6-base/3rdparty/<id>/.
#
# Qt's source describes each piece of third-party code it holds in a
# qt_attribution.json. Which of them are compiled into the Qt DLLs shipped
# depends on Qt's configured features, read from the Qt build's CMake files
# and configuration headers. Every attribution needs a decision below: one
# that has none (a new Qt version, a changed option) stops the packaging, and
# so does a component taken in that has no licence text.
#
# Usage: perl scripts/windows-notices.pl QT_PREFIX QT_NOTICES LICENCES
use strict;
use warnings;
use File::Basename qw(dirname basename);
use File::Copy qw(copy);
use File::Find qw(find);
use File::Path qw(make_path);
use JSON::PP;

my ($qt, $notices, $licences) = @ARGV;
die "usage: $0 QT_PREFIX QT_NOTICES LICENCES\n" unless defined $licences;
my $stage = dirname($licences);

# Each attribution's id: the features it needs ("!name" for one that must be
# off; "a|b" for either), or a reason it is not in the package.
my %FEATURES = (
    'blake2' => ['!system_libb2'],
    'doubleconversion' => ['doubleconversion', '!system_doubleconversion'],
    'easing' => ['easingcurve'],
    'freetype' => ['freetype', '!system_freetype'],
    'freetype-bdf' => ['freetype', '!system_freetype'],
    'freetype-pcf' => ['freetype', '!system_freetype'],
    'freetype-zlib' => ['freetype', '!system_freetype'],
    'grayraster' => [],
    'harfbuzz-ng' => ['harfbuzz', '!system_harfbuzz'],
    'icc-sRGB-color-profile' => ['pdf'],
    'aglfn' => ['pdf'],
    'libjpeg' => ['jpeg', '!system_jpeg'],
    'libpng' => ['png', '!system_png'],
    'md4' => [],
    'md4c' => ['textmarkdownreader', '!system_textmarkdownreader'],
    'md5' => [],
    'opengl-es2-headers' => ['opengl'],
    'opengl-headers' => ['opengl'],
    'pcre2' => ['regularexpression', '!system_pcre2'],
    'pcre2-sljit' => ['regularexpression', '!system_pcre2'],
    'rfc6234' => [],
    'sha1' => [],
    'sha3_endian' => [],
    'sha3_keccak' => [],
    'siphash' => [],
    'smooth-scaling-algorithm' => [],
    'tinycbor' => ['cborstreamreader|cborstreamwriter'],
    'unicode-character-database' => [],
    'unicode-cldr' => [],
    'VulkanMemoryAllocator' => ['vulkan'],
    'vulkan-xml-spec' => ['vulkan'],
    'webgradients' => [],
    'xserverhelper' => [],
    'zlib' => ['!system_zlib'],
    # Modules the package does not ship.
    'libdbus-1-headers' => ['module:DBus'],
    'libpsl' => ['module:Network'],
    'psl' => ['module:Network'],
    'cycle' => ['module:Test'],
    'linuxperf' => ['module:Test'],
    'valgrind' => ['module:Test'],
);
my %ELSEWHERE = (
    'android-gradle-wrapper' => 'Android packaging',
    'android-native-style' => 'Android',
    'catch2' => "Qt's own tests",
    'cocoa-platform-plugin' => 'macOS',
    'dejayvu' => 'WebAssembly',
    'extra-cmake-modules' => "Qt's build system",
    'forkfd' => 'Unix',
    'kwin' => "Qt's build system",
    'pixman' => 'ARM NEON',
    'qeventdispatcher_cf' => 'macOS',
    'vera_font' => 'WebAssembly',
    'xcb-xinput' => 'X11 (XCB)',
);

# The configured features: on (1) or off (0).
my %feature;
find(sub {
    return unless -f $_;
    if (/-config(_p)?\.h$/) {
        open my $h, '<', $_ or die "$File::Find::name: $!\n";
        while (<$h>) { $feature{$1} = $2 eq '1' ? 1 : 0 if /^#define QT_FEATURE_(\w+) (-?1)\b/ }
    } elsif (/\.cmake$/) {
        open my $h, '<', $_ or die "$File::Find::name: $!\n";
        while (<$h>) {
            next unless /QT_(ENABLED|DISABLED)_(?:PUBLIC|PRIVATE)_FEATURES "([^"]*)"/;
            my $on = $1 eq 'ENABLED' ? 1 : 0;
            $feature{$_} //= $on for split /;/, $2;
        }
    }
}, "$qt/include", "$qt/lib/cmake");

my @failures;
sub holds {
    my ($term) = @_;
    return -e "$stage/Qt6$1.dll" ? 1 : 0 if $term =~ /^module:(\w+)$/;
    my $negated = $term =~ s/^!//;
    my $any = 0;
    for my $name (split /\|/, $term) {
        if (!exists $feature{$name}) {
            push @failures, "the Qt build does not say whether its feature \"$name\" is on";
            next;
        }
        $any ||= $feature{$name};
    }
    return $negated ? !$any : $any;
}

sub slurp {
    my ($file) = @_;
    open my $h, '<:raw', $file or die "$file: $!\n";
    local $/;
    my $text = <$h>;
    $text =~ s/\r\n/\n/g;
    return $text;
}

sub as_lines { my ($value) = @_; return ref $value eq 'ARRAY' ? join("\n", @$value) : $value // '' }

# Every attribution of Qt's source, taken in or left out.
my (@taken, @left);
find(sub {
    return unless $_ eq 'qt_attribution.json';
    my $folder = $File::Find::dir;
    my $data = JSON::PP->new->loose->decode(slurp($_));
    for my $entry (ref $data eq 'ARRAY' ? @$data : $data) {
        my $id = $entry->{Id};
        $entry->{folder} = $folder;
        if (exists $ELSEWHERE{$id}) {
            push @left, "$entry->{Name}: used on $ELSEWHERE{$id} only";
        } elsif (!exists $FEATURES{$id}) {
            push @failures, "no decision whether Qt's \"$id\" ($folder) is compiled in: add it to $0";
        } elsif (grep { !holds($_) } @{ $FEATURES{$id} }) {
            push @left, "$entry->{Name}: needs " . join(' and ', @{ $FEATURES{$id} }) . ', not in this build';
        } else {
            push @taken, $entry;
        }
    }
}, $notices);

print <<"HEAD";
Third-party notices of Quorvel for Windows
==========================================

Quorvel's programs and the libraries beside them hold code of the projects
below. Each is named with what it is used for, its copyright lines and its
licence; the licence texts follow, or are named by their file in this folder.
Where the sources come from: SOURCES.txt.

Acknowledgements that these licences ask for:
- Portions of this software are copyright (C) The FreeType Project
  (www.freetype.org). All rights reserved.
- This software is based in part on the work of the Independent JPEG Group.

HEAD

my $SHORT = 32 * 1024;
sub licence_text {
    my ($label, $file) = @_;
    my $text = slurp($file);
    return "--- $label ---\n\n$text\n" if length $text <= $SHORT;
    return "--- $label: too long to repeat here ---\n\n";
}

print "1. Qt's own third-party code, compiled into the Qt DLLs\n", '-' x 55, "\n\n";
print "Qt 6 itself (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins) is under\n",
    "the LGPL-3.0: see qt6-base/LGPL-3.0-only.txt and qt6-base/GPL-3.0-only.txt.\n\n";
for my $entry (sort { lc $a->{Name} cmp lc $b->{Name} } @taken) {
    my $id = $entry->{Id};
    my @files = grep { defined } $entry->{LicenseFile}, @{ $entry->{LicenseFiles} // [] };
    print "== $entry->{Name}", ($entry->{Version} ? " $entry->{Version}" : ''), " ==\n";
    print "Used: ", as_lines($entry->{QtUsage}) =~ s/\s+/ /gr, "\n";
    print "Licence: ", ($entry->{License} // $entry->{LicenseId} // ''), "\n";
    my $copyright = as_lines($entry->{Copyright});
    print "$copyright\n" if $copyright ne '';
    print "\n";
    if (!@files && !($entry->{License} // '')) {
        push @failures, "Qt's \"$id\" is compiled in but names no licence";
    }
    for my $name (@files) {
        my $file = "$entry->{folder}/$name";
        if (!-f $file) {
            push @failures, "the licence file $name of Qt's \"$id\" is missing from $notices";
            next;
        }
        make_path("$licences/qt6-base/3rdparty/$id");
        my $target = "qt6-base/3rdparty/$id/" . basename($name);
        copy($file, "$licences/$target") or die "$target: $!\n";
        print licence_text($target, $file);
    }
}

print "\n2. The libraries linked into the programs or shipped beside them\n", '-' x 65, "\n\n";
opendir my $listing, $licences or die "$licences: $!\n";
for my $library (sort grep { !/^\./ && $_ ne 'qt6-base' && -d "$licences/$_" } readdir $listing) {
    my @texts;
    find({ wanted => sub { push @texts, $File::Find::name if -f $_ && $_ ne 'SOURCE' && !/\.dsc$/ },
           no_chdir => 0 }, "$licences/$library");
    push @failures, "$library/ holds no licence text" unless @texts;
    print "== $library ==\n";
    print slurp("$licences/$library/SOURCE") if -f "$licences/$library/SOURCE";
    print "\n";
    for my $file (sort @texts) { print licence_text(substr($file, length($licences) + 1), $file) }
}

print "\n3. Qt's third-party code not in this package\n", '-' x 45, "\n\n";
print "- $_\n" for sort @left;

if (@failures) {
    print STDERR "Third-party notices: $_\n" for @failures;
    exit 1;
}
