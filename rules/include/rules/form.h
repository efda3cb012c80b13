#pragma once
// The calculator page's controls by what they do. The names are the form
// description's (resources/Unit3.ui) and stay as they are; this table is
// where a reader, and a front end's handler, finds which box is which.

#include <string_view>

namespace rules {

enum class Role {
    Width,      // the tyre width in millimetres
    Profile,    // the profile height in per cent of the width
    Diameter,   // the rim seat diameter in inches
    Height,     // the result: the tyre height in millimetres; keeps its text on an error
    Calculate,  // the button: Height from Width, Profile and Diameter
};

struct ControlRole {
    Role role;
    std::string_view control;  // the form's name
};

inline constexpr ControlRole kControlRoles[] = {
    {Role::Width, "Edit1"},  {Role::Profile, "Edit2"},     {Role::Diameter, "Edit3"},
    {Role::Height, "Edit4"}, {Role::Calculate, "Button1"},
};

// The name of the control that has `role`.
constexpr std::string_view ControlOf(Role role) {
    for (const ControlRole& entry : kControlRoles)
        if (entry.role == role) return entry.control;
    return {};
}

}  // namespace rules
