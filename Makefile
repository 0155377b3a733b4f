# make run   installs what is missing, builds and plays
# make test  installs what is missing, builds and runs every test, plain and sanitized
# make lint  clang-tidy over the compile database (checks in .clang-tidy); SINCE=COMMIT
#            checks only what changed since then
# make web   builds the browser version into build-web/web (make serve-web serves it on
#            127.0.0.1:8080; make test-web runs it in headless Chromium)
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 20000
FUZZ_SECONDS ?= 15
WEB_BUILD ?= build-web
WEB_PORT ?= 8080

.PHONY: run test deps build build-asan bench clean format format-check lint fuzz fuzz-smoke fuzz-build \
	web-deps web web-probe serve-web test-web bench-web web-waits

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

# The browser build. Debian's emscripten under Node 20: its scripts need Node's fetch off, and
# its -O2 links find their helper modules in Debian's node path.
web-deps web web-probe test-web bench-web web-waits: export NODE_OPTIONS = --no-experimental-fetch
web-deps web web-probe test-web bench-web web-waits: export NODE_PATH = /usr/share/nodejs

# After the desktop's packages: a fresh machine gets its compilers and tools from them first.
web-deps: deps
	@bash scripts/install-web-deps

web: web-deps
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_BUILD) -j$(JOBS) --target vonk

# A small program over every WebAssembly library, on the same page: the toolchain without the game.
web-probe: web-deps
	emcmake cmake -S tests/web/probe -B $(WEB_BUILD)-probe -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_BUILD)-probe -j$(JOBS)
	node tests/web/browser_test.js --probe --site $(WEB_BUILD)-probe/web

serve-web:
	@echo "serve-web: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/web

test-web: web build
	node tests/web/browser_test.js --site $(WEB_BUILD)/web --native $(BUILD)/src/game/vonk

# Download sizes, page load to an interactive main menu, a level frame's time in the browser.
bench-web: web
	node tests/web/measure.js --site $(WEB_BUILD)/web

# web/asyncify_waits.txt, the functions the browser build may be suspended in: read from the
# stacks of a build that instruments every function, while it plays the menus and the levels
# (the native program says where the buttons of the runs that tap lie).
web-waits: web-deps build
	emcmake cmake -S . -B $(WEB_BUILD)-waits -DCMAKE_BUILD_TYPE=Release -DVONK_WEB_WAITS_ALL=ON
	cmake --build $(WEB_BUILD)-waits -j$(JOBS) --target vonk
	node tests/web/asyncify_waits.js --site $(WEB_BUILD)-waits/web --native $(BUILD)/src/game/vonk

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WEB_BUILD)-probe $(WEB_BUILD)-waits

format: deps
	@bash scripts/format

format-check: deps
	@bash scripts/format --check

# clang-tidy cannot read the compiler's precompiled headers. SINCE=COMMIT: only the files
# changed since then.
lint: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVONK_PCH=OFF >/dev/null
	@BUILD=$(BUILD) bash scripts/lint -j $(JOBS) $(if $(SINCE),--since $(SINCE))
