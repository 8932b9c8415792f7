"""The kit's keyboard context menu for Image: the Menu key and Shift+F10 open ui_poup_menu at the pointer over the form, else beside the focused control."""
import pytest
import wx

from helpers import fill, flush, screen_point, wait_until

ROTATE_CW90 = [wx.WXK_DOWN, wx.WXK_DOWN, wx.WXK_RIGHT, wx.WXK_DOWN, wx.WXK_RETURN]
KEYS = [(wx.WXK_F10, wx.MOD_SHIFT), (wx.WXK_MENU, wx.MOD_NONE)]


@pytest.fixture
def picture(kit, frame):
    """A kit Image filling the frame, that records where its menu was asked to open and the item chosen."""

    class Recorded(kit.Image):
        def __init__(self, parent):
            self.opened, self.chosen = [], []
            super().__init__(parent)

        def PopupMenu(self, menu, pos):
            self.opened.append((menu, wx.Point(pos)))
            return super().PopupMenu(menu, pos)

        def on_rotation_cw90(self, event):
            self.chosen.append(event.GetId())

    return fill(frame, Recorded(frame))


def focus_on_picture(picture, pointer):
    # Keys go to the active window: a click on the picture makes the frame active, whatever
    # window earlier tests left on this display.
    pointer.click(picture.ui_image)
    picture.ui_image.SetFocus()
    assert wait_until(lambda: picture.GetTopLevelParent().IsActive() and wx.Window.FindFocus() is picture.ui_image)


def press(pointer, key, modifiers, then=()):
    pointer.play(lambda: pointer.sim.Char(key, modifiers), *[lambda: None] * 3,
                 *[pointer.key(k) for k in then], *[lambda: None] * 3)


@pytest.mark.parametrize("key, modifiers", KEYS, ids=["shift-f10", "menu-key"])
def test_the_key_opens_the_menu_at_the_pointer_and_an_item_reaches_its_hook(picture, pointer, key, modifiers):
    focus_on_picture(picture, pointer)
    spot = (picture.ui_image, (70, 50))
    pointer.move(spot)
    press(pointer, key, modifiers, ROTATE_CW90)
    assert wait_until(lambda: picture.chosen), picture.opened
    assert picture.opened == [(picture.ui_poup_menu, picture.ScreenToClient(screen_point(spot)))]
    assert picture.chosen == [picture.ui_rotation_cw90.GetId()]


@pytest.mark.parametrize("key, modifiers", KEYS, ids=["shift-f10", "menu-key"])
def test_with_the_pointer_elsewhere_the_menu_opens_beside_the_focused_control(picture, pointer, key, modifiers):
    # Beside the form, in the same frame: without a window manager, X gives the keys to the
    # window under the pointer, so the pointer stays in the frame.
    frame = picture.GetParent()
    other = wx.Panel(frame, size=(160, -1))
    frame.GetSizer().Add(other, 0, wx.EXPAND)
    frame.Layout()
    focus_on_picture(picture, pointer)
    picture.ui_width.SetFocus()
    assert wait_until(lambda: wx.Window.FindFocus() is picture.ui_width)
    pointer.move(other)
    assert not picture.GetScreenRect().Contains(wx.GetMousePosition())
    press(pointer, key, modifiers, [wx.WXK_ESCAPE])
    assert wait_until(lambda: picture.opened)
    below = picture.ScreenToClient(picture.ui_width.GetScreenRect().GetBottomLeft())
    assert picture.opened == [(picture.ui_poup_menu, below)]
    assert picture.chosen == []


def test_a_context_menu_event_from_the_mouse_goes_on_as_before(picture):
    """The keyboard route comes on top of the form's own: an event with a position is skipped."""
    event = wx.ContextMenuEvent(wx.wxEVT_CONTEXT_MENU, picture.GetId(), picture.ClientToScreen(wx.Point(3, 3)))
    event.SetEventObject(picture)
    picture.ProcessWindowEvent(event)
    flush()
    assert event.GetSkipped() and picture.opened == []


def test_a_right_press_on_the_form_still_opens_its_own_menu(picture, pointer):
    """The form's own right press (ImageOnContextMenu, beside the information strip) is untouched by the kit."""
    info = picture.ui_panel_info.GetRect()
    spot = (picture, (info.GetRight() + 40, info.GetTop() + 4))
    pointer.play(pointer.at(spot, 1), pointer.at(spot), pointer.press(wx.MOUSE_BTN_RIGHT),
                 *[lambda: None] * 3, *[pointer.key(k) for k in ROTATE_CW90], *[lambda: None] * 3)
    assert wait_until(lambda: picture.chosen)
    assert picture.opened == [(picture.ui_poup_menu, picture.ScreenToClient(screen_point(spot)))]
