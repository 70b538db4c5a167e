#!/bin/sh
# Compiles the peer into OUTDIR: the records into a library named as the game's
# script library, and the program referencing it.
set -eu
out=$1
library=$2
src=$(dirname "$0")
mkdir -p "$out"
mcs -nologo -target:library -out:"$out/$library.dll" "$src/Records.cs"
mcs -nologo -r:"$out/$library.dll" -out:"$out/Peer.exe" "$src/Peer.cs" "$src/Samples.cs" "$src/Describe.cs"
