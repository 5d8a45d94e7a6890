# Sourced by the build scripts: install_missing LABEL [APT-OPTION...] -- PACKAGE...
# installs the Debian packages that are not installed yet (with sudo when
# not root), saying which on stderr under LABEL.
install_missing() {
  local label="$1"
  shift
  local options=()
  while (($#)) && [ "$1" != "--" ]; do
    options+=("$1")
    shift
  done
  shift || true
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "$label: installing ${missing[*]}" >&2
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}" >&2
}
