// registry.cpp — the forms of forms/forms.def, in its order: the order the import creates their classes.
#include <iterator>

#include "module/form.h"

namespace oxb {

#define OXB_FORM(def, file) extern const FormDef def;
#include "forms/forms.def"
#undef OXB_FORM

namespace {
const FormDef* const forms[] = {
#define OXB_FORM(def, file) &def,
#include "forms/forms.def"
#undef OXB_FORM
};
}  // namespace

FormList registered_forms() { return {forms, static_cast<int>(std::size(forms))}; }

}  // namespace oxb
