// image_panel.cpp — ImagePanel: the image area under its assist bar.
#include "module/body.h"
#include "module/wxnames.h"

namespace oxb {

namespace {

void plan_init(Plan& p) {
    stmt(p, [](Ctx&) {
        PyErr_SetString(PyExc_NotImplementedError, "ImagePanel cannot be constructed yet");
        throw Fail{};
    });
}

}  // namespace

const FormDef image_panel = {
    "ImagePanel",
    &wxn::Panel,
    {
        {"__init__", Shape::panel_init, plan_init,
         {"bSizer1", "ui_sizer_assist", "ui_zoom_modeChoices", "ui_angleChoices", "bSizer2"}},
        {"__del__", Shape::finaliser},
        {"on_close_assist_bar", Shape::hook},
        {"on_change_zoom_mode", Shape::hook},
        {"on_change_rotation", Shape::hook},
        {"on_show_middle_lines", Shape::hook},
        {"on_show_following_lines", Shape::hook},
        {"on_save_image", Shape::hook},
        {"on_load_image", Shape::hook},
        {"on_start_dragging", Shape::hook},
        {"on_mouse_motion", Shape::hook},
        {"on_mouse_wheel", Shape::hook},
        {"on_mouse_wheel_scroll", Shape::hook},
    },
};

}  // namespace oxb
