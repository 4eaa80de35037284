BUILD := build

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	./$(BUILD)/meruva-pos

test: build
	@scripts/test-all

bench: build
	@scripts/bench

clean:
	rm -rf $(BUILD) build-asan dist
