"""Shared pieces of the frame suite: paths, the class registry, traceback entries, child interpreters."""
import json
import os
import pathlib
import subprocess
import sys
import textwrap

ROOT = pathlib.Path(__file__).resolve().parents[2]
STANDIN = ROOT / "tests" / "standin"
_ver = "%d%d" % sys.version_info[:2]
BUILD = pathlib.Path(os.environ.get("OXB_BUILD_DIR", ROOT / "build" / f"py{_ver}"))
VCHECK_BUILD = pathlib.Path(os.environ.get("OXB_VCHECK_BUILD_DIR", ROOT / "build" / "py312-vcheck"))

PANEL_PARAMS = ("self", "parent", "id", "pos", "size", "style", "name")
FRAME_PARAMS = ("self", "parent")

# class: (base attribute of wx, constructor parameters, constructor locals, methods in namespace order)
REGISTRY = {
    "BigEventDashBoard": ("Panel", PANEL_PARAMS, ("bSizer46", "ui_list_alarmChoices"), [
        "__init__", "__del__", "on_show_error_detail"]),
    "ImagePanel": ("Panel", PANEL_PARAMS,
                   ("bSizer1", "ui_sizer_assist", "ui_zoom_modeChoices", "ui_angleChoices", "bSizer2"), [
        "__init__", "__del__", "on_close_assist_bar", "on_change_zoom_mode", "on_change_rotation",
        "on_show_middle_lines", "on_show_following_lines", "on_save_image", "on_load_image",
        "on_start_dragging", "on_mouse_motion", "on_mouse_wheel", "on_mouse_wheel_scroll"]),
    "Image": ("Panel", PANEL_PARAMS, ("bSizer1", "ui_sizer_assist", "bSizer2"), [
        "__init__", "__del__", "on_start_dragging", "on_mouse_motion", "on_mouse_wheel",
        "on_mouse_right_down", "on_mouse_wheel_scroll", "on_zoom_fit_page", "on_zoom_fit_width",
        "on_zoom_fit_height", "on_zoom_none", "on_rotation_none", "on_rotation_cw90", "on_rotation_180",
        "on_rotation_ccw90", "on_load_image", "on_save_current_view", "on_save_grayscale",
        "on_show_middle_lines", "on_hide_middle_lines", "on_show_following_lines",
        "on_hide_following_lines", "ImageOnContextMenu"]),
    "ImagePanelAssist": ("Frame", FRAME_PARAMS,
                         ("bSizer7", "fgSizer2", "ui_zoom_modeChoices", "ui_angleChoices", "fgSizer1",
                          "bSizer8", "fgSizer3"), [
        "__init__", "__del__", "on_close", "on_change_zoom_mode", "on_change_rotation",
        "on_show_middle_lines", "on_select_line_color", "on_load_image", "on_save_image"]),
}
NOT_HOOKS = {"__init__", "__del__", "ImageOnContextMenu"}
METHODS = [(cls, name) for cls, row in REGISTRY.items() for name in row[3]]
HOOKS = [(cls, name) for cls, name in METHODS if name not in NOT_HOOKS]

# Module-level statement lines: the header, then the imports and the binding of _.
LINE_IMPORT = {"wx": 2, "wx.xrc": 3, "wx.grid": 4, "gettext": 5}
LINE_GETTEXT_BINDING = 6

IMPORT_CALLS = None  # set by conftest: the wx calls the import made


class Event:
    """An event object: counts Skip calls and returns `result` from them."""

    def __init__(self, result=None, raises=None):
        self.skips = 0
        self.result = result
        self.raises = raises

    def Skip(self):
        self.skips += 1
        if self.raises is not None:
            raise self.raises
        return self.result


def entries(tb):
    """The module's traceback entries as (name, line), outermost first."""
    out = []
    while tb is not None:
        code = tb.tb_frame.f_code
        if code.co_filename == "wxctrls":
            out.append((code.co_name, tb.tb_lineno))
        tb = tb.tb_next
    return out


def frames(tb):
    """Every traceback entry as (file, name, line), outermost first."""
    out = []
    while tb is not None:
        code = tb.tb_frame.f_code
        out.append((code.co_filename, code.co_name, tb.tb_lineno))
        tb = tb.tb_next
    return out


_PRELUDE = '''
import json, sys
sys.path[:0] = {path!r}
def entries(tb):
    out = []
    while tb is not None:
        if tb.tb_frame.f_code.co_filename == "wxctrls":
            out.append([tb.tb_frame.f_code.co_name, tb.tb_lineno])
        tb = tb.tb_next
    return out
def failure(e):
    return {{"type": type(e).__name__, "msg": str(e), "entries": entries(e.__traceback__)}}
def emit(result):
    print(json.dumps(result))
'''


def run_child(code, *, build=None, standin=True, flags=()):
    """Run code in a fresh interpreter (no site, no environment); return what it emit()s."""
    path = ([str(STANDIN)] if standin else []) + [str(build or BUILD)]
    src = _PRELUDE.format(path=path) + textwrap.dedent(code)
    proc = subprocess.run([sys.executable, "-I", "-S", *flags, "-c", src],
                          capture_output=True, text=True, timeout=60)
    assert proc.returncode == 0, proc.stderr
    lines = proc.stdout.strip().splitlines()
    assert lines, "child emitted nothing; stderr:\n" + proc.stderr
    return json.loads(lines[-1])


def describe(calls, labels):
    """Render records as comparable tuples (func, target, args, kwargs).

    Objects in `labels` (id -> text) become that text, an object made by an
    earlier record becomes "#n" (its 1-based record number), constants become
    "wx.NAME" or their or-expression, event binders "wx.EVT_...", bound
    methods "bound Class.method", bools "True"/"False"; strings, numbers and
    lists are kept as they are.
    """
    made = {}

    def d(x):
        if id(x) in labels:
            return labels[id(x)]
        if id(x) in made:
            return made[id(x)]
        if isinstance(x, bool):
            return str(x)
        if type(x).__name__ == "Flag":
            return "wx." + x.expr
        if type(x).__name__ == "PyEventBinder":
            return "wx." + x.name
        if hasattr(x, "__self__") and hasattr(x, "__func__"):
            return "bound " + x.__func__.__qualname__ + " of " + d(x.__self__)
        if isinstance(x, list):
            return [d(i) for i in x]
        if x is None or isinstance(x, (int, float, str)):
            return x
        return "<unknown %s>" % type(x).__name__

    out = []
    for n, c in enumerate(calls, 1):
        if c.target is not None and c.result is c.target:
            made[id(c.target)] = "#%d" % n
        target = None if c.target is None else d(c.target)
        out.append((c.func, target, tuple(d(a) for a in c.args), {k: d(v) for k, v in c.kwargs.items()}))
    return out
