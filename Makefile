# The two commands of the README: `make run` and `make test`.
# Both install what is missing (scripts/bootstrap), configure and build.
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX  ?= /usr/local
BUILD   := build
ASAN    := build-asan
RELEASE := build-release
DIST    ?= dist
DEBDIR  ?= deb
# What `make install` and `make dist` build in the release tree.
INSTALLED := tavrin setlark setlark-pack
FUZZ    := build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all run test build build-asan build-release bootstrap bench install uninstall deb dist clean fuzz format format-check

all: build

bootstrap:
	@sh scripts/bootstrap

$(BUILD)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(RELEASE)/build.ninja: | bootstrap
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release

$(ASAN)/build.ninja: | bootstrap
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DW16_SANITIZE=ON

build: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: bootstrap $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

build-release: bootstrap $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

run: build
	sh scripts/run-demo $(BUILD)

# The normal tests run in the release tree (the optimised build that
# `make install` and `make deb` ship); `make run` keeps its own build.
test: build-release build-asan
	@echo "== tests: release build =="
	cd $(RELEASE) && ctest -j $(JOBS) --output-on-failure --timeout 600
	@echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer build =="
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 900

bench: build
	sh bench/run $(BUILD)

# Fuzz every reader of outside input for FUZZ_SECONDS each (scripts/fuzz);
# not part of `make test`.
fuzz: bootstrap
	sh scripts/fuzz $(FUZZ) $(FUZZ_SECONDS) $(JOBS)

# Release binaries, stripped as they are installed; `make uninstall`
# removes what the last `make install` wrote (scripts/install, uninstall).
install: bootstrap $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target $(INSTALLED)
	DESTDIR=$(DESTDIR) sh scripts/install $(RELEASE) $(PREFIX)

uninstall:
	sh scripts/uninstall $(RELEASE)

# The Debian package in $(DEBDIR), checked by lintian when it is there.
deb: bootstrap $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target $(INSTALLED)
	@package=$$(sh scripts/make-deb $(RELEASE) $(DEBDIR)) && echo "$$package" && \
	  if command -v lintian >/dev/null; then lintian --fail-on error "$$package"; fi

# A Setlark distribution of Tandrel itself, in $(DIST).
dist: bootstrap $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target $(INSTALLED)
	sh scripts/make-dist $(RELEASE) $(DIST)

# The C++ sources in the layout .clang-format describes: `make format`
# rewrites them, `make format-check` (run by .ci/run) fails on any that
# differ.
SOURCES = git ls-files '*.cpp' '*.h'
format: bootstrap
	$(SOURCES) | xargs clang-format -i

format-check: bootstrap
	$(SOURCES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN) $(RELEASE) $(DIST) $(DEBDIR) $(FUZZ)
