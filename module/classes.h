// classes.h — the form classes: their methods' records, line numbers and creation.
#pragma once
#include "module/ref.h"
#include "module/traceback.h"

namespace oxb {

// Makes the record, code object and body of every method, once per process.
void make_method_records();

// Number of form classes, created in this order.
int form_count();

// Creates form class `index` as its class statement would, in the namespace `ns`, and binds
// it there. `at.line` follows the statement being executed.
void create_class(int index, PyObject* ns, Location& at);

}  // namespace oxb
