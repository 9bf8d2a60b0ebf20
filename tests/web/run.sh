#!/usr/bin/env bash
# Runs one of the web build's test files with Node's test runner, for ctest. Without the web
# build (make web writes it; make test does) or the browser tests' npm packages (scripts/setup
# web-test), the test is skipped with a line saying so (exit 77).
#   tests/web/run.sh WEB_BUILD_FOLDER TEST_FILE
set -euo pipefail
web="$1"
file="$2"
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -f "$web/node/harrowmark.js" ] || [ ! -f "$web/site/index.html" ]; then
  echo "skipped: no web build in $web (make web builds it)"
  exit 77
fi
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "skipped: the browser tests' npm packages are not installed (scripts/setup web-test)"
  exit 77
fi
export HARROWMARK_SITE="$web/site" HARROWMARK_WEB_ENGINE="$web/node/harrowmark.js"
exec node --test --test-reporter=spec "$file"
