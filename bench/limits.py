"""The limits the module is measured beside: bench/limit.cpp (the cheapest C hook) and bench/empty.cpp
(an extension with nothing in it), compiled with the very compiler, flags and link arguments the
module's build directory compiled the module with (a version script naming the module's exports
becomes one naming the extension's own).

    python limits.py MODULE_BUILD_DIR OUT_DIR     builds both into OUT_DIR, prints OUT_DIR
"""
import glob
import json
import os
import shlex
import subprocess
import sys

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
SOURCES = {"oxb_bench_limit": "limit.cpp", "oxb_bench_empty": "empty.cpp"}


def module_target(build):
    """The module's target in Meson's account of `build`: its compiler and arguments, and the
    file it links."""
    targets = json.loads(subprocess.run(["meson", "introspect", "--targets", build], check=True,
                                        stdout=subprocess.PIPE, text=True).stdout)
    target = next(t for t in targets if t["name"].startswith("oxb_wxctrls") and t["type"] == "shared module")
    (sources,) = [s for s in target["target_sources"] if s["language"] == "cpp"]
    return sources["compiler"], sources["parameters"], target["filename"][0]


def link_args(build, filename):
    """LINK_ARGS of the statement in build.ninja that links `filename`."""
    out = os.path.relpath(filename, build)
    with open(os.path.join(build, "build.ninja")) as f:
        lines = f.read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(f"build {out}: cpp_LINKER"))
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        name, _, value = line.strip().partition(" = ")
        if name == "LINK_ARGS":
            return shlex.split(value)
    raise SystemExit(f"{build}/build.ninja: no LINK_ARGS for {out}")


VERSION_SCRIPT = "-Wl,--version-script="


def exports_only(name, out, linking):
    """The module's link arguments for extension `name`: where they name the module's exports in a
    version script, a script of the same form naming this extension's entry instead."""
    if not any(a.startswith(VERSION_SCRIPT) for a in linking):
        return linking
    script = os.path.join(out, name + ".map")
    with open(script, "w") as f:
        f.write(f"{{\n  global:\n    PyInit_{name};\n  local:\n    *;\n}};\n")
    return [VERSION_SCRIPT + script if a.startswith(VERSION_SCRIPT) else a for a in linking]


def build(module_build, out):
    module_build, out = os.path.abspath(module_build), os.path.abspath(out)
    os.makedirs(out, exist_ok=True)
    compiler, parameters, filename = module_target(module_build)
    suffix = os.path.basename(filename)[len("oxb_wxctrls"):]
    linking = link_args(module_build, filename)
    for name, source in SOURCES.items():
        obj = os.path.join(out, name + ".o")
        subprocess.run([*compiler, *parameters, "-o", obj, "-c", os.path.join(BENCH_DIR, source)], check=True)
        subprocess.run([*compiler, "-o", os.path.join(out, name + suffix), obj, *exports_only(name, out, linking)],
                       check=True)
    made = sorted(glob.glob(os.path.join(out, "oxb_bench_*" + suffix)))
    if len(made) != len(SOURCES):
        raise SystemExit(f"built {made}, expected {len(SOURCES)} extensions in {out}")
    return out


if __name__ == "__main__":
    print(build(sys.argv[1], sys.argv[2]))
