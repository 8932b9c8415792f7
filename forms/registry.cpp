// registry.cpp — the forms, in the order the import creates their classes. A new form is
// added here and nowhere else in the C++ (besides its own file and meson.build's sources).
#include <iterator>

#include "module/form.h"

namespace oxb {

extern const FormDef big_event_dashboard, image_panel, image, image_panel_assist;

namespace {
const FormDef* const forms[] = {&big_event_dashboard, &image_panel, &image, &image_panel_assist};
}  // namespace

FormList registered_forms() { return {forms, static_cast<int>(std::size(forms))}; }

}  // namespace oxb
