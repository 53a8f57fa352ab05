# The two everyday commands: `make play` and `make test`. Each installs what is missing first; `make play`
# builds only the game, `make test` everything (tests, tools, benchmarks).
# `make fuzz SECONDS=N [FUZZ_JOBS=J]` runs every fuzz target for N seconds, J at a time (scripts/fuzz).
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD_DIR = $(if $(filter asan,$(PRESET)),build-asan,build)
SCENE ?=
ARGS ?=

SECONDS ?= 60
FUZZ_JOBS ?= 1

.PHONY: all deps configure build test play bench asan fuzz format

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@ctest --preset $(PRESET)

play: configure
	@cmake --build --preset $(PRESET) --target zarbo -j $(JOBS)
	@$(BUILD_DIR)/zarbo $(if $(SCENE),--scene $(SCENE),) $(ARGS)

bench: build
	@for b in $(BUILD_DIR)/bench-*; do echo "== $$b"; $$b; done

asan:
	@$(MAKE) test PRESET=asan

fuzz:
	@scripts/install-deps --fuzz
	@scripts/fuzz $(SECONDS) $(FUZZ_JOBS)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')
