# Shared steps of the project's commands (scripts/test, scripts/demo).
# Source this file; it defines functions and a few paths and runs nothing.

# The Debian packages the kit needs to build, test and run its demo.
# Add new ones here: every command installs from this one list.
KIT_PACKAGES=(
  g++
  cmake
  make
  libgtest-dev
  qt6-base-dev
  xvfb
  xauth
  lighttpd
  curl
)

KIT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KIT_BUILD_DIR="${KIT_BUILD_DIR:-$KIT_ROOT/build}"

kit_log() {
  printf '==> %s\n' "$*"
}

# Installs the packages of KIT_PACKAGES that are not installed yet.
# The package index is refreshed only when something has to be installed,
# so a machine that has everything makes no network access at all.
kit_install_packages() {
  local missing=()
  local package
  for package in "${KIT_PACKAGES[@]}"; do
    local status
    status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
    if [[ "$status" != "install ok installed" ]]; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi

  kit_log "Installing missing packages: ${missing[*]}"
  local sudo=()
  if ((EUID != 0)); then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures the build folder and builds everything with all cores.
# An existing build folder is reused with its own settings; the build type
# is chosen only when the folder is new.
kit_build() {
  local first_time_options=()
  if [[ ! -f "$KIT_BUILD_DIR/CMakeCache.txt" ]]; then
    first_time_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  fi
  kit_log "Configuring $KIT_BUILD_DIR"
  cmake -S "$KIT_ROOT" -B "$KIT_BUILD_DIR" "${first_time_options[@]}"
  kit_log "Building"
  cmake --build "$KIT_BUILD_DIR" --parallel "$(nproc)"
}

# Writes the settings an installation leaves for LMConfigurator into folder $1
# (point XDG_CONFIG_DIRS at it): the web root $2 and the configuration folder $3,
# which holds ini/stream.ini.
kit_write_configurator_settings() {
  mkdir -p "$1"
  printf '[General]\nhttp_video_path=%s\nhttp_video_ini_path=%s\n' "$2" "$3" > "$1/Lumetra.conf"
}
