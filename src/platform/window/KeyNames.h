#pragma once
#include <string>

namespace wf {

// The engine's name (as Input.h lists them) of an SDL key code; empty for keys the game does
// not know.
std::string inputKeyName(int sdlKeycode);

}  // namespace wf
