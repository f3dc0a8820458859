#!/usr/bin/env bash
# The example notebook runs from top to bottom with Debian's jupyter-nbconvert, on the Python
# module of this build, and draws its plot.
# Arguments: the notebook, the folder holding the quorlane package.
set -euo pipefail
notebook=$1
package_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The kernel is Debian's python3, the interpreter numpy, pandas and matplotlib belong to.
export PATH=/usr/bin:/bin PYTHONPATH=$package_dir PYDEVD_DISABLE_FILE_VALIDATION=1
export HOME=$work/home JUPYTER_RUNTIME_DIR=$work/runtime MPLCONFIGDIR=$work/matplotlib
jupyter-nbconvert --to notebook --execute --ExecutePreprocessor.timeout=240 \
  --output-dir "$work" "$notebook" || fail "the notebook did not run through"
/usr/bin/python3 - "$work/$(basename "$notebook")" <<'PY' || fail "the notebook drew no plot"
import json, sys
cells = json.load(open(sys.argv[1]))["cells"]
images = [o for c in cells for o in c.get("outputs", []) if "image/png" in o.get("data", {})]
sys.exit(0 if images else 1)
PY
echo "notebook: ok"
