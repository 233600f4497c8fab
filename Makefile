# The kit's two commands: `make run` and `make test`. CMake does the building.
# `make check` runs the suite again under the sanitizers, `make fuzz` the fuzz targets, `make
# bench` the bench of the costs.
BUILD   ?= build
BENCH_BUILD ?= build-bench
SAN_BUILD ?= build-san
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZ_CXX ?= clang++
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX  ?= /usr/local
DESTDIR ?=
MAKEFLAGS += --no-print-directory

.PHONY: all build programs run test bench check fuzz fuzz-deps clean deps install package pictures

all: build

deps:
	@scripts/install-deps --check >/dev/null 2>&1 || scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# Everything the tests need (the bench's own programs are built by `make bench`).
build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The programs, their manual pages and the package's documents alone: no test, no bench.
programs: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target programs

# The suite in build directory $(1), its temporary folders in $(1)/tmp (TMPDIR), made empty
# first, so a run touches no /tmp and two builds' runs do not meet; a test that leaves anything
# there fails the run (the comma locale the tests make once for the whole run aside).
define run_suite
	@rm -rf $(1)/tmp && mkdir -p $(1)/tmp
	cd $(1) && TMPDIR=$(abspath $(1))/tmp $(2) ctest --output-on-failure -j $(JOBS)
	@rm -rf $(1)/tmp/qmw-test-locales-*
	@left=$$(ls -A $(1)/tmp); if [ -n "$$left" ]; then \
	  echo "The tests left these in $(1)/tmp:" $$left; exit 1; fi; rmdir $(1)/tmp
endef

test: build
	$(call run_suite,$(BUILD))

# The whole suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer in
# a build directory of its own; a report from either fails the test it came from.
SAN_OPTIONS = ASAN_OPTIONS=abort_on_error=0:detect_leaks=1:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/leaks.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

$(SAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(SAN_BUILD) -DQMW_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

check: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	$(call run_suite,$(SAN_BUILD),$(SAN_OPTIONS))

# The fuzz targets, built by clang with libFuzzer in a build directory of their own, each
# run for FUZZ_SECONDS (a crash, sanitizer report, hang or memory blow-up fails).
fuzz-deps:
	@scripts/install-deps --fuzz --check >/dev/null 2>&1 || scripts/install-deps --fuzz

$(FUZZ_BUILD)/CMakeCache.txt: | fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -DQMW_FUZZ=ON -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) $(CMAKE_FLAGS)

fuzz: fuzz-deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A module the kit does not have yet ends the launcher with its own report, which is not a
# failure of the build.
run: programs
	@scripts/run-kit $(BUILD)/bin || true

# The programs in $(DESTDIR)$(PREFIX)/bin (the quit module in libexec/quillmere), the kit's files
# for a new drive in share/quillmere, the manual pages in share/man/man1, the changelog and
# copyright in share/doc/quillmere.
install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the same, in $(BUILD).
package: programs
	cd $(BUILD) && cpack -G DEB

# The README's pictures of the screens, drawn from the screens themselves; a test keeps
# them equal to what the screens draw now.
pictures: build
	$(BUILD)/bin/screen_picture docs/pictures
	$(BUILD)/bin/qmw --map-zone 30 --world tests/fixtures/world/three_zones/lib -o docs/maps/zone-map.svg
	$(BUILD)/bin/qmw --map-world --world tests/fixtures/world/three_zones/lib -o docs/maps/world-zones.svg

# The bench's figures come from a Release tree of its own, whatever the other build is, at the
# kit's usual -O2 (GCC 12 warns falsely of overlapping copies in string code at -O3).
$(BENCH_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release '-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG' $(CMAKE_FLAGS)

bench: deps $(BENCH_BUILD)/CMakeCache.txt
	@scripts/install-deps --bench --check >/dev/null 2>&1 || scripts/install-deps --bench || true
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target qm_bench qm_world_bench e2e_tests
	@$(BENCH_BUILD)/bin/qm_bench
	@$(BENCH_BUILD)/bin/qm_world_bench
	@rm -f $(BENCH_BUILD)/task_keys.txt
	@$(BENCH_BUILD)/bin/e2e_tests --gtest_filter='TaskKeysJourney.*' >/dev/null 2>&1 || echo "task keys: a journey failed"
	@awk -F '\t' 'BEGIN { print "\nkeys a task takes on the real terminal, from its module'"'"'s menu (online editors'"'"' in brackets)" } \
	  /^[0-9]/ { printf "  %-54s %4d (%d)\n", $$1, $$2, $$3; keys += $$2; online += $$3; n++ } \
	  /^all/ { launcher = sprintf("  %-54s %4d (at most %d)\n", $$1, $$2, $$3) } \
	  END { printf "  %-54s %4d (%d)\n%s", "the " n " tasks, each from its menu", keys, online, launcher }' \
	  $(BENCH_BUILD)/task_keys.txt

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
