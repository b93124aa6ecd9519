# The commands of README.md, over the CMake presets (CMakePresets.json).
# Each command first installs what is missing (tools/setup.sh).

PYTHON := /usr/bin/python3
SOURCES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: setup host uefi image test run lint lint-deep bench screenshots fuzz robust

setup:
	@tools/setup.sh

host: setup
	cmake --preset host
	cmake --build --preset host

uefi: setup
	cmake --preset uefi
	cmake --build --preset uefi

image: uefi
	cmake --build --preset uefi --target images

test: host image
	ctest --test-dir build/host --output-on-failure -j8
	if [ -f tests/vm/run_all.py ]; then $(PYTHON) tests/vm/run_all.py; fi

run: image
	$(PYTHON) tools/vm/foyer_vm.py run

# Formatting, the direction of includes between the folders, one definition
# for each inline variable of the headers, then clang-tidy over the tree's
# own sources (not the fetched dependencies or build/).
# make lint, which CI runs, leaves out the clang static analyser: it more
# than doubles the run (most of all over the tests, whose assertion macros
# it walks path by path). make lint-deep runs every check of .clang-tidy.
TIDY_SCOPE = ^$(CURDIR)/(platform|engine|ui|board|update|reference_board|tests|tools)/
TIDY_JOBS ?= 8
TIDY_CHECKS_lint = -checks='-clang-analyzer-*'
TIDY_CHECKS_lint-deep =

lint lint-deep: host
	clang-format --dry-run -Werror $(SOURCES)
	$(PYTHON) tools/lint/check_layers.py
	$(PYTHON) tools/lint/check_one_definition.py
	run-clang-tidy -quiet -j$(TIDY_JOBS) -p build/host $(TIDY_CHECKS_$@) -header-filter='$(TIDY_SCOPE)' '$(TIDY_SCOPE).*\.cpp$$'

# Measurements, optimised and without sanitizers; the summary is out/bench.json,
# the limits out/bench_limits.json, and a key over its limit fails. The image
# sizes are measured from out/ when make image has built it.
bench: setup
	cmake --preset bench
	cmake --build --preset bench --target foyer_bench
	mkdir -p out
	build/bench/tests/bench/foyer_bench --benchmark_out=out/bench_raw.json --benchmark_out_format=json
	$(PYTHON) tests/bench/summarise.py out/bench_raw.json out/bench.json out

# Every widget in each of its states, and the pages that register shots,
# as PNG files with a contact sheet per group in out/screens/, in English
# at 1024x768. Another language or size draws the pages alone, into
# out/screens/<language>-<size>/:
#   make screenshots SCREENS_LANGUAGE=de-DE SCREENS_SIZE=1920x1080
SCREENS_LANGUAGE := en-US
SCREENS_SIZE := 1024x768
ifeq ($(SCREENS_LANGUAGE)-$(SCREENS_SIZE),en-US-1024x768)
SCREENS_OUT := out/screens
else
SCREENS_OUT := out/screens/$(SCREENS_LANGUAGE)-$(SCREENS_SIZE)
endif

screenshots: setup
	cmake --preset host
	cmake --build --preset host --target foyer_screens
	# The default run leaves the other languages' and sizes' folders be.
	mkdir -p $(SCREENS_OUT)
	find $(SCREENS_OUT) -mindepth 1 -maxdepth 1 ! -name '*-*[0-9]x[0-9]*' -exec rm -rf {} +
	# The shots hand their panels to the setup's lasting root controller,
	# which outlives the run: leaks are the tests' business, not the rig's.
	ASAN_OPTIONS=detect_leaks=0 build/host/tests/screens/foyer_screens $(SCREENS_OUT) \
	  --language $(SCREENS_LANGUAGE) --size $(SCREENS_SIZE)

# Every fuzz entry under libFuzzer for FUZZ_SECONDS each, FUZZ_JOBS at a
# time, from its seeds; corpora and faults stay in build/fuzz/runs/, the
# summary is out/fuzz.json.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 3
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz --target foyer_fuzzers
	$(PYTHON) tests/fuzz/run_fuzzers.py build/fuzz/fuzz_entries.txt --seconds $(FUZZ_SECONDS) --jobs $(FUZZ_JOBS) \
		--work build/fuzz/runs --summary out/fuzz.json

# A hundred thousand seeded random keys, clicks, drags and clock jumps over
# every page of the setup, under the sanitizers: ROBUST_LANES runs side by
# side, each with its own seed (ROBUST_SEED, the next, ...) and its share of
# ROBUST_EVENTS; their reports are out/robust_<lane>.txt.
ROBUST_EVENTS ?= 100000
ROBUST_SEED ?= 1
ROBUST_LANES ?= 4
robust: setup
	cmake --preset host
	cmake --build --preset host --target robust_tests
	mkdir -p out
	pids=; for lane in $$(seq 1 $(ROBUST_LANES)); do \
	  FOYER_ROBUST_EVENTS=$$(( $(ROBUST_EVENTS) / $(ROBUST_LANES) )) FOYER_ROBUST_SEED=$$(( $(ROBUST_SEED) + lane - 1 )) \
	    build/host/tests/robust/robust_tests --gtest_filter=RandomInput.LongRun > out/robust_$$lane.txt 2>&1 & \
	  pids="$$pids $$!"; \
	done; status=0; for pid in $$pids; do wait $$pid || status=1; done; \
	grep -h -A200 "events in" out/robust_*.txt; exit $$status
