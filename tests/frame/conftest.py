"""Frame suite set-up: the recording stand-in wx first on sys.path, then the built module, imported once."""
import glob
import sys

import pytest

import frameutil
from frameutil import BUILD, STANDIN

if not glob.glob(str(BUILD / "oxb_wxctrls*.so")):
    pytest.exit(f"no built module in {BUILD} (run scripts/build)", returncode=3)
sys.path.insert(0, str(BUILD))
sys.path.insert(0, str(STANDIN))

import wx  # noqa: E402

if not wx.__file__.startswith(str(STANDIN)):
    pytest.exit(f"wx resolves to {wx.__file__}, not the stand-in", returncode=3)

import oxb_wxctrls  # noqa: E402

# What the import itself called in wx, before any test runs.
frameutil.IMPORT_CALLS = list(wx.calls)

from common import reference  # noqa: E402

# The same forms in plain Python, over the same stand-in, and what its import called in wx.
wx.reset()
frameutil.REFERENCE = reference.load()
frameutil.REFERENCE_IMPORT_CALLS = list(wx.calls)
wx.reset()


@pytest.fixture
def calls():
    wx.reset()
    yield wx.calls
    wx.reset()


@pytest.fixture
def parent():
    with wx.quiet():
        return wx.Frame(None)


@pytest.fixture
def marked(monkeypatch):
    """The module's `_` replaced by a recorded function that marks its argument."""
    monkeypatch.setattr(oxb_wxctrls, "_", wx.recorded("_", frameutil.mark))


@pytest.fixture
def panel(parent, calls):
    p = oxb_wxctrls.BigEventDashBoard(parent)
    wx.reset()
    return p
