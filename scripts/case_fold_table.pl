#!/usr/bin/env perl
# Prints the simple case folding table of src/platform/files/case_fold.cpp from the Unicode data that
# ships with perl (statuses C and S of CaseFolding.txt). Runs of code points that fold by the same
# distance, one after another or every second one, become one row: {first, last, stride, delta}.
use strict;
use warnings;
use Unicode::UCD qw(all_casefolds);

my $folds = all_casefolds();
my @rows;
for my $code (sort { $a <=> $b } keys %$folds) {
  my $simple = $folds->{$code}{simple};
  next if !defined $simple || $simple eq '';
  my $delta = hex($simple) - $code;
  if (@rows) {
    my $row = $rows[-1];
    my $step = $code - $row->[1];
    if ($row->[3] == $delta && (($row->[2] == 0 && ($step == 1 || $step == 2)) || ($row->[2] != 0 && $step == $row->[2]))) {
      $row->[2] = $step if $row->[2] == 0;
      $row->[1] = $code;
      next;
    }
  }
  push @rows, [$code, $code, 0, $delta];
}
printf "// Unicode %s, %d rows.\n", Unicode::UCD::UnicodeVersion(), scalar @rows;
for my $row (@rows) {
  printf "    {0x%04X, 0x%04X, %d, %d},\n", $row->[0], $row->[1], $row->[2] == 0 ? 1 : $row->[2], $row->[3];
}
