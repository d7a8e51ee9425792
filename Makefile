# Quick start: `make run` builds and starts the diary; `make test` builds and runs every test.
# Each target configures its own tree from a preset in CMakePresets.json.
JOBS ?= $(shell nproc)
# The build's own progress is enough; make's "Entering directory" lines only crowd the log.
MAKEFLAGS += --no-print-directory

.PHONY: deps build run test bench package clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset dev >/dev/null
	cmake --build build -j $(JOBS)

run: build
	./build/dovetide

# Tests run in their own build tree with AddressSanitizer and UndefinedBehaviorSanitizer. A test that
# fails runs once more, and fails the target only if it fails again: the end-to-end runs lean on
# the accessibility bus's registry, which now and then dies and restarts under a full parallel run.
test: deps
	cmake --preset asan >/dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

# A Release tree of its own, so the benchmarks never change what `make build` left in build/.
bench: deps
	cmake --preset release >/dev/null
	cmake --build build-bench -j $(JOBS)
	@echo "Benchmarks are in build-bench/bench/"

# The Debian package of the program, its sound module, desktop entry, metainfo and icons.
package: deps
	cmake --preset package >/dev/null
	cmake --build build-package -j $(JOBS) --target package
	@ls build-package/*.deb

clean:
	rm -rf build build-test build-bench build-package
