# Quorvanta: the back end, the desktop shell and the web application.
# `make run` and `make test` do all set-up themselves on a fresh machine.
SHELL := /bin/bash
BUILD_DIR ?= build
QV_ENV ?= local
export QV_ENV

.PHONY: all setup configure build build-cpp build-web build-fuzz test run bench lint clean

all: build

setup:
	@scripts/setup-system.sh
	@scripts/setup-npm.sh

build: build-web build-cpp

build-web: setup
	@scripts/build-web.sh

configure: setup build-web
	@cmake -S . -B $(BUILD_DIR) -G Ninja --log-level=WARNING -DQV_WEB_DIST=$(CURDIR)/apps/web-app/dist/desktop

build-cpp: configure
	@cmake --build $(BUILD_DIR)

# The request fuzzer needs clang's libFuzzer and sanitizers, so it has a build folder of its own.
build-fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD_DIR)-fuzz -G Ninja --log-level=WARNING -DQV_BUILD_SHELL=OFF
	@cmake --build $(BUILD_DIR)-fuzz --target qv_request_fuzz

test: build build-fuzz
	@scripts/test.sh

# Only the two programs, not the tests and benchmarks.
run: configure
	@cmake --build $(BUILD_DIR) --target quorvanta-backend quorvanta
	@scripts/run.sh

bench: build
	@scripts/bench.sh

lint: setup
	@scripts/lint.sh

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-fuzz apps/web-app/dist
