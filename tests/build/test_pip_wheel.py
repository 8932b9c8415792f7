"""The wheel `pip wheel .` makes here: what it holds and nothing else, a tag that says which interpreter and
platform it is for, an extension that links as the project's builds do and meets the manylinux policy
docs/platforms.md names, the user's build settings (warnings stay warnings), and a module that works from
where the wheel is unpacked."""
import email.parser
import gettext
import json
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import textwrap
import types
import zipfile
from pathlib import Path

import pytest

import elf

REPO = Path(__file__).resolve().parents[2]
KIT = REPO / "oxb_wxctrls_kit"
VERSION = re.search(r"version: '([^']+)'", (REPO / "meson.build").read_text())[1]
INTERPRETER = f"cp{sys.version_info[0]}{sys.version_info[1]}"
PLATFORM = sysconfig.get_platform().replace("-", "_").replace(".", "_")
EXTENSION = "oxb_wxctrls" + sysconfig.get_config_var("EXT_SUFFIX")


@pytest.fixture(scope="module")
def wheel(tmp_path_factory):
    """The wheel of a copy of the working tree, as README's Debian route would build it, with Meson's
    build directory kept outside the tree to read its settings."""
    root = tmp_path_factory.mktemp("wheel")
    tree, dist, builddir = root / "tree", root / "dist", root / "builddir"
    shutil.copytree(REPO, tree, ignore=shutil.ignore_patterns(".git", "build", "out", "__pycache__", ".mesonpy*"))
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "CXX", "CXXFLAGS", "LDFLAGS")}
    env.update(HOME=str(root), PIP_CONFIG_FILE=os.devnull, PIP_DISABLE_PIP_VERSION_CHECK="1", PIP_NO_INPUT="1")
    done = subprocess.run([sys.executable, "-m", "pip", "wheel", ".", "--no-build-isolation", "--no-deps",
                           "--no-index", "-w", str(dist), "--config-settings", f"builddir={builddir}"],
                          cwd=tree, env=env, capture_output=True, text=True, timeout=280)
    assert done.returncode == 0, done.stdout + done.stderr
    made = sorted(dist.glob("*.whl"))
    assert len(made) == 1, made
    with zipfile.ZipFile(made[0]) as archive:
        names = archive.namelist()
        unpacked = root / "unpacked"
        archive.extractall(unpacked)
    return types.SimpleNamespace(path=made[0], names=names, unpacked=unpacked, builddir=builddir)


def test_the_wheel_holds_the_module_its_types_the_kit_and_the_catalog_and_nothing_else(wheel):
    info = f"oxb_wxctrls-{VERSION}.dist-info"
    assert sorted(wheel.names) == sorted([
        EXTENSION,
        "oxb_wxctrls-stubs/__init__.pyi",
        *(f"oxb_wxctrls_kit/{path.name}" for path in KIT.iterdir() if path.is_file()),
        "oxb_wxctrls-locale/LINGUAS", "oxb_wxctrls-locale/en/LC_MESSAGES/oxb_wxctrls.mo",
        f"{info}/METADATA", f"{info}/WHEEL", f"{info}/RECORD"])
    for name in wheel.names:
        if name.startswith(("oxb_wxctrls-stubs/", "oxb_wxctrls_kit/")):
            assert (wheel.unpacked / name).read_bytes() == (REPO / name).read_bytes(), name
    with open(wheel.unpacked / "oxb_wxctrls-locale/en/LC_MESSAGES/oxb_wxctrls.mo", "rb") as mo:
        catalog = gettext.GNUTranslations(mo)
    entries = dict(re.findall(r'^msgid "(.+)"\nmsgstr "(.*)"$', (REPO / "po" / "en.po").read_text(encoding="utf-8"), re.M))
    assert entries and {msgid: catalog.gettext(msgid) for msgid in entries} == entries


def test_the_tag_names_the_interpreter_and_the_platform_the_extension_is_built_for(wheel):
    """linux_x86_64 claims only the architecture, which the extension's ELF header shows; a manylinux
    tag would claim a glibc policy, which `auditwheel repair` checks and stamps."""
    tag = f"{INTERPRETER}-{INTERPRETER}-{PLATFORM}"
    assert wheel.path.name == f"oxb_wxctrls-{VERSION}-{tag}.whl"
    fields = email.parser.Parser().parsestr((wheel.unpacked / f"oxb_wxctrls-{VERSION}.dist-info" / "WHEEL").read_text())
    assert (fields.get_all("Tag"), fields["Root-Is-Purelib"]) == ([tag], "false")
    assert PLATFORM.startswith("linux_")
    assert elf.linked(wheel.unpacked / EXTENSION).machine == elf.MACHINES[PLATFORM[len("linux_"):]]


def test_the_extension_links_as_the_builds_do_and_meets_the_manylinux_policy_docs_name(wheel):
    linked = elf.linked(wheel.unpacked / EXTENSION)
    assert linked.exported == elf.ENTRIES
    assert "libc.so.6" in linked.needed and linked.needed <= elf.GLIBC_LIBRARIES, sorted(linked.needed)
    assert elf.runtime_left_outside(linked) == []
    claimed, policy = elf.claimed_glibc()
    assert elf.highest_glibc(linked) <= policy


def test_a_users_build_keeps_warnings_as_warnings(wheel):
    options = {o["name"]: o["value"] for o in
               json.loads((wheel.builddir / "meson-info" / "intro-buildoptions.json").read_text())}
    assert (options["werror"], options["warning_level"], options["buildtype"]) == (False, "2", "release")


# Run from the unpacked wheel, over the tests' recording wx: import the module and build every form as
# the reference does, printing where the module came from and whether each form made the same wx calls.
CHILD = textwrap.dedent('''
    import json, sys
    unpacked, tests = sys.argv[1:3]
    sys.path[:0] = [unpacked, tests + "/standin", tests]
    import wx
    import oxb_wxctrls
    from common import reference
    plain = reference.load()
    with wx.quiet():
        parent = wx.Frame(None)
    same = {}
    for name in reference.FORMS:
        made = []
        for module in (oxb_wxctrls, plain):
            wx.reset()
            getattr(module, name)(parent)
            made.append([(c.func, len(c.args), list(c.kwargs)) for c in wx.calls])
        same[name] = made[0] == made[1] and len(made[0]) > 0
    print(json.dumps({"module": oxb_wxctrls.__file__, "same": same}))
''')


def test_the_unpacked_module_builds_every_form_as_the_reference_does(wheel, tmp_path):
    done = subprocess.run([sys.executable, "-I", "-c", CHILD, str(wheel.unpacked), str(REPO / "tests")],
                          cwd=tmp_path, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    report = json.loads(done.stdout.splitlines()[-1])
    assert Path(report["module"]) == wheel.unpacked / EXTENSION
    assert report["same"] and all(report["same"].values()), report["same"]
