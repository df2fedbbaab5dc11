#!/usr/bin/env bash
# Page printers through real drivers, against a print server of the test's own: queues of the
# generic PostScript and LaserJet PCL drivers (and an hpcups LaserJet on A4) set to A4, Letter,
# Legal and Env10 by PageSize, by a media default named the PWG way and the PPD way, and by the
# user's lpoptions, each reached as cups:QUEUE and as ipp://. `ribbonette --alignment` sends its
# full sheet (column 1 line 1 to column 80 line 66) through each; the driver's page is rendered
# (Ghostscript) or its PCL raster read back (page_ink.py), and the ink located: the page is the
# paper's size, the job carries that paper, the marks lie at column 1 line 1 and column 80 line
# 66 inside the printable area, and stderr says when the sheet had to be made smaller to fit.
# ?offset= moves the ink exactly; an offset off the paper is refused with its reason, said once
# (and --ports shows it); an address typed on an Env10 envelope lands where a typewriter puts
# it; each step of the paper's choice wins over the next; the lpoptions are those of the user's
# own home. Skipped (exit 77) only where cupsd is missing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_server.sh"

cups_require_server
e2e_init "$1"
cups_require_tools "cups-client, ghostscript, python3, cups-ipp-utils" lpadmin gs python3 ipptool
[ -f /usr/share/cups/drv/hpcups.drv ] ||
  { echo "e2e: the hpcups driver is needed (printer-driver-hpcups)" >&2; exit 1; }
INK="python3 $(dirname "$0")/page_ink.py"
unset LPDEST PRINTER LC_ALL LC_PAPER LANG
# The user's lpoptions live in a home of the test's own.
export HOME=$E2E_DIR/home
mkdir -p "$HOME/.cups"

cups_stop_all_at_exit
cups_start_all "$E2E_DIR" "$SINK" || exit 1

PS=drv:///sample.drv/generic.ppd
PCL=drv:///sample.drv/laserjet.ppd
# hpcups (Debian's printer-driver-hpcups), whose PCL raster page_ink.py reads as well.
HP=drv:///hpcups.drv/hp-laserjet_1320.ppd
# queue  driver  set by            value               PPD name  width height
CASES="ps-a4       PS  PageSize      A4                 A4     595 842
ps-letter          PS  PageSize      Letter             Letter 612 792
ps-legal           PS  PageSize      Legal              Legal  612 1008
ps-env10           PS  PageSize      Env10              Env10  297 684
ps-a4-pwg          PS  media-default iso_a4_210x297mm   A4     595 842
ps-legal-ppd       PS  media-default Legal              Legal  612 1008
ps-a4-user         PS  lpoptions     media=A4           A4     595 842
pcl-a4             PCL PageSize      A4                 A4     595 842
pcl-env10          PCL PageSize      Env10              Env10  297 684
pcl-letter-pwg     PCL media-default na_letter_8.5x11in Letter 612 792
pcl-legal-user     PCL lpoptions     PageSize=Legal     Legal  612 1008
hp-a4              HP  PageSize      A4                 A4     595 842"

job() { echo "$E2E_DIR/sink-$1/job-$2"; }
job_there() { [ -s "$(job "$1" "$2")" ] && [ ! -e "$(job "$1" "$2").part" ]; }
wait_job() { e2e_wait_until -t 30 job_there "$1" "${2:-1}"; }
ppd_area() {
  sed -n "s/^\*ImageableArea $2[/:][^\"]*\"\([^\"]*\)\".*/\1/p" "$CUPS_DIR/etc/ppd/$1.ppd"
}
ipp_target() { echo "ipp://$CUPS_SERVER/printers/$1"; }

# The paper and ink box of a job's first page: "WIDTH HEIGHT LEFT TOP RIGHT BOTTOM".
page_ink() {
  local queue=$1 number=$2 driver=$3 file
  file=$(job "$queue" "$number")
  if [ "$driver" != PS ]; then
    local area
    read -r area _ <<<"$(ppd_area "$queue" "$4")"
    $INK pcl "$file" "$area" | head -1
  else
    gs -q -dNOPAUSE -dBATCH -dSAFER -r72 -sDEVICE=pgmraw -dFirstPage=1 -dLastPage=1 \
      -sOutputFile="$file.pgm" "$file" && $INK pgm "$file.pgm"
  fi
}

# The paper the queue's Nth job carried, as the server has it (job numbers are the server's:
# the queue's jobs in their order).
job_media() {
  cat >"$E2E_DIR/job-media.test" <<'TEST'
{
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-id,media
  DISPLAY job-id
  DISPLAY media
}
TEST
  # A table: the names, a rule, a row for each job.
  { ipptool "ipp://$CUPS_SERVER/printers/$1" "$E2E_DIR/job-media.test" 2>/dev/null || true; } |
    awk 'ruled { print } /^--/ { ruled = 1 }' | sort -n | awk -v n="$2" 'NR == n { print $2 }'
}

# The alignment sheet through TARGET: stderr in $E2E_DIR/NAME.err, the status in NAME.status.
alignment() {
  local name=$1 target=$2 status=0
  RIBBONET_LPT1=$target "$E2E_EXE" --alignment >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err" ||
    status=$?
  echo "$status" >"$E2E_DIR/$name.status"
}

# A job's page against the paper and the printable area of the PPD: the page is the paper, the
# '+' of column 1 line 1 at the area's top left corner, column 80 and line 66 inside its right
# and bottom edges and reached (at the size stderr says the sheet was made, when it was).
check_sheet() {
  local name=$1 queue=$2 number=$3 driver=$4 ppd=$5 width=$6 height=$7
  local ink area
  ink=$(page_ink "$queue" "$number" "$driver" "$ppd")
  area=$(ppd_area "$queue" "$ppd")
  [ -n "$area" ] || { e2e_fail "$name: no ImageableArea $ppd in the PPD"; return; }
  awk -v name="$name" -v ink="$ink" -v area="$area" -v w="$width" -v h="$height" \
    -v err="$(cat "$E2E_DIR/$name.err")" 'BEGIN {
      split(ink, i, " "); split(area, a, " ")
      L = a[1]; R = a[3]; T = h - a[4]; B = h - a[2]
      if (i[1] != w || i[2] != h) { print name ": a " i[1] " x " i[2] " page, not " w " x " h; exit 1 }
      if (i[3] == "-") { print name ": a blank page"; exit 1 }
      # The page turned for an envelope: the sheet across the paper, its top on the left edge.
      turned = w < 576
      s = 1
      if (match(err, /down to [0-9]+%/)) s = substr(err, RSTART + 8, RLENGTH - 9) / 100
      needed = turned ? (B - T) / 576 : (R - L) / 576
      tall = turned ? (R - L) / 792 : (B - T) / 792
      fit = needed < tall ? needed : tall; if (fit > 1) fit = 1
      if (fit < 0.999 && s == 1) { print name ": the sheet does not fit and stderr says nothing: " err; exit 1 }
      if (s < fit - 0.01 || s > fit + 0.01) { print name ": made " s " of its size, " fit " fits"; exit 1 }
      if (i[3] < L - 0.5 || i[4] < T - 0.5 || i[5] > R + 0.5 || i[6] > B + 0.5) {
        print name ": ink at " i[3] " " i[4] " " i[5] " " i[6] ", the area is " L " " T " " R " " B; exit 1 }
      if (turned) exit 0
      # Column 1 line 1 at the corner; column 80 and line 66 as far as the size takes them.
      if (i[3] > L + 7.2 * s || i[4] > T + 12 * s) { print name ": column 1 line 1 not at the corner: " ink; exit 1 }
      if (i[5] < L + 79 * 7.2 * s || i[6] < T + 65 * 12 * s) { print name ": column 80 line 66 missing: " ink; exit 1 }
    }' || e2e_fail "$name: page and ink $ink, printable area $area; it said: $(cat "$E2E_DIR/$name.err")"
}

# Every queue of the table, as cups: (job 1) and then as ipp:// (job 2). Each sheet is sent
# when the one before is taken (not printed): the drivers work on them meanwhile.
paper_table() {
  local queue driver how value ppd width height round
  for round in cups ipp; do
    while read -r queue driver how value ppd width height; do
      if [ "$round" = cups ]; then
        alignment "$queue-cups" "cups:$queue"
      else
        alignment "$queue-ipp" "$(ipp_target "$queue")"
      fi
    done <<<"$CASES"
  done
  while read -r queue driver how value ppd width height; do
    for round in cups ipp; do
      local name=$queue-$round number=$([ "$round" = cups ] && echo 1 || echo 2)
      e2e_check "$name: the sheet is sent" [ "$(cat "$E2E_DIR/$name.status")" = 0 ]
      wait_job "$queue" "$number" || { e2e_fail "$name: no job"; continue; }
      check_sheet "$name" "$queue" "$number" "$driver" "$ppd" "$width" "$height"
      local carried expected
      carried=$(job_media "$queue" "$number")
      expected=$(pwg_name "$ppd")
      e2e_check "$name: the job carries $expected: '$carried'" [ "$carried" = "$expected" ]
    done
  done <<<"$CASES"
}

pwg_name() {
  case $1 in
    A4) echo iso_a4_210x297mm ;;
    Letter) echo na_letter_8.5x11in ;;
    Legal) echo na_legal_8.5x14in ;;
    Env10) echo na_number-10_4.125x9.5in ;;
  esac
}

# ?offset=0.5in,1in moves the ink exactly 36 points right and 72 down on A4 and on Letter (at
# exact pitch, so that the sheet keeps its size; what it pushes off the printable area is named:
# line 66 (with line 60 on Letter), and the column number 80 on line 1).
offsets() {
  local queue
  for queue in moved-a4 moved-letter; do
    alignment "$queue-plain" "cups:$queue?pitch=exact"
    wait_job "$queue" 1 || { e2e_fail "$queue: no exact-pitch job"; continue; }
    alignment "$queue-moved" "cups:$queue?pitch=exact&offset=0.5in,1in"
    wait_job "$queue" 2 || { e2e_fail "$queue: no moved job"; continue; }
    local here there
    here=$(page_ink "$queue" 1 PS)
    there=$(page_ink "$queue" 2 PS)
    awk -v a="$here" -v b="$there" 'BEGIN { split(a, p, " "); split(b, q, " ")
      exit !(q[3] - p[3] == 36 && q[4] - p[4] == 72) }' ||
      e2e_fail "$queue: ink at $here without the offset and at $there with it"
    e2e_check "$queue: the lines pushed out are named" \
      grep -q "typing outside the printer.s printable area.*: lines\? \(60, \)\?66; columns 79-80" "$E2E_DIR/$queue-moved.err"
  done
}

# Offsets that put the first line or column off the paper: refused when the target is read,
# with the reason (said once), and nothing is printed; --ports shows the refusal.
off_paper() {
  local offset why
  while read -r offset why; do
    alignment off "cups:moved-letter?offset=$offset"
    e2e_check "offset=$offset: refused" [ "$(cat "$E2E_DIR/off.status")" = 1 ]
    e2e_check "offset=$offset: $why" grep -q "the offset is off the paper.*$why" "$E2E_DIR/off.err"
    e2e_check "offset=$offset: the reason said once" [ "$(grep -c "$why" "$E2E_DIR/off.err")" = 1 ]
    e2e_check "offset=$offset: what was sent" \
      grep -q "LPT1 (.*): not ready; 0 of [0-9]* bytes sent$" "$E2E_DIR/off.err"
  done <<'OFFSETS'
0in,-2in above the paper's top edge
100in,0in past the paper's right edge
0in,20in below the paper's bottom edge
-1in,0in left of the paper's left edge
OFFSETS
  # A device that is not there: its reason once as well, after the wait.
  alignment gone "$E2E_DIR/no/such/folder/lp"
  e2e_check "gone: refused" [ "$(cat "$E2E_DIR/gone.status")" = 1 ]
  e2e_check "gone: the reason said once: $(cat "$E2E_DIR/gone.err")" \
    [ "$(grep -c "no such device or folder" "$E2E_DIR/gone.err")" = 1 ]
  RIBBONET_LPT1="cups:moved-letter?offset=0in,20in" "$E2E_EXE" --ports >"$E2E_DIR/ports.out" \
    2>"$E2E_DIR/ports.err"
  e2e_check "--ports: LPT1 not ready" grep -q "^LPT1 .*not ready: the target cannot be used" \
    "$E2E_DIR/ports.out"
  e2e_check "--ports: the reason" grep -q "below the paper's bottom edge" "$E2E_DIR/ports.err"
}

# An address typed on line 12 from column 40 of an Env10 envelope, the page turned: the sheet's
# top along the paper's left edge (12 points in), its left margin along the bottom (12 points
# up), so the address starts 12 + 11 lines from the left and 12 + 39 columns up from the bottom.
envelope() {
  local name=env
  e2e_start "$name" 80 25 CUPS_SERVER="$CUPS_SERVER" RIBBONET_LPT1=cups:envelope HOME="$HOME"
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" || { e2e_fail "$name: no typing screen"; return; }
  e2e_tmux "$name" send-keys -t "$name" $(printf 'Enter %.0s' $(seq 11))
  # The left margin is column 10: thirty blanks bring the address to column 40.
  e2e_type "$name" "$(printf '%30s' '')MR.SMITH"
  e2e_keys "$name" Enter F8
  wait_job envelope 1 || { e2e_fail "$name: no job"; return; }
  e2e_leave "$name" || true
  local ink
  ink=$(page_ink envelope 1 PS)
  awk -v ink="$ink" 'BEGIN { split(ink, i, " ")
    # Across: line 12 is 144 to 156 points from the left edge; up: column 40 begins at
    # 684 - 12 - 39 * 7.2 = 391.2 points from the top, and the name runs up from there.
    exit !(i[1] == 297 && i[2] == 684 && i[3] >= 144 && i[5] <= 156 && i[6] <= 391.7 &&
           i[6] >= 389 && i[4] >= 391.2 - 8 * 7.2 - 1) }' ||
    e2e_fail "$name: the address at $ink"
}

# The user's lpoptions are those of the running user's own home: a HOME of another user's (root
# run with that user's environment) is passed over, and a FIFO or a folder in the file's place
# is no file; the A4 queue's own paper stays, and nothing waits.
home_lpoptions() {
  local home number=0 them=$E2E_DIR/theirs
  mkdir -p "$them/.cups" "$E2E_DIR/fifo/.cups" "$E2E_DIR/folder/.cups/lpoptions"
  echo "Dest home-a4 media=Legal" >"$them/.cups/lpoptions"
  mkfifo "$E2E_DIR/fifo/.cups/lpoptions"
  local homes="fifo folder"
  if [ "$(id -u)" = 0 ] && chown -R 4242:4242 "$them"; then homes="theirs $homes"; fi
  for home in $homes; do
    number=$((number + 1))
    HOME=$E2E_DIR/$home timeout 20 env RIBBONET_LPT1=cups:home-a4 "$E2E_EXE" --alignment \
      >/dev/null 2>"$E2E_DIR/home-$home.err" || e2e_fail "$home: the sheet was not sent"
    wait_job home-a4 "$number" || { e2e_fail "$home: no job"; continue; }
    local ink
    ink=$(page_ink home-a4 "$number" PS)
    e2e_check "$home: the queue's A4, not $ink" [ "$(cut -d" " -f1,2 <<<"$ink")" = "595 842" ]
  done
}

# Each step of the paper's choice wins over the next where both are set, through cups: and
# ipp:// alike: the target's ?media= over the user's lpoptions, those over the queue's default,
# that over the locale's paper (LC_PAPER), that over Letter. order-env's default is Env10, and
# the user's lpoptions give it Legal; order-raw has no driver and no default.
paper_order() {
  local locales=$E2E_DIR/locales home=$E2E_DIR/order-home
  mkdir -p "$locales" "$home/.cups"
  localedef -i en_GB -f UTF-8 "$locales/en_GB.UTF-8" 2>/dev/null ||
    { e2e_fail "order: no en_GB locale could be made (locales)"; return; }
  echo "Dest order-env media=Legal" >"$home/.cups/lpoptions"
  local queue settings paper size round target
  declare -A jobs=()
  while read -r queue settings paper size; do
    for round in cups ipp; do
      target=$([ "$round" = cups ] && echo "cups:$queue" || ipp_target "$queue")
      [ "$settings" = - ] || target="$target?$settings"
      jobs[$queue]=$((${jobs[$queue]:-0} + 1))
      if [ "$paper" = - ]; then
        HOME=$home RIBBONET_LPT1=$target "$E2E_EXE" --alignment >/dev/null 2>&1 || true
      else
        HOME=$home LOCPATH=$locales LC_PAPER=$paper RIBBONET_LPT1=$target "$E2E_EXE" \
          --alignment >/dev/null 2>&1 || true
      fi
      wait_job "$queue" "${jobs[$queue]}" || { e2e_fail "order: $target: no job"; continue; }
      local ink
      ink=$(page_ink "$queue" "${jobs[$queue]}" PS)
      e2e_check "order: $target (LC_PAPER $paper): $size, not $ink" \
        [ "$(cut -d" " -f1,2 <<<"$ink")" = "$size" ]
    done
  done <<'ORDER'
order-env media=a4 en_GB.UTF-8 595 842
order-env - en_GB.UTF-8 612 1008
order-def - en_GB.UTF-8 297 684
order-raw - en_GB.UTF-8 595 842
order-raw - - 612 792
ORDER
}

# The queues, made here: the cases run in subshells, and their printers' listeners must be
# known to this shell to be stopped at the end.
while read -r queue driver how value ppd _; do
  cups_add_queue "$queue"
  case $driver in PS) model=$PS ;; PCL) model=$PCL ;; HP) model=$HP ;; esac
  case $how in
    PageSize) lpadmin -p "$queue" -m "$model" -o "PageSize=$value" 2>/dev/null ;;
    media-default) lpadmin -p "$queue" -m "$model" -o PageSize=Env10 \
      -o "media-default=$value" 2>/dev/null ;;
    lpoptions)
      lpadmin -p "$queue" -m "$model" -o PageSize=Env10 2>/dev/null
      echo "Dest $queue $value" >>"$HOME/.cups/lpoptions" ;;
  esac
done <<<"$CASES"
for queue in moved-a4 moved-letter envelope home-a4 order-env order-def order-raw; do
  cups_add_queue "$queue"
done
lpadmin -p order-env -m "$PS" -o PageSize=Env10 2>/dev/null
lpadmin -p order-def -m "$PS" -o PageSize=Env10 2>/dev/null
lpadmin -p home-a4 -m "$PS" -o PageSize=A4 2>/dev/null
lpadmin -p moved-a4 -m "$PS" -o PageSize=A4 2>/dev/null
lpadmin -p moved-letter -m "$PS" -o PageSize=Letter 2>/dev/null
lpadmin -p envelope -m "$PS" -o PageSize=Env10 2>/dev/null

e2e_run_cases paper_table offsets off_paper envelope home_lpoptions paper_order
e2e_finish
