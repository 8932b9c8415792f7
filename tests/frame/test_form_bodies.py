"""What the constructors' bodies do on the recording stand-in, each held to the reference (the same
forms in plain Python, run over the same stand-in): the exact call sequence with its arguments, positional
or by keyword, and the attribute stores; the base initialisation's arguments; widgets read back from the
instance; hooks bound as methods of the instance; globals looked up at each use; and a failure at any call
or attribute access propagating unchanged from its statement with nothing undone."""
import builtins

import pytest
import wx

import frameutil
import oxb_wxctrls
from common.reference import FORMS as FORM_NAMES, constructor_statements, hooks
from frameutil import (STANDIN, ReferenceRun, argument_styles, body_labels, entries, entry_globals, frames,
                       logged_module, mark, overriding_class, reference_class, render_records, strict)

with wx.quiet():
    REFERENCE_PARENT = wx.Frame(None)


class Form:
    """One constructor of the module, beside the reference's constructor of the same form."""

    def __init__(self, name):
        self.cls, self.ref = getattr(oxb_wxctrls, name), reference_class(name)
        self.hooks = hooks(name)
        self.name = f"oxb_wxctrls.{name}.__init__"
        self.first_line = self.cls.__init__.__code__.co_firstlineno
        self.statements = constructor_statements(name)
        defaults = self.cls.__init__.__defaults__
        self.default_size = defaults[2] if defaults else None
        self.ref_default_size = (self.ref.__init__.__defaults__ or (None,) * 3)[2]
        run = self.run()
        self.records, self.stored, self.accesses = run.numbered_records(), run.stored(), run.log

    def run(self, tr=mark, parent=REFERENCE_PARENT, construct=None, ref=None):
        """The reference's construction, with its attribute and hook accesses logged."""
        ref = ref or self.ref
        unwatched = ReferenceRun(ref, parent, tr=lambda s: s, construct=construct)
        return ReferenceRun(ref, parent, tr=tr, construct=construct,
                            watched=list(vars(unwatched.form)) + self.hooks)

    def labels(self, form, parent, calls):
        """Labels for a construction of the module's form, its records named as the reference's are."""
        return body_labels(form, parent, calls, self.default_size, {n: attr for attr, (_, n) in self.stored.items()})

    def expected(self, tr=mark, **kw):
        return ReferenceRun(self.ref, REFERENCE_PARENT, tr=tr, **kw).records


FORMS = {name: Form(name) for name in FORM_NAMES}
PANELS = [n for n in FORM_NAMES if FORMS[n].default_size is not None]
CASES = [(n, k) for n, f in FORMS.items() for k in range(1, len(f.records) + 1)]
ACCESS_CASES = [(n, j) for n, f in FORMS.items() for j in range(1, len(f.accesses) + 1)]


@pytest.fixture(params=list(FORMS))
def form(request):
    return FORMS[request.param]


def test_body_has_one_line_per_statement(form):
    """The finaliser's definition follows the last statement of the body, which has the reference's statements."""
    assert form.cls.__del__.__code__.co_firstlineno == form.first_line + len(form.statements) + 1
    assert {s for s, _ in form.records} <= set(range(1, len(form.statements) + 1))


@pytest.mark.parametrize("how", ["parent by position", "parent by keyword"])
def test_construction_call_sequence(form, how, parent, calls, marked):
    construct = (lambda c, p: c(p)) if how == "parent by position" else (lambda c, p: c(parent=p))
    made = construct(form.cls, parent)
    got = render_records(calls, form.labels(made, parent, calls))
    reference = form.run(parent=parent, construct=construct)
    want = reference.records
    assert got == want
    assert strict(got) == strict(want)
    assert list(vars(made)) == list(reference.stored())
    assert all(vars(made)[attr] is calls[n - 1].result for attr, (_, n) in form.stored.items())


def test_constructor_returns_none(form, parent, calls):
    assert form.cls.__init__(form.cls.__new__(form.cls), parent) is None


def test_each_construction_makes_its_own_lists_and_objects(form, parent, calls, marked):
    """Nothing one construction passes on is shared with the next, lists included."""
    first = form.cls(parent)
    n = len(calls)
    second = form.cls(parent)
    one, two = calls[:n], calls[n:]
    assert render_records(one, form.labels(first, parent, one)) == [r for _, r in form.records]
    assert render_records(two, form.labels(second, parent, two)) == [r for _, r in form.records]
    lists = [[a for c in half for a in (*c.args, *c.kwargs.values()) if isinstance(a, list)] for half in (one, two)]
    assert all(type(x) is list for half in lists for x in half)
    assert lists[0] == lists[1]
    assert len({id(x) for half in lists for x in half}) == 2 * len(lists[0])
    made = [{id(c.result) for c in half if c.result is not None and c.result is c.target} for half in (one, two)]
    assert not made[0] & made[1]


PANEL_STYLES = [(n, style) for n in PANELS for style in argument_styles(FORMS[n].cls)]


@pytest.mark.parametrize("form_name, style", PANEL_STYLES, ids=[f"{n}-{s}" for n, s in PANEL_STYLES])
def test_base_initialiser_gets_parent_positionally_and_the_rest_by_keyword(form_name, style, parent, calls):
    cls = FORMS[form_name].cls
    construct, given = argument_styles(cls)[style]
    made = construct(parent)
    init = calls[0]
    assert (init.func, init.target, init.args) == ("Panel.__init__", made, (parent,))
    assert init.args[0] is parent
    assert list(init.kwargs) == ["id", "pos", "size", "style", "name"]
    defaults = dict(zip(init.kwargs, cls.__init__.__defaults__))
    assert all(init.kwargs[k] is given.get(k, defaults[k]) for k in init.kwargs)


@pytest.mark.parametrize("form_name", PANELS)
def test_constructions_without_size_share_the_import_time_size(form_name, parent, calls):
    cls = FORMS[form_name].cls
    cls(parent)
    cls(parent, size=None)
    cls(parent)
    sizes = [c.kwargs["size"] for c in calls if c.func == "Panel.__init__"]
    default = FORMS[form_name].default_size
    assert sizes[0] is default and sizes[2] is default and sizes[1] is None
    assert default is frameutil.import_time_defaults(form_name)[2]


def test_widgets_are_stored_then_read_back_from_the_instance_at_each_use(form, parent, calls, marked):
    log = []
    Watched = frameutil.watched_class(form.cls, list(form.stored) + form.hooks, log, calls)
    Watched(parent)
    assert log == [access for _, access in form.accesses]


@pytest.mark.parametrize("kind", ["base hooks", "subclass overrides", "instance attributes"])
def test_each_hook_is_bound_as_a_method_of_the_instance(form, kind, parent, calls, marked):
    """What is bound is what Python's attribute lookup on the instance finds: the class's hook, a
    subclass's override, or a function stored on the instance before the body runs."""
    functions = {name: (lambda event: None) for name in form.hooks}

    def holding(cls):
        def __init__(self, parent):
            vars(self).update(functions)
            cls.__init__(self, parent)
        return type("Holding", (cls,), {"__init__": __init__})

    make = {"base hooks": lambda c: c, "subclass overrides": lambda c: overriding_class(c, form.hooks),
            "instance attributes": holding}[kind]
    cls = make(form.cls)
    made = cls(parent)
    reference = ReferenceRun(make(form.ref), REFERENCE_PARENT)
    handlers = [c.args[1] for c in calls if c.func == "Bind"]
    wanted = [c.args[1] for c in reference.calls if c.func == "Bind"]
    if kind == "instance attributes":
        assert handlers == wanted and all(h in functions.values() for h in handlers)
        return
    assert render_records(calls, form.labels(made, parent, calls)) == reference.records
    assert [h.__func__ for h in handlers] == [getattr(cls, h.__name__) for h in wanted]
    assert all(h.__self__ is made for h in handlers)


def reads_of_both(form, parent, monkeypatch, scenario):
    """scenario(module, make) on the module and on the reference: each side's construction over logged copies of wx."""
    out = []
    for module, cls in ((oxb_wxctrls, form.cls), (frameutil.REFERENCE, form.ref)):
        with monkeypatch.context() as m:
            out.append(scenario(module, cls, m))
    return out


def test_wx_names_are_read_at_each_use_in_the_reference_order(form, parent, calls, monkeypatch):
    def scenario(module, cls, m):
        logged = logged_module(wx)
        m.setattr(module, "wx", logged)
        m.setattr(module, "_", lambda s: s)
        cls(parent)
        return logged.reads

    module_reads, reference_reads = reads_of_both(form, parent, monkeypatch, scenario)
    assert module_reads and module_reads == reference_reads


def test_globals_rebound_between_constructions_are_used_by_the_later_one(form, parent, calls, monkeypatch):
    first_wx, second_wx = logged_module(wx), logged_module(wx)
    monkeypatch.setattr(oxb_wxctrls, "wx", first_wx)
    monkeypatch.setattr(oxb_wxctrls, "_", wx.recorded("_", lambda s: "1:" + s))
    first = form.cls(parent)
    n = len(calls)
    oxb_wxctrls.wx, oxb_wxctrls._ = second_wx, wx.recorded("_", lambda s: "2:" + s)
    second = form.cls(parent)
    one, two = calls[:n], calls[n:]
    assert render_records(one, form.labels(first, parent, one)) == form.expected(lambda s: "1:" + s)
    assert render_records(two, form.labels(second, parent, two)) == form.expected(lambda s: "2:" + s)
    assert first_wx.reads and first_wx.reads == second_wx.reads


def test_globals_are_looked_up_at_each_use_within_one_construction(form, parent, calls, monkeypatch):
    """The first `_` call rebinds both globals; every later use must see the new ones, as in the reference."""
    def scenario(module, cls, m):
        before, after = logged_module(wx), logged_module(wx)

        def first(text):
            module.wx, module._ = after, wx.recorded("_", lambda s: "2:" + s)
            return "1:" + text

        m.setattr(module, "wx", before)
        m.setattr(module, "_", wx.recorded("_", first))
        wx.reset()
        made = cls(parent)
        default_size = form.default_size if module is oxb_wxctrls else form.ref_default_size
        return render_records(wx.calls, body_labels(made, parent, wx.calls, default_size)), before.reads, after.reads

    (records, before, after), (ref_records, ref_before, ref_after) = reads_of_both(form, parent, monkeypatch,
                                                                                   scenario)
    assert before and after
    assert (records, before, after) == (ref_records, ref_before, ref_after)


@pytest.mark.parametrize("names", [["_"], ["wx"], ["_", "wx"]], ids=["_", "wx", "_ and wx"])
def test_globals_deleted_from_the_module_are_found_in_builtins(form, names, parent, calls, marked, monkeypatch):
    values = {"_": wx.recorded("_", lambda s: "b:" + s), "wx": logged_module(wx)}
    for name in names:
        monkeypatch.delattr(oxb_wxctrls, name)
        monkeypatch.setattr(builtins, name, values[name], raising=False)
    made = form.cls(parent)
    assert render_records(calls, form.labels(made, parent, calls)) == form.expected(
        (lambda s: "b:" + s) if "_" in names else mark)
    if "wx" in names:
        assert values["wx"].reads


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
    assert render_records(calls, form.labels(made, parent, calls)) == [r for _, r in records[:first]]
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
    assert render_records(calls[:-1], form.labels(made, parent, calls)) == [r for _, r in form.records[:k - 1]]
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
    Watched = frameutil.watched_class(form.cls, list(form.stored) + form.hooks, log, calls, fail=(j, exc))
    made = Watched.__new__(Watched)
    with pytest.raises(LookupError) as info:
        form.cls.__init__(made, parent)
    assert info.value is exc and log[-1] == (op, name, before) and len(log) == j
    assert render_records(calls, form.labels(made, parent, calls)) == [r for _, r in form.records[:before]]
    assert entries(exc.__traceback__) == [(form.name, form.first_line + statement)]
    assert list(vars(made)) == [attr for attr, (s, _) in form.stored.items() if s < statement]
