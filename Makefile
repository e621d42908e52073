# The two commands of the README: `make run` and `make test`.
.PHONY: run test bench deps native windows screenshot format clean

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

test: deps
	tools/run-tests.sh

WINDOWS_BENCH := cofferly minimal_window startup_yardstick startup_timer document_bench

# One table of every benchmark, also written to build/bench-results.txt.
bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target cofferly_bench
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target $(WINDOWS_BENCH)
	tools/bench.sh

screenshot: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target cofferly startup_timer
	tools/screenshot.sh

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
