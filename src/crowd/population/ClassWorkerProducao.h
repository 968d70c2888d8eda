/*
 * Plain data that CitizenFactory::GenerateWorkingPopulation reads to make `count` workers from one
 * template around one base object.
 */
#pragma once
#include <memory>

#include "crowd/population/Profession.h"
#include "platform/animation/AnimationClip.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Resources.h"

namespace Crowd {

// The factory's form of a worker definition.
struct ClassWorkerProducao {
    Profession::ProfessionType tipo = Profession::ProfessionType::One_State;
    int count = 0;
    std::shared_ptr<wf::Template> boneco;
    wf::Ref<wf::GameObject> posicaoInicial;
    std::shared_ptr<wf::AnimationClip> animacaoInicial;
    // Needed only for the Two_States type; the other types are made without looking at it.
    wf::Ref<wf::GameObject> posicaoDelivery;
    // Becomes the worker's freedomBasePosition.
    float raioAtracao = 0.0f;
    float freedom = 0.0f;
    std::shared_ptr<wf::AnimationClip> animacao2;
};

}  // namespace Crowd
