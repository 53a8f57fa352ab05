# The two everyday commands: `make play` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD_DIR = $(if $(filter asan,$(PRESET)),build-asan,build)
SCENE ?=
ARGS ?=

.PHONY: all deps configure build test play bench asan format

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@ctest --preset $(PRESET)

play: build
	@$(BUILD_DIR)/zarbo $(if $(SCENE),--scene $(SCENE),) $(ARGS)

bench: build
	@for b in $(BUILD_DIR)/bench-*; do echo "== $$b"; $$b; done

asan:
	@$(MAKE) test PRESET=asan

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')
