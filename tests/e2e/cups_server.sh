# A print server of the caller's own for the queue ports: cupsd in the foreground on a loopback
# port, with its configuration, spool and logs in a folder of the caller's, Browsing off, jobs
# run as lp; each queue prints through the socket backend to a TCP listener (tcp_sink) on
# 127.0.0.1, which keeps every job as a file. The caller stops all of it with cups_stop_all
# (from its EXIT trap). Safe under set -e.
#
#   cups_have_server                  true when cupsd is installed
#   cups_start_all DIR SINK           DIR for the server's files, SINK the tcp_sink program;
#                                     exports CUPS_SERVER=127.0.0.1:$CUPS_PORT
#   cups_add_queue NAME               a queue whose jobs land in DIR/sink-NAME/job-1, job-2, ...
#   cups_start / cups_stop            the server alone (its queues are kept between runs)
#   cups_stop_all                     the server and every listener
#   cups_require_server               skips the script (exit 77) where cupsd is not installed
#   cups_require_tools WHY TOOL...    stops the script where a tool is missing (WHY: its packages);
#                                     sets SINK to the build's tcp_sink
#   cups_stop_all_at_exit             the server, the listeners and the program go at the end

CUPSD=$(command -v cupsd || echo /usr/sbin/cupsd)
CUPSD_PID=
CUPS_SINK_PIDS=()

cups_have_server() { [ -x "$CUPSD" ]; }

# The queues print through the socket backend, which Debian ships in cups, not in cups-daemon.
cups_have_socket_backend() { [ -x /usr/lib/cups/backend/socket ]; }

# A script that needs a server of its own cannot run without cupsd (skipped), nor without the
# socket backend its queues print through (a fault of the machine).
cups_require_server() {
  if ! cups_have_server; then
    echo "SKIP: cupsd is not installed (Debian's cups-daemon)"
    exit 77
  fi
  cups_have_socket_backend || { echo "e2e: the socket backend is needed (Debian's cups)" >&2; exit 1; }
}

# The tools a script reads the server's jobs with, and the listener its queues print to.
cups_require_tools() {
  local why=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is needed ($why)" >&2; exit 1; }
  done
  SINK=${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}/tests/tcp_sink
  [ -x "$SINK" ] || { echo "e2e: no tcp_sink at $SINK" >&2; exit 1; }
}

# What a script of the queue ports needs besides the server: the TOOLS named, and the test's
# printer (tcp_sink, in SINK); BUILD, NOT_READY and TYPING set; the default destination the
# test server's own, not one the user's environment names.
cups_script_tools() {
  cups_require_tools "cups-client, poppler-utils" "$@"
  BUILD=${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}
  unset LPDEST PRINTER
  NOT_READY="PRINTER NOT READY"
  TYPING="THE RIBBONETTE TYPING SCREEN"
}

# cupsd's files. Jobs run as lp, which must reach the spool.
cups_write_config() {
  mkdir -p "$CUPS_DIR"/{etc/ppd,spool/tmp,state/certs,cache,log}
  chmod 755 "$CUPS_DIR" "$CUPS_DIR"/* "$(dirname "$CUPS_DIR")"
  chgrp lp "$CUPS_DIR"/{spool,spool/tmp,state,cache} 2>/dev/null || true
  chmod 710 "$CUPS_DIR/spool"
  chmod 1770 "$CUPS_DIR/spool/tmp"
  cat >"$CUPS_DIR/cupsd.conf" <<CONF
Listen 127.0.0.1:$CUPS_PORT
Browsing Off
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
LogLevel warn
DirtyCleanInterval 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
  cat >"$CUPS_DIR/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
ServerRoot $CUPS_DIR/etc
RequestRoot $CUPS_DIR/spool
TempDir $CUPS_DIR/spool/tmp
StateDir $CUPS_DIR/state
CacheDir $CUPS_DIR/cache
ErrorLog $CUPS_DIR/log/error_log
AccessLog $CUPS_DIR/log/access_log
PageLog $CUPS_DIR/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
}

# Starts cupsd and waits (bounded) until it answers.
cups_start() {
  "$CUPSD" -f -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" &
  CUPSD_PID=$!
  local tries=100
  while [ "$tries" -gt 0 ]; do
    lpstat -r 2>/dev/null | grep -q "is running" && return 0
    kill -0 "$CUPSD_PID" 2>/dev/null || break
    sleep 0.1
    tries=$((tries - 1))
  done
  cups_stop
  return 1
}

cups_stop() {
  [ -n "$CUPSD_PID" ] || return 0
  kill -TERM "$CUPSD_PID" 2>/dev/null || true
  local tries=100
  while kill -0 "$CUPSD_PID" 2>/dev/null && [ "$tries" -gt 0 ]; do
    sleep 0.05
    tries=$((tries - 1))
  done
  kill -KILL "$CUPSD_PID" 2>/dev/null || true
  wait "$CUPSD_PID" 2>/dev/null || true
  CUPSD_PID=
}

# A free loopback port is found by trying: cupsd fails at once on one that is taken.
cups_start_all() {
  CUPS_DIR=$1/cups
  CUPS_SINK_DIR=$1
  CUPS_SINK=$2
  local try
  for try in 1 2 3 4 5; do
    CUPS_PORT=$((20000 + RANDOM % 40000))
    export CUPS_SERVER=127.0.0.1:$CUPS_PORT
    rm -rf "$CUPS_DIR"
    cups_write_config
    cups_start && return 0
  done
  echo "cupsd did not start:" >&2
  cat "$CUPS_DIR/log/error_log" >&2
  return 1
}

cups_add_queue() {
  local name=$1 dir=$CUPS_SINK_DIR/sink-$1
  mkdir -p "$dir"
  "$CUPS_SINK" "$dir.port" "$dir" &
  CUPS_SINK_PIDS+=($!)
  local tries=100
  while [ ! -s "$dir.port" ] && [ "$tries" -gt 0 ]; do
    sleep 0.05
    tries=$((tries - 1))
  done
  lpadmin -p "$name" -E -v "socket://127.0.0.1:$(cat "$dir.port")" >/dev/null 2>&1
}

cups_stop_all() {
  cups_stop
  local pid
  for pid in "${CUPS_SINK_PIDS[@]}"; do
    kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  done
  CUPS_SINK_PIDS=()
}

# Everything the script started goes, whichever way it ends.
cups_stop_all_at_exit() {
  trap cups_end_of_script EXIT
}
cups_end_of_script() {
  local status=$?
  set +e
  cups_stop_all
  e2e_cleanup "$status"
}
