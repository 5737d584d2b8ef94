#!/bin/sh
# The program itself through pipes: PROGRAM --stdio PROJECT given the messages
# of session.jsonl prints one answer line for each message with an id and
# nothing else on standard output, then ends with status 0.
set -u
here=$(dirname "$0")
answers=$("$1" --stdio "$2" < "$here/session.jsonl")
status=$?
printf '%s\n' "$answers" | wc -l
printf '%s\n' "$answers" | grep -v '^{"jsonrpc":"2.0","id":[123],"result":{'
echo "exit=$status"
