#!/bin/sh
# Runs a link with its standard output, where the linker's --trace lists what
# it took in, kept in the file named first; the file is replaced only when the
# link succeeds, so it always tells of the program that lies beside it.
out=$1
shift
"$@" >"$out.part" || exit $?
mv "$out.part" "$out"
