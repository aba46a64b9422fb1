# The benchmark's table from its readings (raw.tsv: metric TAB program TAB
# value), as Markdown:
#   awk -F '\t' -v window=60 -v box=20 -f bench/table.awk raw.tsv
# window and box are the run's window lengths in seconds, for the labels.
{ key = $1 SUBSEP $2; n[key]++; v[key, n[key]] = $3 + 0 }
function sorted(key,    i, j, x) {
  for (i = 1; i <= n[key]; i++) s[i] = v[key, i]
  for (i = 2; i <= n[key]; i++) { x = s[i]; for (j = i - 1; j >= 1 && s[j] > x; j--) s[j + 1] = s[j]; s[j + 1] = x }
  return n[key]
}
function median(key,    k) {
  k = sorted(key)
  return k % 2 ? s[(k + 1) / 2] : (s[k / 2] + s[k / 2 + 1]) / 2
}
function least(key) { sorted(key); return s[1] }
function fmt(x, digits) { return sprintf("%." digits "f", x) }
function ratio(a, b) { return b > 0 ? fmt(a / b, 2) : "–" }
# One row: the median of every reading of a metric for each program.
function row(label, metric, digits,    a, b, ka, kb) {
  ka = metric SUBSEP "vardigo"; kb = metric SUBSEP "reference"
  a = (ka in n) ? median(ka) : ""; b = (kb in n) ? median(kb) : ""
  printf "| %s | %s | %s | %s |\n", label, a == "" ? "–" : fmt(a, digits),
    b == "" ? "–" : fmt(b, digits), (a == "" || b == "") ? "–" : ratio(a, b)
}
END {
  va = "launch_ms" SUBSEP "vardigo"; re = "launch_ms" SUBSEP "reference"
  print "| | Vardigo | reference | ratio |"
  print "|---|---|---|---|"
  printf "| launch to chooser visible, ms (min / median of %d / %d starts) | %s / %s | %s / %s | %s / %s |\n",
    n[va], n[re], fmt(least(va), 0), fmt(median(va), 0), fmt(least(re), 0), fmt(median(re), 0),
    ratio(least(va), least(re)), ratio(median(va), median(re))
  row("peak RSS (VmHWM), chooser open, kB", "chooser_hwm_kb", 0)
  row("anonymous RSS (RssAnon), chooser open, kB", "chooser_anon_kb", 0)
  row("peak RSS after " window " s checking at 1 s, kB", "after60_hwm_kb", 0)
  row("anonymous RSS after " window " s checking at 1 s, kB", "after60_anon_kb", 0)
  row("CPU over " window " s not checking, ms", "idle_cpu_ms", 1)
  row("context switches over " window " s not checking", "idle_ctxsw", 0)
  row("CPU over " window " s checking at 10 s, ms", "tick10_cpu_ms", 1)
  row("context switches over " window " s checking at 10 s", "tick10_ctxsw", 0)
  row("CPU over " window " s checking at 1 s, ms", "tick1_cpu_ms", 1)
  row("context switches over " window " s checking at 1 s", "tick1_ctxsw", 0)
  row("wineserver CPU over " window " s not checking, ms", "idle_server_ms", 1)
  row("wineserver CPU over " window " s checking at 10 s, ms", "tick10_server_ms", 1)
  row("wineserver CPU over " window " s checking at 1 s, ms", "tick1_server_ms", 1)
  row("client syscalls per tick", "tick_syscalls", 0)
  row("of which opens (openat)", "tick_opens", 0)
  row("wineserver round trips per tick", "tick_roundtrips", 0)
  row("wakeups (context switches) while an alert box waits " box " s", "box_ctxsw", 0)
  row("syscalls while an alert box waits " box " s", "box_syscalls", 0)
  row("wineserver round trips while an alert box waits " box " s", "box_roundtrips", 0)
  row(".exe bytes", "exe_bytes", 0)
  print ""
  for (p = 1; p <= 2; p++) {
    name = p == 1 ? "vardigo" : "reference"
    k = "tick_count" SUBSEP name
    if (!(k in n)) continue
    total = 0
    for (i = 1; i <= n[k]; i++) total += v[k, i]
    printf "%s: %d whole ticks traced in %d runs; syscalls per tick from %d to %d.\n", name,
      total, n[k], least("tick_syscalls_min" SUBSEP name), (sorted("tick_syscalls_max" SUBSEP name) ? s[n["tick_syscalls_max" SUBSEP name]] : 0)
  }
}
