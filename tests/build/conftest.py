"""The builds the build suite checks: the directories named in $OXB_BUILD_DIRS (scripts/test names
every build it made), else those of scripts/test's builds that exist; each with what it was
configured with (compiler, C++ runtime, linker, options) and what its module links against."""
import json
import os
import re
import subprocess
from dataclasses import dataclass
from pathlib import Path

import pytest

import elf

REPO = Path(__file__).resolve().parents[2]
# scripts/test's builds, for a run by hand.
DEFAULT_BUILDS = ["py311", "py311-clang", "py311-libcxx", "py312", "py313"]


@dataclass(frozen=True)
class Build:
    dir: Path
    options: dict   # the Meson options it was configured with
    compiler: str   # "gcc" or "clang", as the compiler it was configured with says of itself
    runtime: str    # "libstdc++" or "libc++"
    linker: str     # as Meson found it: "ld.bfd", "ld.gold", "ld.lld"
    linked: elf.Linked

    def __str__(self):
        return self.dir.name


def configured(directory):
    info = directory / "meson-info"
    options = {o["name"]: o["value"] for o in json.loads((info / "intro-buildoptions.json").read_text())}
    target = next(t for t in json.loads((info / "intro-targets.json").read_text()) if t["name"].startswith("oxb_wxctrls") and t["type"] != "custom")
    command = next(s["compiler"] for s in target["target_sources"] if s["language"] == "cpp")
    version = subprocess.run([*command, "--version"], capture_output=True, text=True, check=True, timeout=60).stdout
    stdlib = "-stdlib=libc++" in options["cpp_args"] + options["cpp_link_args"]
    log = (directory / "meson-logs" / "meson-log.txt").read_text(errors="replace")
    linker = re.search(r"^C\+\+ linker for the host machine: .* (ld\.\w+) ", log, re.M)[1]
    modules = [Path(f) for f in target["filename"]]
    assert len(modules) == 1 and modules[0].is_file(), f"{directory} holds no built module: {modules}"
    return Build(dir=directory, options=options, compiler="clang" if "clang version" in version else "gcc",
                 runtime="libc++" if stdlib else "libstdc++", linker=linker, linked=elf.linked(modules[0]))


def build_dirs():
    named = os.environ.get("OXB_BUILD_DIRS")
    if named is not None:
        return [Path(d) for d in named.split()]
    return [REPO / "build" / d for d in DEFAULT_BUILDS if (REPO / "build" / d / "meson-info").is_dir()]


BUILDS = [configured(d) for d in build_dirs()]
if not BUILDS:
    raise pytest.UsageError("no build to check: run `bash scripts/test`, or "
                            "`bash scripts/build /usr/bin/python3 build/py311` and name it in OXB_BUILD_DIRS")


def pytest_generate_tests(metafunc):
    if "build" in metafunc.fixturenames:
        metafunc.parametrize("build", BUILDS, ids=str)
    if "libstdcxx_build" in metafunc.fixturenames:
        metafunc.parametrize("libstdcxx_build", [b for b in BUILDS if b.runtime == "libstdc++"], ids=str)


@pytest.fixture(scope="session")
def builds():
    return BUILDS
