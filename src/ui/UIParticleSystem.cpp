/*
 * Keeps a fixed pool of confetti pieces, made once in Awake and then only shown, moved and hidden.
 * SetToReadyState gives each piece its start position, mass and speed; Play shows them and runs
 * Burst, which steps them every frame until offTime. A fresh burst therefore needs
 * ResetToReadyState before Play.
 */
#include "ui/UIParticleSystem.h"

#include "ui/UIParticle.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"

#include <cmath>

namespace orbeat {

void UIParticleSystem::Awake() {
    // The system of a second overlay stops here: it neither registers nor makes pieces.
    if (!UIManager::OwnsPanel(this)) return;
    Register();
    for (const engine::Template& prefab : particlePrefabs) {
        for (int i = 0; i < eachParticleCount; ++i) {
            engine::GameObject* piece = prefab.Instantiate(GetGameObject());
            // A copy without a UIParticle is left out of the list, so it is never moved, shown or
            // hidden from here.
            if (auto* particle = piece->GetComponent<UIParticle>()) uIParticleList.push_back(particle);
        }
    }
    SetToReadyState();
}

void UIParticleSystem::OnDestroy() { Unregister(); }

void UIParticleSystem::SetToReadyState() {
    for (UIParticle* particle : uIParticleList) {
        if (!particle->rect) particle->rect = particle->GetComponent<engine::RectTransform>();
        if (particle->rect) particle->rect->SetAnchoredPosition({0.0f, 0.0f});
        const float angle = confettiRandom.Range(minAngle, maxAngle) * engine::Mathf::Deg2Rad;
        const float initialSpeed = confettiRandom.Range(minInitialSpeed, maxInitialSpeed);
        particle->mass = confettiRandom.Range(minMass, maxMass);
        // The angle is measured from straight up, so sine gives x and cosine gives y: 1200 at 30
        // degrees is about (600, 1039).
        particle->speed = {initialSpeed * std::sin(angle), initialSpeed * std::cos(angle)};
        particle->GetGameObject()->SetActive(false);
    }
}

void UIParticleSystem::ShowParticles(bool isShown) {
    for (UIParticle* particle : uIParticleList) particle->GetGameObject()->SetActive(isShown);
}

void UIParticleSystem::Play() {
    ShowParticles(true);
    StopRoutine("Burst"); // one burst at a time, even when Play comes twice
    StartRoutine(Burst(), "Burst");
}

engine::Routine UIParticleSystem::Burst() {
    float elapsed = 0.0f;
    while (true) {
        // Tested before the step, so the last position stays for one frame: with frames of 0.5 s
        // and offTime 3 the pieces move six times and are hidden on the seventh pass.
        if (elapsed >= offTime) {
            ShowParticles(false);
            co_return;
        }
        elapsed += engine::Time::DeltaTime();
        for (UIParticle* particle : uIParticleList) particle->PlayParticle(gravity, airResistance);
        co_await engine::NextFrame{};
    }
}

void UIParticleSystem::ResetToReadyState() {
    // A burst still running would go on moving the pieces after they were put back.
    StopRoutine("Burst");
    SetToReadyState();
}

} // namespace orbeat
