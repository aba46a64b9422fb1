# Counts of a strace log of one program (strace -f -tt -y -s 0), read twice:
#   awk -v m=METRIC -v p=PROGRAM -v n=PAIR -f strace_counts.awk LOG LOG
# One syscall per line; a call that another thread's line cut in two is
# counted where it began. Bursts are runs of syscalls with less than 250 ms
# between them. For METRIC "tick" each burst is a tick, and the first and last
# of the window, which may be cut, are dropped; otherwise the whole window
# counts.
FNR == NR {
  if (match($0, /write\([0-9]+<pipe:\[[0-9]+\]>, ""\.\.\., 64\) = 64$/)) {
    ino = substr($0, RSTART)
    sub(/^[^[]*\[/, "", ino)
    sub(/\].*/, "", ino)
    requestPipe[ino] = 1
  }
  next
}
{
  tid = $1
  line = $0
  sub(/^[0-9]+ +/, "", line)
  split(line, t, " ")
  split(t[1], hms, ":")
  time = hms[1] * 3600 + hms[2] * 60 + hms[3]
  call = substr(line, length(t[1]) + 2)
  if (FNR == 1) attach = time
  if (call ~ /^(<\.\.\.|---|\+\+\+)/) next
  # A wait the thread was already in when strace came is not a call of
  # the window.
  if (!(tid in seen)) {
    seen[tid] = 1
    if (time - attach < 0.05 && call ~ /<(unfinished|detached) \.\.\.>$/) next
  }
  calls++
  if (calls == 1 || time - last > 0.25) { bursts++; sys[bursts] = 0; req[bursts] = 0; opens[bursts] = 0 }
  last = time
  sys[bursts]++
  # A request to the wineserver: any write to a request pipe. A request
  # pipe is one the process writes a bare 64-byte request to (a request
  # with data goes out as one writev); the first pass finds them.
  if (call ~ /^writev?\([0-9]+<pipe:\[/) {
    ino = call
    sub(/^[^[]*\[/, "", ino)
    sub(/\].*/, "", ino)
    if (ino in requestPipe) req[bursts]++
  }
  if (call ~ /^(open|openat)\(/) opens[bursts]++
}
function median(a, k,    i, j, v, b) {
  for (i = 1; i <= k; i++) b[i] = a[i]
  for (i = 2; i <= k; i++) { v = b[i]; for (j = i - 1; j >= 1 && b[j] > v; j--) b[j + 1] = b[j]; b[j + 1] = v }
  return k % 2 ? b[(k + 1) / 2] : (b[k / 2] + b[k / 2 + 1]) / 2
}
END {
  if (m == "tick") {
    k = 0
    for (i = 2; i < bursts; i++) { k++; s[k] = sys[i]; r[k] = req[i]; d[k] = opens[i] }
    if (k == 0) { print "probe: no whole tick seen" > "/dev/stderr"; exit 1 }
    lo = s[1]; hi = s[1]
    for (i = 1; i <= k; i++) { if (s[i] < lo) lo = s[i]; if (s[i] > hi) hi = s[i] }
    printf "tick_syscalls\t%s\t%s\t%s\n", p, n, median(s, k)
    printf "tick_roundtrips\t%s\t%s\t%s\n", p, n, median(r, k)
    printf "tick_opens\t%s\t%s\t%s\n", p, n, median(d, k)
    printf "tick_count\t%s\t%s\t%s\n", p, n, k
    printf "tick_syscalls_min\t%s\t%s\t%s\n", p, n, lo
    printf "tick_syscalls_max\t%s\t%s\t%s\n", p, n, hi
  } else {
    rt = 0; op = 0
    for (i = 1; i <= bursts; i++) { rt += req[i]; op += opens[i] }
    printf "%s_syscalls\t%s\t%s\t%s\n", m, p, n, calls + 0
    printf "%s_roundtrips\t%s\t%s\t%s\n", m, p, n, rt
    printf "%s_opens\t%s\t%s\t%s\n", m, p, n, op
    printf "%s_bursts\t%s\t%s\t%s\n", m, p, n, bursts + 0
  }
}
