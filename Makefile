# The two everyday commands: `make play` and `make test`. Each installs what is missing first; `make play`
# builds only the game, `make test` everything (tests, tools, benchmarks).
# `make fuzz SECONDS=N [FUZZ_JOBS=J]` runs every fuzz target for N seconds, J at a time (scripts/fuzz).
# `make test WERROR=1` turns warnings into errors (CI builds so); `make format` applies .clang-format;
# `make tidy` runs the checks of .clang-tidy.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD_DIR = $(if $(filter asan,$(PRESET)),build-asan,build)
SCENE ?=
ARGS ?=

SECONDS ?= 60
FUZZ_JOBS ?= 1

.PHONY: all deps configure build test play bench asan fuzz format tidy

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) $(if $(WERROR),-DZARBO_WERROR=ON,) >/dev/null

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
	@scripts/check-format --fix

# The checks of .clang-tidy over the game's own sources (slow: minutes), from compile commands of their
# own: clang cannot read the precompiled headers GCC makes.
tidy: deps
	@scripts/install-deps --tidy
	@cmake --preset $(PRESET) -B build-tidy -DZARBO_PCH=OFF >/dev/null
	@run-clang-tidy -quiet -p build-tidy -j $(JOBS) '/(engine|game|app|tools)/'
