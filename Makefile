# One way to build: a native tree (codec, filter, tests, benchmarks) and,
# later, a cross tree for the Windows programs. Binaries land in build/bin/.
NATIVE  := build/native
FUZZ    := build/fuzz
JOBS    ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps build native test bench fuzz

deps:
	scripts/install-deps.sh native

native:
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(NATIVE) -j $(JOBS)

build: deps native

test: build
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)

bench: build
	build/bin/wendlet-bench

# New inputs go to the working corpus in $(FUZZ) (the first folder), never
# to the committed seeds; crashing inputs land in $(FUZZ)/artifacts/.
fuzz: deps
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWENDLET_FUZZ=ON >/dev/null
	cmake --build $(FUZZ) -j $(JOBS) --target codec_fuzzer
	mkdir -p $(FUZZ)/corpus $(FUZZ)/artifacts
	$(FUZZ)/codec_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  -dict=fuzz/codec.dict -artifact_prefix=$(FUZZ)/artifacts/ $(FUZZ)/corpus fuzz/corpus
