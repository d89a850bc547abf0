/*
 * Lays a bar between two stones anew in each update until the end note stops or the play is
 * finished, then hangs it under the start stone's pivot and leaves it alone.
 */
#include "chart/ConnectLine.h"

#include "chart/NoteParams.h"
#include "music/MusicManager.h"

namespace orbeat {

using engine::Quaternion;
using engine::Vector3;

void ConnectLine::Start() { SetTransform(); }

void ConnectLine::Update() {
    if (isFirstStop) return;
    if (const MusicManager* music = MusicManager::Ins(); music && music->IsPaused()) return;
    const NoteParams* start = startNote.Get();
    const NoteParams* end = endNote.Get();
    if (!start || !end) return;
    // The flag ends the following from the next update on; SetTransform below still runs once
    // more, so the bar rests at the latest positions.
    if (end->isStop || (isPlayFinished && isPlayFinished())) {
        isFirstStop = true;
        if (engine::Transform* pivot = start->StonePivotTrans()) GetTransform()->SetParent(pivot, true);
    }
    SetTransform();
}

void ConnectLine::SetTransform() {
    const NoteParams* start = startNote.Get();
    const NoteParams* end = endNote.Get();
    if (!start || !end || !start->StonePivotTrans() || !end->StonePivotTrans()) return;
    const Vector3 from = start->StonePivotTrans()->Position();
    const Vector3 to = end->StonePivotTrans()->Position();
    // The up direction comes from halfway between the two notes' rotations, so the bar favours
    // neither.
    const Quaternion between =
        Quaternion::Lerp(start->GetTransform()->Rotation(), end->GetTransform()->Rotation(), 0.5f);
    GetTransform()->SetPosition(from);
    GetTransform()->LookAt(to, between * Vector3::Up());
    if (engine::Transform* bar = scaleTrans.Get()) bar->SetLocalScale({1.0f, 1.0f, Vector3::Distance(from, to)});
}

} // namespace orbeat
