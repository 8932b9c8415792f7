"""The README's recipes on real wx: controls widened to their text on GTK 3, and the context menu from the keyboard."""
import json
import os
import re
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest
import wx

from helpers import flush, wait_until

REPO = Path(__file__).resolve().parents[2]
README = (REPO / "README.md").read_text(encoding="utf-8")
GTK_WARNING = "Negative content width"


def readme_block(heading):
    """The first Python block under a README heading, exactly as printed."""
    section = re.search(rf"^## {re.escape(heading)}\n(.*?)(?=^## |\Z)", README, re.M | re.S)
    assert section, f"README has no section {heading!r}"
    return re.search(r"^```python\n(.*?)^```", section[1], re.M | re.S)[1]


def definitions(block):
    """A README program up to the point where it makes its own wx.App."""
    return block[:block.index("\napp = wx.App()")]


WIDENING = readme_block("Fixed sizes on GTK 3")
KEYBOARD = readme_block("The context menu from the keyboard")

# Run in a process of its own per form, so that what GTK prints is that form's alone: builds the
# form (the recipe's class, or the module's own), writes the widest values into the read-outs,
# and reports how wide each fixed-width control is against what GTK needs for its text.
CHILD = textwrap.dedent('''
    import json, sys
    import wx
    import oxb_wxctrls

    recipe, name, shot = sys.argv[1:]
    namespace = {"__name__": "recipe"}
    exec(compile(recipe, "README recipe", "exec"), namespace)
    app = wx.App(False)
    frame = wx.Frame(None, size=(900, 500))
    cls = namespace.get(sys.stdin.readline().strip() + name) or getattr(oxb_wxctrls, name)
    form = cls(frame)
    widest = namespace["WIDEST"]
    for attr, text in widest.items():
        control = getattr(form, attr, None)
        if isinstance(control, wx.TextCtrl):
            control.ChangeValue(text)
    window = form if isinstance(form, wx.Frame) else frame
    if not isinstance(form, wx.Frame):
        frame.SetSizer(wx.BoxSizer(wx.VERTICAL))
        frame.GetSizer().Add(form, 1, wx.EXPAND)
        frame.Layout()
    frame.Show()
    window.Show()
    for _ in range(20):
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
        memory.Blit(0, 0, rect.width, rect.height, wx.ScreenDC(), rect.x, rect.y)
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

    report = {}
    for attr, text in widest.items():
        control = getattr(form, attr, None)
        if control is not None:
            report[attr] = {"text": text, "shown": control.IsShownOnScreen(), "width": control.GetSize().width,
                            "whole": ink(drawn_whole(control, text)), "seen": ink(on_screen(control))}
    if shot:
        rect = window.GetScreenRect()
        bitmap = wx.Bitmap(rect.width, rect.height)
        memory = wx.MemoryDC(bitmap)
        memory.Blit(0, 0, rect.width, rect.height, wx.ScreenDC(), rect.x, rect.y)
        memory.SelectObject(wx.NullBitmap)
        bitmap.SaveFile(shot, wx.BITMAP_TYPE_PNG)
    print(json.dumps(report))
    sys.stdout.flush()
    sys.stderr.flush()
''')


def measure(tmp_path, name, roomy):
    """(report, stderr) of the child for one form, with or without the recipe."""
    shot = tmp_path / f"{name}-{'roomy' if roomy else 'plain'}.png"
    env = dict(os.environ, PYTHONPATH=os.environ.get("OXB_BUILD_DIR", str(REPO / "build" / "py311")))
    result = subprocess.run([sys.executable, "-c", CHILD, definitions(WIDENING), name, str(shot)], env=env,
                            input="Roomy\n" if roomy else "\n", capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stdout + result.stderr
    return json.loads(result.stdout.splitlines()[-1]), result.stderr


@pytest.mark.parametrize("name", ["ImagePanel", "Image", "ImagePanelAssist"])
def test_the_widening_recipe_shows_the_widest_values_whole(tmp_path, name):
    report, stderr = measure(tmp_path, name, roomy=True)
    assert {attr for attr, text in report.items() if text["text"].startswith(("9", "2"))} >= {
        "ui_x", "ui_y", "ui_width", "ui_height", "ui_rgb"}
    for attr, seen in report.items():
        assert seen["shown"], attr
        # A pixel or two either way is antialiasing; a clipped character is several.
        assert seen["seen"] >= seen["whole"] - 2 > 0, f"{attr} clips {seen['text']!r}: {seen}"
    assert GTK_WARNING not in stderr


def test_without_the_recipe_this_toolkit_clips_them(tmp_path):
    """The contrast that makes the recipe worth having: the forms' own sizes are too narrow here."""
    report, stderr = measure(tmp_path, "ImagePanel", roomy=False)
    clipped = {attr for attr, seen in report.items() if seen["seen"] < seen["whole"] - 2}
    assert {"ui_x", "ui_y", "ui_width", "ui_height", "m_button7"} <= clipped, report
    assert GTK_WARNING in stderr


@pytest.fixture
def KeyboardImage(oxb):
    namespace = {"__name__": "recipe"}
    exec(compile(definitions(KEYBOARD), "README recipe", "exec"), namespace)
    return namespace["KeyboardImage"]


ROTATE_CW90 = [wx.WXK_DOWN, wx.WXK_DOWN, wx.WXK_RIGHT, wx.WXK_DOWN, wx.WXK_RETURN]


@pytest.mark.parametrize("key, modifiers", [(wx.WXK_F10, wx.MOD_SHIFT), (wx.WXK_MENU, wx.MOD_NONE)],
                         ids=["shift-f10", "menu-key"])
def test_the_keyboard_opens_the_context_menu_and_an_item_reaches_its_hook(KeyboardImage, frame, pointer,
                                                                         key, modifiers):
    chosen, asked = [], []

    class Recorded(KeyboardImage):
        def on_context_menu_key(self, event):
            asked.append(event.GetPosition())
            super().on_context_menu_key(event)

        def on_rotation_cw90(self, event):
            chosen.append(event.GetId())

    picture = Recorded(frame)
    frame.SetSizer(wx.BoxSizer(wx.VERTICAL))
    frame.GetSizer().Add(picture, 1, wx.EXPAND)
    frame.Layout()
    opened = []
    picture.Bind(wx.EVT_MENU_OPEN, lambda event: (opened.append(event.GetMenu()), event.Skip()))
    flush()
    # Keys go to the active window: a click on the picture makes the frame active, whatever
    # window earlier tests left on this display.
    pointer.click(picture.ui_image)
    picture.ui_image.SetFocus()
    assert wait_until(lambda: frame.IsActive() and wx.Window.FindFocus() is picture.ui_image)
    pointer.play(lambda: pointer.sim.Char(key, modifiers), *[lambda: None] * 3,
                 *[pointer.key(k) for k in ROTATE_CW90], *[lambda: None] * 3)
    assert wait_until(lambda: chosen), (asked, opened, wx.Window.FindFocus(), frame.IsActive())
    assert asked == [wx.DefaultPosition] and picture.ui_poup_menu in opened
    assert chosen == [picture.ui_rotation_cw90.GetId()]


def test_a_context_menu_event_from_the_mouse_goes_on_as_before(KeyboardImage, frame):
    """The keyboard route comes on top of the form's own: an event with a position is skipped."""
    picture = KeyboardImage(frame)
    popped = []
    picture.PopupMenu = lambda *args: popped.append(args) or True
    event = wx.ContextMenuEvent(wx.wxEVT_CONTEXT_MENU, picture.GetId(), picture.ClientToScreen(wx.Point(3, 3)))
    event.SetEventObject(picture)
    picture.ProcessWindowEvent(event)
    assert event.GetSkipped() and popped == []
