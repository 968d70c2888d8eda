#pragma once
#include <array>

#include "platform/reflection/Describe.h"

namespace Crowd {

// How many work states a worker has.
struct Profession {
    enum class ProfessionType : int { One_State = 0, Two_States = 1 };
};

}  // namespace Crowd

template <>
struct wf::EnumNames<Crowd::Profession::ProfessionType> {
    static constexpr std::array<const char*, 2> kNames{"One_State", "Two_States"};
};
