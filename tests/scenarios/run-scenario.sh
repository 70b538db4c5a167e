#!/bin/sh
# Runs scenarios one after another in one fresh data folder, as successive
# launches of the game would; a save given as JSON (or one that cannot be
# read) is written there first. --blocked-save puts a folder where the save's
# temporary file goes, so that every save fails.
#   run-scenario.sh HAMMERHOLD DATA_DIR [--save JSON | --unreadable-save] [--blocked-save] [--lang LANG]
#                   [--ads NETWORK] [--ads-fail LIST] SCENARIO...
set -e
bin=$1; data=$2; shift 2
rm -rf "$data"; mkdir -p "$data"
lang=en_US
ads=none
fail=
while [ $# -gt 0 ]; do
  case $1 in
    --save) "$bin" save build "$2" "$data/edxy.dat"; shift 2 ;;
    --unreadable-save) printf 'not a save' > "$data/edxy.dat"; shift ;;
    --blocked-save) mkdir -p "$data/edxy.dat.tmp/blocked"; shift ;;
    --lang) lang=$2; shift 2 ;;
    --ads) ads=$2; shift 2 ;;
    --ads-fail) fail="--ads-fail $2"; shift 2 ;;
    *) "$bin" --headless --seed 1 --data-dir "$data" --lang "$lang" --ads "$ads" $fail --scenario "$1"; shift ;;
  esac
done
