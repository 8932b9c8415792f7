"""The kit's fitted widths on real wx: the forms' fixed-width controls show their widest values whole at the font in use, and again after the font changes."""
import json
import os
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
GTK_WARNING = "Negative content width"
# The widest values, and those the trial saw clipped ("1600" as "160", "137,145,118" as "137,145,11").
VALUES = {"ui_x": "9999", "ui_y": "1600", "ui_width": "9999", "ui_height": "1600", "ui_rgb": "137,145,118"}

# Run in a process of its own per case, so that what GTK prints is that form's alone: builds the
# form (the kit's, or the module's own), writes the values into the read-outs, and reports how
# much of each fixed-width control's text is on screen against the whole text drawn alone; then,
# for each font change asked for, does it and reports again.
CHILD = textwrap.dedent('''
    import ctypes, json, sys
    import wx
    import oxb_wxctrls, oxb_wxctrls_kit
    from gallery import screen_dc  # a grab of the screen as it is now, not as GTK first cached it

    source, name, values, changes = sys.argv[1], sys.argv[2], json.loads(sys.argv[3]), sys.argv[4:]
    app = wx.App(False)
    frame = wx.Frame(None, size=(1240, 500))
    form = getattr(oxb_wxctrls_kit if source == "kit" else oxb_wxctrls, name)(frame)
    texts = dict(values, m_button7="x")
    for attr, text in values.items():
        getattr(form, attr).ChangeValue(text)
    window = form if isinstance(form, wx.Frame) else frame
    if not isinstance(form, wx.Frame):
        frame.SetSizer(wx.BoxSizer(wx.VERTICAL))
        frame.GetSizer().Add(form, 1, wx.EXPAND)
        frame.Layout()
    frame.Show()
    window.Show()

    def settle():
        for _ in range(25):
            wx.MilliSleep(20)
            wx.Yield()

    def ink(bitmap):
        """The columns that hold text: dark pixels, well away from the light borders of this theme."""
        image = bitmap.ConvertToImage()
        columns = [x for x in range(image.GetWidth())
                   if any(max(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) < 110
                          for y in range(image.GetHeight()))]
        return columns[-1] - columns[0] + 1 if columns else 0

    def on_screen(control):
        rect = control.GetScreenRect()
        bitmap = wx.Bitmap(rect.width, rect.height)
        memory = wx.MemoryDC(bitmap)
        memory.Blit(0, 0, rect.width, rect.height, screen_dc(), rect.x, rect.y)
        memory.SelectObject(wx.NullBitmap)
        return bitmap

    def drawn_whole(control, text):
        extent = control.GetTextExtent(text)
        bitmap = wx.Bitmap(extent.width + 8, extent.height + 4)
        memory = wx.MemoryDC(bitmap)
        memory.SetBackground(wx.WHITE_BRUSH)
        memory.Clear()
        memory.SetFont(control.GetFont())
        memory.SetTextForeground(wx.BLACK)
        memory.DrawText(text, 4, 2)
        memory.SelectObject(wx.NullBitmap)
        return bitmap

    def report():
        settle()
        seen = {}
        for attr, text in texts.items():
            control = getattr(form, attr, None)
            if control is not None:
                seen[attr] = {"text": text, "shown": control.IsShownOnScreen(), "width": control.GetSize().width,
                              "points": control.GetFont().GetPointSize(),
                              "whole": ink(drawn_whole(control, text)), "seen": ink(on_screen(control))}
        return seen

    reports = [report()]
    for change in changes:
        if change == "system-font":
            # What a desktop's font setting does: GTK's default font changes under the running application.
            gtk, gobject = ctypes.CDLL("libgtk-3.so.0"), ctypes.CDLL("libgobject-2.0.so.0")
            gtk.gtk_settings_get_default.restype = ctypes.c_void_p
            gobject.g_object_set.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_void_p]
            gobject.g_object_set(gtk.gtk_settings_get_default(), b"gtk-font-name", b"Sans 15", None)
        elif change == "set-font":
            for attr in texts:
                if getattr(form, attr, None) is not None:
                    getattr(form, attr).SetFont(wx.Font(wx.FontInfo(17)))
        reports.append(report())
    print(json.dumps(reports))
    sys.stdout.flush()
    sys.stderr.flush()
''')


def measure(source, name, *changes):
    """([report per step], stderr) of the child for one form."""
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(
        [os.environ.get("OXB_BUILD_DIR", str(REPO / "build" / "py311")), str(REPO), str(REPO / "examples")]))
    result = subprocess.run([sys.executable, "-c", CHILD, source, name, json.dumps(VALUES), *changes], env=env,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stdout + result.stderr
    return json.loads(result.stdout.splitlines()[-1]), result.stderr


def clipped(report):
    """The controls whose text shows less than whole: a pixel or two either way is antialiasing."""
    return {attr for attr, seen in report.items() if not seen["seen"] >= seen["whole"] - 2 > 0}


@pytest.mark.parametrize("name", ["ImagePanel", "Image", "ImagePanelAssist"])
def test_the_kits_forms_show_the_widest_values_whole(name):
    (report,), stderr = measure("kit", name)
    assert set(VALUES) <= set(report)
    assert all(seen["shown"] for seen in report.values())
    assert clipped(report) == set(), report
    assert GTK_WARNING not in stderr


def test_the_modules_own_widths_clip_them_at_the_default_font():
    """The contrast that makes the widening worth having: the forms' own sizes are too narrow here."""
    (report,), stderr = measure("module", "ImagePanel")
    assert {"ui_x", "ui_y", "ui_width", "ui_height", "m_button7"} <= clipped(report), report
    assert GTK_WARNING in stderr


@pytest.mark.parametrize("change", ["system-font", "set-font"])
def test_after_the_font_changes_the_kit_widens_again(change):
    (before, after), _ = measure("kit", "Image", change)
    assert all(seen["points"] > before[attr]["points"] for attr, seen in after.items()), after
    assert clipped(after) == set(), after
    assert all(seen["width"] > before[attr]["width"] for attr, seen in after.items())
    # Without the kit the same change clips what the default font showed whole.
    (_, plain), _ = measure("module", "Image", change)
    assert "ui_rgb" in clipped(plain), plain
