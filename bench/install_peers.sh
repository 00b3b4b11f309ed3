#!/usr/bin/env bash
# Installs the desktop players that `bench/side_by_side.py --peers` measures beside bare
# mpv and ours: celluloid (GTK on libmpv) and haruna (Qt Quick on libmpv), from Debian,
# plus xdotool to find and size their windows. Only for that measurement: neither CI nor
# scripts/install-deps.sh runs this.
set -euo pipefail

packages=(celluloid haruna xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  echo "install_peers: ${packages[*]} already installed"
  exit 0
fi
sudo_cmd=()
if ((EUID != 0)); then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
