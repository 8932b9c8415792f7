"""A base hook's `event.Skip()` finds what a `def` body would find, whatever the event's class does with `Skip`."""
from collections import OrderedDict

import pytest


class Plain:
    """The same hook written in Python."""

    def on_show_error_detail(self, event):
        event.Skip()


def skipper(log, tag):
    def Skip(self):
        log.append(tag)
        return tag
    return Skip


# Each scenario: (log) -> (event, change), where change(event) runs between the two calls.
def plain_method(log):
    cls = type("Event", (), {"Skip": skipper(log, "class")})
    return cls(), None


def class_attribute_replaced(log):
    cls = type("Event", (), {"Skip": skipper(log, "first")})
    return cls(), lambda e: setattr(type(e), "Skip", skipper(log, "second"))


def base_attribute_replaced(log):
    base = type("Base", (), {"Skip": skipper(log, "base first")})
    cls = type("Event", (base,), {})
    return cls(), lambda e: setattr(base, "Skip", skipper(log, "base second"))


def overridden_in_a_subclass_later(log):
    base = type("Base", (), {"Skip": skipper(log, "base")})
    cls = type("Event", (base,), {})
    return cls(), lambda e: setattr(cls, "Skip", skipper(log, "subclass"))


def instance_attribute_shadows(log):
    cls = type("Event", (), {"Skip": skipper(log, "class")})
    e = cls()
    e.Skip = lambda: log.append("instance")
    return e, None


def instance_attribute_set_later(log):
    cls = type("Event", (), {"Skip": skipper(log, "class")})
    return cls(), lambda e: setattr(e, "Skip", lambda: log.append("instance"))


def instance_attribute_removed_later(log):
    cls = type("Event", (), {"Skip": skipper(log, "class")})
    e = cls()
    e.Skip = lambda: log.append("instance")
    return e, lambda e: delattr(e, "Skip")


def custom_getattribute(log):
    def __getattribute__(self, name):
        log.append("getattribute " + name)
        if name == "Skip":
            return lambda: log.append("from getattribute")
        return object.__getattribute__(self, name)
    cls = type("Event", (), {"Skip": skipper(log, "class"), "__getattribute__": __getattribute__})
    return cls(), None


def custom_getattr(log):
    def __getattr__(self, name):
        log.append("getattr " + name)
        return lambda: log.append("from getattr")
    return type("Event", (), {"__getattr__": __getattr__})(), None


def skip_property(log):
    def get(self):
        log.append("property")
        return lambda: log.append("from property")
    return type("Event", (), {"Skip": property(get)})(), None


def data_descriptor(log):
    class Descriptor:
        def __get__(self, obj, owner=None):
            log.append("get")
            return lambda: log.append("from descriptor")

        def __set__(self, obj, value):
            raise AttributeError("read-only")
    cls = type("Event", (), {"Skip": Descriptor()})
    e = cls()
    e.__dict__["Skip"] = lambda: log.append("shadowed instance")  # a data descriptor wins over it
    return e, None


def non_data_descriptor_shadowed(log):
    class Descriptor:
        def __get__(self, obj, owner=None):
            log.append("get")
            return lambda: log.append("from descriptor")
    cls = type("Event", (), {"Skip": Descriptor()})
    e = cls()
    e.__dict__["Skip"] = lambda: log.append("instance")
    return e, None


def static_and_class_methods(log):
    cls = type("Event", (), {"Skip": staticmethod(lambda: log.append("static"))})
    return cls(), lambda e: setattr(type(e), "Skip", classmethod(lambda c: log.append("classmethod " + c.__name__)))


def class_reassigned(log):
    first = type("First", (), {"Skip": skipper(log, "first")})
    second = type("Second", (), {"Skip": skipper(log, "second")})
    return first(), lambda e: setattr(e, "__class__", second)


def missing(log):
    return type("Event", (), {})(), None


def removed_later(log):
    cls = type("Event", (), {"Skip": skipper(log, "class")})
    return cls(), lambda e: delattr(cls, "Skip")


def raising(log):
    def Skip(self):
        log.append("raising")
        raise LookupError("from Skip")
    return type("Event", (), {"Skip": Skip})(), None


def not_callable(log):
    return type("Event", (), {"Skip": 42})(), None


SCENARIOS = [plain_method, class_attribute_replaced, base_attribute_replaced, overridden_in_a_subclass_later,
             instance_attribute_shadows, instance_attribute_set_later, instance_attribute_removed_later,
             custom_getattribute, custom_getattr, skip_property, data_descriptor, non_data_descriptor_shadowed,
             static_and_class_methods, class_reassigned, missing, removed_later, raising, not_callable]


# Events whose Skip is a C method, in each way an object can keep attributes of its own: none at
# all, a dict at a fixed place in the object (as sip's wrappers, wx's events, keep theirs), and a
# dict the interpreter manages (a plain subclass). What a C method did shows in the contents.
LAYOUTS = {
    "no instance dict": (list, {"__slots__": ()}),
    "dict in the object": (OrderedDict, {}),
    "dict the interpreter manages": (list, {}),
}


def c_event(layout, skip, name="Event"):
    base, extra = LAYOUTS[layout]
    cls = type(name, (base,), {**extra, "Skip": skip(base)})
    return cls.fromkeys("abc") if base is OrderedDict else cls("abc")


def refill(e):
    e.clear()
    e.update(dict.fromkeys("xyz")) if isinstance(e, dict) else e.extend("xyz")


def c_method(layout, log):
    return c_event(layout, lambda base: base.clear), refill


def c_method_replaced_on_the_class(layout, log):
    return c_event(layout, lambda base: base.clear), lambda e: (refill(e), setattr(type(e), "Skip", type(e).copy))


def c_method_shadowed_later(layout, log):
    def shadow(e):
        refill(e)
        e.Skip = lambda: log.append("instance")
    return c_event(layout, lambda base: base.clear), shadow


def c_method_of_another_class(layout, log):
    return c_event(layout, lambda base: set.clear), None


def c_method_with_a_parameter(layout, log):
    return c_event(layout, lambda base: base.__getitem__), None


def c_slot_wrapper(layout, log):
    return c_event(layout, lambda base: base.__len__), None


def c_method_class_reassigned(layout, log):
    other = type(c_event(layout, lambda base: base.copy, "Other"))
    return c_event(layout, lambda base: base.clear), lambda e: (refill(e), setattr(e, "__class__", other))


C_SCENARIOS = [c_method, c_method_replaced_on_the_class, c_method_shadowed_later, c_method_of_another_class,
               c_method_with_a_parameter, c_slot_wrapper, c_method_class_reassigned]


def outcome(call):
    try:
        return ("returned", call())
    except Exception as error:  # the kind and text of what the body raised
        return ("raised", type(error).__name__, str(error))


def run(hook_of, scenario, how):
    """Two calls of the hook with the scenario's event, its change between them: what each gave
    (and what the event held after it, when it holds anything), and the log."""
    log = []
    event, change = scenario(log)
    hook = hook_of()
    call = (lambda: hook(event)) if how == "positional" else (lambda: hook(event=event))

    def observed():
        return outcome(call), list(event) if isinstance(event, (list, dict)) else None
    results = [observed()]
    if change:
        change(event)
    results.append(observed())
    return results, log


@pytest.mark.parametrize("how", ["positional", "keyword"])
@pytest.mark.parametrize("scenario", SCENARIOS, ids=lambda s: s.__name__.replace("_", " "))
def test_base_hook_finds_what_a_def_hook_finds(panel, scenario, how):
    module = run(lambda: panel.on_show_error_detail, scenario, how)
    python = run(lambda: Plain().on_show_error_detail, scenario, how)
    assert module == python


# An object without an instance dict can have no attribute of its own to shadow Skip with.
C_CASES = [pytest.param(s, layout, id=f"{s.__name__.replace('_', ' ')}-{layout}")
           for s in C_SCENARIOS for layout in LAYOUTS
           if not (s is c_method_shadowed_later and layout == "no instance dict")]


@pytest.mark.parametrize("scenario,layout", C_CASES)
def test_base_hook_finds_the_c_method_a_def_hook_finds(panel, scenario, layout):
    def on(log):
        return scenario(layout, log)
    module = run(lambda: panel.on_show_error_detail, on, "positional")
    python = run(lambda: Plain().on_show_error_detail, on, "positional")
    assert module == python


def test_events_of_many_types_in_turn_each_reach_their_own_skip(panel):
    """More event types than any cache of look-ups could keep, taking turns, some of them changed
    between the rounds: each call reaches the Skip the event's type has at that moment."""
    log = []
    types = [type(f"Event{i}", (), {"Skip": skipper(log, i)}) for i in range(40)]
    lists = [type(f"ListEvent{i}", (list,), {"__slots__": (), "Skip": list.clear}) for i in range(40)]
    events = [t() for t in types]
    contents = [t("ab") for t in lists]
    for e in events + contents:
        panel.on_show_error_detail(e)
    for i, t in enumerate(types[::3]):
        t.Skip = skipper(log, -i)
    for e, t in zip(contents, lists):
        e.append("c")
        t.Skip = list.reverse
    for e in events + contents:
        panel.on_show_error_detail(e)
    assert log == list(range(40)) + [-(i // 3) if i % 3 == 0 else i for i in range(40)]
    assert contents == [["c"]] * 40
