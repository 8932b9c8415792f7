"""What `pip install .` gives a user: the module, its stub and the English catalog in a fresh venv, and the README's examples running on them."""
import json
import os
import re
import shutil
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest
import wx

from common import reference

REPO = Path(__file__).resolve().parents[2]
FORMS = list(reference.FORMS)
CJK = re.compile("[\u4e00-\u9fff]")


def catalog_entries():
    """po/en.po as {msgid: msgstr}, without the header entry."""
    text = (REPO / "po" / "en.po").read_text(encoding="utf-8")
    entries = dict(re.findall(r'^msgid "(.*)"\nmsgstr "(.*)"$', text, re.M))
    entries.pop("")
    return entries


def test_catalog_has_every_label_the_forms_translate_and_no_other(oxb, frame, translations):
    for name in FORMS:
        form = getattr(oxb, name)(frame)
        if isinstance(form, wx.Frame):
            form.Destroy()
    entries = catalog_entries()
    assert set(entries) == set(translations.calls)
    assert all(entries.values()), "every label has an English text"


def test_the_build_compiles_the_catalog_gettext_reads(oxb):
    import gettext
    compiled = Path(oxb.__file__).resolve().parent / "po" / "oxb_wxctrls.mo"
    with open(compiled, "rb") as mo:
        catalog = gettext.GNUTranslations(mo)
    assert {msgid: catalog.gettext(msgid) for msgid in catalog_entries()} == catalog_entries()


# Run by the venv's interpreter. `forms`: build each form in Chinese, then in English through the
# installed catalog, and report what the user sees. `example`: run a program read from stdin with a
# main loop that ends by itself, and report the forms it left on screen.
CHILD = textwrap.dedent('''
    import gettext, importlib.metadata, json, os, sys
    import wx, wx.grid
    import oxb_wxctrls

    def shown_texts(form):
        texts = [form.GetTitle()] if isinstance(form, wx.TopLevelWindow) else []
        def walk(window):
            for child in window.GetChildren():
                if isinstance(child, wx.Choice):
                    texts.extend(child.GetItems())
                elif isinstance(child, wx.grid.Grid):
                    texts.extend(child.GetColLabelValue(col) for col in range(child.GetNumberCols()))
                elif isinstance(child, (wx.StaticText, wx.Button, wx.CheckBox)):
                    texts.append(child.GetLabel())
                walk(child)
        def walk_menu(menu):
            for item in menu.GetMenuItems():
                if not item.IsSeparator():
                    texts.append(item.GetItemLabelText())
                if item.GetSubMenu():
                    walk_menu(item.GetSubMenu())
        walk(form)
        if getattr(form, "ui_poup_menu", None):
            walk_menu(form.ui_poup_menu)
        return [text for text in texts if text]

    def form_name(window):
        return next((c.__name__ for c in type(window).__mro__ if c.__module__ == "oxb_wxctrls"), None)

    def all_windows():
        pending = list(wx.GetTopLevelWindows())
        while pending:
            window = pending.pop(0)
            yield window
            pending.extend(window.GetChildren())

    if sys.argv[1] == "forms":
        app = wx.App(False)
        frame = wx.Frame(None)
        frame.Show()
        locale_dir = os.path.join(os.path.dirname(oxb_wxctrls.__file__), "oxb_wxctrls-locale")
        english = gettext.translation("oxb_wxctrls", locale_dir, languages=["en"])
        report = {"module": oxb_wxctrls.__file__, "version": importlib.metadata.version("oxb_wxctrls")}
        for language, translate in (("zh", gettext.gettext), ("en", english.gettext)):
            oxb_wxctrls._ = translate
            report[language] = {}
            for name in ("BigEventDashBoard", "ImagePanel", "Image", "ImagePanelAssist"):
                form = getattr(oxb_wxctrls, name)(frame)
                report[language][name] = shown_texts(form)
                form.Destroy()
    else:
        source = sys.stdin.read()
        loop = wx.App.MainLoop
        def brief_loop(app):
            wx.CallLater(600, app.ExitMainLoop)
            return loop(app)
        wx.App.MainLoop = brief_loop
        exec(compile(source, "README example", "exec"), {"__name__": "__main__"})
        report = {"module": oxb_wxctrls.__file__,
                  "forms": [[form_name(w), w.IsShownOnScreen(), shown_texts(w)]
                            for w in all_windows() if form_name(w)]}
    print(json.dumps(report))
''')


@pytest.fixture(scope="module")
def installed(tmp_path_factory):
    """A venv on this interpreter with oxb_wxctrls pip-installed from a copy of the working tree."""
    root = tmp_path_factory.mktemp("install")
    # A copy, since meson-python writes its native file and build directory into the source tree.
    source = root / "src"
    shutil.copytree(REPO, source, ignore=shutil.ignore_patterns(".git", "build", "out", "__pycache__", ".mesonpy*"))
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "OXB_BUILD_DIR")}
    # Only what this machine has: no index, no links from the local pip configuration.
    env.update(PIP_CONFIG_FILE=os.devnull, PIP_DISABLE_PIP_VERSION_CHECK="1", PIP_NO_INPUT="1")
    venv = root / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True, env=env, timeout=120)
    pip = subprocess.run([str(venv / "bin" / "pip"), "install", "--no-build-isolation", "--no-index", "."],
                         cwd=source, env=env, capture_output=True, text=True, timeout=280)
    assert pip.returncode == 0, pip.stdout + pip.stderr
    child = root / "child.py"
    child.write_text(CHILD)
    elsewhere = root / "elsewhere"
    elsewhere.mkdir()
    site = Path(subprocess.check_output([str(venv / "bin" / "python"), "-c",
                                         "import sysconfig; print(sysconfig.get_path('platlib'))"],
                                        env=env, text=True).strip())

    def run(*args, stdin=None):
        result = subprocess.run([str(venv / "bin" / "python"), str(child), *args], cwd=elsewhere, env=env,
                                input=stdin, capture_output=True, text=True, timeout=120)
        assert result.returncode == 0, result.stdout + result.stderr
        report = json.loads(result.stdout.splitlines()[-1])
        assert Path(report["module"]).parent == site, "imported from elsewhere than the venv"
        return report

    return site, run


def test_pip_installs_the_module_its_stub_and_the_catalog_into_site_packages(installed):
    site, _ = installed
    modules = list(site.glob("oxb_wxctrls.cpython-*.so"))
    assert len(modules) == 1
    assert (site / "oxb_wxctrls.pyi").read_bytes() == (REPO / "oxb_wxctrls.pyi").read_bytes()
    assert (site / "oxb_wxctrls-locale" / "en" / "LC_MESSAGES" / "oxb_wxctrls.mo").is_file()


def test_the_installed_module_builds_every_form_in_chinese_and_in_english(installed):
    _, run = installed
    report = run("forms")
    assert report["version"] == re.search(r"version: '([^']+)'", (REPO / "meson.build").read_text())[1]
    english = catalog_entries()
    for name in FORMS:
        chinese = report["zh"][name]
        assert any(CJK.search(text) for text in chinese), name
        assert report["en"][name] == [english[text] for text in chinese], name
        assert not any(CJK.search(text) for text in report["en"][name]), name


def readme_examples():
    readme = (REPO / "README.md").read_text(encoding="utf-8")
    return [block for block in re.findall(r"^```python\n(.*?)^```", readme, re.M | re.S) if "app.MainLoop()" in block]


@pytest.mark.parametrize("source", readme_examples(), ids=lambda source: re.search(r"oxb_wxctrls\.([A-Z]\w+)", source)[1])
def test_readme_example_runs_on_the_installed_module(installed, source):
    _, run = installed
    forms = run("example", stdin=source)["forms"]
    wanted = re.search(r"oxb_wxctrls\.([A-Z]\w+)", source)[1]
    shown = [texts for name, on_screen, texts in forms if name == wanted and on_screen]
    assert shown, f"the example shows no {wanted}: {forms}"
    translated = "gettext.translation" in source
    assert all(bool(CJK.search(" ".join(texts))) != translated for texts in shown)
