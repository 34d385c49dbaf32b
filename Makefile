# Quorvanta: the back end, the desktop shell and the web application.
# `make run` and `make test` do all set-up themselves on a fresh machine.
SHELL := /bin/bash
BUILD_DIR ?= build
QV_ENV ?= local
export QV_ENV

.PHONY: all setup build build-cpp build-web test run bench lint clean

all: build

setup:
	@scripts/setup-system.sh
	@scripts/setup-npm.sh

build: build-web build-cpp

build-web: setup
	@scripts/build-web.sh

build-cpp: setup build-web
	@cmake -S . -B $(BUILD_DIR) -G Ninja --log-level=WARNING -DQV_WEB_DIST=$(CURDIR)/apps/web-app/dist/desktop
	@cmake --build $(BUILD_DIR)

test: build
	@scripts/test.sh

run: build
	@scripts/run.sh

bench: build
	@scripts/bench.sh

lint: setup
	@scripts/lint.sh

clean:
	rm -rf $(BUILD_DIR) apps/web-app/dist
