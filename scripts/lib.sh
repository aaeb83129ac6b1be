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
  # Qt's own dialogs in Russian, as the configurator shows them.
  qt6-translations-l10n
  # lmcheck's JSON output.
  nlohmann-json3-dev
  xvfb
  xauth
  lighttpd
  curl
  # Packaging (scripts/package) and the deployment test, which installs the
  # packages behind each web server: Apache runs CGI programs through mod_cgid,
  # nginx through fcgiwrap, which spawn-fcgi starts where no systemd does.
  debhelper
  dpkg-dev
  lintian
  apache2
  nginx
  fcgiwrap
  spawn-fcgi
  # The deployment test forces a rotation of the logs with the package's rules.
  logrotate
  # The fuzzing stage: clang, its runtimes (libFuzzer, AddressSanitizer, UBSan) and
  # llvm-symbolizer for readable crash reports.
  clang-14
  libclang-rt-14-dev
  llvm-14
)

# What the Windows build needs besides: the cross compiler, Wine to run its tests, and
# GoogleTest's sources to build them with (the JSON library above is headers only).
KIT_WINDOWS_PACKAGES=(
  cmake
  make
  g++-mingw-w64-x86-64-posix
  wine64
  # The wine command, as the README runs the programs by hand.
  wine
  googletest
  nlohmann-json3-dev
)

KIT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KIT_BUILD_DIR="${KIT_BUILD_DIR:-$KIT_ROOT/build}"
KIT_SANITIZE_BUILD_DIR="${KIT_SANITIZE_BUILD_DIR:-$KIT_ROOT/build-sanitize}"
KIT_FUZZ_BUILD_DIR="${KIT_FUZZ_BUILD_DIR:-$KIT_ROOT/build-fuzz}"
KIT_WINDOWS_BUILD_DIR="${KIT_WINDOWS_BUILD_DIR:-$KIT_ROOT/build-windows}"
# Wine as Debian's wine64 package installs it, without the wine wrapper.
KIT_WINE="${KIT_WINE:-/usr/lib/wine/wine64}"

kit_log() {
  printf '==> %s\n' "$*"
}

# Installs the packages named (by default those of KIT_PACKAGES) that are not
# installed yet.
# The package index is refreshed only when something has to be installed,
# so a machine that has everything makes no network access at all.
kit_install_packages() {
  local missing=()
  local package
  local wanted=("$@")
  if ((${#wanted[@]} == 0)); then
    wanted=("${KIT_PACKAGES[@]}")
  fi
  for package in "${wanted[@]}"; do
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

# Configures the build folder and builds the CMake targets named (kit_build
# senderlist seekgate), or everything when none is named, with all cores.
# An existing build folder is reused with its own settings; the build type
# is chosen only when the folder is new.
kit_build() {
  local first_time_options=()
  if [[ ! -f "$KIT_BUILD_DIR/CMakeCache.txt" ]]; then
    first_time_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  fi
  kit_log "Configuring $KIT_BUILD_DIR"
  cmake -S "$KIT_ROOT" -B "$KIT_BUILD_DIR" "${first_time_options[@]}"
  if (($# == 0)); then
    kit_log "Building"
    cmake --build "$KIT_BUILD_DIR" --parallel "$(nproc)"
  else
    kit_log "Building $*"
    cmake --build "$KIT_BUILD_DIR" --parallel "$(nproc)" --target "$@"
  fi
}

# Builds the kit with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer in a folder of its own and runs the whole test
# suite there. Every program of that build writes its sanitizer reports into
# one folder, also the CGI programs that a web server starts, whose answers
# may look right; any report there fails the stage like a failed test.
kit_sanitize_tests() {
  local reports="$KIT_SANITIZE_BUILD_DIR/sanitizer-reports"
  kit_log "Configuring $KIT_SANITIZE_BUILD_DIR (AddressSanitizer, UndefinedBehaviorSanitizer)"
  cmake -S "$KIT_ROOT" -B "$KIT_SANITIZE_BUILD_DIR" -DKIT_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIT_SANITIZER_REPORTS="$reports"
  # Reports of an earlier run must not fail this one; the build itself runs
  # the test programs to list their tests, so it is cleared before.
  rm -rf "$reports"
  mkdir -p "$reports"
  kit_log "Building with sanitizers"
  cmake --build "$KIT_SANITIZE_BUILD_DIR" --parallel "$(nproc)"

  kit_log "Running tests with sanitizers"
  local failed=0
  (cd "$KIT_SANITIZE_BUILD_DIR" &&
    ctest --output-on-failure --no-tests=error --parallel "$(nproc)" -LE windows) ||
    failed=1
  local report
  for report in "$reports"/*; do
    [[ -e "$report" ]] || continue
    kit_log "Sanitizer report $report:"
    head -n 200 "$report"
    failed=1
  done
  return "$failed"
}

# Whether the fuzz targets can be built here: they need clang 14 and its libFuzzer.
kit_fuzz_available() {
  command -v clang++-14 >/dev/null &&
    compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null
}

# Builds the fuzz targets of fuzz/ with clang in a folder of their own and runs each
# for $1 seconds, one after the other. A target starts from its corpus in the build
# folder, which earlier runs have grown and which never goes into git, and from its
# seeds in fuzz/corpus/<target>/. Prints one line a target. A crash, a sanitizer report,
# a broken property, a leak, an input that runs longer than 5 seconds (a hang: the
# gateway's own waits are 10 seconds) or a single allocation above 64 MiB (unbounded:
# the inputs are a few KiB) fails the stage and names the input that reproduces it.
kit_fuzz() {
  local seconds="$1"
  kit_log "Configuring $KIT_FUZZ_BUILD_DIR (clang, libFuzzer)"
  cmake -S "$KIT_ROOT" -B "$KIT_FUZZ_BUILD_DIR" -DKIT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  kit_log "Building the fuzz targets"
  cmake --build "$KIT_FUZZ_BUILD_DIR" --parallel "$(nproc)"

  kit_log "Fuzzing each target for $seconds seconds"
  local failed=0
  local seeds
  for seeds in "$KIT_ROOT"/fuzz/corpus/*/; do
    local name corpus crashes log
    name="$(basename "$seeds")"
    corpus="$KIT_FUZZ_BUILD_DIR/fuzz-corpus/$name"
    crashes="$KIT_FUZZ_BUILD_DIR/fuzz-crashes/$name"
    log="$KIT_FUZZ_BUILD_DIR/fuzz-logs/$name.log"
    mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
    if (cd "$KIT_FUZZ_BUILD_DIR" && "bin/fuzz_$name" -max_total_time="$seconds" -timeout=5 \
      -malloc_limit_mb=64 -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$corpus" "$seeds") >"$log" 2>&1; then
      local runs inputs
      runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
      inputs="$(find "$corpus" -type f | wc -l)"
      printf '    %-16s %10s runs, %6s inputs in its corpus, no failure\n' "$name" "$runs" "$inputs"
    else
      failed=1
      printf '    %-16s FAILED; the log is %s\n' "$name" "$log"
      grep -E -A 30 '^==[0-9]+==|^property broken' "$log" | head -n 60
      local reproducer
      reproducer="$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)"
      if [[ -n "$reproducer" ]]; then
        printf '    reproduce: %s %s\n' "$KIT_FUZZ_BUILD_DIR/bin/fuzz_$name" "$reproducer"
      fi
    fi
  done
  return "$failed"
}

# Writes the settings an installation leaves for LMConfigurator into folder $1
# (point XDG_CONFIG_DIRS at it): the web root $2 and the configuration folder $3,
# which holds ini/stream.ini.
kit_write_configurator_settings() {
  mkdir -p "$1"
  printf '[General]\nhttp_video_path=%s\nhttp_video_ini_path=%s\n' "$2" "$3" > "$1/Lumetra.conf"
}

# Builds the Windows programs (senderlist.exe, seekgate.exe, lmcheck.exe, lmsite.exe,
# LMConfigurator.exe), their unit tests and the zip in $KIT_WINDOWS_BUILD_DIR with the
# mingw-w64 cross compiler.
kit_windows_build() {
  kit_log "Configuring $KIT_WINDOWS_BUILD_DIR (mingw-w64, for Windows)"
  cmake -S "$KIT_ROOT" -B "$KIT_WINDOWS_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$KIT_ROOT/cmake/mingw-w64-x86_64.cmake"
  kit_log "Building for Windows"
  cmake --build "$KIT_WINDOWS_BUILD_DIR" --parallel "$(nproc)"
}

# Makes a fresh Wine prefix in the Windows build folder and keeps its server running,
# so that each program starts in a fraction of a second; exports what Wine needs.
# Wine shows no window and asks for no download (no Mono, no Gecko). Its null graphics
# driver gives the configurator's window tests windows, focus and messages without a
# display; it takes effect for the desktop started after the server's restart here.
kit_wine_start() {
  export WINEPREFIX="$KIT_WINDOWS_BUILD_DIR/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  export KIT_WINE
  unset DISPLAY WAYLAND_DISPLAY
  rm -rf "$WINEPREFIX"
  kit_log "Making a fresh Wine prefix in $WINEPREFIX"
  "$KIT_WINE" wineboot --init >/dev/null 2>&1
  "$KIT_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  kit_wine_stop
  "$(dirname "$KIT_WINE")/wineserver" --persistent=600 >/dev/null 2>&1 || true
}

kit_wine_stop() {
  "$(dirname "$KIT_WINE")/wineserver" --kill >/dev/null 2>&1 || true
}

# The Windows stage: builds the Windows programs, runs their unit tests under Wine in a
# fresh prefix, then the tests labelled "windows" of the Linux build ($KIT_BUILD_DIR,
# built before), which run each Windows program and its Linux twin on the same cases
# and compare what they answer and send byte for byte. Says how long it took.
kit_windows_tests() {
  local started="$SECONDS"
  local failed=0
  kit_windows_build
  kit_wine_start
  kit_log "Running the Windows unit tests under Wine"
  (cd "$KIT_WINDOWS_BUILD_DIR" && ctest --output-on-failure --no-tests=error --parallel "$(nproc)") ||
    failed=1
  kit_log "Comparing the Windows programs under Wine with the Linux ones"
  (cd "$KIT_BUILD_DIR" && KIT_WINDOWS_BIN="$KIT_WINDOWS_BUILD_DIR/bin" \
    ctest --output-on-failure --no-tests=error --parallel "$(nproc)" -L windows) || failed=1
  kit_wine_stop
  kit_log "The Windows stage took $((SECONDS - started)) s"
  return "$failed"
}
