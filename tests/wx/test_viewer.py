"""examples/viewer.py, an application written on the kit, driven as its user drives it: the viewer's menu, the tool window, the dashboard a worker thread feeds, and a language switch that keeps all of it."""
import sys
from pathlib import Path

import pytest
import wx

from helpers import wait_until

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "examples"))

# In the context menu: 图像旋转 (the second entry), its first item, then one down: 顺时针90°.
ROTATE_CW90 = [wx.WXK_DOWN, wx.WXK_DOWN, wx.WXK_RIGHT, wx.WXK_DOWN, wx.WXK_RETURN]
ROTATE_180 = [wx.WXK_DOWN, wx.WXK_DOWN, wx.WXK_RIGHT, wx.WXK_DOWN, wx.WXK_DOWN, wx.WXK_RETURN]


@pytest.fixture
def main(kit, forms_localedir, keep_translation):
    import viewer
    window = viewer.Main(localedir=forms_localedir, period=0.05)
    window.SetPosition((20, 20))
    window.Show()
    assert wait_until(window.IsShownOnScreen)
    yield window
    if window:
        window.Close()
        assert wait_until(lambda: not window)
    assert wait_until(lambda: not window.worker.is_alive())


def menu_choice(pointer, viewer, keys):
    """A right press on the picture, then keys in the menu that opens."""
    spot = (viewer.ui_image, (60, 40))
    pointer.play(pointer.at(spot, 1), pointer.at(spot), pointer.press(wx.MOUSE_BTN_RIGHT), *[lambda: None] * 3,
                 *[pointer.key(key) for key in keys], *[lambda: None] * 3)


def test_the_viewer_follows_its_menu_and_its_tool_window(main, pointer):
    viewer = main.viewer
    pointer.move((viewer.ui_image, (30, 20)))
    assert wait_until(lambda: viewer.ui_x.GetValue() != "" and viewer.ui_rgb.GetValue() != "")
    menu_choice(pointer, viewer, ROTATE_CW90)
    assert wait_until(lambda: viewer.turn == 90)
    assert (viewer.ui_width.GetValue(), viewer.ui_height.GetValue()) == ("200", "320")

    pointer.click(main.tools_button)
    assert wait_until(lambda: main.tools is not None and main.tools.IsShownOnScreen())
    tools = main.tools
    assert tools.ui_angle.GetSelection() == 1 and tools.ui_width.GetValue() == "200"
    # Keys go to the window under the pointer: over the tool window, into its zoom choice.
    pointer.click(tools.ui_checkbox_follow_lines)
    tools.ui_zoom_mode.SetFocus()
    pointer.play(pointer.key(wx.WXK_DOWN), lambda: None, lambda: None)
    assert wait_until(lambda: viewer.zoom == "width")


def test_a_language_switch_keeps_the_state_the_bindings_and_the_feed(main, pointer):
    viewer, events = main.viewer, main.events
    menu_choice(pointer, viewer, ROTATE_CW90)
    assert wait_until(lambda: viewer.turn == 90)
    tools = main.open_tools()
    tools.ui_zoom_mode.SetSelection(2)
    tools.on_change_zoom_mode(wx.CommandEvent())
    assert wait_until(lambda: events.ui_grid_error_history.GetNumberRows() >= 3)

    pointer.click((main.language_buttons["en"], (8, main.language_buttons["en"].GetSize().height // 2)))
    assert wait_until(lambda: tools.GetTitle() == "ImagePanel assistant")
    assert viewer.ui_poup_menu.FindItemByPosition(0).GetItemLabel() == "Zoom"
    assert events.ui_grid_error_history.GetColLabelValue(0) == "Level"
    assert [main.notebook.GetPageText(page) for page in range(2)] == ["Viewer", "Events"]
    assert main.tools_button.GetLabel() == "Tool window"
    # Nothing was rebuilt: the same windows, in the state the user left them.
    assert main.viewer is viewer and main.tools is tools and tools.IsShown()
    assert (viewer.turn, viewer.zoom) == (90, "height")
    assert tools.ui_zoom_mode.GetStringSelection() == "Fit height" and tools.ui_angle.GetSelection() == 1
    assert viewer.ui_width.GetValue() == "200"
    assert main.GetStatusBar().GetStatusText() == "zoom: height, rotated 90°"
    rows = events.ui_grid_error_history.GetNumberRows()
    assert wait_until(lambda: events.ui_grid_error_history.GetNumberRows() > rows), "the feed stopped"

    menu_choice(pointer, viewer, ROTATE_180)
    assert wait_until(lambda: viewer.turn == 180)
    main.notebook.SetSelection(1)
    grid = events.ui_grid_error_history
    cell = grid.CellToRect(0, 2)
    pointer.double_click((grid.GetGridWindow(), cell.GetTopLeft() + wx.Point(10, cell.height // 2)))
    assert wait_until(lambda: main.GetStatusBar().GetStatusText() == "错误: 事件 1")
