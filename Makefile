# The two set-up commands: `make test` and `make run`. `make bench` runs the benchmarks.
NPROC := $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN := -G Ninja

.PHONY: deps test build-test run build-run bench check-clang clean

deps:
	@scripts/setup-deps

build-test: deps
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTESSEL_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
	cmake --build build/test -j $(NPROC)

test: build-test
	cd build/test && ctest --output-on-failure --no-tests=error -j $(NPROC)

build-run: deps
	cmake -S . -B build/run $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_TESTS=OFF
	cmake --build build/run -j $(NPROC)

run: build-run
	@scripts/run-demo $(ARGS)

bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTESSEL_TESTS=OFF -DTESSEL_BENCH=ON
	cmake --build build/bench -j $(NPROC)
	@for b in build/bench/bin/bench_*; do echo "== $$b"; $$b; done

# Proves the project also compiles with Clang (CI builds and tests with GCC through `make test`).
check-clang: deps
	@scripts/setup-deps clang
	cmake -S . -B build/clang $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTESSEL_BENCH=ON
	cmake --build build/clang -j $(NPROC)

clean:
	rm -rf build
