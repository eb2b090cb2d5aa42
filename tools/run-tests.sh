#!/usr/bin/env bash
# Runs every test of a built tree: usage run-tests.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run-tests.sh BUILD_DIR}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
