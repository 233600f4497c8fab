# The kit's two commands: `make run` and `make test`. CMake does the building.
BUILD   ?= build
BENCH_BUILD ?= build-bench
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX  ?= /usr/local
DESTDIR ?=
MAKEFLAGS += --no-print-directory

.PHONY: all build run test bench clean deps install package pictures

all: build

deps:
	@scripts/install-deps --check >/dev/null 2>&1 || scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The world and mobile modules are not part of the kit: the launcher ends with its own
# report when one of them is chosen, which is not a failure of the build.
run: build
	@scripts/run-kit $(BUILD)/bin || true

# The programs in $(DESTDIR)$(PREFIX)/bin, the kit's files for a new drive in
# share/quillmere, the manual pages in share/man/man1.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the same, in $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB

# The README's pictures of the screens, drawn from the screens themselves; a test keeps
# them equal to what the screens draw now.
pictures: build
	$(BUILD)/bin/screen_picture docs/pictures

# The bench's figures come from a Release tree of its own, whatever the other build is, at the
# kit's usual -O2 (GCC 12 warns falsely of overlapping copies in string code at -O3).
$(BENCH_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release '-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG' $(CMAKE_FLAGS)

bench: deps $(BENCH_BUILD)/CMakeCache.txt
	@scripts/install-deps --bench --check >/dev/null 2>&1 || scripts/install-deps --bench || true
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target qm_bench
	$(BENCH_BUILD)/bin/qm_bench

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)
