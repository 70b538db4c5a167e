#!/bin/sh
# The demo from a fresh data folder: the autopilot plays the whole story to
# victory within its 15 minutes of game time. The save it leaves, read back
# by the .NET peer, holds every room visited and the three cubes at stage 2.
# In Turkish, the story's messages and the victory are in Turkish. With
# --shots the demo runs on the offscreen renderer and leaves a picture of
# each key moment in DATA_DIR/shots, instead of running headless.
#   demo-story.sh HAMMERHOLD DATA_DIR PEER_EXE LANG [--shots]
set -u
bin=$1; data=$2; peer=$3; lang=$4
rm -rf "$data"; mkdir -p "$data"
mode=--headless
[ "${5:-}" = --shots ] && mode="--demo-shots $data/shots"
"$bin" $mode --seed 1 --data-dir "$data" --lang "$lang" --ads none --demo > "$data/demo.txt" 2>&1; code=$?
grep -v '^\[info\]' "$data/demo.txt"
[ "$code" -eq 0 ] || { echo "demo: exit $code, not 0"; exit 1; }
fail() { echo "demo: $1"; exit 1; }
case $lang in
  tr*) grep -q "message: \"'Orc'lar geliyor" "$data/demo.txt" || fail "no Turkish question"
       [ "$(grep -c 'message: "Orduna katılacağımızdan emin olabilirsin."' "$data/demo.txt")" -eq 3 ] ||
         fail "not three Turkish promises"
       grep -q 'message: "Savaş alanına geçmek istiyor musun?"' "$data/demo.txt" || fail "no Turkish gate question"
       grep -q 'victory: "Kazandın"' "$data/demo.txt" || fail "no Turkish victory" ;;
  *) grep -q 'victory: "You Win"' "$data/demo.txt" || fail "no victory" ;;
esac
mono "$peer" describe "$data/edxy.dat" "$data/edxy.txt" || fail "the peer cannot read the save"
cat "$data/edxy.txt"
for room in RoomMain RoomTunnel RoomForest RoomElf; do
  grep -q "\[$room\] RoomData" "$data/edxy.txt" || fail "$room is not in the save"
done
for cube in MissionCubeDwarf MissionCubeHuman MissionCubeElf; do
  grep -q "\[$cube\] MissionCubeData cubeMissionLevel=2 " "$data/edxy.txt" || fail "$cube is not at stage 2"
done
if [ "${5:-}" = --shots ]; then
  for shot in loading intro tunnel tunnel-back forest hall courtyard battlefield war victory; do
    [ -s "$data/shots/$shot.png" ] || fail "no picture $shot.png"
  done
fi
