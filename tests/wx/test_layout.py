"""The forms in real wxPython, each held to the reference (the same forms in plain Python): window trees
(class, label, style, sizes, values, colours, choices, grid settings), sizer trees (orientation, item order,
proportion, flags, border), frame title and style, menus and bindings, built by position, by keyword and
through a subclass; the texts handed to `_`, in order; the geometry after layout; and which hook each
bound event reaches."""
import pytest
import wx

from common import reference as reference_forms
from common.wxtree import BindRecorder, describe_build, first_difference
from helpers import Translations, fill, flush, mouse_event, process, recording_subclass

FORMS = reference_forms.FORMS


def is_panel(cls):
    return issubclass(cls, wx.Panel)


def overriding(cls, hooks):
    """A subclass overriding every hook with one that lets the event go on, as the base hooks do."""
    def override(name):
        def hook(self, event):
            event.Skip()
        hook.__name__ = name
        return hook
    return type("Sub" + cls.__name__, (cls,), {name: override(name) for name in hooks})


# How a form is built: f(cls, parent) -> the form.
BUILDS = {
    "parent by position": lambda cls, parent: cls(parent),
    "parent by keyword": lambda cls, parent: cls(parent=parent),
    "every argument by position": lambda cls, parent: cls(parent, wx.ID_ANY, wx.Point(3, 4), wx.Size(900, 300),
                                                          wx.TAB_TRAVERSAL | wx.BORDER_SIMPLE, "form"),
    "every argument by keyword": lambda cls, parent: cls(name="form", style=wx.TAB_TRAVERSAL | wx.BORDER_SIMPLE,
                                                         size=wx.Size(900, 300), pos=wx.Point(3, 4),
                                                         id=wx.ID_ANY, parent=parent),
    "through a subclass": lambda cls, parent: overriding(cls, reference_forms.hooks(cls.__name__))(parent),
}
PANEL_ONLY = {"every argument by position", "every argument by keyword"}
CASES = [(form, how) for form in FORMS for how in BUILDS
         if how not in PANEL_ONLY or form != "ImagePanelAssist"]


def both_built(oxb, reference, frame, name, build, geometry=False):
    """The description (trees, bindings) of the module's form and of the reference's, each built the same way."""
    recorder = BindRecorder()
    out = []
    for side in (oxb, reference):
        cls = getattr(side, name)
        description, form = describe_build(lambda: build(cls, frame), recorder, geometry)
        form.Destroy()
        flush()
        out.append(description)
    return out


@pytest.mark.parametrize("name, how", CASES, ids=[f"{n}-{h}" for n, h in CASES])
def test_module_builds_what_the_reference_builds(name, how, oxb, reference, frame):
    got, want = both_built(oxb, reference, frame, name, BUILDS[how])
    difference = first_difference(got, want)
    assert difference is None, difference
    assert got == want


@pytest.mark.parametrize("name", FORMS)
def test_texts_go_to_the_translation_in_the_reference_order_and_their_results_are_shown(name, oxb, reference,
                                                                                     frame, translations):
    saved = reference._
    reference._ = mine = Translations()
    try:
        got, want = both_built(oxb, reference, frame, name, BUILDS["parent by position"])
    finally:
        reference._ = saved
    assert translations.calls and translations.calls == mine.calls, "the module's `_` calls, then the reference's"
    difference = first_difference(got, want)
    assert difference is None, difference
    assert Translations.mark(mine.calls[0]) in repr(got)


@pytest.mark.parametrize("name", FORMS)
def test_geometry_after_layout_is_the_reference_geometry(name, oxb, reference, frame):
    """Every window's rectangle, once the form fills the frame (a panel) or shows itself (the frame form)."""
    frame.SetSize((1000, 420))

    def build(cls, parent):
        form = cls(parent)
        if is_panel(cls):
            fill(parent, form)
        else:
            form.Show()
            flush()
        return form

    got, want = both_built(oxb, reference, frame, name, build, geometry=True)
    difference = first_difference(got, want)
    assert difference is None, difference


MOUSE_BINDERS = {b.typeId: b for b in (wx.EVT_LEFT_DOWN, wx.EVT_MOTION, wx.EVT_MOUSEWHEEL, wx.EVT_RIGHT_DOWN)}


def event_for(binding, form):
    """An event of the bound type from the bound window, processed where wx would deliver it."""
    window_name, type_id, _, _, _, kw = binding
    window = form if window_name == "self" else getattr(form, window_name)
    if "id" in kw:  # a menu item's command, delivered to the form that bound it
        event = wx.CommandEvent(type_id, getattr(form, kw["id"]).GetId())
        event.SetEventObject(form)
        return form, event
    if type_id in MOUSE_BINDERS:
        return window, mouse_event(MOUSE_BINDERS[type_id], window)
    if type_id == wx.EVT_CLOSE.typeId:
        event = wx.CloseEvent(type_id, window.GetId())
        event.SetEventObject(window)
        return window, event
    event = wx.CommandEvent(type_id, window.GetId())
    event.SetEventObject(window)
    return window, event


@pytest.mark.parametrize("name", FORMS)
def test_each_bound_event_reaches_the_reference_hook_and_no_other(name, oxb, reference, frame):
    """Each binding the reference makes, delivered to the module's form, reaches the hook of that binding alone."""
    recorder = BindRecorder()
    (_, wanted), ref_form = describe_build(lambda: getattr(reference, name)(frame), recorder)
    ref_form.Destroy()
    log = []
    cls = recording_subclass(getattr(oxb, name), log, hooks=reference_forms.hooks(name), call_base=False)
    form = cls(frame)
    if is_panel(cls):
        fill(frame, form)
    try:
        assert wanted
        for binding in wanted:
            log.clear()
            window, event = event_for(binding, form)
            process(window, event)
            assert [c.hook for c in log] == [binding[2]], binding
    finally:
        form.Destroy()
        flush()


# A change to a built reference form that the comparison must see: form, what, change(form).
CHANGES = {
    "a border": ("ImagePanelAssist", lambda f: f.ui_rgb.GetContainingSizer().GetItem(f.ui_rgb).SetBorder(4)),
    "a proportion": ("ImagePanel", lambda f: f.GetSizer().GetItem(f.ui_panel_assist).SetProportion(1)),
    "a label": ("ImagePanelAssist", lambda f: f.m_staticText3.SetLabel("rgb")),
    "a frame title": ("ImagePanelAssist", lambda f: f.SetTitle("x")),
    "a choice": ("ImagePanel", lambda f: f.ui_angle.Append("x")),
    "a colour": ("BigEventDashBoard", lambda f: f.ui_list_alarm.SetForegroundColour(wx.Colour(254, 0, 0))),
    "a grid column": ("BigEventDashBoard", lambda f: f.ui_grid_error_history.SetColSize(0, 71)),
    "a menu label": ("Image", lambda f: f.ui_zoom_none.SetItemLabel("x")),
    "a binding": ("Image", lambda f: f.ui_image.Bind(wx.EVT_MOTION, f.on_mouse_wheel)),
}


@pytest.mark.parametrize("change", CHANGES)
def test_a_change_to_the_reference_is_seen(change, oxb, reference, frame):
    name, apply = CHANGES[change]

    def build(cls, parent):
        form = cls(parent)
        if cls is getattr(reference, name):
            apply(form)
        return form

    got, want = both_built(oxb, reference, frame, name, build)
    assert first_difference(got, want) is not None
