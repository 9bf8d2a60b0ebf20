# The two commands of the README, and the install. Each installs what is missing, builds and runs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: play test bench install setup setup-test release testbuild fuzzbuild fuzz clean

# What playing needs; setup-test adds the test tools.
setup:
	@bash scripts/setup play

setup-test:
	@bash scripts/setup test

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

test: testbuild fuzzbuild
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

# The benchmarks build beside the release game (build/release/bench_*).
bench: setup-test
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHARROWMARK_TESTS=OFF -DHARROWMARK_BENCH=ON
	cmake --build build/release -j $(JOBS)
	@# A drawn frame is measured on a display: a virtual one (Xvfb) where there is none.
	@for b in build/release/bench_*; do echo "== $$b"; \
	  if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1280x1024x24" $$b || exit 1; \
	  else $$b || exit 1; fi; done

clean:
	rm -rf build
