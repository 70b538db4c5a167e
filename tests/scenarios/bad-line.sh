#!/usr/bin/env bash
# Runs a scenario whose second line cannot run, and checks the refusal: exit
# code 2 before anything runs, PATTERN in the message, and a short one.
#   bad-line.sh HAMMERHOLD DATA_DIR LINE PATTERN
# LINE "HUGE" is a command word of 100 MB.
set -u
bin=$1; data=$2; line=$3; pattern=$4
rm -rf "$data"; mkdir -p "$data"
script=$data/bad.scn
echo "wait 0.1" > "$script"
if [ "$line" = HUGE ]; then
  head -c 100000000 /dev/zero | tr '\0' a >> "$script"
  echo >> "$script"
else
  printf '%s\n' "$line" >> "$script"
fi
out=$("$bin" --headless --data-dir "$data" --scenario "$script" 2>&1); code=$?
printf '%s\n' "${out:0:2000}"
[ "$code" -eq 2 ] || { echo "exit $code, not 2"; exit 1; }
[ ${#out} -lt 1000 ] || { echo "a message of ${#out} bytes"; exit 1; }
grep -q -e "$pattern" <<<"$out" || { echo "the message does not name '$pattern'"; exit 1; }
