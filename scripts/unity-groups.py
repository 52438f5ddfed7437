#!/usr/bin/env python3
"""Writes cmake/UnityGroups.cmake: the batches of the unity build (VEIL_UNITY).

usage: scripts/unity-groups.py BUILD_DIR [-j JOBS] [--size N] [--targets A,B]

BUILD_DIR is a configured tree of this checkout without VEIL_UNITY (its
compile commands give each source's target and flags; its objects, where
built, the file-local symbols). Each target's sources are batched in path
order, at most N to a batch, those that include the game manager's header
apart from the rest, so that no two files of a batch share a
file-local name (a static
function or variable, or anything in an unnamed namespace): in one unit such
names would clash, or worse, overload each other. Each batch is then compiled
(syntax only) as the build would compile it; a batch that fails is split
where it fails. A source that leaks into the files after it (a macro, or a
using-directive at file scope) is left out, with the reason.

Run it again after adding or moving many sources: a source that no batch
names is simply compiled on its own. With --targets only those targets are
batched again; the others keep their batches.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

TARGETS = ["ccbase", "ccaudio", "vxengine", "game", "ccbase_tests", "ccaudio_tests", "vxengine_tests", "game_tests",
           "integration_tests", "app_tests", "veil_testsupport"]

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
MANAGER = os.path.join(ROOT, "Classes", "game", "GameManager.h")


def strip_comments(src):
    src = re.sub(r"//[^\n]*", "", src)
    return re.sub(r"/\*.*?\*/", "", src, flags=re.S)


def leak_reason(path):
    """Why the source cannot share a unit with the files after it, or None."""
    src = strip_comments(open(path, encoding="utf-8", errors="replace").read())
    defined = re.findall(r"^\s*#\s*define\s+(\w+)", src, re.M)
    undefined = set(re.findall(r"^\s*#\s*undef\s+(\w+)", src, re.M))
    kept = [m for m in defined if m not in undefined]
    if kept:
        return "defines the macro " + kept[0]
    m = re.search(r"^using\s+namespace\s+([\w:]+)", src, re.M)
    if m:
        return "uses namespace " + m.group(1) + " at file scope"
    return None


def scanned_names(path):
    """File-scope names a rough reading finds: statics, and names in unnamed namespaces."""
    src = strip_comments(open(path, encoding="utf-8", errors="replace").read())
    out, stack = set(), []
    for line in src.split("\n"):
        s = line.strip()
        top = all(k in ("anon", "ns") for k in stack)
        if top:
            anon = "anon" in stack
            m = re.match(r"(?:static\s+|inline\s+|constexpr\s+|const\s+)*[\w:<>,\s\*&]+?\s+\**&?(\w+)\s*(?:\(|=|\[|;|\{)", s)
            # A class head ("class A : public B {") names only A: the next match.
            if m and (s.startswith("static") or anon) and not s.startswith(
                    ("return", "using", "typedef", "namespace", "class ", "struct ", "enum ", "union ")):
                out.add(m.group(1))
            m = re.match(r"(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)", s)
            if m and anon:
                out.add(m.group(1))
            m = re.match(r"using\s+(\w+)\s*=", s)
            if m and anon:
                out.add(m.group(1))
            # Using-declarations and namespace aliases reach every later file
            # of a unit; two that name the same entity do not clash (NAME=WHAT).
            m = re.match(r"using\s+(?:typename\s+)?([\w:]*::(\w+))\s*;", s)
            if m:
                out.add(m.group(2) + "=" + m.group(1).lstrip(":"))
            m = re.match(r"namespace\s+(\w+)\s*=", s)
            if m:
                out.add(m.group(1))
        opened, closed = s.count("{"), s.count("}")
        if re.match(r"namespace\s*\{", s):
            stack.append("anon")
            opened -= 1
        elif re.match(r"(?:inline\s+)?namespace\s+[\w:]+\s*\{", s):
            stack.append("ns")
            opened -= 1
        stack.extend(["b"] * max(opened, 0))
        for _ in range(closed):
            if stack:
                stack.pop()
    return out


def local_symbols(obj):
    """Base names of the object's local functions and variables."""
    if not os.path.exists(obj):
        return set()
    out = subprocess.run(["nm", "-C", "--defined-only", obj], capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) < 3 or parts[1] not in ("t", "d", "b", "r"):
            continue
        sym = parts[2]
        if sym.startswith(("__", ".", "_GLOBAL_", "typeinfo", "vtable", "guard variable")):
            continue
        sym = sym.replace("(anonymous namespace)::", "")
        sym = re.sub(r"\(.*$", "", sym)
        sym = re.sub(r"<.*$", "", sym)
        head = sym.split("::")[0].strip()
        if re.fullmatch(r"\w+", head) and not head.startswith("_"):
            names.add(head)
    return names


def load_sources(build):
    """{target: [(source, command, object, directory)]} for the targets batched."""
    cdb = json.load(open(os.path.join(build, "compile_commands.json")))
    seen = collections.Counter(e["file"] for e in cdb)
    out = collections.defaultdict(list)
    for e in cdb:
        m = re.search(r"CMakeFiles/([\w.-]+)\.dir/", e.get("output", e["command"]))
        if not m or m.group(1) not in TARGETS:
            continue
        src = os.path.abspath(os.path.join(e["directory"], e["file"]))
        if not src.startswith(ROOT + "/") or src.startswith(os.path.abspath(build) + "/") or seen[e["file"]] > 1:
            continue
        if not src.endswith(".cpp"):
            continue
        obj = os.path.join(e["directory"], e.get("output", ""))
        out[m.group(1)].append((src, e["command"], obj, e["directory"]))
    return out


def reaches(src, header, cache, index):
    """Whether the source includes the header (a path below ROOT), directly or through others."""
    if src in cache:
        return cache[src]
    cache[src] = False
    text = open(src, encoding="utf-8", errors="replace").read()
    for name in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
        near = os.path.normpath(os.path.join(os.path.dirname(src), name))
        found = near if os.path.exists(near) else index.get(name)
        if found and (found == header or reaches(found, header, cache, index)):
            cache[src] = True
            break
    return cache[src]


def header_index():
    """Each header below ROOT's source folders by its paths from every folder above it."""
    index = {}
    for top in ("Classes", "libs", "tests", "tools", "bench", "linux"):
        for d, _, names in os.walk(os.path.join(ROOT, top)):
            for n in names:
                if n.endswith((".h", ".hpp")):
                    path = os.path.join(d, n)
                    parts = os.path.relpath(path, ROOT).split(os.sep)
                    for i in range(len(parts)):
                        index.setdefault("/".join(parts[i:]), path)
    return index


def batches_of(files, conflicts, size):
    """Greedy batches of at most size files, no two of which conflict."""
    batches = []
    for f in files:
        for b in batches:
            if len(b) < size and not any(g in conflicts[f] for g in b):
                b.append(f)
                break
        else:
            batches.append([f])
    return batches


def check(batch, command, directory, tmp):
    """The first failing pair (later, earlier) of the batch compiled as one unit, or None."""
    unit = os.path.join(tmp, "unity_%d.cpp" % (abs(hash(tuple(batch))) % 10**12))
    with open(unit, "w") as f:
        for src in batch:
            f.write('#include "%s"\n' % src)
    args = shlex.split(command)
    if args and args[0].endswith("ccache"):
        args = args[1:]
    out, i = [], 0
    while i < len(args):
        a = args[i]
        if a == "-o" or a == "-c":
            i += 2
            continue
        if a in ("-MD", "-MMD"):
            i += 1
            continue
        if a in ("-MF", "-MT", "-MQ"):
            i += 2
            continue
        out.append(a)
        i += 1
    out += ["-fsyntax-only", unit]
    p = subprocess.run(out, cwd=directory, capture_output=True, text=True)
    if p.returncode == 0:
        return None
    later = earlier = None
    for line in p.stderr.splitlines():
        m = re.match(r"(/[^:]+\.cpp):\d+:\d+: error:", line)
        if m and m.group(1) in batch and later is None:
            later = m.group(1)
            continue
        m = re.match(r"(/[^:]+\.cpp):\d+:\d+: note:", line)
        if later and m and m.group(1) in batch and m.group(1) != later:
            earlier = m.group(1)
            break
        if later and re.search(r": error:", line):
            break
    if later is None:
        m = re.search(r"unity_\d+\.cpp:(\d+):", p.stderr)
        later = batch[int(m.group(1)) - 1] if m and 0 < int(m.group(1)) <= len(batch) else batch[-1]
    first = next((l for l in p.stderr.splitlines() if ": error:" in l), p.stderr.strip()[:160])
    return later, earlier, first


def kept_batches(path, redone_sources, redone_targets):
    """The left-out reasons and batches of the current file that are not redone."""
    left_out, groups = {}, {}
    if not os.path.exists(path):
        return left_out, groups
    text = open(path, encoding="utf-8").read()
    for m in re.finditer(r"^#   (\S+): (.*)$", text, re.M):
        src = os.path.join(ROOT, m.group(1))
        if src not in redone_sources:
            left_out[src] = m.group(2)
    for m in re.finditer(r"^veil_unity_group\((\S+) (\S+)\n(.*?)^\)", text, re.M | re.S):
        if m.group(1) in redone_targets:
            continue
        for line in m.group(3).split():
            groups[line.replace("${CMAKE_SOURCE_DIR}", ROOT)] = (m.group(1), m.group(2))
    return left_out, groups


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("-j", type=int, default=os.cpu_count())
    ap.add_argument("--size", type=int, default=10)
    ap.add_argument("--targets", help="comma-separated targets to batch again (default: all)")
    a = ap.parse_args()
    redo = a.targets.split(",") if a.targets else TARGETS
    build = os.path.abspath(a.build)
    tmp = os.path.join(build, "unity-groups")
    os.makedirs(tmp, exist_ok=True)
    targets = load_sources(build)

    out = os.path.join(ROOT, "cmake", "UnityGroups.cmake")
    left_out, groups = kept_batches(out, {s for t in redo for s, _, _, _ in targets.get(t, [])}, redo)
    pool = concurrent.futures.ThreadPoolExecutor(a.j)
    index, reach_cache = header_index(), {}
    for target in redo:
        entries = sorted(targets.get(target, []))
        info = {src: (cmd, obj, d) for src, cmd, obj, d in entries}
        names = {}
        for src, _, obj, _ in entries:
            reason = leak_reason(src)
            if reason:
                left_out[src] = reason
                continue
            names[src] = scanned_names(src) | local_symbols(obj)
        # Two pools per target, the sources that include the game manager's
        # header and the rest, so that a change to it rebuilds only the units
        # of the first; batches may cross folders, so that small folders
        # share a unit (each unit parses the common headers once).
        by_pool = collections.defaultdict(list)
        for f in sorted(names):
            by_pool[target + ("_gm" if reaches(f, MANAGER, reach_cache, index) else "")].append(f)
        for pool_name, files in by_pool.items():
            conflicts = collections.defaultdict(set)
            owners = collections.defaultdict(list)
            for f in files:
                for n in names[f]:
                    owners[n.split("=")[0]].append((f, n))
            for fs in owners.values():
                for f, n in fs:
                    conflicts[f].update(g for g, m in fs if g != f and not (m == n and "=" in n))
            good = []
            for _ in range(20):
                batches = [b for b in batches_of(files, conflicts, a.size) if len(b) > 1]
                jobs = {pool.submit(check, b, info[b[0]][0], info[b[0]][2], tmp): b for b in batches}
                good, failed = [], False
                for job in concurrent.futures.as_completed(jobs):
                    res = job.result()
                    if not res:
                        good.append(jobs[job])
                        continue
                    failed = True
                    later, earlier, err = res
                    if earlier:
                        conflicts[later].add(earlier)
                        conflicts[earlier].add(later)
                    else:
                        # No clash with a named file: the source does not compile after the others.
                        left_out[later] = "does not compile in a unit: " + err[:160]
                        files.remove(later)
                if not failed:
                    break
            batches = good
            for i, b in enumerate(sorted(batches)):
                for f in b:
                    groups[f] = (target, "%s_%d" % (pool_name, i))
            print("%-18s %3d files, %2d batches" % (target, len(files), len(batches)), file=sys.stderr)

    with open(out, "w") as f:
        f.write("# The unity build's batches (VEIL_UNITY), written by scripts/unity-groups.py:\n"
                "# no two sources of a batch share a file-local name. A source no batch\n"
                "# names is compiled on its own.\n")
        if left_out:
            f.write("#\n# Left out:\n")
            for src, reason in sorted(left_out.items()):
                f.write("#   %s: %s\n" % (os.path.relpath(src, ROOT), reason))
        by_group = collections.defaultdict(list)
        for src, (target, group) in groups.items():
            by_group[(target, group)].append(src)
        for (target, group), srcs in sorted(by_group.items()):
            f.write("veil_unity_group(%s %s\n" % (target, group))
            for s in sorted(srcs):
                f.write("  ${CMAKE_SOURCE_DIR}/%s\n" % os.path.relpath(s, ROOT))
            f.write(")\n")
    print("wrote %s: %d batches of %d sources, %d left out" % (os.path.relpath(out, ROOT), len(by_group), len(groups),
                                                               len(left_out)))


if __name__ == "__main__":
    main()
