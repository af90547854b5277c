# One way to build: a native tree (codec, filter, tools, tests, benchmarks)
# and a cross tree for the Windows programs. Binaries land in build/bin/.
NATIVE  := build/native
WINDOWS := build/windows
FUZZ    := build/fuzz
JOBS    ?= $(shell nproc)
FUZZ_SECONDS ?= 60
EDITION ?= tc

.PHONY: deps build native windows test run screenshots dist bench fuzz

deps:
	scripts/install-deps.sh windows

native:
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(NATIVE) -j $(JOBS)

# The pictures come from the native tree's picture-gen, so it is built first.
windows: native
	cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DWENDLET_PICTURE_GEN=$(CURDIR)/build/bin/picture-gen >/dev/null
	cmake --build $(WINDOWS) -j $(JOBS)

build: deps native windows

# The Wine tests share one prefix per edition, so that tree runs one test at a time.
test: build
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)
	cd $(WINDOWS) && ctest --output-on-failure -j 1

run: build
	scripts/run.sh $(EDITION)

screenshots: build
	scripts/screenshots.sh

dist: build
	scripts/dist.sh

# The codec natively, then the Windows program under Wine: its start-up and
# one conversion of 1 MiB.
bench: build
	build/bin/wendlet-bench
	scripts/wine-env.sh tc --desktop -- wine build/bin/wendlet-wine-bench-tc.exe

# New inputs go to the working corpus in $(FUZZ) (the first folder), never
# to the committed seeds; crashing inputs land in $(FUZZ)/artifacts/.
fuzz: deps
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWENDLET_FUZZ=ON >/dev/null
	cmake --build $(FUZZ) -j $(JOBS) --target codec_fuzzer
	mkdir -p $(FUZZ)/corpus $(FUZZ)/artifacts
	$(FUZZ)/codec_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  -dict=fuzz/codec.dict -artifact_prefix=$(FUZZ)/artifacts/ $(FUZZ)/corpus fuzz/corpus
