"""Seeded random calls of every method object on every call route, each outcome compared with a model of the binding rules."""
import collections
import gc
import random

import pytest
import wx

import frameutil
import oxb_wxctrls
from frameutil import METHODS, REGISTRY, entries
from common import reference
from common.capi import object_call, vectorcall
from common.memory import refcounts
from test_memory import assert_steady

SEED = 61061
CALLS = 120_000


# --- the binding rules, as a small model ------------------------------------------------------

class Refused(Exception):
    """What the model expects instead of a call: the TypeError text, and whether the module raised it."""

    def __init__(self, message, by_module=True):
        super().__init__(message)
        self.message, self.by_module = message, by_module


def count_error(name, n, r, k):
    if r == n:
        word, num = "exactly", r
    elif k < r:
        word, num = "at least", r
    else:
        word, num = "at most", n
    return f"{name}() takes {word} {num} positional argument{'' if num == 1 else 's'} ({k} given)"


def same_text(key, param):
    return isinstance(key, str) and str.__eq__(key, param) is True


def bind(name, params, required, defaults, args, keywords):
    """The parameter values of a call, or Refused: positional args, then (key, value) pairs in call order."""
    n, r, a = len(params), required, len(args)
    if a > n or (not keywords and a < r):
        raise Refused(count_error(name, n, r, a))
    values = list(args)
    used = 0
    for i in range(a, n):
        found = None
        if used < len(keywords):
            found = next((v for k, v in keywords if k is params[i]), None)
            if found is None:
                found = next((v for k, v in keywords if same_text(k, params[i])), None)
        if found is not None:
            values.append(found)
            used += 1
        elif i < r:
            raise Refused(count_error(name, n, r, i))
        else:
            values.append(defaults[i - r])
    if used < len(keywords):
        for key, _ in keywords:
            if not isinstance(key, str):
                raise Refused(f"{name}() keywords must be strings")
            i = next((i for i, p in enumerate(params) if same_text(key, p)), n)
            if i < a:
                raise Refused(f"{name}() got multiple values for keyword argument '{str.__str__(key)}'")
            if i == n:
                raise Refused(f"{name}() got an unexpected keyword argument '{str.__str__(key)}'")
    return values


# --- what the calls are made with --------------------------------------------------------------

LOG = []


class Probe:
    """An argument value that notes which of its methods a body used."""

    def Skip(self):
        LOG.append((self, "Skip"))

    def GetPosition(self):
        LOG.append((self, "GetPosition"))
        return (1, 2)

    def PopupMenu(self, menu, pos):
        LOG.append((self, "PopupMenu"))

    ui_poup_menu = "menu"


class Text(str):
    pass


class Injected(Exception):
    """Ends a constructor's body at its base initialiser, once the binding is visible there."""


NEW = object()  # the model's stand-in for the instance a class call makes
UNKNOWN = ["colour", "evt", "", "ümlaut", "Event", "self_", "parents"]
IDENTIFIERS = ["colour", "evt", "Event", "self_", "parents"]
NON_STRINGS = [1, None, b"event", (1,), 2.5]


class Target:
    def __init__(self, cls_name, name):
        self.cls = getattr(oxb_wxctrls, cls_name)
        self.func = vars(self.cls)[name]
        self.name, self.qualname = name, f"{cls_name}.{name}"
        code = self.func.__code__
        self.params = code.co_varnames[:code.co_argcount]  # the module's own name objects
        self.def_line = code.co_firstlineno
        self.defaults = tuple(frameutil.import_time_defaults(cls_name)) if name == "__init__" else ()
        self.required = len(self.params) - len(self.defaults)
        self.base_keywords = reference.base_init_keywords(cls_name)
        self.kind = ("init" if name == "__init__" else "del" if name == "__del__" else
                     "opener" if name == "ImageOnContextMenu" else "hook")
        self.copies = {p: "".join(list(p)) for p in self.params}  # equal text, not the same object
        # instances that log, like the probes, what an opener's body does with them
        self.site_class = type("Site", (self.cls,), {"PopupMenu": Probe.PopupMenu, "ui_poup_menu": "menu"})
        self.instance = self.site_class.__new__(self.site_class)


# --- the call routes ----------------------------------------------------------------------------

_sites = {}


def site(npos, names):
    """A call written out in source, `o.m(a0, ..., name=v, ...)`: the interpreter calls the method unbound."""
    key = (npos, names)
    if key not in _sites:
        args = [f"a{i}" for i in range(npos)] + [f"{k}=v{i}" for i, k in enumerate(names)]
        params = ["o"] + [f"a{i}" for i in range(npos)] + [f"v{i}" for i in range(len(names))]
        _sites[key] = eval(f"lambda {', '.join(params)}: o.m({', '.join(args)})")
    return _sites[key]


def dict_of(keywords):
    d = {}
    for k, v in keywords:
        d[k] = v
    return d


def kind_of(refused):
    m = refused.message
    if not refused.by_module:
        return "refused by the interpreter"
    for kind in ["positional argument", "multiple values", "unexpected keyword", "keywords must be strings"]:
        if kind in m:
            return kind
    raise AssertionError(m)


def strings_only(keywords):
    return all(isinstance(k, str) for k, _ in keywords)


# --- one random call: made, modelled and compared -----------------------------------------------

class Fuzz:
    def __init__(self, seed, first_init):
        self.rng = random.Random(seed)
        self.targets = [Target(c, n) for c, n in METHODS]
        self.first_init = first_init  # class name -> number of the wx call that is the base __init__
        self.probes = [Probe() for _ in range(8)]
        self.seen = collections.Counter()

    def keywords(self, t, npos, dict_route):
        rng = self.rng
        out = []
        if rng.random() < 0.5:  # the parameters still open, by name, in any order
            rest = list(t.params[npos:])
            rng.shuffle(rest)
            out = [(p, rng.choice(self.probes)) for p in rest[:rng.randrange(len(rest) + 1)]]
        for _ in range(rng.choice([0, 0, 1, 1, 2, 2, 3, 4, 6])):
            roll = rng.random()
            if roll < 0.55:
                p = rng.choice(t.params)
                key = p if roll < 0.4 else (t.copies[p] if roll < 0.5 else Text(p))
            elif roll < 0.8:
                key = rng.choice(UNKNOWN)
            else:
                key = rng.choice(NON_STRINGS)
            out.append((key, rng.choice(self.probes)))
        if dict_route:
            out = list(dict_of(out).items())
        return out

    def plan(self):
        """Choose a call: target, route, holder (method, instance or class), positional args, keywords."""
        rng = self.rng
        t = rng.choice(self.targets)
        holder = rng.choice(["method", "instance", "class"] if t.kind == "init" else ["method", "instance"])
        routes = ["call", "PyObject_Call"] if holder == "class" else ["call", "site", "PyObject_Call", "tp_call",
                                                                       "vectorcall"]
        route = rng.choice(routes)
        # mostly around the parameter count, sometimes anywhere from none to nine
        if rng.random() < 0.2:
            npos = rng.randrange(10)
        else:
            npos = max(0, rng.randrange(len(t.params) + 2) - (holder != "method"))
        args = [rng.choice(self.probes) for _ in range(npos)]
        if route == "site":
            keywords = []
            for _ in range(rng.choice([0, 0, 1, 2, 3])):
                k = rng.choice(list(t.params) + IDENTIFIERS)
                if k not in [n for n, _ in keywords]:
                    keywords.append((k, rng.choice(self.probes)))
        else:
            keywords = self.keywords(t, npos + (holder != "method"), dict_route=route != "vectorcall")
        return t, holder, route, args, keywords

    def model(self, t, holder, route, args, keywords):
        through_dict = route in ("call", "PyObject_Call") or (route == "tp_call" and holder != "method")
        if through_dict and not strings_only(keywords):
            raise Refused("keywords must be strings", by_module=False)
        first = {"method": [], "instance": [t.instance], "class": [NEW]}[holder]
        return bind(t.name, t.params, t.required, t.defaults, first + args, keywords)

    def make(self, t, holder, route, args, keywords):
        if holder == "class":
            f = t.cls
        elif holder == "instance":
            f = getattr(t.instance, t.name)
        else:
            f = t.func
        if route == "call":
            return f(*args, **dict(keywords))
        if route == "PyObject_Call":
            return object_call(f, tuple(args), dict_of(keywords))
        if route == "tp_call":
            return type(f).__call__(f, *args, **dict_of(keywords))
        if route == "vectorcall":
            return vectorcall(f, args, keywords)
        t.site_class.m = t.func if holder == "instance" else staticmethod(t.func)
        return site(len(args), tuple(k for k, _ in keywords))(t.instance, *args, *(v for _, v in keywords))

    def observe(self, t, result, raised):
        """What the body showed of its parameters, in the shape the model predicts."""
        if t.kind == "init":
            init = next((c for c in wx.calls if c.func.endswith(".__init__")), None)
            if not isinstance(raised, Injected) or init is None:
                return ("broken", result, raised, list(wx.calls))
            target = NEW if type(init.target) is t.cls else init.target
            return ("bound", [target, *init.args, *init.kwargs.values()][:len(t.params)], list(init.kwargs))
        if raised is not None or result is not None:
            return ("broken", result, raised)
        return ("log", LOG[:])

    def expected_observation(self, t, values):
        if t.kind == "init":
            return ("bound", values, t.base_keywords)
        if t.kind == "hook":
            return ("log", [(values[1], "Skip")])
        if t.kind == "opener":
            return ("log", [(values[1], "GetPosition"), (values[0], "PopupMenu")])
        return ("log", [])

    def one(self):
        t, holder, route, args, keywords = spec = self.plan()
        LOG.clear()
        wx.reset()
        if t.kind == "init":
            wx.fail_at(self.first_init[t.qualname.split(".")[0]], Injected())
        try:
            expected = self.model(*spec)
        except Refused as refused:
            expected = refused
        result = raised = None
        try:
            result = self.make(*spec)
        except Exception as e:
            raised = e
        self.seen[(route, holder)] += 1
        if isinstance(expected, Refused):
            self.seen[kind_of(expected)] += 1
            where = [("oxb_wxctrls." + t.qualname, t.def_line)] if expected.by_module else []
            want = ("TypeError", expected.message, where, [], 0)
            got = (type(raised).__name__, str(raised), raised and entries(raised.__traceback__), LOG[:],
                   len(wx.calls))
        else:
            self.seen["bound"] += 1
            want = self.expected_observation(t, expected)
            got = self.observe(t, result, raised)
            if t.kind == "init" and got == want:
                # the body ran: its first statement is where the base initialiser failed on purpose
                want, got = [("oxb_wxctrls." + t.qualname, t.def_line + 1)], entries(raised.__traceback__)
        ok = got == want
        raised = None
        if not ok:
            return dict(target=t.qualname, holder=holder, route=route, args=len(args),
                        keywords=[k for k, _ in keywords], expected=want, got=got)
        return None

    def run(self, n):
        bad = []
        for _ in range(n):
            wrong = self.one()
            if wrong and len(bad) < 5:
                bad.append(wrong)
        LOG.clear()
        wx.reset()
        return bad


@pytest.fixture
def first_init(parent, calls):
    """For each class: the number of its constructor's wx call that is the base initialiser."""
    out = {}
    for cls_name in REGISTRY:
        wx.reset()
        getattr(oxb_wxctrls, cls_name)(parent)
        out[cls_name] = 1 + next(i for i, c in enumerate(wx.calls) if c.func.endswith(".__init__"))
    return out


def test_random_calls_bind_as_the_model_says_and_leak_nothing(first_init):
    fuzz = Fuzz(SEED, first_init)
    watched = fuzz.probes + [d for t in fuzz.targets for d in t.defaults] + [t.instance for t in fuzz.targets]
    fuzz.run(2000)  # call sites compiled, caches filled
    gc.collect()
    before = refcounts(watched)
    bad = fuzz.run(CALLS)
    assert bad == [], f"seed {SEED}: outcomes differ from the model"
    gc.collect()
    assert refcounts(watched) == before
    # every route, holder and outcome was exercised
    for route in ["call", "site", "PyObject_Call", "tp_call", "vectorcall"]:
        assert fuzz.seen[(route, "method")] > 1000 and fuzz.seen[(route, "instance")] > 1000, route
    assert fuzz.seen[("call", "class")] > 200 and fuzz.seen[("PyObject_Call", "class")] > 200
    for outcome in ["bound", "positional argument", "multiple values", "unexpected keyword",
                    "keywords must be strings", "refused by the interpreter"]:
        assert fuzz.seen[outcome] > 500, (outcome, fuzz.seen)


def test_repeated_random_calls_do_not_grow_memory(first_init):
    """The same 10,000 calls in every round."""
    assert_steady(lambda: Fuzz(SEED + 1, first_init).run(10_000))
