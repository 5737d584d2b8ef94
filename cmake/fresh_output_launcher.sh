#!/bin/sh
# Runs a compile after removing the file it writes. The shared precompiled header is
# compiled with -include of its own header, so GCC would read the last build's
# precompiled header, and the compiler cache would key the new one on those bytes,
# which differ from build to build: each folder would get a precompiled header of its
# own, and the test objects compiled with it would never be shared between folders.
previous=
for argument in "$@"; do
  [ "$previous" = "-o" ] && rm -f "$argument"
  previous=$argument
done
exec "$@"
