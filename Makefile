# One way to build: a native tree (codec, filter, tools, tests, benchmarks)
# and a cross tree for the Windows programs. Binaries land in build/bin/.
NATIVE  := build/native
WINDOWS := build/windows
WINDOWS_X64 := build/windows-x64
FUZZ    := build/fuzz
SANITIZED := build/native-sanitized
JOBS    ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(shell nproc)
EDITION ?= tc
# The Wine runs use the shipped 32-bit programs where this machine executes
# 32-bit x86 code, else an x86-64 build of the same sources, and the tests then
# also run the shipped programs under CPU emulation (scripts/wine/arch.sh);
# WINDOWS_ARCH=i686, x86_64 or emulated chooses on any machine.
export WINDOWS_ARCH

PREFIX  ?= /usr/local

.PHONY: deps build native sanitized windows test run screenshots dist bench fuzz install deb

deps:
	scripts/install-deps.sh windows

native:
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(NATIVE) -j $(JOBS)

# The codec's and the filter's native tests once more, every object built
# with AddressSanitizer and UndefinedBehaviorSanitizer, so that a memory
# fault fails make test; nothing else is built there.
sanitized:
	cmake -S . -B $(SANITIZED) -DWENDLET_SANITIZE=ON >/dev/null
	cmake --build $(SANITIZED) -j $(JOBS)

# The pictures come from the native tree's picture-gen, so it is built first.
# Both trees hold what ships: the 32-bit one the editions, the x86-64 one the
# filter. Beside that each builds what this machine's Wine runs from it
# (scripts/wine/tree-options.sh): the editions' Wine tests in one of them, and
# the drivers of the emulated runs in the x86-64 one where those run.
windows: native
	options=$$(scripts/wine/tree-options.sh i686) && \
	cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DWENDLET_PICTURE_GEN=$(CURDIR)/build/bin/picture-gen $$options >/dev/null
	cmake --build $(WINDOWS) -j $(JOBS)
	options=$$(scripts/wine/tree-options.sh x86_64) && \
	cmake -S . -B $(WINDOWS_X64) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DWENDLET_PICTURE_GEN=$(CURDIR)/build/bin/picture-gen $$options >/dev/null
	cmake --build $(WINDOWS_X64) -j $(JOBS)

build: deps native windows

# A passing test's output stays in CTest's log; the codec's tests say there
# which kernels they ran.
test: build sanitized
	cd $(NATIVE) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	@grep -a -m 1 '^kernels tested:' $(NATIVE)/Testing/Temporary/LastTest.log
	cd $(SANITIZED) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	scripts/test-windows.sh

run: build
	scripts/run.sh $(EDITION)

screenshots: build
	scripts/screenshots.sh

dist: build
	scripts/dist.sh

# The filter and its manual page under $(PREFIX); DESTDIR, when set, is put before it.
install: native
	cmake --install $(NATIVE) --prefix $(PREFIX)

# The filter's Debian package, in build/deb/.
deb: native
	cd $(NATIVE) && cpack -G DEB

# The codec natively, then the Windows program under Wine: its start-up and
# one conversion of 1 MiB.
bench: build
	$(if $(BASELINE_CLI),WENDLET_BENCH_BASELINE_CLI=$(BASELINE_CLI)) build/bin/wendlet-bench
	scripts/bench-wine.sh

# Both fuzz targets side by side in libFuzzer's fork mode over FUZZ_JOBS
# workers for FUZZ_SECONDS, with clang 19 (Debian's default clang, 14,
# miscompiles libstdc++ in our C++ mode). New inputs go to the working
# corpora in $(FUZZ)/corpus/, never to the committed seeds; crashing inputs
# land in $(FUZZ)/artifacts/. Configured afresh each time, as a tree made
# before with another compiler would otherwise fail once on the way over.
fuzz:
	scripts/install-deps.sh fuzz
	cmake --fresh -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWENDLET_FUZZ=ON >/dev/null
	cmake --build $(FUZZ) -j $(JOBS) --target codec_fuzzer filter_fuzzer
	scripts/fuzz.sh $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_JOBS)
