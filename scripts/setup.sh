# shellcheck shell=bash
# What the scripts share: packages, the build, an X server and the project's own Wine prefix.
# Whatever is started here is ended when the calling script exits.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
mkdir -p "$build/logs"

export WINEPREFIX=$build/wine WINEARCH=win64 WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

fail() {
  echo "error: $*" >&2
  exit 1
}

# quietly WHAT COMMAND...: runs the command, and shows its output only if it fails.
quietly() {
  local what=$1 log=$build/logs/${1//[^A-Za-z]/-}.log
  shift
  echo "-- $what"
  "$@" >"$log" 2>&1 </dev/null 9>&- && return
  tail -n 60 "$log" >&2
  fail "$what failed; the whole output is in $log"
}

# wait_for WHAT COMMAND...: repeats the command until it succeeds, for a minute at most.
wait_for() {
  local what=$1 deadline=$((SECONDS + 60))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.1
  done
}

install_packages() {
  local package missing=() apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get)
  command -v dpkg-query >/dev/null || fail "these scripts need Debian 12 or 13"
  for package; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  if ((EUID != 0)); then
    sudo true || fail "installing ${missing[*]} needs root or sudo"
    apt_get=(sudo "${apt_get[@]}")
  fi
  quietly "Updating the package lists" "${apt_get[@]}" update
  echo "-- Missing: ${missing[*]}"
  quietly "Installing packages" "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
}

# download_libjpeg LIST...: uses private copies of the source lists, so that the system's own
# settings stay as they are.
download_libjpeg() (
  local list apt=$build/apt
  local options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache")
  rm -rf "$apt"
  mkdir -p "$apt"/{sources,lists/partial,cache,fetched} "$build/downloads"
  for list; do
    sed -E '/^deb-src /d; s/^deb /deb-src /; s/^Types:.*/Types: deb-src/' "$list" \
      >"$apt/sources/${list##*/}"
  done
  # A repository without sources fails the update, and need not matter.
  apt-get "${options[@]}" update || true
  cd "$apt/fetched" &&
    apt-get "${options[@]}" source --download-only libjpeg-turbo &&
    mv libjpeg-turbo_*.orig.tar.?z "$build/downloads/" &&
    rm -rf "$apt"
)

fetch_libjpeg() {
  local release lists
  release=$(source /etc/os-release && echo "${VERSION_CODENAME:-stable}")
  mapfile -t lists < <(grep -lsE "^[^#]*[[:space:]]($release|(old)*stable)([[:space:]]|\$)" \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources})
  ((${#lists[@]})) ||
    fail "cannot fetch the source of libjpeg: no source list in /etc/apt names $release"
  quietly "Fetching the source of libjpeg" download_libjpeg "${lists[@]}"
}

build_project() {
  install_packages g++-mingw-w64-x86-64-win32 cmake ninja-build doctest-dev \
    wine wine64 fonts-wine xvfb xdotool imagemagick
  compgen -G "$build/downloads/libjpeg-turbo_*" >/dev/null || fetch_libjpeg
  quietly "Configuring" cmake -S "$root" -B "$build" -G Ninja
  quietly "Building" cmake --build "$build"
}

start_display() {
  local number=$build/logs/display
  : >"$number"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$number" >"$build/logs/Xvfb.log" 2>&1 9>&- &
  display_pid=$!
  wait_for "the X server (see $build/logs/Xvfb.log)" test -s "$number"
  DISPLAY=:$(<"$number")
  export DISPLAY
}

make_prefix() {
  # Without its own fonts, Wine takes wider ones. After a crash it must not wait for a click.
  timeout --foreground 300 wine wineboot --init &&
    cp /usr/share/wine/fonts/{tahoma*,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/" &&
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
    wineserver -w &&
    touch "$WINEPREFIX/.complete"
}

stop_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w
}

start_wine() {
  wine_started=1
  mkdir -p "$WINEPREFIX"
  stop_wine
  [[ -e $WINEPREFIX/.complete ]] || quietly "Making the Wine prefix" make_prefix
  wineserver -p 9>&-
  quietly "Starting Wine" timeout --foreground 300 wine wineboot
  # Our own X server has no window manager, for which Wine would wait whenever a window closes.
  local managed=Y
  [[ -z ${display_pid-} ]] || managed=N
  quietly "Setting up Wine's windows" \
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d $managed /f
}

clean_up() {
  [[ -z ${wine_started-} ]] || stop_wine
  [[ -z ${display_pid-} ]] || kill "$display_pid" 2>/dev/null || true
  wait
}

# The scripts share one build folder and one prefix, so they take turns. The servers are started
# without this lock, lest they keep it after a script is killed.
exec 9>"$build/lock"
flock -n 9 || fail "another of the project's scripts is running"
trap clean_up EXIT
trap 'exit 130' INT TERM HUP
