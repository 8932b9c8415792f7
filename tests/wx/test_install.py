"""What the README's Debian install gives a user: the module, its types, the kit and the English catalog in a fresh venv, every program of the README and docs/ running and type-checked on them, and nothing left after an uninstall."""
import json
import os
import re
import shutil
import subprocess
import sys
import textwrap
import types
from pathlib import Path

import pytest
import wx

from common import reference
from helpers import Translations

REPO = Path(__file__).resolve().parents[2]
README = (REPO / "README.md").read_text(encoding="utf-8")
# Every page a user reads, by its path in the repository.
PAGES = {path: (REPO / path).read_text(encoding="utf-8")
         for path in ["README.md", *sorted(str(page.relative_to(REPO)) for page in (REPO / "docs").glob("*.md"))]}
KIT = REPO / "oxb_wxctrls_kit"
STUB = REPO / "oxb_wxctrls-stubs" / "__init__.pyi"
FORMS = list(reference.FORMS)
CJK = re.compile("[\u4e00-\u9fff]")


def catalog_entries():
    """po/en.po as {msgid: msgstr}, without the header entry."""
    text = (REPO / "po" / "en.po").read_text(encoding="utf-8")
    entries = dict(re.findall(r'^msgid "(.*)"\nmsgstr "(.*)"$', text, re.M))
    entries.pop("")
    return entries


def translated_texts(module, name, frame):
    """The texts one construction of a form hands to its module's `_`, in order."""
    saved, recorder = module._, Translations()
    module._ = recorder
    try:
        form = getattr(module, name)(frame)
    finally:
        module._ = saved
    if isinstance(form, wx.Frame):
        form.Destroy()
    return recorder.calls


def test_catalog_has_every_label_the_forms_translate_and_no_other(oxb, reference, frame):
    labels = []
    for name in FORMS:
        shown, wanted = translated_texts(oxb, name, frame), translated_texts(reference, name, frame)
        untranslated = [text for text in wanted if text not in shown]
        assert not untranslated, f"oxb_wxctrls.{name} does not pass {untranslated} through `_` (the reference does)"
        labels += shown
    entries = catalog_entries()
    assert set(entries) == set(labels), "po/en.po holds other labels than the forms translate: run " \
                                         "`/usr/bin/python3 tools/derive.py`"
    assert all(entries.values()), f"po/en.po has no English text for {[k for k, v in entries.items() if not v]}"


def test_the_build_compiles_the_catalog_gettext_reads(oxb):
    import gettext
    compiled = Path(oxb.__file__).resolve().parent / "po" / "oxb_wxctrls.mo"
    with open(compiled, "rb") as mo:
        catalog = gettext.GNUTranslations(mo)
    assert {msgid: catalog.gettext(msgid) for msgid in catalog_entries()} == catalog_entries()


# Run by the venv's interpreter. `forms NAME...`: build each named form in Chinese, then in English through the
# installed catalog, and report what the user sees. `example`: run a program read from stdin with a
# main loop that ends by itself, and report the forms it left on screen.
CHILD = textwrap.dedent('''
    import gettext, importlib.metadata, json, os, sys
    import wx, wx.grid
    import oxb_wxctrls
    sys.path[:0] = sys.argv.pop(1).split(os.pathsep)  # the suite's helpers: they import no oxb_wxctrls
    from helpers import shown_texts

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
            for name in sys.argv[2:]:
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
        exec(compile(source, "example", "exec"), {"__name__": "__main__"})
        report = {"module": oxb_wxctrls.__file__,
                  "forms": [[form_name(w), w.IsShownOnScreen(), shown_texts(w)]
                            for w in all_windows() if form_name(w)]}
    print(json.dumps(report))
''')


def readme_install_lines():
    """The commands of the README's Debian route, one per line, comments dropped."""
    section = re.search(r"^## Install\n(.*?)^## ", README, re.M | re.S)[1]
    block = re.search(r"^```sh\n(.*?)^```", section, re.M | re.S)[1]
    return [line.split("  #")[0].strip() for line in block.splitlines() if line.strip()]


def tree(root):
    return sorted(str(path.relative_to(root)) for path in root.rglob("*") if "__pycache__" not in path.parts)


@pytest.fixture(scope="module")
def installed(tmp_path_factory):
    """The README's Debian route, line by line, in a clone of the working tree with a private HOME."""
    root = tmp_path_factory.mktemp("install")
    home, tmp = root / "home", root / "tmp"
    home.mkdir()
    tmp.mkdir()
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "OXB_BUILD_DIR")}
    # Only what this machine has: no index, no links from the local pip configuration.
    env.update(HOME=str(home), TMPDIR=str(tmp), PIP_CONFIG_FILE=os.devnull,
               PIP_DISABLE_PIP_VERSION_CHECK="1", PIP_NO_INPUT="1", GIT_CONFIG_NOSYSTEM="1",
               GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@t", GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@t")
    # A clone of what is in the working tree now, committed, so that git can tell what a build leaves.
    clone = root / "clone"
    shutil.copytree(REPO, clone, ignore=shutil.ignore_patterns(".git", "build", "out", "__pycache__", ".mesonpy*"))
    for command in (["git", "init", "-q"], ["git", "add", "-A"], ["git", "commit", "-qm", "clone"]):
        subprocess.run(command, cwd=clone, env=env, check=True, timeout=60)
    venv = home / "oxb-venv"
    venv_tree = None
    for line in readme_install_lines():
        if "pip install" in line:
            venv_tree = tree(venv)
        done = subprocess.run(["bash", "-c", line], cwd=clone, env=env, capture_output=True, text=True, timeout=280)
        assert done.returncode == 0, f"{line}\n{done.stdout}{done.stderr}"
    assert venv_tree is not None, "the README's Debian route has no pip install line"
    child = root / "child.py"
    child.write_text(CHILD)
    elsewhere = root / "elsewhere"
    elsewhere.mkdir()
    site = Path(subprocess.check_output([str(venv / "bin" / "python"), "-c",
                                         "import sysconfig; print(sysconfig.get_path('platlib'))"],
                                        env=env, text=True).strip())

    def run(*args, stdin=None):
        helpers = os.pathsep.join([str(REPO / "tests" / "wx"), str(REPO / "tests")])
        result = subprocess.run([str(venv / "bin" / "python"), str(child), helpers, *args], cwd=elsewhere, env=env,
                                input=stdin, capture_output=True, text=True, timeout=120)
        assert result.returncode == 0, result.stdout + result.stderr
        report = json.loads(result.stdout.splitlines()[-1])
        assert Path(report["module"]).parent == site, "imported from elsewhere than the venv"
        return report

    return types.SimpleNamespace(site=site, run=run, env=env, venv=venv, clone=clone, home=home,
                                 venv_tree=venv_tree, elsewhere=elsewhere)


def test_the_readme_names_debians_interpreter():
    lines = readme_install_lines()
    assert any(line.startswith("/usr/bin/python3 -m venv --system-site-packages") for line in lines), lines


def test_pip_installs_the_module_its_types_and_the_catalog_and_leaves_the_clone_clean(installed):
    site = installed.site
    added = sorted(set(tree(installed.venv)) - set(installed.venv_tree))
    prefix = str(site.relative_to(installed.venv)) + "/"
    ours = [path[len(prefix):] for path in added if path.startswith(prefix) and "dist-info" not in path]
    assert ours == sorted([
        "oxb_wxctrls-locale", "oxb_wxctrls-locale/LINGUAS", "oxb_wxctrls-locale/en",
        "oxb_wxctrls-locale/en/LC_MESSAGES", "oxb_wxctrls-locale/en/LC_MESSAGES/oxb_wxctrls.mo",
        "oxb_wxctrls-stubs", "oxb_wxctrls-stubs/__init__.pyi",
        "oxb_wxctrls_kit", *(f"oxb_wxctrls_kit/{path.name}" for path in KIT.iterdir() if path.name != "__pycache__"),
        next(path for path in ours if path.startswith("oxb_wxctrls.cpython-") and path.endswith(".so"))])
    assert (site / "oxb_wxctrls-stubs" / "__init__.pyi").read_bytes() == STUB.read_bytes()
    for path in KIT.iterdir():
        if path.is_file():
            assert (site / "oxb_wxctrls_kit" / path.name).read_bytes() == path.read_bytes(), path.name
    left = subprocess.run(["git", "status", "--porcelain", "--ignored"], cwd=installed.clone,
                          capture_output=True, text=True, check=True).stdout
    assert left == "", f"the build left files in the clone:\n{left}"


def test_a_build_without_meson_python_says_what_to_install(installed, tmp_path):
    """A venv that cannot see Debian's meson-python, as one made by another python3 on PATH."""
    bare = tmp_path / "bare"
    subprocess.run([sys.executable, "-m", "venv", str(bare)], check=True, env=installed.env, timeout=120)
    pip = subprocess.run([str(bare / "bin" / "pip"), "install", "--no-build-isolation", "--no-index", "."],
                         cwd=installed.clone, env=installed.env, capture_output=True, text=True, timeout=120)
    assert pip.returncode != 0
    assert "oxb_wxctrls is built by meson-python, which" in pip.stderr + pip.stdout
    assert "apt-get install python3-mesonpy" in pip.stderr + pip.stdout
    assert "/usr/bin/python3 -m venv --system-site-packages" in pip.stderr + pip.stdout


def test_the_installed_module_builds_every_form_in_chinese_and_in_english(installed):
    run = installed.run
    report = run("forms", *FORMS)
    assert report["version"] == re.search(r"version: '([^']+)'", (REPO / "meson.build").read_text())[1]
    english = catalog_entries()
    for name in FORMS:
        chinese = report["zh"][name]
        assert any(CJK.search(text) for text in chinese), name
        # a text the catalog has is shown in English, any other as it is
        assert report["en"][name] == [english.get(text, text) for text in chinese], name
        assert not any(CJK.search(text) for text in report["en"][name]), name


def blocks(language, pages=PAGES):
    """[(page, source)] of every fenced block of a language in the pages a user reads."""
    return [(page, block) for page, text in pages.items()
            for block in re.findall(rf"^```{language}\n(.*?)^```", text, re.M | re.S)]


def programs():
    """The pages' Python programs that open a window: each runs with a main loop that ends by itself."""
    return [(page, source) for page, source in blocks("python") if "app.MainLoop()" in source]


FORM_USED = re.compile(r"oxb_wxctrls(?:_kit)?\.([A-Z]\w+)")


def program_id(program):
    page, source = program
    return f"{Path(page).stem}-{FORM_USED.search(source)[1]}"


def test_every_code_block_of_the_pages_is_run_by_the_tests():
    """Each block is a program run below, or a command line this file or another test runs, or its output."""
    run_elsewhere = {
        "bash scripts/test": "the test run itself",
        "bash scripts/bench": "scripts/bench, by hand: about 7 minutes",
        "bash scripts/gallery": "tests/wx/test_gallery.py, with --screenshots",
        "python3.12 -m pip install .": "not here: it fetches meson-python from a package index",
        "CXX=clang++ bash scripts/build /usr/bin/python3 build/": "scripts/test, as build/py311-clang and "
                                                               "build/py311-libcxx",
        "/usr/bin/python3 -m pip wheel . ": "tests/build/test_pip_wheel.py, into a directory of its own",
    }
    for page, source in blocks("python"):
        assert "app.MainLoop()" in source or source in [program for program, _ in traceback_programs()], page
    for page, source in blocks("sh"):
        for line in source.splitlines():
            command = line.split("  #")[0].strip()
            assert (command in readme_install_lines() + type_check_lines("mypy") + type_check_lines("pyright")
                    or any(command.startswith(known) for known in run_elsewhere)), (page, command)
    assert [source for _, source in blocks("text")] == [output for _, output in traceback_programs()]
    assert [page for page, _ in blocks("json")] == ["docs/typing.md"]
    fenced = sum(len(re.findall(r"^```\w", text, re.M)) for text in PAGES.values())
    assert fenced == sum(len(blocks(language)) for language in ("python", "sh", "text", "json"))


@pytest.mark.parametrize("program", programs(), ids=program_id)
def test_page_program_runs_on_the_installed_module(installed, program):
    page, source = program
    forms = installed.run("example", stdin=source)["forms"]
    wanted = FORM_USED.search(source)[1]
    shown = [texts for name, on_screen, texts in forms if name == wanted and on_screen]
    assert shown, f"the program shows no {wanted}: {forms}"
    translated = "gettext.translation" in source and 'use_language("zh"' not in source
    assert all(bool(CJK.search(" ".join(texts))) != translated for texts in shown)


def traceback_programs():
    """(program, the traceback it prints) of docs/tracebacks.md."""
    text = PAGES["docs/tracebacks.md"]
    return [(program, output) for program, output in
            re.findall(r"^```python\n(.*?)^```\n\n```text\n(.*?)^```", text, re.M | re.S)]


def test_the_traceback_page_shows_what_the_installed_module_prints(installed):
    (program, output), = traceback_programs()
    path = installed.elsewhere / "example.py"
    path.write_text(program)
    done = subprocess.run([str(installed.venv / "bin" / "python"), path.name], cwd=installed.elsewhere,
                          env=installed.env, capture_output=True, text=True, timeout=120)
    assert done.returncode == 1
    printed = done.stderr[done.stderr.index("Traceback"):].replace(str(path), path.name)
    assert printed == output


def type_check_lines(checker):
    """The command lines docs/typing.md gives under its heading for a checker."""
    section = re.search(rf"^## {checker}\n(.*?)(?=^## |\Z)", PAGES["docs/typing.md"], re.M | re.S)[1]
    return [line.split("  #")[0].strip() for _, block in blocks("sh", {"": section}) for line in block.splitlines()
            if line.strip()]


# Each line marked `# mistake: CHECKER...` must be reported by each checker named, at its line, and
# nothing else anywhere.
MISTAKES = textwrap.dedent('''
    import wx
    from typing_extensions import override

    import oxb_wxctrls
    import oxb_wxctrls_kit


    class Settings(oxb_wxctrls.ImagePanelAssist):
        @override
        def on_close(self, event: wx.MouseEvent) -> None:  # mistake: mypy pyright
            event.Skip()


    class Viewer(oxb_wxctrls_kit.Image):
        @override
        def on_rotate_cw90(self, event: wx.CommandEvent) -> None:  # mistake: pyright
            event.Skip()

        @override
        def on_zoom_none(self, event: wx.MouseEvent) -> None:  # mistake: mypy pyright
            event.Skip()

        @override
        def on_mouse_motion(self, event):
            self.ui_x.SetValeu(str(event.GetX()))  # mistake: mypy pyright
            event.Skip()

        def on_rotation_180(self, event):  # mistake: pyright
            event.Skip()


    app = wx.App()
    frame = wx.Frame(None)
    picture = oxb_wxctrls.Image(frame, pos=(5, 5), size=(300, 200))
    picture.PopupMenu(picture.ui_popup_menu)  # mistake: mypy pyright
    picture.ui_x.SetReadOut("640")  # mistake: mypy pyright
    Settings(frame, title="settings")  # mistake: mypy pyright
    oxb_wxctrls._ = 5  # mistake: mypy
    oxb_wxctrls.BigEventDashBoard(frame, pos=wx.Point(5, 5), size=wx.Size(300, 200))
    Viewer(frame, size=(300, 200))
''')


def marked(checker):
    return [number for number, line in enumerate(MISTAKES.splitlines(), 1)
            if "# mistake:" in line and checker in line.split("# mistake:")[1].split()]


def mypy(installed, source, name):
    path = installed.elsewhere / name
    path.write_text(source)
    command = type_check_lines("mypy")[-1].replace("app.py", str(path))
    done = subprocess.run(["bash", "-c", command], cwd=installed.elsewhere, env=installed.env,
                          capture_output=True, text=True, timeout=280)
    errors = re.findall(rf"^(?:.*/)?{re.escape(name)}:(\d+): error: (.*)$", done.stdout, re.M)
    return done, [(int(line), text) for line, text in errors]


@pytest.fixture(scope="module")
def pyright(installed):
    """Runs docs/typing.md's pyright line, with its configuration file, on a source; (result, [(line, text)])."""
    installer = subprocess.run(["bash", str(REPO / "scripts" / "pyright"), "--version"], capture_output=True,
                               text=True, timeout=280)
    assert installer.returncode == 0, installer.stdout + installer.stderr
    (_, config), = blocks("json", {"": PAGES["docs/typing.md"]})
    (installed.elsewhere / "pyrightconfig.json").write_text(config)
    (line,) = type_check_lines("pyright")
    assert line.startswith("pyright "), line

    def check(source, name):
        path = installed.elsewhere / name
        path.write_text(source)
        command = f"bash {REPO / 'scripts' / 'pyright'} " + line[len("pyright "):].replace("app.py", path.name)
        done = subprocess.run(["bash", "-c", command], cwd=installed.elsewhere, env=installed.env,
                              capture_output=True, text=True, timeout=280)
        errors = re.findall(rf"^\s*(?:.*/)?{re.escape(name)}:(\d+):\d+ - error: (.*)$", done.stdout, re.M)
        return done, [(int(number), text) for number, text in errors]

    return check


def test_mypy_finds_the_types_and_with_the_docs_link_wxs_too(installed):
    # Before the link: wx's own files are skipped, yet the module's types are found.
    done, errors = mypy(installed, MISTAKES, "before_link.py")
    assert 'library stub for module named "oxb_wxctrls"' not in done.stdout, done.stdout
    assert 'library stub for module named "oxb_wxctrls_kit"' not in done.stdout, done.stdout
    reported = [line for line, _ in errors]
    assert {marked("mypy")[-2], marked("mypy")[-1]} <= set(reported), done.stdout

    link, check = type_check_lines("mypy")
    assert check.startswith("~/oxb-venv/bin/python -m mypy --check-untyped-defs"), check
    made = subprocess.run(["bash", "-c", link], env=installed.env, capture_output=True, text=True, timeout=60)
    assert made.returncode == 0, made.stderr
    done, errors = mypy(installed, MISTAKES, "mistakes.py")
    assert [line for line, _ in errors] == marked("mypy"), done.stdout
    texts = dict(errors)
    close, zoom, typo, menu, read_out, title, translate = marked("mypy")
    assert 'incompatible with supertype "ImagePanelAssist"' in texts[close]
    assert 'incompatible with supertype "Image"' in texts[zoom]
    assert '"TextCtrl" has no attribute "SetValeu"' in texts[typo]
    assert '"Image" has no attribute "ui_popup_menu"; maybe "ui_poup_menu"?' in texts[menu]
    assert '"TextCtrl" has no attribute "SetReadOut"' in texts[read_out]
    assert 'Unexpected keyword argument "title"' in texts[title]
    assert 'variable has type "Callable[[str], str]"' in texts[translate]


def test_pyright_with_the_docs_setting_catches_the_misspelled_hook_and_the_rest(installed, pyright):
    done, errors = pyright(MISTAKES, "mistakes.py")
    assert sorted({line for line, _ in errors}) == marked("pyright"), done.stdout
    texts = {line: text for line, text in errors}
    misspelled, implicit = marked("pyright")[1], marked("pyright")[4]
    assert 'Method "on_rotate_cw90" is marked as override, but no base method of same name is present' in texts[misspelled]
    assert 'is not marked as override but is overriding' in texts[implicit] and "on_rotation_180" in texts[implicit]


def test_the_kit_reports_the_misspelled_hook_when_the_class_is_made(installed):
    strict = 'import warnings, oxb_wxctrls_kit\nwarnings.simplefilter("error", oxb_wxctrls_kit.HookWarning)\n'
    classes = strict + MISTAKES[:MISTAKES.index("\napp = wx.App()")]
    done = subprocess.run([str(installed.venv / "bin" / "python"), "-c", classes], cwd=installed.elsewhere,
                          env=installed.env, capture_output=True, text=True, timeout=120)
    assert done.returncode == 1
    assert ("oxb_wxctrls_kit.hooks.HookWarning: Viewer.on_rotate_cw90 overrides no hook of Image, so nothing "
            "calls it: did you mean on_rotation_cw90?") in done.stderr


@pytest.mark.parametrize("program", programs(), ids=program_id)
def test_page_program_passes_mypy_and_pyright(installed, pyright, program):
    _, source = program
    done, errors = mypy(installed, source, "example.py")
    assert done.returncode == 0 and not errors, done.stdout + done.stderr
    done, errors = pyright(source, "example.py")
    assert done.returncode == 0 and not errors, done.stdout + done.stderr


def test_the_example_application_passes_mypy_and_pyright(installed, pyright):
    source = (REPO / "examples" / "viewer.py").read_text(encoding="utf-8")
    done, errors = mypy(installed, source, "viewer.py")
    assert done.returncode == 0 and not errors, done.stdout + done.stderr
    done, errors = pyright(source, "viewer.py")
    assert done.returncode == 0 and not errors, done.stdout + done.stderr


def test_the_installed_kit_passes_mypy_and_pyright(installed, pyright):
    """Typed inline: what a checker reads of the kit is checked as the user's code is."""
    kit = installed.site / "oxb_wxctrls_kit"
    done = subprocess.run([str(installed.venv / "bin" / "python"), "-m", "mypy", "--check-untyped-defs", "-p",
                           "oxb_wxctrls_kit"], cwd=installed.elsewhere, env=installed.env,
                          capture_output=True, text=True, timeout=280)
    assert done.returncode == 0, done.stdout + done.stderr
    done = subprocess.run(["bash", str(REPO / "scripts" / "pyright"), "--pythonpath",
                           str(installed.venv / "bin" / "python"), str(kit)], cwd=installed.elsewhere,
                          env=installed.env, capture_output=True, text=True, timeout=280)
    assert done.returncode == 0, done.stdout + done.stderr


def test_pip_uninstall_leaves_nothing_behind(installed):
    """Last in this file: it takes the module out of the venv the tests above share."""
    pip = subprocess.run([str(installed.venv / "bin" / "pip"), "uninstall", "-y", "oxb_wxctrls"],
                         env=installed.env, capture_output=True, text=True, timeout=120)
    assert pip.returncode == 0, pip.stdout + pip.stderr
    left = sorted(set(tree(installed.venv)) - set(installed.venv_tree))
    assert left in ([], [str((installed.site / "wx-stubs").relative_to(installed.venv))]), left
