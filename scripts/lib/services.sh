# Services the tests need: a Firebird server on 127.0.0.1:3050 and an X display
# with a window manager. Each start_* records what it started; stop_services
# stops only that. Source this file; it defines functions only.

RANK_STARTED_PIDS=()
RANK_STARTED_FIREBIRD=0

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The user the remote tests log in as (created on the server's security database).
export RANK_FB_TEST_USER="${RANK_FB_TEST_USER:-RANKTEST}"
export RANK_FB_TEST_PASSWORD="${RANK_FB_TEST_PASSWORD:-rankpw}"

start_firebird() {
  local sysdba_pw=""
  if [ -r /etc/firebird/3.0/SYSDBA.password ]; then
    sysdba_pw=$(. /etc/firebird/3.0/SYSDBA.password; echo "${ISC_PASSWORD:-}")
  fi
  # Firebird's lock files of this run (the server's and the embedded engine's in
  # the tests) in a folder of its own, so a Firebird process of someone else on
  # the machine (a running gadget, a stuck program) cannot block the tests.
  export FIREBIRD_LOCK="${RANK_FIREBIRD_LOCK:-/tmp/rank-firebird-lock-$(id -u)}"
  mkdir -p "$FIREBIRD_LOCK"
  if ! port_open 3050; then
    echo "services: starting the Firebird server on 127.0.0.1:3050"
    /usr/sbin/firebird >/tmp/rank-firebird.log 2>&1 &
    RANK_STARTED_PIDS+=($!)
    RANK_STARTED_FIREBIRD=1
    for _ in $(seq 1 100); do port_open 3050 && break; sleep 0.1; done
    port_open 3050 || { echo "services: the Firebird server did not start"; cat /tmp/rank-firebird.log; return 1; }
  fi
  # The test user, through the services manager: the security database itself
  # refuses remote attachments. Repeated runs just reset its password.
  local svc=(fbsvcmgr 127.0.0.1:service_mgr -user SYSDBA -password "$sysdba_pw")
  if ! "${svc[@]}" action_modify_user sec_username "$RANK_FB_TEST_USER" sec_password "$RANK_FB_TEST_PASSWORD" \
      >/tmp/rank-fbuser.log 2>&1; then
    "${svc[@]}" action_add_user sec_username "$RANK_FB_TEST_USER" sec_password "$RANK_FB_TEST_PASSWORD" \
      >>/tmp/rank-fbuser.log 2>&1 || { echo "services: could not create the test user"; cat /tmp/rank-fbuser.log; return 1; }
  fi
  export RANK_FB_SERVER=127.0.0.1
}

start_x11() {
  if [ -n "${RANK_KEEP_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then return 0; fi
  local d
  for d in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || break
  done
  Xvfb ":$d" -screen 0 1366x768x24 -nolisten tcp >/tmp/rank-xvfb.log 2>&1 &
  RANK_STARTED_PIDS+=($!)
  for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.1; done
  export DISPLAY=":$d"
  openbox >/tmp/rank-openbox.log 2>&1 &
  RANK_STARTED_PIDS+=($!)
  sleep 0.5
}

stop_services() {
  local p i
  for p in "${RANK_STARTED_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  # Up to ten seconds each to end; a process that hangs (a server stuck on a
  # lock) is killed outright so the test command always ends.
  for p in "${RANK_STARTED_PIDS[@]}"; do
    for i in $(seq 1 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$p" 2>/dev/null && kill -9 "$p" 2>/dev/null
    wait "$p" 2>/dev/null || true
  done
  RANK_STARTED_PIDS=()
  # A test that restarts the server leaves a new process that is not ours by
  # pid: find it by the lock folder of this run in its environment.
  if [ "$RANK_STARTED_FIREBIRD" = 1 ]; then
    local e
    for e in /proc/[0-9]*/exe; do
      [ "$(readlink "$e" 2>/dev/null)" = /usr/sbin/firebird ] || continue
      p=${e#/proc/}; p=${p%/exe}
      tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "FIREBIRD_LOCK=$FIREBIRD_LOCK" || continue
      kill "$p" 2>/dev/null || true
      for i in $(seq 1 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.2; done
      kill -9 "$p" 2>/dev/null || true
    done
    RANK_STARTED_FIREBIRD=0
  fi
}
