# The two set-up commands: `make test` and `make run`. `make bench` runs the benchmarks.
NPROC := $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN := -G Ninja

.PHONY: deps test run-tests build-test run build-run bench check-clang fuzz install clean

deps:
	@scripts/setup-deps

# The sanitizer build of the tests: line tables only as debug information (enough for the
# sanitizers' reports) and -Og, which keeps the tests as quick as -O1 and compiles faster.
# Warnings are errors. A test program's sources compile in batches of up to 16, a library's or
# program's in batches of up to 8 (TESSEL_UNITY=0 and TESSEL_UNITY_LIBS=0 compile them one by one).
TESSEL_UNITY ?= 16
TESSEL_UNITY_LIBS ?= 8
build-test:
	@scripts/setup-deps --tests
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTESSEL_SANITIZE=ON -DTESSEL_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG="-g1 -Og" -DTESSEL_UNITY=$(TESSEL_UNITY) -DTESSEL_UNITY_LIBS=$(TESSEL_UNITY_LIBS)
	cmake --build build/test -j $(NPROC)

# Prints the total time (install, build and tests) at the end, also when something failed.
test:
	@start=$$(date +%s); status=0; $(MAKE) --no-print-directory run-tests || status=$$?; \
	elapsed=$$(( $$(date +%s) - start )); \
	echo "make test: total time $$(( elapsed / 60 )) min $$(( elapsed % 60 )) s"; exit $$status

# Test programs spend much of their time waiting for the demo servers and their timers: on fewer
# than 4 cores, 4 run at a time (on 2 cores the tests took 303 s, against 446 s two at a time);
# on more, as many as there are cores (8 cores: 187 s against 233 s with 10 at a time).
TEST_JOBS ?= $(shell n=$(NPROC); [ $$n -lt 4 ] && n=4; echo $$n)
run-tests: build-test
	cd build/test && ctest --output-on-failure --no-tests=error -j $(TEST_JOBS)

# The optimised program without tests, its sources in batches as the test build's. CMake configures
# build/run only when it never has with these options: after that the build runs it again by
# itself when a CMakeLists.txt or a folder's list of sources changed (a full configure took 12 s
# of every `make run`). A batch that fails to compile is retried once after a configure, which
# groups the batches anew: an edit can give a file a file-local name another file of its batch
# has.
RUN_CONFIG := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_TESTS=OFF -DTESSEL_UNITY_LIBS=$(TESSEL_UNITY_LIBS)
# The package check runs again only when the package database or the list of packages changed
# since it last passed (it took up to half a second of every `make run` on a busy machine).
RUN_DEPS_CHECKED := build/run/tessel-deps-checked
build-run:
	@if [ ! $(RUN_DEPS_CHECKED) -nt /var/lib/dpkg/status ] || [ ! $(RUN_DEPS_CHECKED) -nt scripts/setup-deps ]; then \
	  scripts/setup-deps && mkdir -p build/run && touch $(RUN_DEPS_CHECKED); \
	fi
	@if [ ! -f build/run/build.ninja ] || [ "$$(cat build/run/tessel-configured 2>/dev/null)" != "$(RUN_CONFIG)" ]; then \
	  cmake -S . -B build/run $(CMAKE_GEN) $(RUN_CONFIG) && echo "$(RUN_CONFIG)" > build/run/tessel-configured; \
	fi
	@cmake --build build/run -j $(NPROC) || { echo "build-run: configuring build/run again and retrying once"; \
	  cmake -S . -B build/run $(CMAKE_GEN) $(RUN_CONFIG) && cmake --build build/run -j $(NPROC); }

# The script checks for a display and for a Tessel already running before it builds.
run:
	@scripts/run-demo $(ARGS)

bench:
	@scripts/setup-deps --tests
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTESSEL_TESTS=OFF -DTESSEL_BENCH=ON
	cmake --build build/bench -j $(NPROC)
	@scripts/run-benches build/bench

# Proves the project also compiles with Clang (CI builds and tests with GCC through `make test`);
# no debug information, so the second build stays small.
check-clang: deps
	@scripts/setup-deps clang
	cmake -S . -B build/clang $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTESSEL_BENCH=ON -DCMAKE_CXX_FLAGS_DEBUG="-O0"
	cmake --build build/clang -j $(NPROC)

# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (float-to-int and implicit integer checks on) and runs each for FUZZ_SECONDS, FUZZ_JOBS targets at a
# time; FUZZ_TARGETS picks some (e.g. FUZZ_TARGETS="layout skin_quotelist"), and then only those are built.
# See the README's "Fuzzing the loaders".
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= 3
FUZZ_TARGETS ?=
fuzz: deps
	@scripts/setup-deps clang libclang-rt-14-dev
	cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DTESSEL_TESTS=OFF -DTESSEL_FUZZ=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only"
	cmake --build build/fuzz -j $(FUZZ_JOBS) --target $(if $(FUZZ_TARGETS),$(addprefix fuzz_,$(FUZZ_TARGETS)),fuzz_targets)
	fuzz/run-fuzz build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# Installs the program, its libraries, the demo servers, the logo and a desktop entry below
# PREFIX (default /usr/local), e.g. `make install PREFIX=~/.local`.
PREFIX ?= /usr/local
install: build-run
	cmake --install build/run --prefix "$(PREFIX)"

clean:
	rm -rf build
