#!/bin/sh
# Runs a libFuzzer harness briefly for ctest. libFuzzer writes new inputs into the
# first folder it is given, so that is a fresh temporary folder (removed
# afterwards) and the seed folder comes second and is only read.
# Usage: run-fuzzer.sh FUZZER SEED_FOLDER [LIBFUZZER_OPTION...]
set -eu
if [ "$#" -lt 2 ]; then
    echo "usage: $0 FUZZER SEED_FOLDER [LIBFUZZER_OPTION...]" >&2
    exit 2
fi
fuzzer=$1
seeds=$2
shift 2
if [ ! -d "$seeds" ]; then
    echo "$0: no seed folder $seeds" >&2
    exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zeznik-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
"$fuzzer" "$@" "$work" "$seeds"
