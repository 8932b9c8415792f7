"""Hook checking: a method or instance attribute named like a hook that no constructor binds is reported."""
from __future__ import annotations

import difflib
import functools
import inspect
import warnings
from collections.abc import Callable
from typing import TYPE_CHECKING, Any, Literal, TypeVar

import oxb_wxctrls

from ._layout import FormPart, override

HOOK_PREFIX = "on_"

F = TypeVar("F", bound=Callable[..., Any])


class HookWarning(UserWarning):
    """A method or attribute named like a hook that the form never calls."""


class HookError(TypeError):
    """What `hooks="raise"` raises instead of a HookWarning."""


def not_a_hook(function: F) -> F:
    """Marks a method named like a hook (`on_…`) as the application's own, bound by the application."""
    function.__oxb_not_a_hook__ = True  # type: ignore[attr-defined]
    return function


def form_of(cls: type) -> type | None:
    """The oxb_wxctrls form a class derives from."""
    return next((base for base in cls.__mro__ if base.__module__ == oxb_wxctrls.__name__), None)


@functools.lru_cache(maxsize=None)
def hooks_of(form: type) -> frozenset[str]:
    """The hooks of a form: the methods its class defines, less the constructor and the finaliser."""
    return frozenset(name for name, value in vars(form).items()
                     if callable(value) and not (name.startswith("__") and name.endswith("__")))


@functools.lru_cache(maxsize=None)
def looks_like_hook(form: type, name: str) -> bool:
    """`on_…`, or close to a hook of another shape (Image's `ImageOnContextMenu`)."""
    if name.startswith(HOOK_PREFIX):
        return True
    others = [hook for hook in hooks_of(form) if not hook.startswith(HOOK_PREFIX)]
    return bool(difflib.get_close_matches(name, others, n=1, cutoff=0.8))


def nearest_hook(form: type, name: str) -> str | None:
    found = difflib.get_close_matches(name, sorted(hooks_of(form)), n=1, cutoff=0.6)
    return found[0] if found else None


def _did_you_mean(form: type, name: str) -> str:
    near = nearest_hook(form, name)
    return f": did you mean {near}?" if near else f" (its hooks: {', '.join(sorted(hooks_of(form)))})"


class HookChecks(FormPart):
    """Reports hooks that are never called: at class creation, and when set on an instance.

    A method of a subclass named like a hook (`on_…`, or like `ImageOnContextMenu`) that overrides
    nothing is misspelled or belongs to another form: the constructor binds only the form's own
    hooks. A hook set on an instance after construction is never called either: the constructor
    read the bound method from the instance when it bound the event. Both are reported as a
    `HookWarning` naming the nearest hook, or raised as a `HookError` with
    `class App(oxb_wxctrls_kit.Image, hooks="raise")`; subclasses inherit the choice. Mark a
    method of your own that is named like a hook, and bound by you, with `@not_a_hook`.
    """

    _hook_mode: Literal["warn", "raise"] = "warn"

    def __init_subclass__(cls, *, hooks: Literal["warn", "raise"] | None = None, **kwargs: Any) -> None:
        super().__init_subclass__(**kwargs)
        if hooks is not None:
            if hooks not in ("warn", "raise"):
                raise ValueError(f"hooks must be 'warn' or 'raise', not {hooks!r}")
            cls._hook_mode = hooks
        form = form_of(cls)
        if form is None:
            return
        later = cls.__mro__[1:]
        for name, value in vars(cls).items():
            if not looks_like_hook(form, name) or getattr(value, "__oxb_not_a_hook__", False):
                continue
            if any(name in vars(base) for base in later):
                continue
            _report(cls, f"{cls.__qualname__}.{name} overrides no hook of {form.__name__}, so nothing calls it"
                         f"{_did_you_mean(form, name)}", value)

    if not TYPE_CHECKING:
        def __init__(self, *args, **kwargs):
            super().__init__(*args, **kwargs)
            self.__dict__["_oxb_built"] = True

    @override
    def __setattr__(self, name: str, value: Any) -> None:
        form = form_of(type(self))
        if form is not None and looks_like_hook(form, name):
            if name not in hooks_of(form):
                _report(type(self),
                        f"{name} is no hook of {form.__name__}, so nothing calls it{_did_you_mean(form, name)}", None)
            elif self.__dict__.get("_oxb_built"):
                _report(type(self), f"{name} set on a {type(self).__name__} after its constructor bound the "
                                    f"hooks is never called: override {name} in a subclass instead", None)
        super().__setattr__(name, value)


def _report(cls: type, message: str, value: object) -> None:
    if cls._hook_mode == "raise":  # type: ignore[attr-defined]
        raise HookError(message)
    code = getattr(inspect.unwrap(value), "__code__", None) if callable(value) else None
    if code is None:
        # Set on an instance: the warning points at the assignment, two frames up.
        warnings.warn(message, HookWarning, stacklevel=3)
    else:
        # At class creation: at the def line of the method itself.
        warnings.warn_explicit(message, HookWarning, code.co_filename, code.co_firstlineno, module=cls.__module__)
