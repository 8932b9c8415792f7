"""Fixtures of the real-wxPython suites: the built module, one wx.App, a fresh shown frame per test, pointer input, a recording `_`."""
import os
import sys
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(os.environ.get("OXB_BUILD_DIR") or REPO / "build" / "py311").resolve()
sys.path.insert(0, str(BUILD_DIR))
sys.path.insert(0, str(REPO / "tests"))  # the helpers both suites share, as `common`
sys.path.insert(0, str(REPO))  # the companion kit, pure Python, from the source tree

# Without a display wx cannot make a single window; skipping would hide a
# broken test set-up behind a green run.
if not os.environ.get("DISPLAY"):
    raise pytest.UsageError(
        "DISPLAY is not set: the real-wx suite needs an X server, e.g. "
        "`Xvfb :72 -screen 0 1024x768x24 &` and `export DISPLAY=:72`")

try:
    import wx
except ImportError as error:
    raise pytest.UsageError(
        f"{sys.executable} has no wxPython ({error}); run this suite with /usr/bin/python3 "
        "and python3-wxgtk4.0") from error

import helpers  # noqa: E402  (after the checks above, which explain a missing wx)


def pytest_report_header(config):
    return f"wxPython {wx.version()}; oxb_wxctrls from {BUILD_DIR}"


@pytest.fixture(scope="session")
def wx_app():
    app = wx.App(False)
    yield app
    for window in wx.GetTopLevelWindows():
        window.Destroy()
    helpers.flush()


@pytest.fixture(scope="session")
def oxb(wx_app):
    """The module under test, imported from the build directory and nowhere else."""
    try:
        import oxb_wxctrls
    except ModuleNotFoundError as error:
        if error.name != "oxb_wxctrls":
            raise
        pytest.fail(f"oxb_wxctrls is not built in {BUILD_DIR}: "
                    f"run `bash scripts/build /usr/bin/python3 {BUILD_DIR}`", pytrace=False)
    where = Path(oxb_wxctrls.__file__).resolve().parent
    assert where == BUILD_DIR, f"oxb_wxctrls imported from {where}, expected {BUILD_DIR}"
    return oxb_wxctrls


@pytest.fixture(scope="session")
def kit(oxb):
    """The companion kit, from the source tree, over the module under test."""
    import oxb_wxctrls_kit
    assert Path(oxb_wxctrls_kit.__file__).resolve().parent == REPO / "oxb_wxctrls_kit"
    return oxb_wxctrls_kit


@pytest.fixture(scope="session")
def reference(wx_app):
    """The reference: the same forms in plain Python, over real wxPython."""
    from common import reference as reference_forms
    return reference_forms.load()


@pytest.fixture
def frame(wx_app):
    """A fresh top-level frame, shown on screen and destroyed after the test."""
    window = wx.Frame(None, title="oxb_wxctrls test", pos=(20, 20), size=(640, 420))
    window.Show()
    assert helpers.wait_until(window.IsShownOnScreen), "the frame never appeared on screen"
    helpers.flush()
    yield window
    if window:
        window.Destroy()
    assert helpers.wait_until(lambda: not window), "the frame was not destroyed"


@pytest.fixture
def pointer(wx_app):
    return helpers.Pointer()


@pytest.fixture
def translations(oxb):
    """Rebinds oxb_wxctrls._ to a recording, marking stand-in for the test."""
    saved = oxb._
    recorder = helpers.Translations()
    oxb._ = recorder
    try:
        yield recorder
    finally:
        oxb._ = saved


@pytest.fixture(scope="session")
def forms_localedir(oxb, tmp_path_factory):
    """The build's English catalog laid out as pip installs it, for gettext.translation."""
    import shutil
    root = tmp_path_factory.mktemp("locale")
    (root / "en" / "LC_MESSAGES").mkdir(parents=True)
    shutil.copy(Path(oxb.__file__).resolve().parent / "po" / "oxb_wxctrls.mo", root / "en" / "LC_MESSAGES")
    return root


@pytest.fixture
def keep_translation(oxb):
    """Puts oxb_wxctrls._ back as it was after a test that switches language."""
    saved = oxb._
    yield
    oxb._ = saved
