"""A base hook's `event.Skip()` on real wx events: what a `def` hook finds, whatever is done to `Skip`."""
import pytest
import wx


class Plain:
    """The same hook written in Python."""

    def on_show_error_detail(self, event):
        event.Skip()


def tagged(log, tag):
    def Skip(self, skip=True):
        log.append(tag)
    return Skip


def command_subclass(**ns):
    return type("Command", (wx.PyCommandEvent,), ns)


# Each scenario: (log) -> (event, change); change(event) runs between the two calls and is undone
# by the returned function, if any, once both sides have run.
def mouse_event(log):
    return wx.MouseEvent(wx.wxEVT_MOTION), None


def command_event(log):
    return wx.CommandEvent(wx.wxEVT_BUTTON), None


def instance_attribute_set_later(log):
    return wx.CommandEvent(wx.wxEVT_BUTTON), lambda e: setattr(e, "Skip", lambda: log.append("instance"))


def instance_attribute_removed_later(log):
    e = wx.MouseEvent(wx.wxEVT_MOTION)
    e.Skip = lambda: log.append("instance")
    return e, lambda e: delattr(e, "Skip")


def overridden_in_a_python_subclass(log):
    return command_subclass(Skip=tagged(log, "subclass"))(wx.wxEVT_BUTTON), None


def subclass_attribute_replaced(log):
    cls = command_subclass(Skip=tagged(log, "first"))
    return cls(wx.wxEVT_BUTTON), lambda e: setattr(cls, "Skip", tagged(log, "second"))


def subclass_gets_an_override_later(log):
    cls = command_subclass()
    return cls(wx.wxEVT_BUTTON), lambda e: setattr(cls, "Skip", tagged(log, "override"))


def custom_getattribute(log):
    def __getattribute__(self, name):
        if name == "Skip":
            log.append("getattribute")
        return wx.PyCommandEvent.__getattribute__(self, name)
    return command_subclass(__getattribute__=__getattribute__)(wx.wxEVT_BUTTON), None


def skip_property(log):
    def get(self):
        log.append("property")
        return lambda: log.append("from property")
    return command_subclass(Skip=property(get))(wx.wxEVT_BUTTON), None


def class_reassigned(log):
    other = command_subclass(Skip=tagged(log, "other"))
    return command_subclass()(wx.wxEVT_BUTTON), lambda e: setattr(e, "__class__", other)


def raising(log):
    def Skip(self):
        raise LookupError("from Skip")
    return command_subclass(Skip=Skip)(wx.wxEVT_BUTTON), None


SCENARIOS = [mouse_event, command_event, instance_attribute_set_later, instance_attribute_removed_later,
             overridden_in_a_python_subclass, subclass_attribute_replaced, subclass_gets_an_override_later,
             custom_getattribute, skip_property, class_reassigned, raising]


def outcome(call, event):
    try:
        result = ("returned", call())
    except Exception as error:
        result = ("raised", type(error).__name__, str(error))
    return result, event.GetSkipped()


def run(hook, scenario):
    log = []
    event, change = scenario(log)
    results = [outcome(lambda: hook(event), event)]
    wx.Event.Skip(event, False)
    if change:
        change(event)
    results.append(outcome(lambda: hook(event), event))
    return results, log


@pytest.mark.parametrize("scenario", SCENARIOS, ids=lambda s: s.__name__.replace("_", " "))
def test_base_hook_finds_what_a_def_hook_finds(oxb, frame, scenario):
    panel = oxb.BigEventDashBoard(frame)
    assert run(panel.on_show_error_detail, scenario) == run(Plain().on_show_error_detail, scenario)


def test_skip_replaced_on_wx_event_itself_reaches_every_event(oxb, frame, monkeypatch):
    """A change to a class of wx's own, which many event classes derive from, is seen by the next call."""
    panel = oxb.BigEventDashBoard(frame)
    log = []
    events = [wx.MouseEvent(wx.wxEVT_MOTION), wx.CommandEvent(wx.wxEVT_BUTTON), command_subclass()(wx.wxEVT_BUTTON)]
    for e in events:
        panel.on_show_error_detail(e)
    assert [e.GetSkipped() for e in events] == [True] * 3
    monkeypatch.setattr(wx.Event, "Skip", tagged(log, "patched"))
    for e in events:
        panel.on_show_error_detail(e)
    monkeypatch.undo()
    for e in events:
        panel.on_show_error_detail(e)
    assert log == ["patched"] * 3
