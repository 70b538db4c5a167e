#!/usr/bin/env bash
# Runs the game with a command line it must refuse, and checks the refusal:
# exit code 2, a message naming PATTERN, and a short one however long the
# value was.
#   refused.sh HAMMERHOLD PATTERN ARG...
# An ARG "EMPTY" stands for an empty argument, "BIG" for one of 100,000 bytes.
set -u
bin=$1; pattern=$2; shift 2
args=()
for a in "$@"; do
  case $a in
    EMPTY) args+=("") ;;
    BIG) args+=("$(head -c 100000 /dev/zero | tr '\0' 7)") ;;
    *) args+=("$a") ;;
  esac
done
out=$("$bin" "${args[@]}" 2>&1); code=$?
printf '%s\n' "${out:0:2000}"
[ "$code" -eq 2 ] || { echo "exit $code, not 2"; exit 1; }
[ ${#out} -lt 1000 ] || { echo "a message of ${#out} bytes"; exit 1; }
grep -q -e "$pattern" <<<"$out" || { echo "the message does not name '$pattern'"; exit 1; }
