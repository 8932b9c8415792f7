"""Image in real wxPython: its layout filling the panel, fields that refuse typing, the context menu and its mouse
and menu hooks under real input (its window, sizer and menu trees and texts, held to the reference:
test_layout.py)."""
import math
import sys

import pytest
import wx

from common import reference
from helpers import (EventWitness, TracebackEntry, build, flush, hooks_of, is_within, mouse_event, post, process,
                     recording_subclass, traceback_entries, wait_until, window_at)

BOUND = reference.bindings("Image")
MENU_ITEM = reference.menu_items("Image")  # attribute -> (its menu's attribute, label)

# Menu items in binding order: attribute, label, hook.
MENU_ITEMS = [(item, MENU_ITEM[item][1], hook) for _, _, hook, item in BOUND if item]
LABEL = {attr: label for attr, label, _ in MENU_ITEMS}
HOOK = {attr: hook for attr, _, hook in MENU_ITEMS}

# The popup from top to bottom: a submenu (attribute, label, its items), a plain item, or None for a separator.
MENU_TREE = reference.menu_tree("Image", "ui_poup_menu")
MENU_OF = {attr: menu for attr, (menu, _) in MENU_ITEM.items()}

# Window, binder, hook of the mouse bindings on the panel's children, in binding order.
BINDINGS = [(window, getattr(wx, binder), hook) for window, binder, hook, item in BOUND
            if item is None and window != "self"]
MOUSE_HOOKS = list(dict.fromkeys(hook for _, _, hook in BINDINGS))


@pytest.fixture
def Image(oxb):
    return oxb.Image


def recorded(panel_class, log, frame):
    return build(frame, recording_subclass(panel_class, log))


def calls(log, *, motion=False):
    """(hook, source) per call; pointer moves on the way to a target are dropped unless motion."""
    return [(c.hook, c.source) for c in log if motion or c.hook != "on_mouse_motion"]


def menu_tree(panel):
    """The popup as the user meets it, each entry named by the instance attribute that holds it."""
    names = {id(value): name for name, value in vars(panel).items()}
    tree = []
    for item in panel.ui_poup_menu.GetMenuItems():
        if item.IsSeparator():
            tree.append(None)
        elif item.GetSubMenu() is None:
            tree.append((names.get(id(item)), item.GetItemLabel()))
        else:
            sub = item.GetSubMenu()
            tree.append((names.get(id(sub)), item.GetItemLabel(),
                         [(names.get(id(i)), i.GetItemLabel()) for i in sub.GetMenuItems()]))
    return tree


def keys_to_choose(attr):
    """Keys that walk the open popup to an item and choose it (separators are skipped by the menu)."""
    entries = [entry for entry in MENU_TREE if entry is not None]
    for place, entry in enumerate(entries):
        if entry == attr:
            return [wx.WXK_DOWN] * (place + 1) + [wx.WXK_RETURN]
        if isinstance(entry, tuple) and attr in entry[2]:
            return ([wx.WXK_DOWN] * (place + 1) + [wx.WXK_RIGHT]
                    + [wx.WXK_DOWN] * entry[2].index(attr) + [wx.WXK_RETURN])
    raise KeyError(attr)


class Popups:
    """Stands in front of the panel's PopupMenu: notes each call, then (when show) opens the real
    menu and types keys into it, Escape once they run out, so a test never stays in the menu."""

    open_ms = 250
    key_ms = 100

    def __init__(self, panel, pointer, show=True):
        self.calls, self.opened, self.keys = [], [], []
        self.showing = False
        real = panel.PopupMenu

        def popup(*args, **kwargs):
            self.calls.append((args, kwargs))
            if not show:
                return True
            keys = list(self.keys)

            def type_next():
                if self.showing:
                    pointer.sim.Char(keys.pop(0) if keys else wx.WXK_ESCAPE)
                    wx.CallLater(self.key_ms, type_next)

            self.showing = True
            wx.CallLater(self.open_ms, type_next)
            try:
                return real(*args, **kwargs)
            finally:
                self.showing = False

        panel.PopupMenu = popup
        panel.Bind(wx.EVT_MENU_OPEN, self._opened)
        self.panel = panel

    def _opened(self, event):
        if event.GetMenu() is self.panel.ui_poup_menu:
            self.opened.append((menu_tree(self.panel), [i.GetId() for i in all_items(self.panel)]))
        event.Skip()

    def right_press(self, pointer, target):
        """A real right press at target; returns once the menu (if any) is closed again."""
        steps = math.ceil((self.open_ms + self.key_ms * (len(self.keys) + 2)) / pointer.step_ms)
        pointer.play(pointer.at(target, 1), pointer.at(target), pointer.press(wx.MOUSE_BTN_RIGHT),
                     *[lambda: None] * steps)
        assert wait_until(lambda: not self.showing), "the popup menu did not close"


def all_items(panel):
    return [getattr(panel, attr) for attr, _, _ in MENU_ITEMS]


def uncovered_points(panel):
    """Points of the panel that no child covers: in the strip's border and right of the strip."""
    strip = panel.ui_panel_info.GetRect()
    return {"border above the strip": (strip.x + 10, 2),
            "border left of the strip": (2, strip.y + strip.height // 2),
            "right of the strip": (strip.right + 60, strip.y + strip.height // 2)}


# --- what the panel shows -------------------------------------------------------------

@pytest.mark.parametrize("size", [(640, 420), (900, 300)], ids=["640x420", "900x300"])
def test_layout_fills_the_panel(Image, frame, size):
    frame.SetClientSize(size)
    panel = build(frame, Image)
    client = panel.GetClientSize()
    assert client == frame.GetClientSize()
    strip, image = panel.ui_panel_info.GetRect(), panel.ui_image.GetRect()
    vbar, hbar = panel.ui_scroll_bar_vertical.GetRect(), panel.ui_scroll_bar_horizontal.GetRect()
    # The strip keeps its fitted size inside a border of 5; the image row has no border.
    assert (strip.x, strip.y, strip.GetSize()) == (5, 5, panel.ui_panel_info.GetSizer().GetMinSize())
    assert strip.width < client.width - 10
    assert (image.x, image.y) == (0, strip.y + strip.height + 5)
    assert (vbar.x, vbar.y, vbar.height) == (image.width, image.y, image.height)
    assert vbar.x + vbar.width == client.width and vbar.width < 30
    assert (hbar.x, hbar.y, hbar.width) == (0, image.y + image.height, client.width)
    assert hbar.y + hbar.height == client.height and hbar.height < 30


def test_strip_widgets_sit_in_a_row_centred_vertically(Image, frame):
    panel = build(frame, Image)
    height = panel.ui_panel_info.GetClientSize().height
    strip = list(panel.ui_panel_info.GetChildren())
    rects = [widget.GetRect() for widget in strip]
    assert rects[0].x == 2
    for left, right in zip(rects, rects[1:]):
        assert right.x == left.x + left.width + 4
    for widget, rect in zip(strip, rects):
        assert abs(2 * rect.y + rect.height - height) <= 1, widget.GetName()


def test_fields_ignore_real_typing(Image, frame, pointer):
    panel = build(frame, Image)
    editable = wx.TextCtrl(panel, pos=(400, 250), size=(80, -1))  # the same keys do type here
    flush()
    read_only = [w for w in panel.ui_panel_info.GetChildren() if isinstance(w, wx.TextCtrl)]
    fields = read_only + [editable]
    pressed = {field: [] for field in fields}
    for field in fields:
        field.Bind(wx.EVT_KEY_DOWN, lambda event, f=field: (pressed[f].append(event.GetKeyCode()),
                                                            event.Skip()))
    steps = []
    for field in fields:
        steps += [pointer.at(field, 1), pointer.at(field), pointer.press(),
                  pointer.key(ord("a")), pointer.key(ord("7")), lambda: None]
    pointer.play(*steps)
    keys = [ord("A"), ord("7")]
    assert {f.GetName() + str(i): pressed[f] for i, f in enumerate(fields)} == {
        f.GetName() + str(i): keys for i, f in enumerate(fields)}, "the keys did not arrive"
    assert read_only and [f.GetValue() for f in fields] == [""] * len(read_only) + ["a7"]


# --- the context menu -------------------------------------------------------------------

def test_menu_items_have_fifteen_ids(Image, frame):
    panel = build(frame, Image)
    ids = [item.GetId() for item in all_items(panel)]
    assert len(set(ids)) == 15
    assert all(panel.ui_poup_menu.FindItem(i)[0] is item for i, item in zip(ids, all_items(panel)))


# --- menu commands ------------------------------------------------------------------------

def menu_command(panel, attr):
    event = wx.CommandEvent(wx.EVT_MENU.typeId, getattr(panel, attr).GetId())
    event.SetEventObject(getattr(panel, MENU_OF[attr]))
    return event


DELIVERIES = {"ProcessWindowEvent": process, "PostEvent": post}


@pytest.mark.parametrize("delivery", list(DELIVERIES.values()), ids=list(DELIVERIES))
@pytest.mark.parametrize("attr", list(HOOK), ids=[f"{a}-{h}" for a, h in HOOK.items()])
def test_menu_command_reaches_its_hook_only(Image, frame, attr, delivery):
    log = []
    panel = recorded(Image, log, frame)
    delivery(panel, menu_command(panel, attr))
    assert [(c.hook, c.event_type, c.details["id"], c.source, c.error) for c in log] == [
        (HOOK[attr], wx.EVT_MENU.typeId, getattr(panel, attr).GetId(), getattr(panel, MENU_OF[attr]),
         None)]
    assert log[0].skipped, "the base hook did not skip the command"


def test_base_menu_hooks_let_the_command_go_on(Image, frame):
    panel = build(frame, Image)
    beyond = EventWitness(frame, wx.EVT_MENU)
    for attr in HOOK:
        process(panel, menu_command(panel, attr))
    assert [seen["id"] for seen in beyond.seen] == [item.GetId() for item in all_items(panel)]


def test_command_with_another_id_reaches_no_hook(Image, frame):
    log = []
    panel = recorded(Image, log, frame)
    process(panel, wx.CommandEvent(wx.EVT_MENU.typeId, wx.NewIdRef()))
    process(panel, wx.CommandEvent(wx.EVT_MENU.typeId, panel.GetId()))
    assert log == []


CHOICES = ["ui_middle_lines_show", "ui_middle_lines_hide", "ui_following_lines_show",
           "ui_following_lines_hide", "ui_load_image", "ui_rotation_ccw90"]


@pytest.mark.parametrize("attr", CHOICES)
def test_choosing_from_the_popup_reaches_the_items_hook(Image, frame, pointer, attr):
    log = []
    panel = recorded(Image, log, frame)
    popups = Popups(panel, pointer)
    popups.keys = keys_to_choose(attr)
    popups.right_press(pointer, (panel, (3, 3)))
    assert len(popups.opened) == 1, "the menu did not open"
    assert [(c.hook, c.details["id"]) for c in log if c.hook != "on_mouse_motion"] == [
        (HOOK[attr], getattr(panel, attr).GetId())]


# --- opening the menu -------------------------------------------------------------------------

@pytest.mark.parametrize("where", ["border above the strip", "border left of the strip",
                                   "right of the strip"])
def test_right_press_on_the_uncovered_panel_opens_the_menu_at_the_pointer(Image, frame, pointer, where):
    presses = []

    class Opener(Image):
        def ImageOnContextMenu(self, event):
            presses.append(tuple(event.GetPosition()))
            result = Image.ImageOnContextMenu(self, event)
            presses.append(("skipped", event.GetSkipped(), "returned", result))

    log = []
    panel = build(frame, recording_subclass(Opener, log))
    point = uncovered_points(panel)[where]
    assert window_at((panel, point)) is panel
    popups = Popups(panel, pointer)
    popups.right_press(pointer, (panel, point))
    assert presses == [point, ("skipped", False, "returned", None)]
    assert popups.calls == [((panel.ui_poup_menu, wx.Point(*point)), {})]
    assert popups.calls[0][0][0] is panel.ui_poup_menu
    assert len(popups.opened) == 1, "no menu was shown"
    assert calls(log) == [], "closing the menu with Escape ran a hook"


def test_popping_up_twice_shows_the_same_menu(Image, frame, pointer):
    panel = build(frame, Image)
    before = (menu_tree(panel), [item.GetId() for item in all_items(panel)])
    popups = Popups(panel, pointer)
    points = list(uncovered_points(panel).values())
    popups.right_press(pointer, (panel, points[0]))
    popups.right_press(pointer, (panel, points[2]))
    assert popups.opened == [before, before]
    assert [args[0] for args, _ in popups.calls] == [panel.ui_poup_menu] * 2
    assert all(args[0] is panel.ui_poup_menu for args, _ in popups.calls)


def _strip_gap(panel):
    x, rgb = panel.m_staticText1.GetRect(), panel.ui_x.GetRect()
    return panel.ui_panel_info, ((x.right + rgb.x) // 2 + 1, 1)


ELSEWHERE = {
    "ui_image": (lambda p: p.ui_image, ["on_mouse_right_down"]),
    "field": (lambda p: p.ui_y, []),
    "label": (lambda p: p.m_staticText3, []),
    "between strip widgets": (_strip_gap, []),
    "vertical scroll bar": (lambda p: p.ui_scroll_bar_vertical, []),
    "horizontal scroll bar": (lambda p: p.ui_scroll_bar_horizontal, []),
}


@pytest.mark.parametrize("target, hooks", list(ELSEWHERE.values()), ids=list(ELSEWHERE))
def test_right_press_over_a_child_opens_no_menu(Image, frame, pointer, target, hooks):
    log = []
    panel = build(frame, recording_subclass(Image, log, hooks=hooks_of(Image) + ["ImageOnContextMenu"]))
    popups = Popups(panel, pointer, show=False)
    where = target(panel)
    child = where if isinstance(where, wx.Window) else where[0]
    witness = EventWitness(child, wx.EVT_RIGHT_DOWN)
    assert is_within(window_at(where), child)
    pointer.right_click(where)
    # GTK's native scroll bar keeps its mouse input to itself: wx reports no press there.
    if not isinstance(child, wx.ScrollBar):
        assert len(witness.seen) == 1, "the press did not reach the child"
    assert calls(log) == [(hook, child) for hook in hooks]
    assert popups.calls == []


def test_context_menu_opener_pops_up_at_the_events_position(Image, frame, pointer):
    panel = build(frame, Image)
    popups = Popups(panel, pointer, show=False)
    skips = []

    class Press:
        def GetPosition(self):
            return wx.Point(31, 17)

        def Skip(self, *args):
            skips.append(args)

    assert panel.ImageOnContextMenu(Press()) is None
    assert popups.calls == [((panel.ui_poup_menu, wx.Point(31, 17)), {})]
    assert skips == []


def test_context_menu_opener_without_GetPosition(Image, frame, pointer):
    panel = build(frame, Image)
    popups = Popups(panel, pointer, show=False)

    class NoPosition:
        def Skip(self):
            pass

    here = sys._getframe().f_code
    with pytest.raises(AttributeError) as info:
        panel.ImageOnContextMenu(NoPosition())
    assert "GetPosition" in str(info.value)
    assert traceback_entries(info.value, after=here) == [
        TracebackEntry("oxb_wxctrls.Image.ImageOnContextMenu", "wxctrls",
                       Image.ImageOnContextMenu.__code__.co_firstlineno + 1)]
    assert popups.calls == []


@pytest.mark.parametrize("hook", [h for _, _, h in MENU_ITEMS] + MOUSE_HOOKS)
def test_hook_without_skip_names_itself(Image, frame, hook):
    panel = build(frame, Image)
    with pytest.raises(AttributeError) as info:
        getattr(panel, hook)(object())
    assert traceback_entries(info.value, after=sys._getframe().f_code) == [
        TracebackEntry("oxb_wxctrls.Image." + hook, "wxctrls",
                       getattr(Image, hook).__code__.co_firstlineno + 1)]


# --- mouse bindings ----------------------------------------------------------------------------

def test_hooks_are_the_mouse_and_menu_hooks(Image):
    assert hooks_of(Image) == MOUSE_HOOKS + [h for _, _, h in MENU_ITEMS]


# This wx's UIActionSimulator cannot turn the wheel, so wheel events (and, for a
# complete table, the other mouse events) are delivered to the window as wx
# delivers them; the real-pointer tests below cover presses and moves.
@pytest.mark.parametrize("attr, binder, hook", BINDINGS,
                         ids=[f"{a}-{h}" for a, _, h in BINDINGS])
def test_mouse_event_reaches_its_hook_only(Image, frame, attr, binder, hook):
    log = []
    panel = recorded(Image, log, frame)
    window = getattr(panel, attr)
    event = mouse_event(binder, window, pos=(7, 5))
    if binder is wx.EVT_MOUSEWHEEL:
        event.SetWheelRotation(-120)
        event.SetWheelDelta(120)
    process(window, event)
    assert [(c.hook, c.event_type, c.source, c.details["pos"], c.error) for c in log] == [
        (hook, binder.typeId, window, (7, 5), None)]
    assert log[0].skipped
    if binder is wx.EVT_MOUSEWHEEL:
        assert log[0].details["wheel"] == -120


def test_wheel_hook_tells_the_bars_apart_by_the_event_only(Image, frame):
    log = []
    panel = recorded(Image, log, frame)
    for bar in (panel.ui_scroll_bar_vertical, panel.ui_scroll_bar_horizontal):
        process(bar, mouse_event(wx.EVT_MOUSEWHEEL, bar, WheelRotation=120))
    assert calls(log) == [("on_mouse_wheel_scroll", panel.ui_scroll_bar_vertical),
                          ("on_mouse_wheel_scroll", panel.ui_scroll_bar_horizontal)]


def _scroll(window):
    event = wx.ScrollEvent(wx.wxEVT_SCROLL_LINEDOWN, window.GetId(), 1, window.GetWindowStyle())
    event.SetEventObject(window)
    return event


UNBOUND = {
    "left release on ui_image": ("ui_image", lambda w: mouse_event(wx.EVT_LEFT_UP, w)),
    "left double click on ui_image": ("ui_image", lambda w: mouse_event(wx.EVT_LEFT_DCLICK, w)),
    "size of ui_image": ("ui_image", lambda w: wx.SizeEvent(w.GetSize(), w.GetId())),
    "scroll of the vertical bar": ("ui_scroll_bar_vertical", _scroll),
    "scroll of the horizontal bar": ("ui_scroll_bar_horizontal", _scroll),
    "motion over the vertical bar": ("ui_scroll_bar_vertical", lambda w: mouse_event(wx.EVT_MOTION, w)),
    "left press on the strip": ("ui_panel_info", lambda w: mouse_event(wx.EVT_LEFT_DOWN, w)),
    "wheel over the strip": ("ui_panel_info", lambda w: mouse_event(wx.EVT_MOUSEWHEEL, w)),
    "wheel over the panel": (None, lambda w: mouse_event(wx.EVT_MOUSEWHEEL, w)),
    "motion over the panel": (None, lambda w: mouse_event(wx.EVT_MOTION, w)),
    "left press on the panel": (None, lambda w: mouse_event(wx.EVT_LEFT_DOWN, w)),
}


@pytest.mark.parametrize("attr, make", list(UNBOUND.values()), ids=list(UNBOUND))
def test_unbound_event_reaches_no_hook(Image, frame, attr, make):
    log = []
    panel = build(frame, recording_subclass(Image, log, hooks=hooks_of(Image) + ["ImageOnContextMenu"]))
    window = getattr(panel, attr) if attr else panel
    process(window, make(window))
    assert log == []


# --- real pointer input -------------------------------------------------------------------------

def test_left_press_over_the_image_starts_dragging(Image, frame, pointer):
    log = []
    panel = recorded(Image, log, frame)
    target = (panel.ui_image, (40, 30))
    pointer.move(target)
    del log[:]
    pointer.play(pointer.press(), lambda: None)
    assert [(c.hook, c.source, c.details["pos"], c.details["button"]) for c in log] == [
        ("on_start_dragging", panel.ui_image, (40, 30), wx.MOUSE_BTN_LEFT)]
    assert log[0].skipped


def test_every_move_over_the_image_reaches_the_motion_override(Image, frame, pointer):
    log = []
    panel = recorded(Image, log, frame)
    points = [(20, 20), (60, 25), (120, 80), (200, 150)]
    pointer.play(*[pointer.at((panel.ui_image, p)) for p in points], lambda: None)
    seen = [c.details["pos"] for c in log]
    assert {c.hook for c in log} == {"on_mouse_motion"}
    assert {c.source for c in log} == {panel.ui_image}
    assert all(p in seen for p in points), seen
    assert all(c.skipped for c in log)


def test_rebinding_a_hook_on_the_instance_changes_nothing(Image, frame, pointer):
    log, late = [], []
    panel = recorded(Image, log, frame)
    panel.on_mouse_motion = late.append
    pointer.move((panel.ui_image, (50, 50)))
    assert (50, 50) in [c.details["pos"] for c in log]
    assert late == []


def test_right_press_over_the_image_reaches_its_hook(Image, frame, pointer):
    log = []
    panel = recorded(Image, log, frame)
    popups = Popups(panel, pointer, show=False)
    pointer.move((panel.ui_image, (70, 40)))
    del log[:]
    pointer.play(pointer.press(wx.MOUSE_BTN_RIGHT), lambda: None)
    assert [(c.hook, c.source, c.details["pos"], c.details["button"]) for c in log] == [
        ("on_mouse_right_down", panel.ui_image, (70, 40), wx.MOUSE_BTN_RIGHT)]
    assert popups.calls == []
