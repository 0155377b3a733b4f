# make run   installs what is missing, builds and plays
# make test  installs what is missing, builds and runs every test, plain and sanitized
# make lint  clang-tidy over the compile database (checks in .clang-tidy)
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 20000
FUZZ_SECONDS ?= 15

.PHONY: run test deps build build-asan bench clean format format-check lint fuzz fuzz-smoke fuzz-build

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/src/game/vonk $(ARGS)

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVONK_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVONK_WERROR=ON -DVONK_SANITIZE=ON -DVONK_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

# The libFuzzer targets in fuzz/ (clang, everything instrumented with ASan and UBSan).
fuzz-build: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only" -DVONK_FUZZ=ON -DVONK_TESTS=OFF -DVONK_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets

# Each target for a bounded number of runs over its seed corpus.
fuzz: fuzz-build
	@bash fuzz/run $(FUZZ_BUILD) -runs=$(FUZZ_RUNS)

# Each target for a few seconds (CI).
fuzz-smoke: fuzz-build
	@bash fuzz/run $(FUZZ_BUILD) -max_total_time=$(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

format: deps
	@bash scripts/format

format-check: deps
	@bash scripts/format --check

lint: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@BUILD=$(BUILD) bash scripts/lint -j $(JOBS)
