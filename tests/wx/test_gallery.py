"""The gallery's screenshot walk: it drives every form with real pointer and key input, in Chinese and then in English, and must photograph each."""
import os
import subprocess
import sys
from pathlib import Path

import wx

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "examples"))
import gallery  # noqa: E402

LANGUAGES = ["zh", "en"]
# The pictures of the walk through the forms with pages of their own, then one of each other panel form.
SHOTS = ["dashboard", "image_panel", "image", "image_context_menu", "image_panel_assist"] + [
    gallery.shot_stem(name) for name in gallery.plain_forms()]


def pixels(image, left=0, width=None):
    """The RGB triples of a vertical strip of the image."""
    width = width or image.GetWidth()
    data = image.GetSubImage(wx.Rect(left, 0, width, image.GetHeight())).GetData()
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def differing(a, b):
    """How many pixels two pictures of the same size differ in."""
    assert a.GetSize() == b.GetSize()
    return sum(p != q for p, q in zip(pixels(a), pixels(b)))


def test_walk_passes_its_checks_and_photographs_every_form_in_both_languages(oxb, tmp_path):
    env = dict(os.environ, OXB_BUILD_DIR=str(Path(oxb.__file__).resolve().parent), NO_AT_BRIDGE="1")
    run = subprocess.run([sys.executable, str(REPO / "examples" / "gallery.py"), "--screenshots", str(tmp_path)],
                         env=env, capture_output=True, text=True, timeout=300)
    # Exit status 0 also means every hook the walk provoked fired and its override did its work, and
    # that after each switch of language the forms showed that language's labels and kept their settings.
    assert run.returncode == 0, run.stdout + run.stderr

    written = [Path(line) for line in run.stdout.splitlines() if line.endswith(".png")]
    assert [path.name for path in written] == [f"{shot}-{lang}.png" for lang in LANGUAGES for shot in SHOTS]
    assert all(path.parent == tmp_path for path in written)
    images = {path.stem: wx.Image(str(path)) for path in written}
    assert all(image.IsOk() for image in images.values())

    for lang in LANGUAGES:
        # The alarm list, left of the grid, shows its sample alarms in red.
        red = [p for p in pixels(images[f"dashboard-{lang}"], 0, 130) if p[0] > 200 and p[1] < 80 and p[2] < 80]
        assert len(red) > 100, lang
        # Each grab shows the screen at that moment: the open menu is in the one picture and not the other.
        assert differing(images[f"image-{lang}"], images[f"image_context_menu-{lang}"]) > 5000, lang

    # The same form after the switch: its labels read otherwise.
    for form in ["dashboard", "image_panel", "image"]:
        assert differing(images[f"{form}-zh"], images[f"{form}-en"]) > 500, form
