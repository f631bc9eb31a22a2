#!/usr/bin/env python3
"""Makes the unity groups of the sanitizer builds (cmake/unity_groups.cmake).

A unity build compiles the files of a group as one translation unit. Two
files clash there when both define the same name at file scope (in an
unnamed namespace, static, a type of the file's own, an unscoped enum's
value), when one defines a name that the other means as a header's, when
one defines a macro that the other spells, or when they open namespaces
(using-directives) that declare the same name. No group holds two files
that clash; the check is by name, wider than the compiler's, never narrower
for what it sees.

Usage: unity_clashes.py BUILD_DIR SIZE > cmake/unity_groups.cmake
  BUILD_DIR: a build folder configured with -DCMAKE_UNITY_BUILD=OFF (its
  compile_commands.json names each file's target); SIZE: files a group
  holds at most. Prints the groups of each target (paths relative to the
  source folder) that cmake/QuibUnity.cmake reads, and as comments the
  files that clash with every group. Needs universal-ctags.

A file goes into the first group of its target it clashes with no file
of, in the order of the paths (files of a folder share most headers).
"""
import collections
import json
import os
import re
import subprocess
import sys


def target_of(command):
    match = re.search(r"-o (\S+?/CMakeFiles/[^/ ]+\.dir|CMakeFiles/[^/ ]+\.dir)/", command)
    return match.group(1) if match else None


def file_scope_names(path):
    """The names a file defines at file scope that another file may define too."""
    out = subprocess.run(
        ["ctags", "--output-format=json", "--fields=+KsZp", "--fields-c++=+{properties}",
         "--c++-kinds=+dvfpcsgetun", "--language-force=c++", "-o", "-", path],
        check=True, capture_output=True, text=True).stdout
    names = set()
    macros = set()
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("_type") != "tag":
            continue
        kind = tag.get("kind")
        name = tag["name"]
        scope = tag.get("scope", "")
        scope_kind = tag.get("scopeKind", "")
        props = tag.get("properties", "")
        if kind == "macro":
            macros.add(name)
            continue
        # GoogleTest's macros look like functions to ctags; the classes
        # they make are named by suite and case, which never repeat.
        if name.startswith("__anon") or re.fullmatch(r"[A-Z_]*TEST[A-Z_]*", name):
            continue
        parts = scope.split("::") if scope else []
        # Only names of namespace scope: the scope is empty or made of
        # namespaces (an unnamed one shows as __anon...); the enumerators of
        # an enum there too, which most are unscoped.
        if kind == "enumerator" and scope_kind == "enum":
            parts = parts[:-1]
        elif scope_kind not in ("", "namespace"):
            continue
        anonymous = any(p.startswith("__anon") for p in parts)
        if kind in ("prototype", "externvar") and not anonymous:
            continue
        if kind == "namespace":
            continue
        static = "static" in props.split(",")
        is_type = kind in ("class", "struct", "union", "enum", "typedef", "alias")
        if anonymous or static or is_type or kind in ("variable", "enumerator"):
            if kind == "function" and not (anonymous or static):
                continue
            if kind == "variable" and not (anonymous or static) and "const" not in line:
                continue
            # The bare name: the same name in an unnamed namespace and in a
            # named one that a using-directive opens is ambiguous.
            names.add(name)
    return names, macros


def namespace_names(source_dir):
    """The names each namespace declares in the headers: a file that opens a
    namespace with a using-directive at file scope brings them into every
    file after it in a group."""
    headers = []
    for root, dirs, files in os.walk(source_dir):
        dirs[:] = [d for d in dirs if d not in ("build", ".git")]
        headers += [os.path.join(root, f) for f in files if f.endswith(".h")]
    out = subprocess.run(
        ["ctags", "--output-format=json", "--fields=+KsZ", "--c++-kinds=+dvfpcsgetun",
         "--language-force=c++", "-o", "-"] + headers,
        check=True, capture_output=True, text=True).stdout
    declared = collections.defaultdict(set)
    declared[""] = set()
    namespaces_of = collections.defaultdict(set)
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("scopeKind") == "namespace":
            namespaces_of[tag.get("path")].add(tag["scope"])
        scope = tag.get("scope", "")
        if tag.get("_type") != "tag":
            continue
        if not scope:
            declared[""].add(tag["name"])
            GLOBAL_IN[os.path.realpath(tag["path"])].add(tag["name"])
        elif tag.get("scopeKind") == "namespace":
            declared[scope].add(tag["name"])
        elif tag.get("kind") == "enumerator" and tag.get("scopeKind") == "enum" and "::" in scope:
            declared[scope.rsplit("::", 1)[0]].add(tag["name"])
    # ctags leaves out using-declarations (`using other::Name;`): their names
    # count for every namespace of the header.
    for header in headers:
        with open(header, encoding="utf-8", errors="replace") as f:
            used = re.findall(r"^\s*using\s+[A-Za-z_][A-Za-z0-9_:]*::([A-Za-z_][A-Za-z0-9_]*)\s*;",
                              f.read(), re.M)
        for namespace in namespaces_of.get(header, {""}):
            declared[namespace].update(used)
    return declared


GLOBAL_IN = collections.defaultdict(set)  # header: names it declares at global scope
_closure = {}


def included_closure(path, source_dir):
    """The headers of this tree that a file includes, directly or not."""
    if path in _closure:
        return _closure[path]
    _closure[path] = set()
    with open(path, encoding="utf-8", errors="replace") as f:
        included = re.findall(r'^#include "([^"]+)"', f.read(), re.M)
    found = set()
    for name in included:
        for base in (os.path.dirname(path), source_dir, os.path.join(source_dir, "tests")):
            candidate = os.path.join(base, name)
            if os.path.exists(candidate):
                candidate = os.path.realpath(candidate)
                found.add(candidate)
                found |= included_closure(candidate, source_dir)
                break
    _closure[path] = found
    return found


def opened_namespaces(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return set(re.findall(r"^using namespace ([A-Za-z_][A-Za-z0-9_:]*);", f.read(), re.M)) - {"std"}


def using_declarations(path):
    """The names a file brings in one at a time (`using other::Name;`), each
    with what it names."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return dict((m.group(2), m.group(1) + m.group(2)) for m in re.finditer(
            r"^\s*using\s+((?:[A-Za-z_][A-Za-z0-9_]*)?(?:::[A-Za-z_][A-Za-z0-9_]*)*::)"
            r"([A-Za-z_][A-Za-z0-9_]*)\s*;", f.read(), re.M))


def local_headers(path, source_dir):
    """The headers of this tree that a file includes and that hold an
    unnamed namespace."""
    with open(path, encoding="utf-8", errors="replace") as f:
        included = re.findall(r'^#include "([^"]+)"', f.read(), re.M)
    found = []
    for name in included:
        for base in (os.path.dirname(path), source_dir, os.path.join(source_dir, "tests")):
            candidate = os.path.join(base, name)
            if os.path.exists(candidate):
                with open(candidate, encoding="utf-8", errors="replace") as f:
                    if re.search(r"^namespace \{", f.read(), re.M):
                        found.append(os.path.realpath(candidate))
                break
    return found


def undefined_again(path, macros):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    return {m for m in macros if re.search(r"#\s*undef\s+" + re.escape(m) + r"\b", text)}


def main():
    build = sys.argv[1]
    size = int(sys.argv[2])
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = json.load(f)
    source_dir = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    build_dir = os.path.realpath(build)
    targets = collections.defaultdict(list)
    for entry in commands:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        target = target_of(entry["command"])
        # Generated sources (in the build folder) stay out of the groups.
        if target and path.startswith(source_dir + os.sep) and os.path.exists(path) \
                and not path.startswith(build_dir + os.sep):
            targets[os.path.basename(target)[:-len(".dir")]].append(path)
    # A file that two targets compile stays out of the groups: in a static
    # library its group would bring the whole group into a program that
    # has the file's code from the other target already.
    targets_of = collections.Counter(p for files in targets.values() for p in set(files))
    declared = namespace_names(source_dir)
    in_headers = set().union(*declared.values())
    cache = {}
    print("# Made by cmake/unity_clashes.py: the unity groups of each target (QuibUnity.cmake).")
    print("# Files of a group define no name at file scope that another defines and")
    print("# spell no macro that another defines; a file in no group compiles alone.")
    for target, files in sorted(targets.items()):
        files = sorted(set(files))
        for path in files:
            if path not in cache:
                names, macros = file_scope_names(path)
                # Names of an unnamed namespace in a header the file includes
                # are the file's too, unless the other file has the same
                # header's (the include guard keeps one).
                names = {(n, path) for n in names}
                for header in local_headers(path, source_dir):
                    h_names, _ = file_scope_names(header)
                    names |= {(n, header) for n in h_names}
                macros -= undefined_again(path, macros)
                with open(path, encoding="utf-8", errors="replace") as f:
                    words = set(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", f.read()))
                opened = {n: declared.get(n, set()) for n in opened_namespaces(path)}
                globals_seen = set()
                for header in included_closure(path, source_dir):
                    globals_seen |= GLOBAL_IN.get(header, set())
                cache[path] = (names, macros, words, opened, using_declarations(path), globals_seen)
        groups = []
        alone = []
        for path in files:
            if targets_of[path] > 1:
                continue
            pairs, macros, words, opened, usings, globals_seen = cache[path]
            names = {n for n, _ in pairs}

            def clash(other):
                o_names, o_macros, o_words, o_opened, o_usings, o_globals = cache[other]
                if any(n == m and a != b for n, a in pairs for m, b in cache[other][0]):
                    return True
                o_names = {n for n, _ in o_names}
                # A name brought in by a using-declaration: another thing of
                # that name in the other file, defined, brought in or opened.
                for n, what in usings.items():
                    if o_usings.get(n, what) != what or n in o_names or \
                            any(n in y for y in o_opened.values()):
                        return True
                for n in o_usings:
                    if n in names or any(n in x for x in opened.values()):
                        return True
                if macros & o_words or o_macros & words:
                    return True
                # A name one defines that a header of the other declares at
                # global scope (a header the first does not include).
                if (names & o_globals) - globals_seen or (o_names & globals_seen) - o_globals:
                    return True
                # A name one defines that the other means as a header's.
                if names & o_words & in_headers or o_names & words & in_headers:
                    return True
                # A name one defines that a namespace the other opens
                # declares too: the first one's own uses become ambiguous.
                for x_names in opened.values():
                    if x_names & o_names:
                        return True
                for y_names in o_opened.values():
                    if y_names & names:
                        return True
                # Two namespaces opened that declare the same name.
                for x, x_names in opened.items():
                    for y, y_names in o_opened.items():
                        if x != y and x_names & y_names & (words | o_words):
                            return True
                return False

            # A feature-test macro must come before every system header.
            if any(m.startswith("_") and m[1:2].isupper() for m in macros):
                alone.append(path)
                continue
            for group in groups:
                if len(group) >= size:
                    continue
                if any(clash(o) for o in group):
                    continue
                group.append(path)
                break
            else:
                groups.append([path])
        number = 0
        for group in groups:
            if len(group) < 2:
                alone.extend(group)
                continue
            number += 1
            print("quib_unity_group(%s %d" % (target, number))
            for path in group:
                print("  " + os.path.relpath(path, source_dir))
            print(")")
        # Listed when the target has groups: a one-file target is alone anyway.
        if alone and number:
            print("# %s: alone: %s" % (target, " ".join(
                os.path.relpath(p, source_dir) for p in alone)))


if __name__ == "__main__":
    main()
