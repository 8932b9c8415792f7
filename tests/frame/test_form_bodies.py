"""What the bodies of the ImagePanel, Image and ImagePanelAssist constructors do alike on the
recording stand-in: the exact call sequence, the base initialisation's arguments, widgets read back from the instance,
globals looked up at each use, and a failure at any call or attribute access propagating
unchanged from its statement with nothing undone. Each form's expected body is the table of its
own test file."""
import builtins

import pytest
import wx

import oxb_wxctrls
import test_assist
import test_image
import test_image_panel
from frameutil import (STANDIN, argument_styles, body_labels, describe, entries, entry_globals, frames, logged_module, mark,
                       strict, watched_class)


class Form:
    """One constructor: its class, its expected body (a function of the translation) and its hooks."""

    def __init__(self, cls, body, hooks, reads_before_first_translation=None):
        self.cls, self.body, self.hooks = cls, body, hooks
        self.reads_before_first_translation = reads_before_first_translation
        self.name = f"oxb_wxctrls.{cls.__name__}.__init__"
        self.first_line = cls.__init__.__code__.co_firstlineno
        defaults = cls.__init__.__defaults__
        self.default_size = defaults[2] if defaults else None
        expected = body()
        self.records, self.stored, self.accesses = expected.records(), expected.stored(), expected.statement_accesses()

    def labels(self, form, parent, calls):
        return body_labels(form, parent, calls, self.default_size)

    def expected(self, tr=mark):
        return [r for _, r in self.body(tr=tr).records()]


FORMS = {
    "ImagePanel": Form(oxb_wxctrls.ImagePanel, test_image_panel.body, test_image_panel.HOOKS),
    "Image": Form(oxb_wxctrls.Image, test_image.body, test_image.HANDLERS),
    # The title is the first text translated, inside the base initialisation's arguments.
    "ImagePanelAssist": Form(oxb_wxctrls.ImagePanelAssist, test_assist.body, test_assist.HOOKS,
                             reads_before_first_translation=["Frame", "ID_ANY"]),
}
CASES = [(n, k) for n, f in FORMS.items() for k in range(1, len(f.records) + 1)]
ACCESS_CASES = [(n, j) for n, f in FORMS.items() for j in range(1, len(f.accesses) + 1)]


@pytest.fixture(params=list(FORMS))
def form(request):
    return FORMS[request.param]


@pytest.mark.parametrize("how", ["parent by position", "parent by keyword"])
def test_construction_call_sequence(form, how, parent, calls, marked):
    made = form.cls(parent) if how == "parent by position" else form.cls(parent=parent)
    got, want = describe(calls, form.labels(made, parent, calls)), [r for _, r in form.records]
    assert got == want
    assert strict(got) == strict(want)
    assert list(vars(made)) == list(form.stored)
    assert all(vars(made)[attr] is calls[n - 1].result for attr, (_, n) in form.stored.items())


PANEL_STYLES = [(n, style) for n in ("ImagePanel", "Image") for style in argument_styles(FORMS[n].cls)]


@pytest.mark.parametrize("form_name, style", PANEL_STYLES, ids=[f"{n}-{s}" for n, s in PANEL_STYLES])
def test_base_initialiser_gets_parent_positionally_and_the_rest_by_keyword(form_name, style, parent, calls):
    cls = FORMS[form_name].cls
    construct, given = argument_styles(cls)[style]
    construct(parent)
    init = calls[0]
    assert (init.func, init.args) == ("Panel.__init__", (parent,))
    assert list(init.kwargs) == ["id", "pos", "size", "style", "name"]
    defaults = dict(zip(init.kwargs, cls.__init__.__defaults__))
    assert all(init.kwargs[k] is given.get(k, defaults[k]) for k in init.kwargs)


def test_widgets_are_stored_then_read_back_from_the_instance_at_each_use(form, parent, calls, marked):
    log = []
    Watched = watched_class(form.cls, list(form.stored) + form.hooks, log, calls)
    Watched(parent)
    assert log == form.body().accesses()


def test_globals_rebound_between_constructions_are_used_by_the_later_one(form, parent, calls, monkeypatch):
    first_wx, second_wx = logged_module(wx), logged_module(wx)
    monkeypatch.setattr(oxb_wxctrls, "wx", first_wx)
    monkeypatch.setattr(oxb_wxctrls, "_", wx.recorded("_", lambda s: "1:" + s))
    first = form.cls(parent)
    n = len(calls)
    oxb_wxctrls.wx, oxb_wxctrls._ = second_wx, wx.recorded("_", lambda s: "2:" + s)
    second = form.cls(parent)
    one, two = calls[:n], calls[n:]
    assert describe(one, form.labels(first, parent, one)) == form.expected(lambda s: "1:" + s)
    assert describe(two, form.labels(second, parent, two)) == form.expected(lambda s: "2:" + s)
    assert first_wx.reads and first_wx.reads == second_wx.reads


def test_globals_are_looked_up_at_each_use_within_one_construction(form, parent, calls, monkeypatch):
    """The first `_` call rebinds both globals; every later use must see the new ones."""
    reference, before, after = logged_module(wx), logged_module(wx), logged_module(wx)
    monkeypatch.setattr(oxb_wxctrls, "wx", reference)
    form.cls(parent)
    wx.reset()
    seen = []

    def first(text):
        oxb_wxctrls.wx, oxb_wxctrls._ = after, wx.recorded("_", lambda s: "2:" + s)
        return "1:" + text

    def tr(text):
        seen.append(text)
        return ("1:" if len(seen) == 1 else "2:") + text

    monkeypatch.setattr(oxb_wxctrls, "wx", before)
    monkeypatch.setattr(oxb_wxctrls, "_", wx.recorded("_", first))
    made = form.cls(parent)
    assert describe(calls, form.labels(made, parent, calls)) == form.expected(tr)
    assert before.reads and after.reads and before.reads + after.reads == reference.reads
    if form.reads_before_first_translation is not None:
        assert before.reads == form.reads_before_first_translation


@pytest.mark.parametrize("name", ["_", "wx"])
def test_globals_deleted_from_the_module_are_found_in_builtins(form, name, parent, calls, marked, monkeypatch):
    value = wx.recorded("_", lambda s: "b:" + s) if name == "_" else logged_module(wx)
    monkeypatch.delattr(oxb_wxctrls, name)
    monkeypatch.setattr(builtins, name, value, raising=False)
    made = form.cls(parent)
    assert describe(calls, form.labels(made, parent, calls)) == form.expected(
        (lambda s: "b:" + s) if name == "_" else mark)
    if name == "wx":
        assert value.reads


@pytest.mark.parametrize("name", ["_", "wx"])
def test_global_found_nowhere_is_a_name_error_at_its_first_use(form, name, parent, calls, monkeypatch):
    monkeypatch.delattr(oxb_wxctrls, name)
    monkeypatch.delattr(builtins, name, raising=False)
    records = form.records
    first = next(i for i, (_, r) in enumerate(records) if r[0] == "_") if name == "_" else 0
    statement = records[first][0] if name == "_" else 1
    made = form.cls.__new__(form.cls)
    with pytest.raises(NameError) as info:
        form.cls.__init__(made, parent)
    assert str(info.value) == f"name '{name}' is not defined"
    assert entries(info.value.__traceback__) == [(form.name, form.first_line + statement)]
    assert describe(calls, form.labels(made, parent, calls)) == [r for _, r in records[:first]]
    assert list(vars(made)) == [attr for attr, (s, _) in form.stored.items() if s < statement]


@pytest.mark.parametrize("form_name, k", CASES, ids=[f"{n}-{k}-{FORMS[n].records[k - 1][1][0]}" for n, k in CASES])
def test_injected_failure_propagates_unchanged_at_its_statement_and_nothing_is_undone(form_name, k, parent, calls,
                                                                                      marked):
    form = FORMS[form_name]
    statement, record = form.records[k - 1]
    exc = RuntimeError(f"injected at call {k}")
    made = form.cls.__new__(form.cls)
    wx.fail_at(k, exc)
    with pytest.raises(RuntimeError) as info:
        form.cls.__init__(made, parent)
    assert info.value is exc
    assert describe(calls[:-1], form.labels(made, parent, calls)) == [r for _, r in form.records[:k - 1]]
    assert calls[-1].func == record[0]
    assert entries(exc.__traceback__) == [(form.name, form.first_line + statement)]
    tb = frames(exc.__traceback__)
    assert tb[0][0] == __file__ and tb[1][0] == "wxctrls"
    assert [g is vars(oxb_wxctrls) for g in entry_globals(exc.__traceback__)] == [True]
    assert tb[2:] and all(f[0].startswith(str(STANDIN)) for f in tb[2:])
    kept = [attr for attr, (s, _) in form.stored.items() if s < statement]
    assert list(vars(made)) == kept
    assert all(vars(made)[attr] is calls[form.stored[attr][1] - 1].result for attr in kept)


@pytest.mark.parametrize("form_name, j", ACCESS_CASES,
                         ids=[f"{n}-{j}-{FORMS[n].accesses[j - 1][1][0]}-{FORMS[n].accesses[j - 1][1][1]}"
                              for n, j in ACCESS_CASES])
def test_failing_attribute_access_propagates_at_its_statement_and_nothing_is_undone(form_name, j, parent, calls,
                                                                                     marked):
    form = FORMS[form_name]
    statement, (op, name, before) = form.accesses[j - 1]
    exc = LookupError(f"injected at access {j}")
    log = []
    Watched = watched_class(form.cls, list(form.stored) + form.hooks, log, calls, fail=(j, exc))
    made = Watched.__new__(Watched)
    with pytest.raises(LookupError) as info:
        form.cls.__init__(made, parent)
    assert info.value is exc and log[-1] == (op, name, before) and len(log) == j
    assert describe(calls, form.labels(made, parent, calls)) == [r for _, r in form.records[:before]]
    assert entries(exc.__traceback__) == [(form.name, form.first_line + statement)]
    assert list(vars(made)) == [attr for attr, (s, _) in form.stored.items() if s < statement]
