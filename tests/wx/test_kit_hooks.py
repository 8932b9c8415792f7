"""The kit's hook checks: a method named like a hook that overrides none, and a hook set on an instance, are reported with the nearest hook's name."""
import warnings

import pytest

from helpers import hooks_of, recording_subclass

FORMS = ["BigEventDashBoard", "ImagePanel", "Image", "ImagePanelAssist"]


def define(base, namespace, **keywords):
    """A subclass made as a class statement makes it, with the warnings its creation gave."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        cls = type(base)("App", (base,), dict(namespace), **keywords)
    return cls, [str(w.message) for w in caught]


def hook(self, event):
    event.Skip()


@pytest.mark.parametrize("form, name, nearest", [
    ("Image", "on_rotate_cw90", "on_rotation_cw90"),
    ("Image", "on_zoom_fit_pages", "on_zoom_fit_page"),
    ("Image", "ImageOnContexMenu", "ImageOnContextMenu"),
    ("ImagePanel", "on_save_grayscale", "on_save_image"),  # Image's hook, not ImagePanel's
    ("ImagePanelAssist", "on_closed", "on_close"),
    ("BigEventDashBoard", "on_show_error_details", "on_show_error_detail"),
])
def test_a_misspelled_hook_is_reported_with_the_nearest_one(kit, form, name, nearest):
    cls, messages = define(getattr(kit, form), {name: hook})
    assert messages == [f"App.{name} overrides no hook of {form}, so nothing calls it: did you mean {nearest}?"]
    with pytest.raises(kit.HookError, match=f"did you mean {nearest}\\?"):
        define(getattr(kit, form), {name: hook}, hooks="raise")


def test_the_warning_points_at_the_def_line(kit):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")

        class Viewer(kit.Image):
            def on_rotate_cw90(self, event):
                pass

    (warning,) = caught
    assert warning.category is kit.HookWarning
    assert (warning.filename, warning.lineno) == (__file__, Viewer.on_rotate_cw90.__code__.co_firstlineno)


@pytest.mark.parametrize("form", FORMS)
def test_every_hook_of_the_form_and_names_of_another_shape_pass(oxb, kit, form):
    # The handler hooks, and the context-menu opener, which an application may override as well.
    names = hooks_of(getattr(oxb, form)) + (["ImageOnContextMenu"] if form == "Image" else [])
    assert kit.hooks_of(getattr(oxb, form)) == set(names)
    namespace = {name: hook for name in names}
    namespace.update(helper=hook, paint=hook, ImageView=hook, Skip=hook)
    assert define(getattr(kit, form), namespace)[1] == []


def test_an_override_of_the_applications_own_method_and_a_marked_handler_pass(kit):
    class Base(kit.ImagePanel):
        @kit.not_a_hook
        def on_timer(self, event):
            pass

    assert define(Base, {"on_timer": hook})[1] == []


def test_the_choice_to_raise_is_inherited_and_checked(kit):
    strict, _ = define(kit.Image, {}, hooks="raise")
    with pytest.raises(kit.HookError):
        define(strict, {"on_rotate_cw90": hook})
    relaxed, messages = define(strict, {"on_rotate_cw90": hook}, hooks="warn")
    assert len(messages) == 1
    with pytest.raises(ValueError, match="hooks must be 'warn' or 'raise'"):
        define(kit.Image, {}, hooks="loud")


def test_a_hook_set_on_an_instance_is_reported_and_is_indeed_never_called(kit, frame):
    """The form read its hooks when it bound them: the attribute set afterwards is dead, as the warning says."""
    from helpers import command_event, process
    import wx
    called = []
    panel = kit.ImagePanel(frame)
    with pytest.warns(kit.HookWarning, match="on_load_image set on a ImagePanel after its constructor bound"):
        panel.on_load_image = lambda event: called.append(event)
    process(panel.ui_button_load, command_event(wx.EVT_BUTTON, panel.ui_button_load))
    assert called == []
    with pytest.warns(kit.HookWarning, match="on_lode_image is no hook of ImagePanel.*did you mean on_load_image"):
        panel.on_lode_image = lambda event: None
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        panel.loaded = True  # not named like a hook: no warning
    strict, _ = define(kit.ImagePanel, {}, hooks="raise")
    with pytest.raises(kit.HookError):
        strict(frame).on_load_image = lambda event: None


def test_the_hooks_a_subclass_overrides_run_from_real_dispatch(kit, frame):
    """The checks add nothing to the road of an event: an override of a kit form is what the constructor binds."""
    from helpers import command_event, process
    import wx
    log = []
    panel = recording_subclass(kit.ImagePanel, log, hooks=["on_load_image"])(frame)
    process(panel.ui_button_load, command_event(wx.EVT_BUTTON, panel.ui_button_load))
    assert [call.hook for call in log] == ["on_load_image"]
