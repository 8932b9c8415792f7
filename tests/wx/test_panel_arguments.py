"""The panel forms' constructor arguments in real wxPython: explicit values reach the
panel, omitted ones are the import-time default objects, and a parent that is no window fails
in the base initialisation."""
import sys

import pytest
import wx

from common import reference
from helpers import TracebackEntry, fill, traceback_entries

PANELS = list(reference.PANELS)


@pytest.fixture(params=PANELS)
def Form(request, oxb):
    return getattr(oxb, request.param)


def capturing(cls):
    """A subclass that notes what the panel was made with just before its sizer is set (Fit resizes it afterwards)."""
    class Capturing(cls):
        def SetSizer(self, sizer, *rest):
            self.made_with = dict(id=self.GetId(), pos=self.GetPosition(), size=self.GetSize(),
                                  style=self.GetWindowStyle(), name=self.GetName())
            return super().SetSizer(sizer, *rest)
    return Capturing


EXPLICIT = dict(id=4321, pos=wx.Point(7, 9), size=wx.Size(700, 350),
                style=wx.BORDER_SIMPLE | wx.WANTS_CHARS, name="form")
ARGUMENT_FORMS = {
    "positional": (tuple(EXPLICIT.values()), {}),
    "keyword": ((), EXPLICIT),
    "mixed, pos as a tuple": ((4321, (7, 9)), dict(name="form", style=EXPLICIT["style"],
                                                    size=EXPLICIT["size"])),
}


# wx itself turns wx.TAB_TRAVERSAL on once a panel holds children that take the focus.
def own_style(window):
    return window.GetWindowStyle() & ~wx.TAB_TRAVERSAL


@pytest.mark.parametrize("args, kwargs", list(ARGUMENT_FORMS.values()), ids=list(ARGUMENT_FORMS))
def test_explicit_arguments_reach_the_panel(Form, frame, args, kwargs):
    host = fill(frame, wx.Panel(frame))  # a sizer-less host keeps the panel where it was put
    panel = capturing(Form)(host, *args, **kwargs)
    plain = wx.Panel(host, style=EXPLICIT["style"])
    made = panel.made_with
    assert made["style"] & ~wx.TAB_TRAVERSAL == own_style(plain)
    assert made["style"] & wx.BORDER_MASK == wx.BORDER_SIMPLE
    assert {k: made[k] for k in ("id", "pos", "size", "name")} == dict(
        id=4321, pos=wx.Point(7, 9), size=wx.Size(700, 350), name="form")
    # Fit resizes the panel to its contents; the rest stays as given.
    assert (panel.GetId(), panel.GetPosition(), panel.GetName()) == (4321, wx.Point(7, 9), "form")
    assert own_style(panel) == own_style(plain)


def test_defaults_are_made_once_at_import(Form):
    defaults = Form.__init__.__defaults__
    assert len(defaults) == 5
    id_, pos, size, style, name = defaults
    assert (id_, pos, style, name) == (wx.ID_ANY, wx.DefaultPosition, wx.TAB_TRAVERSAL, "")
    assert type(size) is wx.Size and size == wx.Size(-1, -1) and size is not wx.DefaultSize
    assert Form.__init__.__defaults__[2] is size


def test_omitted_arguments_pass_the_default_objects(Form, frame, monkeypatch):
    # Only the objects handed to the real base initialiser show identity; wx copies a size.
    real_init = wx.Panel.__init__
    received = []

    def spy(self, *args, **kwargs):
        if isinstance(self, Form):  # the forms' child panels are wx.Panels too
            received.append((self, args, kwargs))
        return real_init(self, *args, **kwargs)

    monkeypatch.setattr(wx.Panel, "__init__", spy)
    explicit_size = wx.Size(50, 60)
    panels = [Form(frame), Form(frame, name="second"), Form(frame, size=explicit_size)]
    monkeypatch.undo()

    keywords = ["id", "pos", "size", "style", "name"]
    assert [(call[0], call[1], list(call[2])) for call in received] == [
        (panel, (frame,), keywords) for panel in panels]
    defaults = Form.__init__.__defaults__
    assert all(received[0][2][k] is v for k, v in zip(keywords, defaults))
    assert received[1][2]["size"] is defaults[2] and received[1][2]["name"] == "second"
    assert received[2][2]["size"] is explicit_size


def test_omitted_arguments_make_a_default_panel(Form, frame):
    host = fill(frame, wx.Panel(frame))
    made = capturing(Form)(host).made_with
    plain = wx.Panel(host, wx.ID_ANY, wx.DefaultPosition, wx.Size(-1, -1), wx.TAB_TRAVERSAL, "")
    assert made["id"] < 0  # wx gave it a fresh id for wx.ID_ANY
    assert (made["pos"], made["size"], made["style"] & ~wx.TAB_TRAVERSAL, made["name"]) == (
        plain.GetPosition(), plain.GetSize(), own_style(plain), plain.GetName())


PARENTS_THAT_ARE_NOT_WINDOWS = {"int": 42, "str": "frame", "wx.Point": wx.Point(1, 2)}


@pytest.mark.parametrize("parent", list(PARENTS_THAT_ARE_NOT_WINDOWS.values()),
                         ids=list(PARENTS_THAT_ARE_NOT_WINDOWS))
def test_parent_that_is_not_a_window(Form, parent):
    class PlainPanel(wx.Panel):  # what wx itself says about the same base call
        def __init__(self, parent, id=wx.ID_ANY, pos=wx.DefaultPosition, size=wx.Size(-1, -1),
                     style=wx.TAB_TRAVERSAL, name=wx.EmptyString):
            wx.Panel.__init__(self, parent, id=id, pos=pos, size=size, style=style, name=name)

    with pytest.raises(TypeError) as from_wx:
        PlainPanel(parent)
    with pytest.raises(TypeError) as raised:
        Form(parent)
    assert str(raised.value) == str(from_wx.value)
    here = sys._getframe().f_code
    assert traceback_entries(raised.value, after=here) == [
        TracebackEntry(f"oxb_wxctrls.{Form.__name__}.__init__", "wxctrls",
                       Form.__init__.__code__.co_firstlineno + 1)]

    panel = Form.__new__(Form)
    with pytest.raises(TypeError):
        Form.__init__(panel, parent)
    # The base initialisation failed first: no widget of the form was stored.
    assert [n for n in vars(panel) if n.startswith(("ui_", "m_"))] == []
