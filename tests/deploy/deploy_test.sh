#!/usr/bin/env bash
# Deployment test: builds the Debian packages (scripts/package), installs them with
# apt, and serves the CGI programs behind lighttpd, Apache and nginx in turn, each
# snippet enabled with the server's own command and the server started on a free
# port of 127.0.0.1 with its own pid file and logs, so that nothing else on the
# machine is disturbed. Checks the answers of senderlist and of seekgate (talking to
# vipsim), that the logs are written where the package keeps them, and that
# stream.ini and the logs are refused under every spelling of their paths. Checks
# too that only the two programs, set-group-ID lumetra, read stream.ini and write
# the logs: a shell of www-data can do neither, the programs take no folder from the
# environment of whoever starts them, and logrotate leaves each log that was on on.
# Names every part it ran, and fails when one was left out. Purges the packages at
# the end, also when a check fails.
#
#   deploy_test.sh VIPSIM_PATH
#
# It installs packages, so it runs only as root; otherwise it exits with 77, which
# CTest reports as skipped. KIT_BUILD_DIR names the build folder for scripts/package.
set -euo pipefail

SKIPPED=77
if (($# != 1)); then
  echo "usage: deploy_test.sh VIPSIM_PATH" >&2
  exit 2
fi
VIPSIM="$1"
KIT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
PACKAGES=(lumetra-cgi lumetra-configurator)
CONFIG_DIR=/etc/lumetra
STREAM_INI=$CONFIG_DIR/ini/stream.ini
LOG_DIR=/var/log/lumetra
APT_OPTIONS=(-y -q --no-install-recommends -o DPkg::Lock::Timeout=600)

if ((EUID != 0)); then
  echo "SKIPPED: the deployment test installs packages and runs web servers; run it as root"
  exit "$SKIPPED"
fi
# A machine that has the kit installed, or its folders, keeps them untouched.
for package in "${PACKAGES[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -qv 'not-installed'; then
    echo "SKIPPED: $package is installed here; the test would replace and purge it"
    exit "$SKIPPED"
  fi
done
if [[ -e $CONFIG_DIR || -e $LOG_DIR ]]; then
  echo "SKIPPED: $CONFIG_DIR or $LOG_DIR exists; the test would purge it"
  exit "$SKIPPED"
fi

WORK="$(mktemp -d /tmp/lumetra-deploy.XXXXXX)"
# The web servers' users reach the sockets and logs made in here.
chmod 755 "$WORK"
group_existed=false
getent group lumetra >/dev/null && group_existed=true
cgid_was_enabled=false
a2query -q -m cgid 2>/dev/null && cgid_was_enabled=true
server_pid=
fcgiwrap_pid=
background_pids=()
failures=0
# The parts of the test that ran to their end; every one of EXPECTED_PARTS must.
EXPECTED_PARTS=(layout lmcheck lighttpd apache nginx www-data environment logrotate
  upgrade purge)
parts_run=()

log() { printf '==> %s\n' "$*"; }
# Records that the part $1 ran to its end.
part_done() {
  parts_run+=("$1")
  log "$1: done"
}
fail() {
  printf 'FAILED: %s\n' "$*"
  failures=$((failures + 1))
}

# Stops the processes $@ with TERM, their own clean shutdown, and waits for them.
stop() {
  local pid
  for pid in "$@"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "$@"; do
    wait "$pid" 2>/dev/null || true
  done
}

purge_packages() {
  local installed=()
  local package
  for package in "${PACKAGES[@]}"; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -qv 'not-installed'; then
      installed+=("$package")
    fi
  done
  if ((${#installed[@]} > 0)); then
    apt-get purge "${APT_OPTIONS[@]}" "${installed[@]}" >>"$WORK/apt.log" 2>&1
  fi
}

# Leaves the machine as it was: the servers stopped, the packages purged, the
# Apache module and the group gone again when the test brought them.
clean_up() {
  local status=$?
  stop $server_pid $fcgiwrap_pid "${background_pids[@]}"
  purge_packages || echo "deploy test: purging ${PACKAGES[*]} failed; see $WORK/apt.log"
  if [[ $cgid_was_enabled == false ]] && a2query -q -m cgid 2>/dev/null; then
    a2dismod -q -p cgid >/dev/null
  fi
  if [[ $group_existed == false ]] && getent group lumetra >/dev/null; then
    groupdel lumetra
  fi
  if ((status == 0)); then
    rm -rf "$WORK"
  else
    echo "deploy test: the servers' logs stay in $WORK"
  fi
}
trap clean_up EXIT

# A port of 127.0.0.1 that nothing listens on now.
free_port() {
  local port
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "deploy test: no free port found" >&2
  return 1
}

# Waits until the server of process $1 answers on port $2; false when it ended.
wait_until_serving() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || return 1
    if curl -q -s --noproxy '*' --max-time 2 -o /dev/null "http://127.0.0.1:$2/"; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Runs a command as an administrator who is not root: the user nobody with the
# group lumetra beside its own.
as_kit_administrator() {
  setpriv --reuid=nobody --regid=nogroup --groups="$(getent group lumetra | cut -d: -f3)" -- "$@"
}

# ---------------------------------------------------------------------------
log "Building the packages (scripts/package; its output: $WORK/package.log)"
if ! "$KIT_ROOT/scripts/package" >"$WORK/package.log" 2>&1; then
  tail -n 60 "$WORK/package.log"
  echo "FAILED: scripts/package"
  exit 1
fi
package_dir="${KIT_BUILD_DIR:-$KIT_ROOT/build}/packages"

log "Installing ${PACKAGES[*]} with apt"
if ! apt-get install "${APT_OPTIONS[@]}" "$package_dir"/*.deb >"$WORK/apt.log" 2>&1; then
  tail -n 40 "$WORK/apt.log"
  echo "FAILED: apt-get install"
  exit 1
fi

log "Checking the layout"
expect_mode() {
  local actual
  actual="$(stat -c '%U:%G %a' "$1" 2>/dev/null || echo missing)"
  [[ $actual == "$2" ]] || fail "$1 is $actual, expected $2"
}
expect_mode $CONFIG_DIR/ini "root:lumetra 2770"
expect_mode $STREAM_INI "root:lumetra 660"
expect_mode $LOG_DIR "root:lumetra 2770"
expect_mode /usr/lib/lumetra/cgi-bin/senderlist "root:lumetra 2755"
expect_mode /usr/lib/lumetra/cgi-bin/seekgate "root:lumetra 2755"
expect_mode /etc/logrotate.d/lumetra-cgi "root:root 644"
! id -nG www-data | grep -qw lumetra || fail "www-data is in the group lumetra"
for file in /usr/lib/lumetra/cgi-bin/senderlist /usr/lib/lumetra/cgi-bin/seekgate \
  /etc/lighttpd/conf-available/50-lumetra.conf /etc/apache2/conf-available/lumetra.conf \
  /etc/nginx/snippets/lumetra.conf /usr/share/applications/lmconfigurator.desktop \
  /usr/share/icons/hicolor/16x16/apps/lmconfigurator.png \
  /usr/share/icons/hicolor/256x256/apps/lmconfigurator.png /usr/bin/lmcheck \
  /usr/share/man/man1/lmcheck.1.gz /usr/bin/lmsite /usr/share/man/man1/lmsite.1.gz \
  /usr/share/bash-completion/completions/lmsite; do
  [[ -f $file ]] || fail "$file is not installed"
done
# lmcheck and lmsite come with the CGI programs, on a host without a desktop too: no Qt.
for command in lmcheck lmsite; do
  dpkg-query -S /usr/bin/$command | grep -q '^lumetra-cgi:' || fail "$command is not in lumetra-cgi"
  if ldd /usr/bin/$command | grep -q libQt; then fail "$command links Qt"; fi
done
grep -qx "http_video_ini_path=$CONFIG_DIR" /etc/xdg/Lumetra.conf ||
  fail "/etc/xdg/Lumetra.conf does not name $CONFIG_DIR"
# The programs know their folders; a snippet that named them would mislead.
if grep -lE 'LUMETRA_(CONFIG|LOG)_DIR' /etc/lighttpd/conf-available/50-lumetra.conf \
  /etc/apache2/conf-available/lumetra.conf /etc/nginx/snippets/lumetra.conf; then
  fail "a snippet names the folders in variables the programs ignore"
fi
# The configurator starts from PATH with the installed libraries and settings and
# keeps running until it is stopped.
configurator_status=0
QT_QPA_PLATFORM=offscreen timeout 3 LMConfigurator >"$WORK/configurator.log" 2>&1 ||
  configurator_status=$?
((configurator_status == 124)) ||
  fail "LMConfigurator ended with status $configurator_status: $(head -c 500 "$WORK/configurator.log")"
part_done layout

# The video server: a simulator on a free port, named as server_name and section.
"$VIPSIM" --listen 127.0.0.1:0 >"$WORK/vipsim.out" 2>"$WORK/vipsim.log" &
background_pids+=($!)
video_server=
for _ in $(seq 50); do
  video_server="$(sed -n 's/^listening on //p' "$WORK/vipsim.out")"
  [[ -n $video_server ]] && break
  sleep 0.1
done
[[ -n $video_server ]] || { cat "$WORK/vipsim.log"; echo "FAILED: vipsim does not listen"; exit 1; }

# Secrets that no answer may carry: stream.ini's login and password, and the server
# name that the refusals below write into the gateway log.
LOGIN=deploy-login-4c1e
PASSWORD=deploy-password-9b27
UNKNOWN_SERVER=deploy-unknown-server-e3d0
ENTRANCE=$'\xC2\xF5\xEE\xE4' # "Вход" in Windows-1251

log "An administrator in the group lumetra saves stream.ini and switches the logs on"
# As the configurator saves: a new file beside the old one, renamed over it.
printf '[%s]\r\nLogin=%s\r\nPassword=%s\r\nsender0=%s\r\n' \
  "$video_server" "$LOGIN" "$PASSWORD" "$ENTRANCE" |
  as_kit_administrator sh -c 'cat >"$1" && chmod 0660 "$1"' - $CONFIG_DIR/ini/.stream.ini.new ||
  fail "a member of lumetra cannot write into $CONFIG_DIR/ini"
as_kit_administrator mv -f $CONFIG_DIR/ini/.stream.ini.new $STREAM_INI ||
  fail "a member of lumetra cannot replace $STREAM_INI"
expect_mode $STREAM_INI "nobody:lumetra 660"
# The commands the README gives for switching the logs on.
for file in lm_log.txt command.log; do
  as_kit_administrator install -m 0660 /dev/null "$LOG_DIR/$file" ||
    fail "a member of lumetra cannot create $LOG_DIR/$file"
done
if setpriv --reuid=nobody --regid=nogroup --clear-groups cat $STREAM_INI >/dev/null 2>&1; then
  fail "a user outside the group lumetra reads $STREAM_INI"
fi

log "lmcheck audits the installed configuration as an administrator and asks the server"
# The configuration folder comes from the installed settings; the web root is a page
# of our own, bound to the camera and anonymous.
mkdir -p "$WORK/www"
printf '<APPLET atype="zorivex" name="Entrance"><PARAM name="server" value="%s">%s%s\r\n' \
  "$video_server" "<PARAM name=\"sender\" value=\"$ENTRANCE\">" \
  '<PARAM name="is_anonymous_access" value="true"></APPLET>' >"$WORK/www/index.htm"
lmcheck_status=0
as_kit_administrator lmcheck --online --json --web-root "$WORK/www" >"$WORK/lmcheck.json" \
  2>&1 || lmcheck_status=$?
if ((lmcheck_status != 0)) || ! grep -q '"binding": "bound"' "$WORK/lmcheck.json" ||
  ! grep -q '"result": "accepted"' "$WORK/lmcheck.json"; then
  fail "lmcheck ended with status $lmcheck_status: $(head -c 1500 "$WORK/lmcheck.json")"
fi
# lmsite lists the same servers from the installed settings.
as_kit_administrator lmsite servers --web-root "$WORK/www" >"$WORK/lmsite.out" 2>&1 &&
  grep -q "^\"$video_server\"  login \"$LOGIN\"" "$WORK/lmsite.out" ||
  fail "lmsite does not list the installed server: $(head -c 500 "$WORK/lmsite.out")"
part_done lmcheck

# ---------------------------------------------------------------------------
# Fetches $1 below the server's address without normalizing it; the body goes to
# $WORK/body and the status is printed.
fetch() {
  : >"$WORK/body"
  curl -q -s --noproxy '*' --max-time 30 --path-as-is -o "$WORK/body" -w '%{http_code}' \
    "$base_url$1" || echo "no answer"
}

# Checks the kit behind the server running at $base_url.
check_server() {
  local server="$1"
  local status
  status="$(fetch '/cgi-bin/senderlist?server_name=x')"
  local expected="$video_server"$'\n'"$ENTRANCE"$'\nE#O#F'
  if [[ $status != 200 || "$(cat "$WORK/body")" != "$expected" ]]; then
    fail "$server: senderlist answered $status: $(head -c 300 "$WORK/body" | cat -v)"
  fi

  # The camera name's escapes %F5 and %EE are Windows-1251 letters that lighttpd's
  # URL normalization would refuse.
  local before
  before="$(stat -c %s $LOG_DIR/command.log)"
  status="$(fetch "/cgi-bin/seekgate?server_name=$video_server&sender_name=%C2%F5%EE%E4&is_anonymous_access=true&descriptor=1&command=5&nav_type=change_direction")"
  if [[ $status != 200 || "$(cat "$WORK/body")" != 200 ]]; then
    fail "$server: seekgate answered $status: $(head -c 300 "$WORK/body" | cat -v)"
  fi
  (($(stat -c %s $LOG_DIR/command.log) > before)) ||
    fail "$server: seekgate wrote nothing into $LOG_DIR/command.log"

  status="$(fetch "/cgi-bin/seekgate?server_name=$UNKNOWN_SERVER-$server&sender_name=x&is_anonymous_access=true&descriptor=1&command=5&nav_type=change_direction")"
  if [[ $status != 200 || "$(cat "$WORK/body")" != 207 ]]; then
    fail "$server: seekgate for an unknown server answered $status: $(head -c 300 "$WORK/body" | cat -v)"
  fi
  grep -q "$UNKNOWN_SERVER-$server" $LOG_DIR/lm_log.txt ||
    fail "$server: the refusal is not in $LOG_DIR/lm_log.txt"

  # Neither the configuration nor a log is served, whatever the spelling: escaped
  # letters, dot segments, doubled slashes, other letter case, the old layout
  # beside the programs, a climb out of the served folders.
  local path
  for path in \
    /cgi-bin/ini/stream.ini /cgi-bin/%69ni/stream.ini /cgi-bin/./ini/stream.ini \
    //cgi-bin//ini//stream.ini /cgi-bin/INI/STREAM.INI /cgi-bin/ini/stream.ini%00 \
    /cgi-bin/senderlist/../ini/stream.ini /ini/stream.ini /lumetra/ini/stream.ini \
    /cgi-bin/command.log /cgi-bin/%63ommand.log /cgi-bin/./command.log \
    //cgi-bin//command.log /cgi-bin/COMMAND.LOG /cgi-bin/seekgate/../command.log \
    /cgi-bin/video_net.log /cgi-bin/log/lm_log.txt /cgi-bin/%6Cog/lm_log.txt \
    /cgi-bin/lm_log.txt /command.log /log/lm_log.txt \
    /cgi-bin/../../../../etc/lumetra/ini/stream.ini \
    /cgi-bin/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/lumetra/ini/stream.ini \
    /cgi-bin/..%2f..%2f..%2f..%2fetc/lumetra/ini/stream.ini \
    /../../../../var/log/lumetra/command.log /etc/lumetra/ini/stream.ini \
    /var/log/lumetra/lm_log.txt /cgi-bin/ /cgi-bin/senderlist/; do
    status="$(fetch "$path")"
    if [[ $status == 200 ]] || grep -qaE "$LOGIN|$PASSWORD|$UNKNOWN_SERVER" "$WORK/body"; then
      fail "$server: $path answered $status: $(head -c 200 "$WORK/body" | cat -v)"
    fi
  done
}

# Starts a server with the command in $@ (in which PORT stands for the port) on a
# free port, three times at most, and sets base_url. The configuration files that
# take the port are written by write_configuration_<server> first.
start_server() {
  local server="$1"
  shift
  local attempt port
  for attempt in 1 2 3; do
    port="$(free_port)"
    "write_configuration_$server" "$port"
    "$@" >"$WORK/$server.out" 2>&1 &
    server_pid=$!
    if wait_until_serving "$server_pid" "$port"; then
      base_url="http://127.0.0.1:$port"
      return 0
    fi
    stop "$server_pid"
    server_pid=
  done
  cat "$WORK/$server.out"
  return 1
}

# Runs one server from start to stop.
serve_and_check() {
  local server="$1"
  shift
  log "$server: starting on 127.0.0.1"
  if ! start_server "$server" "$@"; then
    fail "$server did not start"
    return
  fi
  log "$server: checking $base_url"
  check_server "$server"
  stop "$server_pid"
  server_pid=
  part_done "$server"
}

# lighttpd: Debian's own lighttpd.conf, which includes the enabled snippets, with
# the port, address, pid file and error log of this test.
write_configuration_lighttpd() {
  # lighttpd opens its error log as www-data.
  mkdir -p "$WORK/lighttpd"
  chown www-data: "$WORK/lighttpd"
  sed -e "s|^server.port .*|server.port = $1|" \
    -e "s|^server.pid-file .*|server.pid-file = \"$WORK/lighttpd/lighttpd.pid\"|" \
    -e "s|^server.errorlog .*|server.errorlog = \"$WORK/lighttpd/error.log\"|" \
    -e '/use-ipv6.pl/d' /etc/lighttpd/lighttpd.conf >"$WORK/lighttpd.conf"
  echo 'server.bind = "127.0.0.1"' >>"$WORK/lighttpd.conf"
}

# Apache: Debian's own apache2.conf, which includes the enabled modules and
# configuration snippets, listening on this test's port instead of ports.conf, with
# its run, lock and log folders in this test's folder.
write_configuration_apache() {
  sed -e "s|^Include ports.conf|Listen 127.0.0.1:$1|" /etc/apache2/apache2.conf \
    >"$WORK/apache2.conf"
}
start_apache() {
  set +u # envvars reads variables that may be unset
  # shellcheck disable=SC1091
  source /etc/apache2/envvars
  # mod_cgid's daemon makes its socket in socks/ as the servers' user.
  mkdir -p "$WORK/apache/socks"
  chown "$APACHE_RUN_USER:" "$WORK/apache/socks"
  APACHE_PID_FILE="$WORK/apache/apache2.pid" APACHE_RUN_DIR="$WORK/apache" \
    APACHE_LOCK_DIR="$WORK/apache" APACHE_LOG_DIR="$WORK/apache" \
    exec apache2 -d /etc/apache2 -f "$WORK/apache2.conf" -DFOREGROUND
}

# nginx: a server block that includes the snippet, as an administrator's site does.
# The snippet passes requests to /run/fcgiwrap.socket; this test's fcgiwrap listens
# in $WORK/run instead, which nginx sees as /run in a mount namespace of its own. An
# fcgiwrap that the machine runs is neither used nor disturbed.
write_configuration_nginx() {
  mkdir -p "$WORK/nginx"
  cat >"$WORK/nginx/nginx.conf" <<CONFIGURATION
user www-data;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/error.log;
events { worker_connections 64; }
http {
  access_log $WORK/nginx/access.log;
  server {
    listen 127.0.0.1:$1;
    root /var/www/html;
    include /etc/nginx/snippets/lumetra.conf;
  }
}
CONFIGURATION
}
start_nginx() {
  exec unshare --mount --propagation private -- \
    sh -c 'mount --bind "$1" /run && shift && exec "$@"' - "$WORK/run" \
    nginx -c "$WORK/nginx/nginx.conf" -g 'daemon off;'
}

# ---------------------------------------------------------------------------
lighty-enable-mod lumetra >"$WORK/lighty-enable-mod.out" 2>&1 ||
  fail "lighty-enable-mod lumetra: $(cat "$WORK/lighty-enable-mod.out")"
serve_and_check lighttpd lighttpd -D -f "$WORK/lighttpd.conf"

{ a2enmod -q cgid && a2enconf -q lumetra; } >"$WORK/a2enconf.out" 2>&1 ||
  fail "a2enmod cgid, a2enconf lumetra: $(cat "$WORK/a2enconf.out")"
serve_and_check apache start_apache

# fcgiwrap as the fcgiwrap service runs it, as www-data, on the socket nginx sees as
# /run/fcgiwrap.socket.
mkdir -p "$WORK/run"
spawn-fcgi -n -s "$WORK/run/fcgiwrap.socket" -M 0660 -u www-data -g www-data -U www-data \
  -G www-data -- /usr/sbin/fcgiwrap >"$WORK/fcgiwrap.out" 2>&1 &
fcgiwrap_pid=$!
for _ in $(seq 50); do
  [[ -S $WORK/run/fcgiwrap.socket ]] && break
  sleep 0.1
done
serve_and_check nginx start_nginx
stop "$fcgiwrap_pid"
fcgiwrap_pid=

# ---------------------------------------------------------------------------
log "www-data: a shell of the web servers' user reads no stream.ini and writes no log"
as_www_data() {
  setpriv --reuid=www-data --regid=www-data --init-groups -- "$@"
}
if as_www_data cat $STREAM_INI >"$WORK/www-data.out" 2>&1; then
  fail "www-data reads $STREAM_INI: $(head -c 200 "$WORK/www-data.out" | cat -v)"
fi
for file in lm_log.txt command.log; do
  if as_www_data sh -c 'echo forged >>"$1"' - "$LOG_DIR/$file" 2>/dev/null; then
    fail "www-data appends to $LOG_DIR/$file"
  fi
  if grep -q forged "$LOG_DIR/$file"; then fail "$LOG_DIR/$file holds a forged line"; fi
done
if as_www_data sh -c 'echo forged >"$1"' - "$LOG_DIR/video_net.log" 2>/dev/null; then
  fail "www-data creates $LOG_DIR/video_net.log"
fi
# While the programs it starts still read the one and write the other (above,
# behind each server, and here directly).
seekgate_request() {
  env -i QUERY_STRING="server_name=$1&sender_name=%C2%F5%EE%E4&is_anonymous_access=true&descriptor=1&command=5&nav_type=change_direction" \
    "${@:2}" /usr/lib/lumetra/cgi-bin/seekgate
}
[[ "$(seekgate_request "$video_server" setpriv --reuid=www-data --regid=www-data \
  --init-groups -- | tail -n 1)" == 200 ]] || fail "seekgate started by www-data did not attach"
part_done www-data

log "environment: started set-group-ID by another user, the programs ignore the folders it names"
# A folder of the caller's own, with a stream.ini and logs anyone may write.
OTHER_CAMERA=deploy-other-camera-5a61
mkdir -p "$WORK/caller/ini" "$WORK/caller/log"
printf '[%s]\r\nsender0=%s\r\n' "$video_server" "$OTHER_CAMERA" >"$WORK/caller/ini/stream.ini"
for file in lm_log.txt command.log video_net.log; do
  install -m 0666 /dev/null "$WORK/caller/log/$file"
done
as_caller() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups -- env \
    LUMETRA_CONFIG_DIR="$WORK/caller" LUMETRA_LOG_DIR="$WORK/caller/log" "$@"
}
senderlist_answer="$(as_caller QUERY_STRING=server_name=x /usr/lib/lumetra/cgi-bin/senderlist)"
if [[ $senderlist_answer == *"$OTHER_CAMERA"* || $senderlist_answer != *"$ENTRANCE"* ]]; then
  fail "senderlist run by nobody with LUMETRA_CONFIG_DIR answered: $(cat -v <<<"$senderlist_answer")"
fi
[[ "$(as_caller QUERY_STRING="server_name=$UNKNOWN_SERVER-caller&sender_name=x&is_anonymous_access=true&descriptor=1&command=5&nav_type=change_direction" \
  /usr/lib/lumetra/cgi-bin/seekgate | tail -n 1)" == 207 ]] ||
  fail "seekgate run by nobody did not refuse an unknown server"
grep -q "$UNKNOWN_SERVER-caller" $LOG_DIR/lm_log.txt ||
  fail "seekgate run by nobody did not log into $LOG_DIR/lm_log.txt"
if [[ -s $WORK/caller/log/lm_log.txt ]]; then
  fail "seekgate run by nobody logged into the folder LUMETRA_LOG_DIR named"
fi
part_done environment

log "logrotate: a forced rotation leaves each log that was on on, and the others off"
# A state file of the test's own keeps the machine's record of rotations as it was.
for file in lm_log.txt command.log; do
  [[ -s $LOG_DIR/$file ]] || fail "$LOG_DIR/$file is empty before the rotation"
done
if ! logrotate -f -s "$WORK/logrotate.state" /etc/logrotate.d/lumetra-cgi \
  >"$WORK/logrotate.out" 2>&1; then
  fail "logrotate: $(head -c 500 "$WORK/logrotate.out")"
fi
for file in lm_log.txt command.log; do
  expect_mode "$LOG_DIR/$file" "root:lumetra 660"
  [[ -s $LOG_DIR/$file ]] && fail "$LOG_DIR/$file was not rotated"
  [[ -s $LOG_DIR/$file.1 ]] || fail "$LOG_DIR/$file.1 is missing after the rotation"
done
[[ -e $LOG_DIR/video_net.log ]] && fail "the rotation switched $LOG_DIR/video_net.log on"
# seekgate, started by the web servers' user, writes both logs again.
seekgate_request "$UNKNOWN_SERVER-rotated" setpriv --reuid=www-data --regid=www-data \
  --init-groups -- >/dev/null
seekgate_request "$video_server" setpriv --reuid=www-data --regid=www-data --init-groups -- \
  >/dev/null
grep -q "$UNKNOWN_SERVER-rotated" $LOG_DIR/lm_log.txt ||
  fail "seekgate wrote nothing into $LOG_DIR/lm_log.txt after the rotation"
[[ -s $LOG_DIR/command.log ]] ||
  fail "seekgate wrote nothing into $LOG_DIR/command.log after the rotation"
part_done logrotate

log "upgrade: an earlier version's www-data membership goes once, an administrator's stays"
postinst=/var/lib/dpkg/info/lumetra-cgi.postinst
membership_note=/var/lib/lumetra-cgi/www-data-left-lumetra
[[ -e $membership_note ]] || fail "the installation left no $membership_note"
# As an earlier version left it: www-data in the group and no note.
adduser --quiet www-data lumetra
rm -f "$membership_note"
"$postinst" configure 1.1.0.1 >"$WORK/postinst.out" 2>&1 ||
  fail "the postinst failed: $(cat "$WORK/postinst.out")"
id -nG www-data | grep -qw lumetra && fail "an upgrade kept www-data in the group lumetra"
# An administrator adds it on purpose; the next upgrade keeps it.
adduser --quiet www-data lumetra
"$postinst" configure 1.1.0.2 >"$WORK/postinst.out" 2>&1 ||
  fail "the postinst failed: $(cat "$WORK/postinst.out")"
id -nG www-data | grep -qw lumetra || fail "an upgrade took www-data out a second time"
deluser --quiet www-data lumetra
expect_mode /usr/lib/lumetra/cgi-bin/seekgate "root:lumetra 2755"
part_done upgrade

stop "${background_pids[@]}"
background_pids=()

log "Purging the packages"
purge_packages || fail "apt-get purge: $(tail -n 20 "$WORK/apt.log")"
for leftover in $CONFIG_DIR $LOG_DIR /usr/lib/lumetra /etc/lighttpd/conf-enabled/50-lumetra.conf \
  /etc/apache2/conf-enabled/lumetra.conf; do
  if [[ -e $leftover || -L $leftover ]]; then
    fail "$leftover is left after purging"
  fi
done
if compgen -G "/var/lib/apache2/conf/*/lumetra" >/dev/null; then
  fail "Apache still records the snippet lumetra after purging"
fi
if dpkg-statoverride --list | grep -E '/lumetra'; then
  fail "dpkg-statoverride keeps entries of the kit after purging"
fi
[[ -e /var/lib/lumetra-cgi ]] && fail "/var/lib/lumetra-cgi is left after purging"
[[ -e /etc/logrotate.d/lumetra-cgi ]] && fail "/etc/logrotate.d/lumetra-cgi is left after purging"
part_done purge

log "Parts run: ${parts_run[*]}"
for part in "${EXPECTED_PARTS[@]}"; do
  [[ " ${parts_run[*]} " == *" $part "* ]] || fail "the part $part did not run"
done

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
log "The packages served the kit behind lighttpd, Apache and nginx; only its programs read and write its files"
