# Quick start: `make run` builds and starts the diary; `make test` builds and runs every test.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

run: build
	./build/dovetide

# Tests run in their own build tree with AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DDOVETIDE_SANITIZE=ON >/dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDOVETIDE_BENCH=ON >/dev/null
	cmake --build build -j $(JOBS)
	@echo "Benchmarks are in build/bench/"

clean:
	rm -rf build build-test
