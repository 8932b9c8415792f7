"""A base hook's `event.Skip()` finds what a `def` body would find, whatever the event's class does with `Skip`."""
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


def outcome(call):
    try:
        return ("returned", call())
    except Exception as error:  # the kind and text of what the body raised
        return ("raised", type(error).__name__, str(error))


def run(hook_of, scenario, how):
    """Two calls of the hook with the scenario's event, its change between them: what each gave, and the log."""
    log = []
    event, change = scenario(log)
    hook = hook_of()
    call = (lambda: hook(event)) if how == "positional" else (lambda: hook(event=event))
    results = [outcome(call)]
    if change:
        change(event)
    results.append(outcome(call))
    return results, log


@pytest.mark.parametrize("how", ["positional", "keyword"])
@pytest.mark.parametrize("scenario", SCENARIOS, ids=lambda s: s.__name__.replace("_", " "))
def test_base_hook_finds_what_a_def_hook_finds(panel, scenario, how):
    module = run(lambda: panel.on_show_error_detail, scenario, how)
    python = run(lambda: Plain().on_show_error_detail, scenario, how)
    assert module == python
