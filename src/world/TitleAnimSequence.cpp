/*
 * Times the title lettering with one routine for the big letters and one for each flying rock or
 * small letter. IntroAnimationStart launches them all together, and each flight then follows its
 * own clock. StartElementAnim notes when the last small letter's clip begins, and IsFinished
 * combines that note with the clip player cached in Start.
 */
#include "world/TitleAnimSequence.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"

namespace orbeat {

namespace {

engine::ClipPlayer* ClipOf(engine::Transform* trans, bool isParentAnim) {
    engine::Transform* node = isParentAnim ? trans->Parent() : trans;
    return node ? node->GetGameObject()->GetComponent<engine::ClipPlayer>() : nullptr;
}

} // namespace

void TitleAnimSequence::Start() {
    if (!smallLetterTransforms.empty() && smallLetterTransforms.back())
        lastElementAnim = ClipOf(smallLetterTransforms.back().Get(), false);
}

void TitleAnimSequence::IntroAnimationStart() {
    StartRoutine(AnimSequence(bigLetterAnims, bigLetterSeconds), "AnimSequence");
    for (const auto& letter : smallLetterTransforms)
        if (letter) letter->SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // Landing times are spread by index: with the default values the third rock lands at 2 × 0.15
    // + 1.0 = 1.3 seconds and the fifth small letter at 4 × 0.1 + 2.0 = 2.4.
    for (size_t i = 0; i < rockTransforms.size(); ++i)
        StartRoutine(PosAndAnim(rockTransforms[i], static_cast<float>(i) * rocksSeconds + firstRockArrivalTime,
                                rockAnimStartTimeGapBetweenArrival, true),
                     "PosAndAnim");
    for (size_t i = 0; i < smallLetterTransforms.size(); ++i)
        StartRoutine(PosAndAnim(smallLetterTransforms[i], static_cast<float>(i) * smallLetterSeconds + firstSmallLetterArrivalTime,
                                smallLetterAnimStartTimeGapBetweenArrival, false),
                     "PosAndAnim");
}

bool TitleAnimSequence::IsFinished() const {
    // A last letter without a clip player counts as finished as soon as it is started. With no
    // small letters the flag is never set and this stays false.
    return isLastElementStartAnim && !(lastElementAnim && lastElementAnim->IsPlaying());
}

// The list is taken by value so that the routine owns it across its waits. A skipped entry costs
// no time, since the wait follows only a clip that did start.
engine::Routine TitleAnimSequence::AnimSequence(std::vector<engine::Ref<engine::ClipPlayer>> anims, float spacing) {
    for (const auto& anim : anims) {
        if (!anim || !anim->Play()) continue;
        co_await engine::WaitForSeconds{spacing};
    }
}

engine::Routine TitleAnimSequence::PosAndAnim(engine::Ref<engine::Transform> trans, float arrivalTime, float timeGap,
                                              bool isParentAnim) {
    float elapsed = 0.0f;
    bool started = false;
    const auto start = [&] {
        StartElementAnim(trans.Get(), isParentAnim);
        started = true;
    };
    while (trans) {
        elapsed += engine::Time::DeltaTime();
        const float remaining = arrivalTime - elapsed;
        // The position comes from the time left, not from adding up steps, so the landing time
        // doesn't depend on the frame rate. At speed 20 with 0.6 seconds left, the element is 12
        // units out.
        trans->SetLocalPosition({remaining * speed, 0.0f, 0.0f});
        if (!started && remaining <= timeGap) start();
        if (elapsed > arrivalTime) {
            // The frame that passes the arrival time would put the element slightly beyond its
            // place, so it is set to zero exactly. The clip can still be waiting here when timeGap
            // is negative.
            trans->SetLocalPosition(engine::Vector3::Zero());
            if (!started) start();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void TitleAnimSequence::StartElementAnim(engine::Transform* trans, bool isParentAnim) {
    if (engine::ClipPlayer* clip = ClipOf(trans, isParentAnim)) clip->Play();
    // The flag is set even if no clip was found, which lets IsFinished become true in that case
    // too.
    if (!smallLetterTransforms.empty() && smallLetterTransforms.back() == trans) isLastElementStartAnim = true;
}

} // namespace orbeat
