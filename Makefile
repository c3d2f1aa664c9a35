# The two commands: `make run` and `make test`. Both install what is missing first.
# `make run` builds only the game and the files beside it; `make test` and `make bench`
# build everything.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build game configure clean bench

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake --preset dev -B $(BUILD) -DQUORBEL_UNITY_BUILD=ON; fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game, its starter, the clip and browser programs, the sound module and the assets.
game: configure
	cmake --build $(BUILD) -j $(JOBS) --target game

run: game
	$(BUILD)/program/quorbel

# Three tests a core: most of the test time is real-window runs that wait on the characters.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $$(( $(JOBS) * 3 )) --timeout 600 || \
	  { bash $(CURDIR)/scripts/failed-tests-output $(abspath $(BUILD)); exit 8; }

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	bash bench/run-all.sh $(BUILD)

clean:
	rm -rf $(BUILD)
