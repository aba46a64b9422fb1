# The two commands a newcomer needs; each installs what is missing.
.PHONY: run test
run:
	@scripts/run.sh
test:
	@scripts/test.sh
