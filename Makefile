# The two commands of the README, and the install. Each installs what is missing, builds and runs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: play test bench install setup setup-test setup-web setup-web-test release testbuild fuzzbuild fuzz web web-serve clean

# What playing needs; setup-test adds the test tools.
setup:
	@bash scripts/setup play

setup-test:
	@bash scripts/setup test

setup-web:
	@bash scripts/setup web

setup-web-test:
	@bash scripts/setup web-test

release: setup
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHARROWMARK_TESTS=OFF -DHARROWMARK_BENCH=OFF
	cmake --build build/release -j $(JOBS)

play: release
	@bash scripts/play build/release/harrowmark $(ARGS)

install: release
	cmake --install build/release --prefix $(PREFIX)

testbuild: setup-test
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROWMARK_SANITIZE=ON
	cmake --build build/test -j $(JOBS)

# The suite includes the web build's tests (the level proofs under Node, the game in chromium),
# so the web build and the browser tests' packages come first.
test: testbuild fuzzbuild web setup-web-test
	cd build/test && ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets (clang, AddressSanitizer + UBSan); `make fuzz SECONDS=300` runs each
# for that long, growing its corpus in build/fuzz/corpus and writing findings to fuzz/findings.
SECONDS ?= 60
fuzzbuild: setup-test
	cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DHARROWMARK_FUZZ=ON -DHARROWMARK_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS)

fuzz: fuzzbuild
	@bash fuzz/run.sh explore build/fuzz $(SECONDS)

# The benchmarks build beside the release game (build/release/bench_*); the web build's figures
# (bench/web/figures.mjs) measure it beside that game and in chromium.
bench: setup-test web setup-web-test
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHARROWMARK_TESTS=OFF -DHARROWMARK_BENCH=ON
	cmake --build build/release -j $(JOBS)
	@# A drawn frame is measured on a display: a virtual one (Xvfb) where there is none.
	@for b in build/release/bench_*; do echo "== $$b"; \
	  if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1280x1024x24" $$b || exit 1; \
	  else $$b || exit 1; fi; done
	@echo "== bench/web/figures.mjs"; node bench/web/figures.mjs build/release/harrowmark build/web

# The game for a phone's browser: its libraries built once from Debian's sources into
# build/web/deps, then the static site in build/web/site (and the same engine for Node in
# build/web/node). `make web-serve` serves the site on this machine (PORT, default 8080).
PORT ?= 8080
# Debian's emscripten finds its JavaScript tools (acorn) where Debian's Node keeps modules;
# a Node from elsewhere is told the folder.
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: setup-web
	@bash scripts/web-deps $(JOBS)
	$(WEB_ENV) emcmake cmake -S . -B build/web/cmake -DCMAKE_BUILD_TYPE=Release -DHARROWMARK_TESTS=OFF \
	  -DHARROWMARK_WEB_OUTPUT=$(CURDIR)/build/web
	$(WEB_ENV) cmake --build build/web/cmake -j $(JOBS)

web-serve: web
	@bash scripts/web-serve build/web/site $(PORT)

clean:
	rm -rf build
