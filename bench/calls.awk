# With BENCH_CALLS: the calls that each program's own code makes into Wine's
# DLLs in one tick, from Wine's relay trace, as a Markdown table:
#   awk -f bench/calls.awk raw.tsv driver.log
# raw.tsv gives each program's window (calls_from_s, calls_to_s, on the
# trace's clock; the other program sits stopped meanwhile); a trace line is
# "SECONDS:TID:Call DLL.NAME(...) ret=ADDRESS", and a call is the program's
# own when it returns into its .exe image (loaded at 0x00400000). Ticks are
# counted by their FindFirstFileW, two each.
FNR == NR {
  split($0, f, "\t")
  if (f[1] == "calls_from_s") from[f[2]] = f[4] + 0
  if (f[1] == "calls_to_s") to[f[2]] = f[4] + 0
  next
}
/:Call / {
  t = $0; sub(/:.*/, "", t); t += 0
  if (t >= from["vardigo"] && t <= to["vardigo"]) p = "vardigo"
  else if (t >= from["reference"] && t <= to["reference"]) p = "reference"
  else next
  if (!match($0, / ret=[0-9a-f]+$/)) next
  ret = substr($0, RSTART + 5)
  if (length(ret) != 8 || ret < "00400000" || ret >= "01000000") next
  name = $0; sub(/.*:Call /, "", name); sub(/\(.*/, "", name)
  if (!(name in seen)) { seen[name] = 1; names[++k] = name }
  count[p, name]++
  if (name ~ /\.FindFirstFileW$/) finds[p]++
}
END {
  tv = finds["vardigo"] / 2; tr = finds["reference"] / 2
  printf "| calls of one tick into Wine's DLLs (%d / %d ticks traced) | Vardigo | reference |\n", tv, tr
  print "|---|---|---|"
  for (i = 1; i <= k; i++) {
    name = names[i]
    a = tv ? count["vardigo", name] / tv : 0; b = tr ? count["reference", name] / tr : 0
    sv += a; sr += b
    printf "| %s | %.1f | %.1f |\n", name, a, b
  }
  printf "| all | %.1f | %.1f |\n", sv, sr
}
