# The two commands of the README. Each installs what is missing, builds and runs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: play test bench setup release testbuild clean

setup:
	@bash scripts/setup

release: setup
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHARROWMARK_TESTS=OFF -DHARROWMARK_BENCH=ON
	cmake --build build/release -j $(JOBS)

play: release
	@bash scripts/play build/release/harrowmark $(ARGS)

testbuild: setup
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROWMARK_SANITIZE=ON
	cmake --build build/test -j $(JOBS)

test: testbuild
	cd build/test && ctest --output-on-failure -j $(JOBS)

bench: release
	@for b in build/release/bench_*; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf build
