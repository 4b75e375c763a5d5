#!/usr/bin/env bash
# Formats the C++ sources with the house .clang-format and the templates (the JSON
# of Prefabs/ and Scenes/) with tools/format_templates.py; --check only reports the
# files that differ and fails when there are any (CI runs this).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=fix
case "${1:-}" in
    "") ;;
    --check) mode=check ;;
    *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null; then
    echo "format.sh: $formatter is not installed; scripts/setup.sh installs it" >&2
    exit 1
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
mapfile -d '' templates < <(git ls-files -z -- '*Prefabs/*.json' '*Scenes/*.json')
if [ "$mode" = fix ]; then
    "$formatter" -i "${files[@]}"
    python3 tools/format_templates.py "${templates[@]}"
    exit 0
fi

# Each file that would change is named once; several at a time, for speed.
export formatter
bad=$(printf '%s\0' "${files[@]}" |
    xargs -0 -n 8 -P "$(nproc)" sh -c 'for f; do "$formatter" "$f" | cmp -s - "$f" || echo "  $f"; done' sh)
# A template that is not valid JSON fails here too, naming the file.
if ! json=$(python3 tools/format_templates.py --check "${templates[@]}"); then
    [ -n "$json" ] || exit 1
    bad=$(printf '%s\n%s' "$bad" "$(echo "$json" | sed 's/^/  /')" | sed '/^$/d')
fi
if [ -n "$bad" ]; then
    printf 'Not in the house format (run scripts/format.sh):\n%s\n' "$(echo "$bad" | sort)" >&2
    exit 1
fi
