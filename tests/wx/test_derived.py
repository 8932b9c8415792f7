"""The files tools/derive.py writes from the forms' reference are what it gives now, and the tool says which are not."""
import difflib
import shutil
import subprocess
import sys
from pathlib import Path

import pytest
import wx
import wx.grid

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tools"))
import derive  # noqa: E402

DERIVED = derive.derived()


@pytest.mark.parametrize("path", DERIVED)
def test_derived_file_is_what_the_reference_gives(path):
    held = derive.read(path)
    if held != DERIVED[path]:
        diff = difflib.unified_diff(held.splitlines(), DERIVED[path].splitlines(), path, "derived", lineterm="", n=1)
        pytest.fail(f"{path} is out of date: run `{derive.COMMAND}`\n" + "\n".join(list(diff)[:40]), pytrace=False)


def test_every_event_class_is_wxs_and_every_binder_too():
    for binder, event in derive.EVENT_CLASSES.items():
        assert isinstance(eval(binder, {"wx": wx}), wx.PyEventBinder), binder
        assert issubclass(eval(event, {"wx": wx}), wx.Event), event


def run_tool(root, *args):
    return subprocess.run(["/usr/bin/python3", str(root / "tools" / "derive.py"), *args], capture_output=True,
                          text=True, timeout=120)


def test_a_changed_label_makes_the_check_name_what_to_regenerate_and_what_to_translate(tmp_path):
    for part in ["tools", "tests/common", "tests/reference", "po", "docs", "oxb_wxctrls-stubs", "examples",
                 "tests/standin/wx"]:
        shutil.copytree(REPO / part, tmp_path / part, ignore=shutil.ignore_patterns("__pycache__", "*.png"))
    shutil.copy(REPO / "README.md", tmp_path / "README.md")
    reference = tmp_path / "tests" / "reference" / "plain_forms.py"
    reference.write_text(reference.read_text(encoding="utf-8").replace('_(u"级别")', '_(u"等级")'), encoding="utf-8")

    check = run_tool(tmp_path, "--check")
    assert check.returncode == 1, check.stdout + check.stderr
    assert check.stdout.splitlines() == [f"{derive.TEMPLATE}: out of date", f"{derive.CATALOG}: out of date",
                                         f"{derive.CATALOG}: no English text yet for '等级'"], check.stdout
    written = run_tool(tmp_path)
    assert written.returncode == 0 and f"{derive.CATALOG}: written" in written.stdout, written.stdout + written.stderr
    catalog = (tmp_path / derive.CATALOG).read_text(encoding="utf-8")
    assert 'msgid "等级"\nmsgstr ""' in catalog and 'msgid "级别"' not in catalog
    again = run_tool(tmp_path, "--check")
    assert again.returncode == 1 and again.stdout.splitlines() == [f"{derive.CATALOG}: no English text yet for '等级'"]
