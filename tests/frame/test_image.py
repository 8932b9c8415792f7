"""Image on the recording stand-in: its menu bindings' ids, and ImageOnContextMenu (what the constructor's body
does besides: test_form_bodies.py)."""
import pytest
import wx

import oxb_wxctrls
from frameutil import SELF, STANDIN, ReferenceRun, entries, entry_globals, frames, reference_class, render_records

I = oxb_wxctrls.Image
OPENER = vars(I)["ImageOnContextMenu"]


def test_menu_bindings_carry_the_id_each_item_returned_just_before(parent, calls):
    form = I(parent)
    reference = ReferenceRun(reference_class("Image"), parent)
    holder = {id(value): attr for attr, value in vars(reference.form).items()}
    items = [holder[id(c.target)] for c in reference.calls if c.func == "GetId"]
    menu_binds = [n for n, c in enumerate(calls) if c.func == "Bind" and c.kwargs]
    assert items and len(menu_binds) == len(items)
    for n, attr in zip(menu_binds, items):
        get_id = calls[n - 1]
        assert (get_id.func, get_id.target, get_id.args) == ("GetId", vars(form)[attr], ())
        assert list(calls[n].kwargs) == ["id"] and calls[n].kwargs["id"] is get_id.result
    assert len({calls[n].kwargs["id"] for n in menu_binds}) == len(items)


def failure_checks(exc, name, line):
    """The exception carries one entry of the module, above the stand-in's own frames."""
    assert entries(exc.__traceback__) == [(name, line)]
    tb = frames(exc.__traceback__)
    assert tb[0][0] == __file__ and tb[1][0] == "wxctrls"
    assert [g is vars(oxb_wxctrls) for g in entry_globals(exc.__traceback__)] == [True]
    assert tb[2:] and all(f[0].startswith(str(STANDIN)) for f in tb[2:])


# ImageOnContextMenu: `self.PopupMenu(self.ui_poup_menu, event.GetPosition())`, one statement.
OPENER_LINE = OPENER.__code__.co_firstlineno + 1
OPENER_NAME = "oxb_wxctrls.Image.ImageOnContextMenu"


class Press:
    """A right-button event: GetPosition is recorded among the wx calls; Skip must not be called."""

    def __init__(self):
        self.position = object()
        self.GetPosition = wx.recorded("GetPosition", lambda: self.position)

    def Skip(self):
        raise AssertionError("the context-menu opener skipped its event")


@pytest.fixture
def opened(calls):
    """A bare Image holding a popup menu of its own."""
    form = I.__new__(I)
    with wx.quiet():
        form.ui_poup_menu = wx.Menu()
    return form


def test_opener_pops_the_menu_up_at_the_event_position(opened, calls):
    press = Press()
    assert opened.ImageOnContextMenu(press) is None
    described = render_records(calls, {id(opened): SELF, id(opened.ui_poup_menu): "<menu>", id(press.position): "<pos>"})
    assert described == [("GetPosition", None, (), {}), ("PopupMenu", SELF, ("<menu>", "<pos>"), {})]
    assert calls[1].args[0] is opened.ui_poup_menu and calls[1].args[1] is press.position


def test_opener_reads_popup_menu_then_the_menu_then_the_position(calls):
    log = []

    class Watched(I):
        @property
        def PopupMenu(self):
            log.append("read PopupMenu")
            return lambda *args: log.append(("call PopupMenu", len(args)))

        @property
        def ui_poup_menu(self):
            log.append("read ui_poup_menu")
            return "menu"

    press = Press()
    press.GetPosition = lambda: log.append("call GetPosition")
    Watched.__new__(Watched).ImageOnContextMenu(press)
    assert log == ["read PopupMenu", "read ui_poup_menu", "call GetPosition", ("call PopupMenu", 2)]


@pytest.mark.parametrize("k,func", [(1, "GetPosition"), (2, "PopupMenu")])
def test_opener_failure_at_each_call_propagates_unchanged_at_its_line(k, func, opened, calls):
    exc = RuntimeError(f"injected at call {k}")
    wx.fail_at(k, exc)
    with pytest.raises(RuntimeError) as info:
        opened.ImageOnContextMenu(Press())
    assert info.value is exc and [c.func for c in calls] == ["GetPosition", "PopupMenu"][:k]
    failure_checks(exc, OPENER_NAME, OPENER_LINE)
    assert list(vars(opened)) == ["ui_poup_menu"]


@pytest.mark.parametrize("missing", ["ui_poup_menu", "GetPosition"])
def test_opener_with_something_missing_raises_attribute_error_at_its_line(missing, opened, calls):
    press = Press()
    if missing == "ui_poup_menu":
        del opened.ui_poup_menu
    else:
        del press.GetPosition
    with pytest.raises(AttributeError) as info:
        opened.ImageOnContextMenu(press)
    assert missing in str(info.value)
    assert entries(info.value.__traceback__) == [(OPENER_NAME, OPENER_LINE)]
    assert calls == []
