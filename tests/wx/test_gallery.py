"""The gallery's screenshot walk: it drives every form with real pointer and key input and must photograph each."""
import os
import subprocess
import sys
from pathlib import Path

import wx

REPO = Path(__file__).resolve().parents[2]
PICTURES = {"dashboard.png", "image_panel.png", "image.png", "image_context_menu.png", "image_panel_assist.png"}


def pixels(image, left=0, width=None):
    """The RGB triples of a vertical strip of the image."""
    width = width or image.GetWidth()
    data = image.GetSubImage(wx.Rect(left, 0, width, image.GetHeight())).GetData()
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def test_walk_passes_its_checks_and_photographs_every_form(oxb, tmp_path):
    env = dict(os.environ, OXB_BUILD_DIR=str(Path(oxb.__file__).resolve().parent), NO_AT_BRIDGE="1")
    run = subprocess.run([sys.executable, str(REPO / "examples" / "gallery.py"), "--screenshots", str(tmp_path)],
                         env=env, capture_output=True, text=True, timeout=180)
    # Exit status 0 also means every hook the walk provoked fired and its override did its work.
    assert run.returncode == 0, run.stdout + run.stderr

    written = [Path(line) for line in run.stdout.splitlines() if line.endswith(".png")]
    assert {path.name for path in written} == PICTURES
    assert all(path.parent == tmp_path for path in written)
    images = {path.name: wx.Image(str(path)) for path in written}
    assert all(image.IsOk() for image in images.values())

    # The alarm list, left of the grid, shows its sample alarms in red.
    red = [p for p in pixels(images["dashboard.png"], 0, 130) if p[0] > 200 and p[1] < 80 and p[2] < 80]
    assert len(red) > 100

    # Each grab shows the screen at that moment: the open menu is in the one picture and not the other.
    plain, menu = pixels(images["image.png"]), pixels(images["image_context_menu.png"])
    assert len(plain) == len(menu)
    assert sum(a != b for a, b in zip(plain, menu)) > 5000
