"""Switching language in a running application: `oxb_wxctrls._` from the installed catalogs, and forms re-labelled in place.

The source text behind each label is recorded while the constructor runs, not mapped back
through a catalog: docs/translation.md says why.
"""
from __future__ import annotations

import gettext
import os
import weakref
from collections.abc import Callable, Iterator
from contextlib import contextmanager
from dataclasses import dataclass
from functools import partial
from typing import TYPE_CHECKING, Union

import wx
import wx.grid

import oxb_wxctrls

from ._layout import FormPart, descendants

DOMAIN = "oxb_wxctrls"
StrPath = Union[str, "os.PathLike[str]"]


def installed_localedir() -> str:
    """Where pip puts the forms' catalogs: `oxb_wxctrls-locale/LANG/LC_MESSAGES/oxb_wxctrls.mo` by the module."""
    return os.path.join(os.path.dirname(os.path.abspath(oxb_wxctrls.__file__)), "oxb_wxctrls-locale")


# Each application catalog the kit has chained, with the forms' catalog it was given as fallback.
_chained: weakref.WeakKeyDictionary[gettext.NullTranslations, str] = weakref.WeakKeyDictionary()


def translations(language: str, app: gettext.NullTranslations | None = None,
                 localedir: StrPath | None = None) -> gettext.NullTranslations:
    """The catalog chain for a language: the application's catalog, then the forms', then the text itself.

    `app` is the application's own catalog for that language (`gettext.translation(domain,
    localedir, [language], fallback=True)`): its texts win, so it can also re-word a form's
    label; the forms' catalog becomes its last fallback. A language without a forms' catalog
    (Chinese, the forms' own) shows the forms' texts as they are.
    """
    forms = gettext.translation(DOMAIN, os.fspath(localedir or installed_localedir()), [language], fallback=True)
    if app is None:
        return forms
    key = f"{language}\0{os.fspath(localedir or '')}"
    if _chained.get(app) != key:
        if app in _chained:
            raise ValueError("this application catalog was already chained for another language or "
                             "catalog directory: make one catalog object per language")
        app.add_fallback(forms)
        _chained[app] = key
    return app


# Every form built with the kit's re-labelling and still alive, for use_language.
_forms: weakref.WeakSet[Relabelled] = weakref.WeakSet()


def use_language(language: str, app: gettext.NullTranslations | None = None,
                 localedir: StrPath | None = None) -> gettext.NullTranslations:
    """Switches every form to a language: sets `oxb_wxctrls._` and re-labels the kit's forms already built.

    Returns the catalog chain, whose `gettext` the application uses for its own texts. Forms
    built afterwards are built in the language; the re-labelled ones keep their state (values,
    selections, rows), their bindings and their widths fitted to the new texts.
    """
    chain = translations(language, app, localedir)
    oxb_wxctrls._ = chain.gettext
    for form in list(_forms):
        if form:
            form.relabel(chain.gettext)
    return chain


@dataclass
class Label:
    """One text a form passed through `_`: where it is shown, its msgid, and what the kit last showed there."""

    get: Callable[[], str]
    set: Callable[[str], None]
    msgid: str
    shown: str

    def translate(self, translate: Callable[[str], str]) -> None:
        if self.get() != self.shown:
            return  # the application has written its own text here
        self.shown = translate(self.msgid)
        self.set(self.shown)


def _places(form: wx.Window) -> Iterator[tuple[Callable[[], str], Callable[[str], None]]]:
    """Every text a form shows, as (getter, setter), in the order its constructor made them."""
    if isinstance(form, wx.TopLevelWindow):
        yield form.GetTitle, form.SetTitle
    for window in descendants(form):
        if isinstance(window, (wx.StaticText, wx.Button, wx.CheckBox)):
            yield window.GetLabel, window.SetLabel
        elif isinstance(window, wx.Choice):
            for index in range(window.GetCount()):
                yield partial(window.GetString, index), partial(_set_choice, window, index)
        elif isinstance(window, wx.grid.Grid):
            for col in range(window.GetNumberCols()):
                yield partial(window.GetColLabelValue, col), partial(window.SetColLabelValue, col)
    for menu in _menus(form):
        yield from _menu_places(menu)


def _set_choice(choice: wx.Choice, index: int, text: str) -> None:
    selection = choice.GetSelection()
    choice.SetString(index, text)
    choice.SetSelection(selection)


def _menus(form: wx.Window) -> list[wx.Menu]:
    """The form's own menus: those stored on it that are no other menu's submenu."""
    return [value for value in vars(form).values() if isinstance(value, wx.Menu) and value.GetParent() is None]


def _menu_places(menu: wx.Menu) -> Iterator[tuple[Callable[[], str], Callable[[str], None]]]:
    for item in menu.GetMenuItems():
        if item.IsSeparator():
            continue
        submenu = item.GetSubMenu()
        if submenu is not None:
            yield from _menu_places(submenu)  # AppendSubMenu comes after the items: so its label's `_`
        yield item.GetItemLabel, item.SetItemLabel


@contextmanager
def _recording(calls: list[tuple[str, str]]) -> Iterator[None]:
    """Wraps `oxb_wxctrls._` so that each (msgid, text) it is asked for is appended to calls."""
    translate = oxb_wxctrls._

    def recorded(msgid: str) -> str:
        text = translate(msgid)
        calls.append((msgid, text))
        return text

    oxb_wxctrls._ = recorded
    try:
        yield
    finally:
        oxb_wxctrls._ = translate


def labels_of(form: wx.Window, calls: list[tuple[str, str]]) -> list[Label]:
    """Pairs each text the form shows with the `_` call that returned it: the first one not yet used."""
    pending = list(calls)
    labels = []
    for get, set_ in _places(form):
        text = get()
        match = next((index for index, (_, given) in enumerate(pending) if given == text), None)
        if match is not None and text:
            msgid, _ = pending.pop(match)
            labels.append(Label(get, set_, msgid, text))
    return labels


class Relabelled(FormPart):
    """A form that can be given another language after it is built (`relabel`, `use_language`)."""

    _labels: list[Label]

    if not TYPE_CHECKING:
        def __init__(self, *args, **kwargs):
            calls = []
            with _recording(calls):
                super().__init__(*args, **kwargs)
            self._labels = labels_of(self, calls)
            _forms.add(self)

    def relabel(self, translate: Callable[[str], str] | None = None) -> None:
        """Shows every label through translate (by default `oxb_wxctrls._` as it is now), then lays the form out."""
        translate = translate or oxb_wxctrls._
        for label in self._labels:
            label.translate(translate)
        self.texts_changed()

    def labels(self) -> list[Label]:
        """What `relabel` translates: one entry per text the constructor passed through `_`."""
        return list(self._labels)
