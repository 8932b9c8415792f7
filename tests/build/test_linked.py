"""What every build of the module is made with and links against: the toolchains of the matrix, warnings
as errors, the two entries and nothing else exported, the C++ runtime inside and only glibc outside, and
the highest glibc symbol version against what docs/platforms.md says of it."""
import re

import elf

TOOLCHAINS = {("gcc", "libstdc++", "ld.bfd"), ("clang", "libstdc++", "ld.bfd"), ("clang", "libc++", "ld.lld")}


def test_the_builds_cover_gcc_clang_and_llvm_all_the_way(builds):
    made = {(b.compiler, b.runtime, b.linker) for b in builds}
    assert TOOLCHAINS <= made, f"no build with {sorted(TOOLCHAINS - made)}: `bash scripts/test` makes one of each"


def test_the_module_is_made_by_the_toolchain_it_was_configured_with(build):
    """What the shared object itself shows: clang and lld write their names into .comment (GCC's is
    there in any case, from the C runtime's start files), and libc++ keeps its names in std::__1."""
    linked = build.linked
    assert ("clang version" in linked.comment) == (build.compiler == "clang"), linked.comment
    assert bool(re.search(r"Linker: .*\bLLD\b", linked.comment)) == (build.linker == "ld.lld"), linked.comment
    assert linked.symbols, f"{build}: the module has no symbol table to tell its runtime by"
    libcxx = any(name.startswith("_ZNSt3__1") for name in linked.symbols)
    assert libcxx == (build.runtime == "libc++")


def test_every_project_build_makes_warnings_errors_at_the_project_level_or_above(build):
    """A build that succeeded with these settings compiled without a single warning: at the project's
    level 2 (-Wall -Wextra), and the clang builds at level 3, which adds -Wpedantic."""
    assert build.options["werror"] is True
    assert build.options["warning_level"] == ("3" if build.compiler == "clang" else "2")


def test_the_module_exports_its_two_entries_and_nothing_else(build):
    assert build.linked.exported == elf.ENTRIES


def test_the_cxx_runtime_is_inside_and_only_glibc_outside(build):
    linked = build.linked
    assert "libc.so.6" in linked.needed
    assert linked.needed <= elf.GLIBC_LIBRARIES, f"{build} needs {sorted(linked.needed - elf.GLIBC_LIBRARIES)}"
    assert elf.runtime_left_outside(linked) == []


def test_libstdcxx_builds_leave_its_verbose_terminate_handler_out(libstdcxx_build):
    """module/module.cpp's own terminate handler keeps libstdc++'s verbose one, and the demangler it
    calls, out of the link."""
    names = libstdcxx_build.linked.symbols
    assert not [name for name in names if "verbose_terminate_handler" in name or name == "__cxa_demangle"]


def test_the_highest_glibc_version_is_the_one_docs_platforms_md_names(builds):
    claimed, policy = elf.claimed_glibc()
    highest = {str(b): elf.highest_glibc(b.linked) for b in builds}
    assert set(highest.values()) == {claimed}, highest
    assert policy == claimed, "the manylinux policy named is not the one that glibc version gives"
