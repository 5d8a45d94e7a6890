#!/usr/bin/env bash
# Opens a sound in Sonic Visualiser under Xvfb with the Vamp plug-in
# "kiv: pitch" laid over it, and writes a picture of the pane for a look by
# eye (not run in CI):
#   scripts/sonic-visualiser.sh SOUND [PICTURE.png] [OUTPUT]
# OUTPUT is the plug-in's output (fund-pitch by default; fund-amplitude,
# virtfund). The library is taken from build/vamp (run scripts/setup.sh
# first); Sonic Visualiser, Xvfb and xauth are installed when missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -lt 1 ] || [ $# -gt 3 ]; then
  echo "usage: scripts/sonic-visualiser.sh SOUND [PICTURE.png] [OUTPUT]" >&2
  exit 64
fi
sound="$(realpath -- "$1")"
picture="$(realpath -m -- "${2:-kiv-pitch.png}")"
output="${3:-fund-pitch}"
case "$output" in
  fund-pitch | fund-amplitude | virtfund) ;;
  *) echo "sonic-visualiser.sh: OUTPUT is fund-pitch, fund-amplitude or virtfund" >&2; exit 64 ;;
esac
[ -r "$sound" ] || { echo "sonic-visualiser.sh: cannot read $sound" >&2; exit 66; }
library="$root/build/vamp"
[ -f "$library/kiv-descriptors.so" ] ||
  { echo "sonic-visualiser.sh: no $library/kiv-descriptors.so: run scripts/setup.sh" >&2; exit 69; }
source "$root/scripts/install-missing.sh"
install_missing sonic-visualiser.sh -- sonic-visualiser xvfb xauth

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A fresh home whose settings skip the first run's questions (the welcome
# and the permission to use the network), so that nothing waits for a click.
version="$(dpkg-query -W -f='${Version}' sonic-visualiser | sed 's/-.*//')"
mkdir -p "$work/.config/sonic-visualiser"
cat >"$work/.config/sonic-visualiser/Sonic Visualiser.conf" <<CONF
[General]
first-run=false

[MainWindow]
first-run=false

[Preferences]
network-permission-$version=false
CONF
# The OSC script: the plug-in on the sound given on the command line, a
# picture of the pane, quit. The pauses let each step finish.
cat >"$work/script.osc" <<OSC
4
/transform vamp:kiv-descriptors:kiv-pitch:$output
8
/exportimage $picture
2
/quit
OSC
rm -f -- "$picture"
HOME="$work" VAMP_PATH="$library" timeout 120 \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  sonic-visualiser --no-splash --no-audio --osc-script "$work/script.osc" "$sound" \
  >"$work/log" 2>&1 || true
if [ ! -s "$picture" ] || grep -aq "Transform failed" "$work/log"; then
  echo "sonic-visualiser.sh: Sonic Visualiser did not draw the plug-in; its output:" >&2
  tail -n 20 "$work/log" >&2
  exit 70
fi
echo "$picture"
