# The benchmark's table from its readings (raw.tsv: metric TAB program TAB
# pair TAB value), as Markdown:
#   awk -F '\t' -v cpu=20 -v idle=5 -v busy=5 -v box=4 -f bench/table.awk raw.tsv
# cpu, idle, busy and box are the run's window lengths in seconds.
#
# A cell is the median of every reading of the metric for that program; the
# ratio is Vardigo / reference taken pair by pair (each program's readings
# of one pair by their median), then the median of those ratios with their
# smallest and largest beside it. Where Vardigo also ran against a copy of
# itself ("self" and "copy"), that ratio, taken the same way, is a column of
# its own; a run of only those two tables them in the first two columns.
{
  m = $1; p = $2; q = $3; x = $4 + 0
  k = m SUBSEP p
  n[k]++; v[k, n[k]] = x
  kq = m SUBSEP p SUBSEP q
  if (!(kq in nq)) { pairs[m, p] = pairs[m, p] " " q }
  nq[kq]++; vq[kq, nq[kq]] = x
}
function sort(a, k,    i, j, t) {
  for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
}
# Median (or, with which = "min"/"max", the extreme) of a metric's readings
# for a program, over the run or, given a pair, in that pair.
function stat(m, p, which, q,    k, c, i, a) {
  if (q == "") { k = m SUBSEP p; c = n[k]; for (i = 1; i <= c; i++) a[i] = v[k, i] }
  else { k = m SUBSEP p SUBSEP q; c = nq[k]; for (i = 1; i <= c; i++) a[i] = vq[k, i] }
  if (c == 0) return ""
  sort(a, c)
  if (which == "min") return a[1]
  if (which == "max") return a[c]
  return c % 2 ? a[(c + 1) / 2] : (a[c / 2] + a[c / 2 + 1]) / 2
}
function count(m, p) { return n[m SUBSEP p] + 0 }
function sum(m, p,    k, i, t) { k = m SUBSEP p; for (i = 1; i <= n[k]; i++) t += v[k, i]; return t + 0 }
function fmt(x, digits) { return x == "" ? "–" : sprintf("%." digits "f", x) }
# The per-pair ratios of a metric, program pa over pb (A over B unless
# given): "median (min–max)", or "–" when a pair lacks a reading or pb reads
# 0 in one.
function ratios(m, pa, pb,    list, c, i, q, a, b, r, out, k) {
  if (pa == "") { pa = A; pb = B }
  c = split(pairs[m, pa], list, " ")
  k = 0
  for (i = 1; i <= c; i++) {
    q = list[i]
    a = stat(m, pa, "", q); b = stat(m, pb, "", q)
    if (a == "" || b == "") continue
    if (b == 0) return a == 0 ? "– (both 0)" : "–"
    r[++k] = a / b
  }
  if (k == 0) return "–"
  sort(r, k)
  out = sprintf("%.2f", k % 2 ? r[(k + 1) / 2] : (r[k / 2] + r[k / 2 + 1]) / 2)
  return out sprintf(" (%.2f–%.2f)", r[1], r[k])
}
function cell(m, p, digits) { return fmt(stat(m, p), digits) }
# The self-against-self column, where the run has one: empty for a metric
# the two copies did not take.
function self(m) {
  if (!selfColumn) return ""
  return count(m, "self") ? ratios(m, "self", "copy") " | " : " | "
}
# One line of the table, the self-against-self column in its place.
function line(label, a, b, ratio, m, floor) {
  printf "| %s | %s | %s | %s | %s%s |\n", label, a, b, ratio, self(m), floor
}
function row(label, m, digits) {
  line(label, cell(m, A, digits), cell(m, B, digits), ratios(m), m, "")
}
function spread(m, p, digits) {
  if (count(m, p) == 0) return "–"
  return fmt(stat(m, p, "min"), digits) " / " fmt(stat(m, p), digits) " / " fmt(stat(m, p, "max"), digits)
}
function missed(m, p,    c) { c = count(m "_missed", p); return c ? " (" c " not told)" : "" }
# Change to box: min / median / max over every change, the floor beside.
function latency(interval,    m) {
  m = "lat" interval "_ms"
  line(sprintf("change to its box at an interval of %d s, ms (min / median / max of %d / %d)",
      interval, count(m, A), count(m, B)),
    spread(m, A, 0) missed("lat" interval, A), spread(m, B, 0) missed("lat" interval, B),
    ratios(m), m, spread("floor_ms", "floor", 1))
}
# Change to box for a row of its own: min / median / max over every change.
function timed(label, m) {
  line(sprintf("%s, ms (min / median / max of %d / %d)", label, count(m "_ms", A), count(m "_ms", B)),
    spread(m "_ms", A, 0) missed(m, A), spread(m "_ms", B, 0) missed(m, B), ratios(m "_ms"), m "_ms", "")
}
function toldOf(label, m,    a, b) {
  a = sum(m, A); b = sum(m, B)
  line(label, sprintf("%d of %d", a, count(m, A)), sprintf("%d of %d", b, count(m, B)),
    (b > 0 ? sprintf("%.2f", a / b) : "–") " (totals)", m, "")
}
function told(ms) {
  toldOf("changes undone after " ms " ms at an interval of 30 s, told", "told" ms)
}
# A per-second row from a window's total (per tick too, given the metric
# that counts one tick).
function perSecond(m, seconds, perTick,    p, q, list, c, i, j, name, kq, k2, kq2, d) {
  for (p = 1; p <= nPrograms; p++) {
    name = programs[p]
    d = seconds * (perTick == "" ? 1 : stat(perTick, name))
    if (d == 0) continue
    c = split(pairs[m, name], list, " ")
    for (i = 1; i <= c; i++) {
      q = list[i]
      kq = m SUBSEP name SUBSEP q
      for (j = 1; j <= nq[kq]; j++) {
        k2 = (m "/s") SUBSEP name
        n[k2]++; v[k2, n[k2]] = vq[kq, j] / d
        kq2 = (m "/s") SUBSEP name SUBSEP q
        if (!(kq2 in nq)) pairs[m "/s", name] = pairs[m "/s", name] " " q
        nq[kq2]++; vq[kq2, nq[kq2]] = vq[kq, j] / d
      }
    }
  }
}
# With BENCH_PROFILE: the CPU of a tick by module, from the samples (one is
# 50 µs at 20 kHz). perf names code in anonymous memory "[JIT] tid N": there
# Wine has copied each program's .exe image, so that is the program's own
# code (and its static C++ library). A module's figure is the median over the
# pairs of its samples in each.
function profileTable(    key, parts, mod, q, p, name, c, i, a, b, ta, tb, nq2, list, seen, qs, r, k, j, x, va, vb, order) {
  for (key in nq) {
    split(key, parts, SUBSEP)
    if (parts[1] !~ /^profile_samples:/) continue
    mod = substr(parts[1], length("profile_samples:") + 1)
    if (mod ~ /^\[JIT\]/) mod = "the program's own code (its .exe image)"
    for (j = 1; j <= nq[key]; j++) psum[mod, parts[2], parts[3]] += vq[key, j]
    if (!(mod in seen)) { seen[mod] = 1; list[++c] = mod }
    allq[parts[3]] = 1
  }
  for (q in allq) qs[++nq2] = q
  print "| CPU of one tick by module, µs (median of " nq2 " pairs) | Vardigo | reference | difference |"
  print "|---|---|---|---|"
  for (i = 1; i <= c; i++) {
    mod = list[i]
    for (p = 1; p <= 2; p++) {
      name = p == 1 ? "vardigo" : "reference"
      for (k = 1; k <= nq2; k++) r[k] = psum[mod, name, qs[k]] * 50 / profile
      sort(r, nq2)
      x = nq2 % 2 ? r[(nq2 + 1) / 2] : (r[nq2 / 2] + r[nq2 / 2 + 1]) / 2
      if (p == 1) a = x; else b = x
    }
    ta += a; tb += b
    va[i] = a; vb[i] = b; order[i] = i
  }
  # Largest first.
  for (i = 2; i <= c; i++) {
    x = order[i]
    for (j = i - 1; j >= 1 && va[order[j]] + vb[order[j]] < va[x] + vb[x]; j--) order[j + 1] = order[j]
    order[j + 1] = x
  }
  for (i = 1; i <= c; i++) {
    k = order[i]
    if (va[k] < 2 && vb[k] < 2) continue
    printf "| %s | %.0f | %.0f | %+.0f |\n", list[k], va[k], vb[k], va[k] - vb[k]
  }
  printf "| all (sum of the rows) | %.0f | %.0f | %+.0f |\n", ta, tb, ta - tb
}
END {
  if (profile > 0) { profileTable(); exit }
  if (calls > 0) exit  # bench/calls.awk tables that run
  nPrograms = split("vardigo reference self copy", programs, " ")
  shown["vardigo"] = "Vardigo"; shown["reference"] = "reference"
  shown["self"] = "Vardigo beside its copy"; shown["copy"] = "its copy"
  A = "vardigo"; B = "reference"; second = "reference"
  if (!count("launch_ms", A) && count("launch_ms", "self")) { A = "self"; B = "copy"; second = "its copy" }
  else selfColumn = count("launch_ms", "self") > 0
  if (selfColumn) {
    print "| | Vardigo | reference | ratio, median of pairs (min–max) | Vardigo / a copy of itself, median of pairs (min–max) | notification alone |"
    print "|---|---|---|---|---|---|"
  } else {
    print "| | Vardigo | " second " | ratio, median of pairs (min–max) | notification alone |"
    print "|---|---|---|---|---|"
  }
  line(sprintf("launch to chooser visible, ms (min / median of %d / %d starts)",
      count("launch_ms", A), count("launch_ms", B)),
    fmt(stat("launch_ms", A, "min"), 0) " / " cell("launch_ms", A, 0),
    fmt(stat("launch_ms", B, "min"), 0) " / " cell("launch_ms", B, 0), ratios("launch_ms"), "launch_ms", "")
  row("peak RSS (VmHWM), chooser open, kB", "chooser_hwm_kb", 0)
  row("anonymous RSS (RssAnon), chooser open, kB", "chooser_anon_kb", 0)
  row("peak RSS after " cpu " s checking at 1 s, kB", "after_hwm_kb", 0)
  row("anonymous RSS after " cpu " s checking at 1 s, kB", "after_anon_kb", 0)
  row("CPU over " cpu " s checking at 1 s, ms", "tick1_cpu_ms", 1)
  row("context switches over " cpu " s checking at 1 s", "tick1_ctxsw", 0)
  row("client syscalls per tick", "tick_syscalls", 0)
  row("of which opens (openat)", "tick_opens", 0)
  row("wineserver round trips per tick", "tick_roundtrips", 0)
  latency(1); latency(10); latency(30)
  told(50); told(100); told(1000)
  row("context switches over " idle " s checking at 30 s, nothing changing", "idle_ctxsw", 0)
  row("syscalls over " idle " s checking at 30 s, nothing changing", "idle_syscalls", 0)
  row("wineserver round trips over " idle " s checking at 30 s, nothing changing", "idle_roundtrips", 0)
  row("context switches over " idle " s at 30 s, nothing changing since one change was told", "idle_after_ctxsw", 0)
  row("syscalls over " idle " s at 30 s, nothing changing since one change was told", "idle_after_syscalls", 0)
  row("wineserver round trips over " idle " s at 30 s, nothing changing since one change was told", "idle_after_roundtrips", 0)
  perSecond("busy_opens", busyTrace, "tick_opens")
  perSecond("busy_cpu_ms", busy)
  perSecond("busy_ctxsw", busy)
  perSecond("busy_roundtrips", busyTrace)
  row("ticks per second, a file beside them written 1000 times a second", "busy_opens/s", 1)
  row("CPU per second, the same, ms", "busy_cpu_ms/s", 2)
  row("context switches per second, the same", "busy_ctxsw/s", 0)
  row("wineserver round trips per second, the same", "busy_roundtrips/s", 0)
  row("context switches while an alert box waits " box " s", "box_ctxsw", 0)
  row("syscalls while an alert box waits " box " s", "box_syscalls", 0)
  row("wineserver round trips while an alert box waits " box " s", "box_roundtrips", 0)
  timed("the first change 1.5 s after Start at an interval of 600 s, change to its box", "first600")
  toldOf("the install folder renamed away for 300 ms and back at an interval of 30 s, told", "away300_told")
  timed("a change in a folder swapped in for the install folder at 30 s, change to its box", "swap")
  perSecond("parent_opens", busyTrace, "tick_opens")
  perSecond("parent_cpu_ms", busy)
  row("checks per second, 100 folders made and removed a second beside the install folder", "parent_opens/s", 1)
  row("CPU per second, the same, ms", "parent_cpu_ms/s", 2)
  row(".exe bytes", "exe_bytes", 0)
  print ""
  for (p = 1; p <= nPrograms; p++) {
    name = programs[p]
    if (!count("tick_count", name)) continue
    printf "%s: %d whole ticks traced in %d runs; syscalls per tick from %d to %d.\n", shown[name],
      sum("tick_count", name), count("tick_count", name), stat("tick_syscalls_min", name, "min"),
      stat("tick_syscalls_max", name, "max")
  }
  if (count("parent_folders_per_s", A))
    printf "Folders were made and removed beside the install folder %.0f / %.0f times a second (median; Vardigo / %s).\n",
      stat("parent_folders_per_s", A), stat("parent_folders_per_s", B), second
  if (count("busy_writes_per_s", A))
    printf "The busy file was written %.0f / %.0f times a second (median; Vardigo / %s).\n",
      stat("busy_writes_per_s", A), stat("busy_writes_per_s", B), second
}
