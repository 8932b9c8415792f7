// image.cpp — Image: the information strip, the image area and its context menu.
#include "module/body.h"
#include "module/wxnames.h"

namespace oxb {

namespace {

void plan_init(Plan& p) {
    stmt(p, [](Ctx&) {
        PyErr_SetString(PyExc_NotImplementedError, "Image cannot be constructed yet");
        throw Fail{};
    });
}

void plan_context_menu(Plan& p) {
    stmt(p, [](Ctx&) {
        PyErr_SetString(PyExc_NotImplementedError, "Image has no context menu yet");
        throw Fail{};
    });
}

}  // namespace

const FormDef image = {
    "Image",
    &wxn::Panel,
    {
        {"__init__", Shape::panel_init, plan_init, {"bSizer1", "ui_sizer_assist", "bSizer2"}},
        {"__del__", Shape::finaliser},
        {"on_start_dragging", Shape::hook},
        {"on_mouse_motion", Shape::hook},
        {"on_mouse_wheel", Shape::hook},
        {"on_mouse_right_down", Shape::hook},
        {"on_mouse_wheel_scroll", Shape::hook},
        {"on_zoom_fit_page", Shape::hook},
        {"on_zoom_fit_width", Shape::hook},
        {"on_zoom_fit_height", Shape::hook},
        {"on_zoom_none", Shape::hook},
        {"on_rotation_none", Shape::hook},
        {"on_rotation_cw90", Shape::hook},
        {"on_rotation_180", Shape::hook},
        {"on_rotation_ccw90", Shape::hook},
        {"on_load_image", Shape::hook},
        {"on_save_current_view", Shape::hook},
        {"on_save_grayscale", Shape::hook},
        {"on_show_middle_lines", Shape::hook},
        {"on_hide_middle_lines", Shape::hook},
        {"on_show_following_lines", Shape::hook},
        {"on_hide_following_lines", Shape::hook},
        {"ImageOnContextMenu", Shape::opener, plan_context_menu},
    },
};

}  // namespace oxb
