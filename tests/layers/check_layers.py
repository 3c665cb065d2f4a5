#!/usr/bin/env python3
"""Checks the libraries' layering from the build's own target graph (CMake's file API).

Each library of a layered folder may use libraries of lower layers and of its own folder only;
the graph of all the program's targets has no cycle. Configures the source tree given as argument
in a scratch folder, with the file API's query in place from the start.
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

# Lowest first; a folder may use the folders on lower rows. protocol/ and net/ share a row, so
# neither may use the other.
LAYERS = [
    ["base"],
    ["protocol", "net"],
    ["core"],
    ["cli"],
    ["qt/platform"],
    ["qt/dialogs"],
    ["qt/app"],
]
RANK = {folder: rank for rank, row in enumerate(LAYERS) for folder in row}


def load_targets(build):
    reply = build / ".cmake" / "api" / "v1" / "reply"
    index = max(reply.glob("index-*.json"))
    codemodel_file = next(
        obj["jsonFile"]
        for obj in json.loads(index.read_text())["objects"]
        if obj["kind"] == "codemodel"
    )
    codemodel = json.loads((reply / codemodel_file).read_text())
    config = codemodel["configurations"][0]
    directories = [d["source"] for d in config["directories"]]
    targets = {}
    for ref in config["targets"]:
        target = json.loads((reply / ref["jsonFile"]).read_text())
        targets[target["id"]] = {
            "name": target["name"],
            "type": target["type"],
            "folder": directories[ref["directoryIndex"]],
            "uses": [d["id"] for d in target.get("dependencies", [])],
        }
    return targets


def layering_faults(targets):
    faults = []
    for target in targets.values():
        rank = RANK.get(target["folder"])
        if rank is None or target["type"] not in ("STATIC_LIBRARY", "SHARED_LIBRARY"):
            continue
        for used in map(targets.get, target["uses"]):
            used_rank = RANK.get(used["folder"])
            if used["folder"] == target["folder"] or used_rank is None:
                continue
            if used_rank >= rank:
                faults.append(f"{target['name']} ({target['folder']}) uses "
                              f"{used['name']} ({used['folder']})")
    return faults


def cycle(targets):
    state = {}

    def visit(node, path):
        state[node] = "open"
        for used in targets[node]["uses"]:
            if state.get(used) == "open":
                return path + [used]
            if used not in state:
                found = visit(used, path + [used])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in targets:
        if node not in state:
            found = visit(node, [node])
            if found:
                return [targets[n]["name"] for n in found]
    return None


def configure(source, build):
    query = build / ".cmake" / "api" / "v1" / "query"
    query.mkdir(parents=True)
    (query / "codemodel-v2").touch()
    subprocess.run(["cmake", "-S", str(source), "-B", str(build), "-G", "Ninja",
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)


def main():
    with tempfile.TemporaryDirectory() as scratch:
        configure(Path(sys.argv[1]), Path(scratch))
        targets = load_targets(Path(scratch))
    layered = [t for t in targets.values() if t["folder"] in RANK]
    if not layered:
        print("no targets of the layered folders found", file=sys.stderr)
        return 1
    faults = layering_faults(targets)
    for fault in faults:
        print("layering:", fault, file=sys.stderr)
    loop = cycle(targets)
    if loop:
        print("cycle:", " -> ".join(loop), file=sys.stderr)
    print(f"{len(layered)} libraries of {len(RANK)} layered folders checked")
    return 1 if faults or loop else 0


if __name__ == "__main__":
    sys.exit(main())
