# Two commands do everything: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

# llvmpipe's rasteriser threads stay at the driver's default (every core) unless the caller sets
# LP_NUM_THREADS; tests pin their own in CTest, and the benchmarks below default to 2 where they do not.

.PHONY: setup build build-asan run test test-fast test-asan bench fuzz clean

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

build-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSALON_SANITIZE=ON -DSALON_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)

# A window when there is a display, else the headless tour (its screenshots' folder is named at the end).
run: build
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/app/salon; else $(BUILD)/app/salon --headless; fi

# Every test, in the normal build and again under AddressSanitizer and UndefinedBehaviorSanitizer. The
# sanitizer build's tests run also when the normal build's fail, so one run shows every failure; the
# target fails if either failed.
test: build build-asan
	@status=0; \
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure || { status=1; echo "make test: tests failed in $(BUILD)"; }; \
	ctest --test-dir $(ASAN_BUILD) -j$(JOBS) --output-on-failure || { status=1; echo "make test: tests failed in $(ASAN_BUILD)"; }; \
	exit $$status

test-fast: build
	@ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure

test-asan: build-asan
	@ctest --test-dir $(ASAN_BUILD) -j$(JOBS) --output-on-failure

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; LP_NUM_THREADS=$${LP_NUM_THREADS:-2} $$b; done

# libFuzzer programs, built with clang in their own tree.
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALON_FUZZ=ON -DSALON_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build build-fuzz -j$(JOBS) --target fuzzers

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
