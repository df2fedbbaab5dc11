# Shared by the robustness end-to-end scripts, sourced after lib.sh.
#
# A session is closed only once its program has ended. A program whose terminal is torn away
# ends from the hang-up, but in the sanitized build the leak check at that exit stops the
# process with ptrace, and in the process group the closed terminal leaves orphaned that stop
# may never come: the check then spins at full CPU for ever. So a program still running gets
# SIGTERM first (bounded wait), and only then is its tmux server killed. The closed-terminal
# cases tear the terminal away on purpose with e2e_tmux ... kill-server.
eval "lib_$(declare -f e2e_stop)"
e2e_stop() {
  local base="$E2E_DIR/$1" tries=100
  if [ ! -e "$base.exit" ] && [ -s "$base.pid" ]; then
    kill -TERM "$(cat "$base.pid")" 2>/dev/null
    while [ ! -e "$base.exit" ] && [ "$tries" -gt 0 ]; do
      sleep 0.05
      tries=$((tries - 1))
    done
  fi
  lib_e2e_stop "$1"
}
