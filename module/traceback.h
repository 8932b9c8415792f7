// traceback.h — the one numbering of lines and the traceback entries that use it.
//
// Every entry is in the made-up file "wxctrls", numbered as if the module were written out
// in source order: line 1 for steps of the import that are no statement, lines 2-6 for the
// module's statements, then each class statement, its methods' def lines, each followed by
// one line per body statement.
#pragma once
#include "module/ref.h"

namespace oxb {

namespace line {
constexpr int header = 1;
constexpr int import_wx = 2;
constexpr int import_xrc = 3;
constexpr int import_grid = 4;
constexpr int import_gettext = 5;
constexpr int bind_translate = 6;
constexpr int first_class = 7;
// Statement k (from 0) of a body whose def line is `def_line`.
constexpr int statement(int def_line, int k) { return def_line + 1 + k; }
}  // namespace line

inline constexpr const char file_name[] = "wxctrls";

// Where a running import or method body is: the entry a failure there gets.
struct Location {
    const char* function;  // "init oxb_wxctrls", "oxb_wxctrls.Class.method"
    PyObject* globals;     // the frame's globals: the module namespace
    int line = 0;          // 0: no entry (nothing to point at yet)

    // Adds the entry on top of the pending exception's traceback.
    void add_entry() const noexcept;
};

}  // namespace oxb
