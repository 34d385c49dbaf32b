#!/usr/bin/env bash
# clang-format check, clang-tidy on changed C++ files, ESLint, Prettier and the TypeScript type check.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
cpp=$(git ls-files '*.cpp' '*.hpp' '*.h')
[ -n "$cpp" ] && { clang-format --dry-run --Werror $cpp || status=1; }
changed=$(git diff --name-only --diff-filter=AM HEAD -- '*.cpp' 2>/dev/null)
if [ -n "$changed" ] && [ -f build/compile_commands.json ]; then clang-tidy -p build --quiet $changed || status=1; fi
node node_modules/eslint/bin/eslint.js . || status=1
node node_modules/prettier/bin/prettier.cjs --check . --log-level warn || status=1
node node_modules/typescript/bin/tsc -p tsconfig.json --noEmit || status=1
exit $status
