// assist.cpp — ImagePanelAssist: the floating image-assistant tool window.
#include "module/body.h"
#include "module/wxnames.h"

namespace oxb {

namespace {

void plan_init(Plan& p) {
    stmt(p, [](Ctx&) {
        PyErr_SetString(PyExc_NotImplementedError, "ImagePanelAssist cannot be constructed yet");
        throw Fail{};
    });
}

}  // namespace

const FormDef image_panel_assist = {
    "ImagePanelAssist",
    &wxn::Frame,
    {
        {"__init__", Shape::frame_init, plan_init,
         {"bSizer7", "fgSizer2", "ui_zoom_modeChoices", "ui_angleChoices", "fgSizer1", "bSizer8",
          "fgSizer3"}},
        {"__del__", Shape::finaliser},
        {"on_close", Shape::hook},
        {"on_change_zoom_mode", Shape::hook},
        {"on_change_rotation", Shape::hook},
        {"on_show_middle_lines", Shape::hook},
        {"on_select_line_color", Shape::hook},
        {"on_load_image", Shape::hook},
        {"on_save_image", Shape::hook},
    },
};

}  // namespace oxb
