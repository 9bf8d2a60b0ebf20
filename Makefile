# The two commands of the README, and the install. Each installs what is missing, builds and runs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: play test bench install setup setup-test release testbuild clean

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

test: testbuild
	cd build/test && ctest --output-on-failure -j $(JOBS)

# The benchmarks build beside the release game (build/release/bench_*).
bench: setup-test
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHARROWMARK_TESTS=OFF -DHARROWMARK_BENCH=ON
	cmake --build build/release -j $(JOBS)
	@for b in build/release/bench_*; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf build
