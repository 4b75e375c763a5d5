#!/usr/bin/env python3
"""Writes the templates (the JSON of Prefabs/ and Scenes/) in the one house layout.

A node of the tree (the root and each of its children) has one key a line, its
components one a line and its children as nodes below it. Any other value stays on
one line while that line fits in 120 columns, and is otherwise broken into one entry
a line by the same rule. Keys keep their order, texts their characters.

    format_templates.py FILE...          rewrites the files that differ
    format_templates.py --check FILE...  names them and fails instead

A file that is not valid JSON, or that repeats a key, fails naming the file: a
rewrite must never drop what a template says.
"""

import json
import sys

COLUMNS = 120
INDENT = 2


class TemplateFormatError(Exception):
    pass


def _unique_keys(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise TemplateFormatError(f'the key "{key}" appears twice in one object')
        seen[key] = value
    return seen


def _inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _value(value, indent, prefix):
    """`value` after `prefix` on a line indented by `indent`, followed by a comma."""
    text = _inline(value)
    if indent + len(prefix) + len(text) + 1 <= COLUMNS or not isinstance(value, (dict, list)) or not value:
        return text
    inner = " " * (indent + INDENT)
    if isinstance(value, dict):
        entries = [inner + _inline(k) + ": " + _value(v, indent + INDENT, _inline(k) + ": ") for k, v in value.items()]
        return "{\n" + ",\n".join(entries) + "\n" + " " * indent + "}"
    entries = [inner + _value(v, indent + INDENT, "") for v in value]
    return "[\n" + ",\n".join(entries) + "\n" + " " * indent + "]"


def _list(items, indent, each):
    inner = indent + INDENT
    return "[\n" + ",\n".join(" " * inner + each(item, inner) for item in items) + "\n" + " " * indent + "]"


def _node(node, indent):
    if not isinstance(node, dict) or not node:
        return _value(node, indent, "")
    lines = []
    inner = indent + INDENT
    for key, value in node.items():
        prefix = _inline(key) + ": "
        if key == "children" and isinstance(value, list) and value:
            text = _list(value, inner, _node)
        elif key == "components" and isinstance(value, list) and value:
            text = _list(value, inner, lambda item, at: _value(item, at, ""))
        else:
            text = _value(value, inner, prefix)
        lines.append(" " * inner + prefix + text)
    return "{\n" + ",\n".join(lines) + "\n" + " " * indent + "}"


def format_text(text):
    return _node(json.loads(text, object_pairs_hook=_unique_keys), 0) + "\n"


def main(argv):
    check = bool(argv) and argv[0] == "--check"
    files = argv[1:] if check else argv
    differ = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            formatted = format_text(text)
        except (ValueError, TemplateFormatError) as e:
            print(f"{path}: {e}", file=sys.stderr)
            return 2
        if formatted == text:
            continue
        differ.append(path)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(formatted)
    if check:
        for path in differ:
            print(path)
        return 1 if differ else 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
