// classes.h — the four classes: their methods' records, line numbers and creation.
#pragma once
#include "module/ref.h"

namespace oxb {

// Lines of the module-level statements; the classes follow them.
namespace line {
constexpr int header = 1;  // steps of the import that are no statement
constexpr int import_wx = 2;
constexpr int import_xrc = 3;
constexpr int import_grid = 4;
constexpr int import_gettext = 5;
constexpr int bind_translate = 6;
constexpr int first_class = 7;
}  // namespace line

// Makes the record, code object and body of every method, once per process.
void make_method_records();

// Number of form classes, created in this order.
int form_count();

// Creates form class `index` as its class statement would, in the namespace `ns`, and binds
// it there. `at` follows the statement being executed, for the import's traceback entry.
void create_class(int index, PyObject* ns, int& at);

}  // namespace oxb
