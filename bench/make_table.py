#!/usr/bin/env python3
"""Builds the one results table from the benchmark outputs (JSON) and the machine's facts."""
import json
import os
import platform
import subprocess
import sys
from datetime import date


def machine():
    model = "unknown CPU"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    memory = ""
    try:
        for line in open("/proc/meminfo"):
            if line.startswith("MemTotal"):
                memory = f", {int(line.split()[1]) // 1024 // 1024} GiB"
    except OSError:
        pass
    vim = "not installed"
    try:
        out = subprocess.run(["vim", "--version"], capture_output=True, text=True).stdout
        vim = out.splitlines()[0].split("(")[0].strip()
    except (OSError, IndexError):
        pass
    return (f"{model}, {os.cpu_count()} CPUs{memory}, Linux {platform.release()}; "
            f"{vim}; {date.today().isoformat()}")


def key_figures(path):
    data = json.load(open(path))
    figures = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            figures[b["run_name"]] = b
    return figures


def fmt(value, digits=1):
    if value is None:
        return "—"
    if isinstance(value, str):
        return value
    if abs(value) >= 100:
        return f"{value:,.0f}"
    return f"{value:,.{digits}f}"


def verdict(ok):
    return "yes" if ok else "**no**"


def port_rows(ports):
    """Key-to-byte latency at a socket printer next to a file, and the allocations on a socket."""
    rows = []
    s, f = ports["socket"], ports["file"]
    lost = s["lost"] + f["lost"]
    note = "" if lost == 0 else f": {lost} letters never arrived"
    rows.append(("Key-to-printer latency, Character mode, socket printer on 127.0.0.1, median (µs)",
                 fmt(s["median_us"], 0), "—", "—", "—", ""))
    rows.append(("Key-to-printer latency, socket printer, 99th percentile (µs)",
                 fmt(s["p99_us"], 0), "—", "—", "≤ 1000",
                 verdict(s["p99_us"] <= 1000 and lost == 0) + note))
    rows.append(("Key-to-printer latency, the same keys to a file, median (µs)",
                 fmt(f["median_us"], 0), "—", "—", "—", ""))
    rows.append(("Key-to-printer latency, file, 99th percentile (µs)",
                 fmt(f["p99_us"], 0), "—", "—", "—", ""))
    a = ports["socket_allocations"]
    whole = a["used_every_key"] and a["bytes_arrived"] == a["bytes_offered"]
    rows.append(("Heap allocations while keys are handled, LPT1 on a socket printer "
                 f"(two streams, {a['bytes_offered']:,} bytes sent)", fmt(a["count"], 0),
                 "—", "—", "0", verdict(a["count"] == 0 and whole)))
    return rows


def paper_rows(paper):
    """ribbonet-paper on long documents, beside CUPS's text filter and enscript through ps2pdf."""
    rows = []
    few, many = paper["sheets"]["10"], paper["sheets"]["1000"]
    others = paper["others"]
    cups = others.get("cupsfilter")
    enscript = others.get("enscript")
    names = {"pdf": "--pdf", "text": "text", "svg": "--svg"}
    for mode, name in names.items():
        a, b = few.get(mode), many.get(mode)
        if not a or not b:
            rows.append((f"ribbonet-paper {name}", "failed", "—", "—", "—", "**no**"))
            continue
        rows.append((f"ribbonet-paper {name}: peak memory, 10 / 1,000 sheets (KiB)",
                     f"{fmt(a['peak_kib'], 0)} / {fmt(b['peak_kib'], 0)}", "—", "—",
                     "≤ 1.5 × 10 sheets", verdict(b["peak_kib"] <= 1.5 * a["peak_kib"])))
        rows.append((f"ribbonet-paper {name}: 1,000 sheets, time per sheet (ms) and bytes a sheet",
                     f"{fmt(b['ms_per_sheet'], 3)}; {fmt(b['bytes_per_sheet'], 0)}", "—", "—",
                     "—", ""))
    pdf = many.get("pdf")
    # Each other tool's run of the same sheets; a sheet's PDF is measured against CUPS's text
    # filter's, for time and for size.
    comparisons = {"cupsfilter": (("ms_per_sheet", "time per sheet ÷ cupsfilter's"),
                                  ("bytes_per_sheet", "bytes a sheet ÷ cupsfilter's")),
                   "enscript": ()}
    for other, label, key in ((cups, "cupsfilter -m application/pdf", "cupsfilter"),
                              (enscript, "enscript through ps2pdf", "enscript")):
        if not other:
            continue
        rows.append((f"{label}, the same 1,000 sheets: time per sheet (ms), peak memory (KiB), "
                     "bytes a sheet",
                     f"{fmt(other['ms_per_sheet'], 3)}; {fmt(other['peak_kib'], 0)}; "
                     f"{fmt(other['bytes_per_sheet'], 0)}", "—", "—", "—", ""))
        for figure, name in comparisons[key] if pdf else ():
            rows.append((f"ribbonet-paper --pdf {name}", fmt(pdf[figure] / other[figure], 2),
                         "—", "—", "≤ 1", verdict(pdf[figure] <= other[figure])))
    return rows


def main():
    keys = key_figures(sys.argv[1])
    pty = json.load(open(sys.argv[2]))
    subjects = pty["subjects"]
    r = subjects.get("ribbonette", {})
    v = subjects.get("vim")
    c = subjects.get("cat", {})

    def of(s, name):
        return None if s is None else s.get(name)

    rows = []
    # Figures of a program that did not answer every key in time mean nothing.
    answered = r.get("incomplete_answers", 1) == 0

    def pty_verdict(ok):
        return verdict(ok) if answered else "**no**: not every key answered"
    names = {
        "line_mode_prose": "Keys per second, prose in Line mode with word wrap and printing",
        "character_mode_dot_matrix": "Keys per second, prose in Character mode, dot-matrix repositioning",
        "editing_keys": "Keys per second, mixed editing keys in Line mode",
    }
    allocations = 0.0
    for name, label in names.items():
        b = keys.get(name)
        if b is None:
            continue
        rows.append((label, fmt(b["items_per_second"] / 1e6, 2) + " M", "—", "—", "—", ""))
        allocations += b.get("allocations", 0)
    rows.append(("Heap allocations while keys are handled (all three streams)",
                 fmt(allocations, 0), "—", "—", "0", verdict(allocations == 0)))

    letter = of(r, "median_letter_bytes")
    rows.append(("Bytes to the terminal per typed letter (median)", fmt(letter),
                 fmt(of(v, "median_letter_bytes")), fmt(of(c, "median_letter_bytes")), "≤ 64",
                 pty_verdict(letter is not None and letter <= 64)))
    rows.append(("Bytes needed for the cells a typed letter changed (median)",
                 fmt(pty["ideal_median_letter_bytes"]), "—", "—", "—", ""))
    rows.append(("Bytes to the terminal per key (mean, wraps and line ends included)",
                 fmt(of(r, "bytes_per_key")), fmt(of(v, "bytes_per_key")),
                 fmt(of(c, "bytes_per_key")), "—", ""))
    rows.append(("Cells changed per key (mean)", fmt(pty["ideal_cells_per_key"]), "—", "—", "—", ""))
    ideal = pty["ideal_bytes_per_key"]
    ratio = r["bytes_per_key"] / ideal if ideal else None
    rows.append(("Bytes needed for the changed cells per key (mean)", fmt(ideal), "—", "—", "—", ""))
    rows.append(("Bytes written ÷ bytes needed", fmt(ratio, 2), "—", "—", "≤ 2",
                 pty_verdict(ratio is not None and ratio <= 2)))

    def half_of_vim(name, unit_digits=0):
        mine, theirs = of(r, name), of(v, name)
        ok = theirs is not None and mine is not None and mine <= theirs / 2
        return (fmt(mine, unit_digits), fmt(theirs, unit_digits), fmt(of(c, name), unit_digits),
                "≤ ½ vim", pty_verdict(ok) if theirs is not None else "")

    rows.append(("Key-to-screen latency, median (µs)",) + half_of_vim("latency_median_us"))
    rows.append(("Key-to-screen latency, 99th percentile (µs)",) + half_of_vim("latency_p99_us"))
    rows.append(("CPU time per key (µs)",) + half_of_vim("cpu_per_key_us", 1))
    start, vim_start = of(r, "startup_ms"), of(v, "startup_ms")
    rows.append(("Start-up to the first full screen (ms)", fmt(start, 2), fmt(vim_start, 2),
                 fmt(of(c, "startup_ms"), 2), "≤ vim",
                 pty_verdict(vim_start is not None and start <= vim_start) if v else ""))
    st = pty.get("startup")
    if st:
        ratio = st["queue_ms"] / st["file_ms"] if st["file_ms"] else None
        rows.append(("Start-up with LPT1 on a print queue (`cups:bench`) / on a file (ms)",
                     f"{fmt(st['queue_ms'], 2)} / {fmt(st['file_ms'], 2)}", "—", "—",
                     "≤ 1.2 × file", verdict(ratio is not None and ratio <= 1.2)))
        rows.append(("Start-up with LPT1 on a raw queue (`cups:bench?raw`) (ms)",
                     fmt(st["raw_queue_ms"], 2), "—", "—", "≤ 1.2 × file",
                     verdict(st["raw_queue_ms"] <= 1.2 * st["file_ms"])))
        rows.append(("Resident memory at the first screen, queue / raw queue / file (KiB)",
                     f"{fmt(st['queue_rss_kib'], 0)} / {fmt(st['raw_queue_rss_kib'], 0)} / "
                     f"{fmt(st['file_rss_kib'], 0)}", "—", "—", "—", ""))
    rows.append(("Peak resident memory (KiB)", fmt(of(r, "peak_rss_kib"), 0),
                 fmt(of(v, "peak_rss_kib"), 0), fmt(of(c, "peak_rss_kib"), 0), "—", ""))

    p = pty["printing"]
    if p["ran"] and p["bytes"] > 0:
        seconds = p["busy_ms"] / 1000
        rows.append((f"Printing the manual (F3) to a file: {p['bytes']:,} bytes, {p['pauses']} "
                     "sheet pauses (ms)", fmt(p["busy_ms"], 2), "—", "—", "< 50",
                     verdict(p["busy_ms"] < 50)))
        rows.append(("Printing: bytes per second", fmt(p["bytes"] / seconds if seconds else None),
                     "—", "—", "—", ""))
        calls = p["all_calls"]
        if calls >= 0:
            per = calls / p["bytes"]
            rows.append(("Printing: system calls per printed byte (strace -c)", fmt(per, 2),
                         "—", "—", "≤ 2", verdict(per <= 2)))
        rows.append(("Printing: read and write calls per printed byte (/proc/PID/io)",
                     fmt(p["read_write_calls"] / p["bytes"], 2), "—", "—", "—", ""))
    else:
        rows.append(("Printing the manual (F3) to a file", "did not run", "—", "—", "< 50", "**no**"))

    if len(sys.argv) > 3:
        rows.extend(port_rows(json.load(open(sys.argv[3]))))
    if len(sys.argv) > 4 and os.path.exists(sys.argv[4]):
        q = json.load(open(sys.argv[4]))
        rows.append((f"Drawing one full 66-line sheet as a PDF page, median (ms; {q['pdf_bytes']:,} "
                     "bytes)", fmt(q["draw_ms_median"], 2), "—", "—", "< 20",
                     verdict(q["draw_ms_median"] < 20)))
        rows.append(("Drawing one full sheet, 99th percentile (ms)", fmt(q["draw_ms_p99"], 2),
                     "—", "—", "< 20", verdict(q["draw_ms_p99"] < 20)))
        rows.append(("Drawing one full sheet: operator new calls (cairo's own not counted)",
                     fmt(q["draw_allocations"], 0), "—", "—", "—", ""))
        if q["queue"]:
            rows.append(("Sending that page as a job to a local print server, median (ms)",
                         fmt(q["send_ms_median"], 2), "—", "—", "—", ""))
            rows.append((f"Queue port: a byte offered by the key loop, median / 99th percentile "
                         f"(µs; {q['offered_bytes']:,} bytes, one sheet)",
                         f"{fmt(q['offer_us_median'], 2)} / {fmt(q['offer_us_p99'], 2)}",
                         "—", "—", "—", ""))
            rows.append(("Queue port: heap allocations in the key loop for that sheet",
                         fmt(q["key_allocations"], 0), "—", "—", "0",
                         verdict(q["key_allocations"] == 0 and q["refused"] == 0)))
            rows.append(("Queue port: the end waiting for the last job (ms)",
                         fmt(q["finish_ms"], 2), "—", "—", "—", ""))
            if q.get("rss_at_end_kib", -1) > 0:
                growth = q["rss_at_end_kib"] - q["rss_after_10_kib"]
                rows.append((f"Queue port, a long session: resident memory after 10 sheets / after "
                             f"{q['session_sheets']:,} (KiB)",
                             f"{fmt(q['rss_after_10_kib'], 0)} / {fmt(q['rss_at_end_kib'], 0)}",
                             "—", "—", "within 1,024", verdict(growth <= 1024)))
        else:
            rows.append(("Queue port figures", "not run: cupsd is not installed", "—", "—",
                         "—", ""))
    if len(sys.argv) > 5 and os.path.exists(sys.argv[5]):
        rows.extend(paper_rows(json.load(open(sys.argv[5]))))

    failures = sum(s.get("incomplete_answers", 0) for s in subjects.values())
    print(f"Machine: {machine()}.  ")
    print(f"Pseudo-terminal: 80×25, TERM=xterm-256color, {pty['keys']} keys typed one at a time, "
          f"median of {pty['rounds']} rounds; scripted machine: median of the Google Benchmark "
          f"repetitions. Answers that did not end within the limit: {failures}.")
    print()
    print("| Figure | Ribbonette | vim | cat | Target | Met |")
    print("|---|---:|---:|---:|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
