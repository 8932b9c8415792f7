"""The two sides of every comparison — the compiled module and the plain-Python forms — loaded, built and described alike."""
import importlib
import importlib.util
import os
import sys

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(BENCH_DIR), "tests"))
from common.reference import FORMS, MODULE_NAME as PLAIN_NAME, REFERENCE_DIR, REFERENCE_FILE  # noqa: E402,F401

SIDES = ("module", "plain")
MODULE_NAME = {"module": "oxb_wxctrls", "plain": PLAIN_NAME}


def load(side, path):
    """Imports one side from `path` (the build directory, or where plain_forms lives) and nowhere else."""
    sys.path.insert(0, path)
    try:
        mod = importlib.import_module(MODULE_NAME[side])
    finally:
        sys.path.remove(path)
    where = os.path.dirname(os.path.abspath(mod.__file__))
    if where != os.path.abspath(path):
        raise SystemExit(f"{MODULE_NAME[side]} came from {where}, not {path}")
    return mod


def load_copy(path):
    """A second, separate module object made from the plain forms in `path`."""
    spec = importlib.util.spec_from_file_location(PLAIN_NAME + "_copy", os.path.join(path, PLAIN_NAME + ".py"))
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def app_and_parent():
    """A wx.App and a shown frame to build the forms in, as an application has."""
    import wx
    app = wx.App(False)
    frame = wx.Frame(None, title="bench", pos=(0, 0), size=(900, 600))
    frame.Show()
    wx.Yield()
    return app, frame


def build_and_destroy(cls, parent):
    """One construction and its teardown. A top-level window is only deleted when wx next
    handles pending deletes, hence the Yield; panels get it too so both kinds leave no
    pending X events behind."""
    import wx
    form = cls(parent)
    form.Destroy()
    wx.Yield()
