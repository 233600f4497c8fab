# The kit's two commands: `make run` and `make test`. CMake does the building.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX  ?= /usr/local
DESTDIR ?=
MAKEFLAGS += --no-print-directory

.PHONY: all build run test clean deps install package pictures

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

clean:
	rm -rf $(BUILD)
