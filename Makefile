# Plindle: `make` builds everything into build/, `make run` sets up, builds the
# game alone and starts it, `make test` sets up and runs every test (sanitised
# build in build-test/), `make package` builds the Debian package in
# build-package/.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all build configure game deps package-deps run test bench package clean

all: build

deps:
	@scripts/install-deps

# With the tools that build and check the Debian package.
package-deps:
	@scripts/install-deps --package

# Release, guided by a profile of simulated play (a training build in build/pgo-train/).
configure:
	@test -f build/CMakeCache.txt || cmake -S . -B build $(GEN) -DCMAKE_BUILD_TYPE=Release -DPLINDLE_PGO=ON

build: configure
	cmake --build build -j $(JOBS)

# The window, the console, the cues and the help page: nothing else.
game: configure
	@cmake --build build -j $(JOBS) --target game

run: deps game
	./build/plindle

test: package-deps
	@test -f build-test/CMakeCache.txt || cmake -S . -B build-test $(GEN) -DCMAKE_BUILD_TYPE=Debug -DPLINDLE_SANITIZE=ON -DPLINDLE_STRICT=ON
	@cmake -S . -B build-test -DPLINDLE_STRICT=ON > /dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps configure
	cmake --build build -j $(JOBS) --target plindle-bench
	./build/plindle-bench

# The Debian package, build-package/plindle_VERSION_ARCH.deb: a Release build
# of its own with Debian's hardening flags, packed by CPack.
package: package-deps
	@JOBS=$(JOBS) scripts/make-package build-package

clean:
	rm -rf build build-test build-package

# `make soak`: the long soak of the engine (ten minutes, or EVENTS=N SEEDS=K,
# or MINUTES=M); prints events per second, seeds and anything found.
.PHONY: soak
soak: deps configure
	cmake --build build --target plindle-soak -j $(JOBS)
	./build/plindle-soak $(if $(EVENTS),--events $(EVENTS)) $(if $(SEEDS),--seeds $(SEEDS)) $(if $(MINUTES),--minutes $(MINUTES))
