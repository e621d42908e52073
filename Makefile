# The two commands of the README: `make run` and `make test` (and `make install`).
.PHONY: run sample program install uninstall test bench deps native windows windows32 screenshot guide \
        format clean fuzz fuzz-log mutation dist dist-check

JOBS := $(shell nproc)

deps:
	@tools/ensure-packages.sh

native: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)

windows: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

windows32: deps
	cmake --preset windows32 >/dev/null
	cmake --build --preset windows32 -j $(JOBS)

# In the user's own Wine prefix (tools/desktop/cofferly-launcher.sh), until the
# user quits; private, with the launcher's umask 077 (tools/run-program.sh). ARGS is one document path, Linux or Windows; it goes through the
# environment so that blanks and quotes in it stay as they are.
run: export COFFERLY_ARGS := $(ARGS)
run: program
	tools/run-program.sh $${COFFERLY_ARGS:+"$$COFFERLY_ARGS"}

sample: program
	tools/run-program.sh docs/sample.cfy

# Only what `make run` starts: the program and its help beside it.
program: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target cofferly cofferly_help

# Per user by default; PREFIX=/usr/local as root for every user.
PREFIX ?= $(HOME)/.local

install: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target cofferly cofferly_help
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS) --target cofferly_cli
	tools/desktop/install.sh install '$(PREFIX)'

uninstall:
	tools/desktop/install.sh uninstall '$(PREFIX)'

test: deps
	tools/run-tests.sh

# One table of every benchmark, also written to build/bench-results.txt. Each
# tree's bench_programs target builds every program that tools/bench.sh runs.
bench: deps
	@tools/ensure-packages.sh --bench
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target bench_programs
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target bench_programs
	tools/bench.sh

screenshot: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target screenshot_tour cofferly_cli print_bench
	tools/screenshot.sh

# The release zips for 64- and 32-bit Windows in dist/, and their checksums.
# The version is project()'s in CMakeLists.txt; the zips' times are the last
# commit's, so that the same commit gives the same bytes.
VERSION := $(shell grep -o 'Cofferly VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
export SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 315532800)
DIST_TARGETS := cofferly cofferly_cli cofferly_help

dist: deps
	for preset in windows windows32; do \
	    cmake --preset $$preset >/dev/null && \
	    cmake --build --preset $$preset -j $(JOBS) --target $(DIST_TARGETS) || exit 1; \
	done
	rm -rf dist
	python3 -B tools/make-dist.py --source . --version $(VERSION) --out dist \
	    win64=build/windows win32=build/windows32

# Builds the committed HEAD twice in two fresh clones and compares the zips.
dist-check: deps
	tools/dist-check.sh

FUZZ_SECONDS ?= 60
fuzz: deps
	tools/fuzz.sh $(FUZZ_SECONDS)

# The document reader's long run, logged to docs/fuzz-log.txt (commit it with
# the figures docs/reliability.md takes from it).
fuzz-log: deps
	tools/fuzz-log.sh

# Every mutant of every pure and companion file, one tree per core;
# MUTATE_ARGS="--files text_export.cpp" or "--since main" for a part, "--jobs 6"
# on a shared machine. Fails while a survivor has no reason in
# tools/mutation-survivors.txt or a reason matches no line, several, or no survivor.
mutation: deps
	tools/mutate.py --report build/mutation-report.txt $(MUTATE_ARGS)

# docs/user-guide.md from the help topics in docs/help (commit the result).
guide:
	python3 -B tools/help/make_help.py docs/help --guide docs/user-guide.md

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
