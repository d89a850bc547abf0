#pragma once

#include "core/OverlayPanel.h"
#include "ui/UIManager.h"

#include "engine/RandomStream.h"
#include "engine/Template.h"

#include <vector>

namespace orbeat {

class UIParticle;

// The confetti burst of a clear (and of the ending's beats): copies of a few piece templates shot from the
// system's centre at random angles and speeds, falling under gravity and drag, gone after offTime.
class UIParticleSystem : public OverlayPanel<UIParticleSystem, UIManager> {
public:
    // Tuning, set on the template.
    int eachParticleCount = 20;     // copies made of each template
    float minInitialSpeed = 1200.0f; // canvas units per second
    float maxInitialSpeed = 1900.0f;
    float minMass = 0.8f;
    float maxMass = 1.2f;
    float minAngle = -35.0f; // degrees from straight up, positive toward +x
    float maxAngle = 35.0f;
    float gravity = 1100.0f;      // canvas units per second² per unit of mass
    float airResistance = 0.9f;   // per second
    float offTime = 3.0f;         // seconds of scaled time a burst lasts
    std::vector<engine::Template> particlePrefabs;

    // Number of pieces, all templates together.
    int ParticleCount() const { return static_cast<int>(uIParticleList.size()); }
    // The pieces in template order, copies of one template together. Owned by the system's object.
    const std::vector<UIParticle*>& Particles() const { return uIParticleList; }

    // Shows every piece and flies them until offTime has passed; draws nothing, so a second Play without a
    // reset continues from where the pieces are.
    void Play();
    // Stops a burst and puts every piece back at the centre, hidden, with fresh random angle, speed and mass.
    void ResetToReadyState();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetToReadyState();
    void ShowParticles(bool isShown);
    engine::Routine Burst();

    std::vector<UIParticle*> uIParticleList;
    // The confetti's own draws: the shared generator's stay with the game's content, so a burst made earlier or
    // later never moves what a play's path gets.
    engine::RandomStream confettiRandom{0xC0FFEEu};
};

} // namespace orbeat
