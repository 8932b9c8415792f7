"""Walking a traceback: every entry, or only the module's own (its made-up file `wxctrls`)."""
from collections import namedtuple

MODULE_FILE = "wxctrls"

TracebackEntry = namedtuple("TracebackEntry", "name file line")


def all_entries(tb):
    """Every traceback entry as (code object, TracebackEntry), outermost first."""
    out = []
    while tb is not None:
        code = tb.tb_frame.f_code
        out.append((code, TracebackEntry(code.co_name, code.co_filename, tb.tb_lineno)))
        tb = tb.tb_next
    return out


def module_entries(tb):
    """The module's own traceback entries as (name, line), outermost first."""
    return [(e.name, e.line) for _, e in all_entries(tb) if e.file == MODULE_FILE]


def file_entries(tb):
    """Every traceback entry as (file, name, line), outermost first."""
    return [(e.file, e.name, e.line) for _, e in all_entries(tb)]


def entry_globals(tb):
    """The globals of each of the module's traceback entries, outermost first."""
    out = []
    while tb is not None:
        if tb.tb_frame.f_code.co_filename == MODULE_FILE:
            out.append(tb.tb_frame.f_globals)
        tb = tb.tb_next
    return out
