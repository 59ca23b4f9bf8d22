#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail
PKGS="g++ make cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev libgtk-3-dev freeglut3-dev
libglu1-mesa-dev libgl1-mesa-dri libx11-dev libcairo2-dev libfreetype-dev fonts-dejavu-core libcli11-dev
xvfb xdotool x11-utils xauth python3 locales ccache libtomlplusplus-dev slurm-wlm munge parallel
python3-pandas libsqlite3-dev sqlite3 clang libclang-rt-14-dev openbox xterm"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
# A German locale (decimal comma) lets the start-up test check that the data files keep ".".
make_test_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  [ -d /usr/share/i18n/locales ] || return 0
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || true
}
[ -z "$missing" ] && { make_test_locale; exit 0; }
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
make_test_locale
