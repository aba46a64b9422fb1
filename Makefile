# The two commands a newcomer needs; each installs what is missing.
.PHONY: run test
run:
	@scripts/run.sh
test:
	@scripts/test.sh

# Not one of the two: Vardigo beside a minimal reference under Wine (long;
# BENCH_QUICK=1 for a short try). See docs/benchmark.md.
.PHONY: bench
bench:
	@scripts/bench.sh

# Not one of the two: the release zip and its SHA256SUMS in dist/.
.PHONY: dist
dist:
	@scripts/dist.sh
