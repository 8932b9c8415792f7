"""What a built module links against and exports, as readelf reads it from the shared object."""
import re
import subprocess
from dataclasses import dataclass
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
PLATFORMS = REPO / "docs" / "platforms.md"

# The module's two entries: its own, and the one a loader looks up for it as a package's __init__.
ENTRIES = frozenset({"PyInit_oxb_wxctrls", "PyInit___init__"})
# glibc's own libraries: every one a manylinux policy allows, and nothing of a C++ runtime.
GLIBC_LIBRARIES = frozenset({"libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2", "librt.so.1",
                             "ld-linux-x86-64.so.2"})
# Symbols named like the C++ runtime's that glibc defines: static and thread-local destructors are
# registered through these.
GLIBC_CXA = frozenset({"__cxa_atexit", "__cxa_finalize", "__cxa_thread_atexit_impl"})
CXX_RUNTIME = re.compile(r"_Z|__cxa_|__gxx_|_Unwind_")
# The machine readelf names, by the architecture part of a platform tag.
MACHINES = {"x86_64": "Advanced Micro Devices X86-64", "aarch64": "AArch64"}


def readelf(path, *options):
    return subprocess.run(["readelf", "-W", *options, str(path)], capture_output=True, text=True,
                          check=True, timeout=60).stdout


@dataclass(frozen=True)
class Linked:
    needed: frozenset     # the libraries the dynamic linker loads for it (DT_NEEDED)
    exported: frozenset   # the symbols it defines for others: global or weak, default visibility
    undefined: frozenset  # the symbols it takes from elsewhere, without their versions
    versions: dict        # library: the symbol versions it needs from it
    comment: str          # the .comment strings: the compilers of what was linked in
    symbols: frozenset    # its own symbol table (.symtab), empty when stripped
    machine: str


def dynamic_symbols(text):
    """(name, bind, visibility, section) of each row of a symbol table readelf lists."""
    rows = re.findall(r"^ *\d+: [0-9a-f]+ +\S+ +\w+ +(\w+) +(\w+) +(\S+)(?: +(\S+))?(?: \(\d+\))?$", text, re.M)
    return [(name.split("@")[0], bind, vis, ndx) for bind, vis, ndx, name in rows]


def version_needs(text):
    needs, library = {}, None
    for line in text.splitlines():
        if m := re.search(r"File: (\S+)", line):
            library = m[1]
            needs.setdefault(library, set())
        elif (m := re.search(r"Name: (\S+)", line)) and library:
            needs[library].add(m[1])
    return needs


def linked(path):
    dyn = dynamic_symbols(readelf(path, "--dyn-syms"))
    needs_section = readelf(path, "-V").split("Version needs section", 1)
    return Linked(
        needed=frozenset(re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", readelf(path, "-d"))),
        exported=frozenset(name for name, bind, vis, ndx in dyn
                           if ndx != "UND" and bind in ("GLOBAL", "WEAK") and vis == "DEFAULT"),
        undefined=frozenset(name for name, _, _, ndx in dyn if ndx == "UND" and name),
        versions=version_needs(needs_section[1]) if len(needs_section) > 1 else {},
        comment=readelf(path, "-p", ".comment"),
        symbols=frozenset(name for name, *_ in dynamic_symbols(readelf(path, "--syms"))),
        machine=re.search(r"Machine:\s+(.+)", readelf(path, "-h"))[1].strip(),
    )


def glibc_version(version):
    """GLIBC_2.35 -> (2, 35)."""
    return tuple(int(part) for part in version[len("GLIBC_"):].split("."))


def highest_glibc(linked_object):
    return max(glibc_version(v) for vs in linked_object.versions.values() for v in vs if v.startswith("GLIBC_"))


def runtime_left_outside(linked_object):
    """The C++ symbols the module takes from another library (mangled names, the runtime's __cxa_ and
    __gxx_ entries, the unwinder's), and the symbol versions that are not glibc's (GLIBCXX_, CXXABI_,
    GCC_ come with a shared libstdc++ or libgcc_s)."""
    symbols = sorted(name for name in linked_object.undefined if CXX_RUNTIME.match(name) and name not in GLIBC_CXA)
    versions = sorted(v for vs in linked_object.versions.values() for v in vs if not v.startswith("GLIBC_"))
    return symbols + versions


def claimed_glibc():
    """What docs/platforms.md says of the highest glibc symbol version a module built here needs and
    of the manylinux policy that follows: ((2, 35), (2, 35)) from `GLIBC_2.35` and `manylinux_2_35_x86_64`."""
    text = PLATFORMS.read_text(encoding="utf-8")
    version = re.search(r"highest glibc symbol version it needs is `(GLIBC_[0-9.]+)`", text)
    policy = re.search(r"meets `manylinux_(\d+)_(\d+)_x86_64`", text)
    assert version and policy, f"{PLATFORMS} names no highest GLIBC_ version or no manylinux policy"
    return glibc_version(version[1]), (int(policy[1]), int(policy[2]))
