# The two commands of the README: `make run` and `make test`.
.PHONY: run sample test bench deps native windows screenshot guide format clean fuzz fuzz-log mutation

JOBS := $(shell nproc)

deps:
	@tools/ensure-packages.sh

native: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)

windows: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

run: windows
	tools/run-program.sh $(ARGS)

# The sample document of the README, by its full Windows path (Wine's Z:).
SAMPLE_PATH = Z:$(subst /,\,$(CURDIR))\docs\sample.cfy

sample: windows
	tools/run-program.sh '$(SAMPLE_PATH)'

test: deps
	tools/run-tests.sh

WINDOWS_BENCH := cofferly minimal_window startup_yardstick startup_timer document_bench print_bench

# One table of every benchmark, also written to build/bench-results.txt.
bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target cofferly_bench
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target $(WINDOWS_BENCH)
	tools/bench.sh
	tools/bench-print.sh

screenshot: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target screenshot_tour
	tools/screenshot.sh

FUZZ_SECONDS ?= 60
fuzz: deps
	tools/fuzz.sh $(FUZZ_SECONDS)

# The document reader's long run, logged to docs/fuzz-log.txt (commit it with
# the figures docs/reliability.md takes from it).
fuzz-log: deps
	tools/fuzz-log.sh

# Every mutant of every pure file; MUTATE_ARGS="--files text_export.cpp" for
# a part. Fails while a survivor has no reason in tools/mutation-survivors.txt.
mutation: deps
	tools/mutate.py --report build/mutation-report.txt $(MUTATE_ARGS)

# docs/user-guide.md from the help topics in docs/help (commit the result).
guide:
	python3 -B tools/help/make_help.py docs/help --guide docs/user-guide.md

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
