# The two commands of the README. Each installs what is missing, builds and runs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: play test bench setup release testbuild fuzzbuild fuzz clean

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

test: testbuild fuzzbuild
	cd build/test && ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets (clang, AddressSanitizer + UBSan); `make fuzz SECONDS=300` runs each
# for that long, growing its corpus in build/fuzz/corpus and writing findings to fuzz/findings.
SECONDS ?= 60
fuzzbuild: setup
	cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DHARROWMARK_FUZZ=ON -DHARROWMARK_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS)

fuzz: fuzzbuild
	@bash fuzz/run.sh explore build/fuzz $(SECONDS)

bench: release
	@for b in build/release/bench_*; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf build
