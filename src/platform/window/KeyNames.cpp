/*
 * Maps SDL key codes to lower-case key names. Letters, digits and function keys are computed from
 * their code ranges, and the remaining known keys go through a switch. The function keeps no
 * state, and an empty result is the only sign of an unknown key.
 */
#include "platform/window/KeyNames.h"

#include <SDL.h>

namespace wf {

std::string inputKeyName(int code) {
    // SDL's codes for letters and digits are their ASCII characters, so the code itself is the
    // name: SDLK_a is 97, which gives "a".
    if (code >= SDLK_a && code <= SDLK_z) return std::string(1, static_cast<char>(code));
    if (code >= SDLK_0 && code <= SDLK_9) return std::string(1, static_cast<char>(code));
    // F1 to F12 have consecutive codes, so the offset gives the number: SDLK_F5 is 4 past SDLK_F1,
    // which gives "f5".
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        std::string name = "f";
        name += std::to_string(code - SDLK_F1 + 1);
        return name;
    }
    switch (code) {
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
        // Both Enter keys share one name, so they cannot be told apart by it.
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_DELETE:
            return "delete";
        case SDLK_INSERT:
            return "insert";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_PAGEUP:
            return "page up";
        case SDLK_PAGEDOWN:
            return "page down";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_LCTRL:
            return "left ctrl";
        case SDLK_RCTRL:
            return "right ctrl";
        case SDLK_LSHIFT:
            return "left shift";
        case SDLK_RSHIFT:
            return "right shift";
        case SDLK_LALT:
            return "left alt";
        case SDLK_RALT:
            return "right alt";
        case SDLK_MINUS:
            return "-";
        case SDLK_EQUALS:
            return "=";
        case SDLK_LEFTBRACKET:
            return "[";
        case SDLK_RIGHTBRACKET:
            return "]";
        case SDLK_SEMICOLON:
            return ";";
        case SDLK_QUOTE:
            return "'";
        case SDLK_COMMA:
            return ",";
        case SDLK_PERIOD:
            return ".";
        case SDLK_SLASH:
            return "/";
        case SDLK_BACKSLASH:
            return "\\";
        case SDLK_BACKQUOTE:
            return "`";
        // Keypad digits end here too: their codes differ from SDLK_0 to SDLK_9.
        default:
            return {};
    }
}

}  // namespace wf
