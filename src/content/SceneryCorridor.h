#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstddef>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace orbeat {

// Keeps the path clear of the scenery as the player sees it. The scenery is a far sky about the camera (see
// DistantScenery): far as it is, a large piece seen just beside the stones looks like a prop standing next to
// them, and the path turns the view so that any piece may come to stand there. So a piece whose outline on
// the screen comes within the clearance of a stone (the one under the character, those due in the next
// lookAheadSeconds of song, never fewer than the next minStones, and every stone shown ahead, each where it
// will stand) shrinks away, and grows back once it has stood clear for clearSeconds. It looks in every
// frame, after the camera's framing, through the lens as it is then; time is song time, so a paused play
// holds still. Before the path is built every piece shows; after the last note the last stone stays clear. Sits on the background; the pieces are the nodes it is given, each at its piece's centre,
// and are not static (they stay out of the background's static batches).
class SceneryCorridor : public engine::Component {
public:
    float lookAheadSeconds = 2.5f;
    int minStones = 6;
    // Room kept on the screen between a piece's outline and a stone's top face, as a share of the screen's
    // height (across, the same distance).
    float clearance = 0.04f;
    // Half the width of a stone's top face, world units.
    float stoneReach = 0.45f;
    float shrinkSeconds = 0.25f;
    float growSeconds = 0.6f;
    float clearSeconds = 0.6f;

    // Takes a piece under its care: its node at the piece's centre, with the piece's meshes on it or on its
    // children. Its reach is taken from the meshes' bounds as they are now.
    void AddPiece(engine::Transform* piece);
    size_t PieceCount() const { return pieces.size(); }
    engine::Transform* Piece(size_t index) const;
    // How much of the piece shows: 1 at full size, 0 gone.
    float Shown(size_t index) const { return pieces.at(index).shown; }
    // True while the piece stands in the corridor and is shrinking away or gone.
    bool IsLeaving(size_t index) const { return pieces.at(index).clearFor <= 0.0f; }

protected:
    void LateUpdate() override;

private:
    struct Kept {
        engine::Ref<engine::Transform> node;
        float reach = 0.0f;       // radius of a sphere about the node that holds the piece at full size
        float shown = 1.0f;
        float clearFor = 1e9f;    // song seconds the piece has stood clear of the path
    };
    // Shows a piece at its size now (eased, so it goes quickly and vanishes softly); at 0 it is taken off.
    static void Show(Kept& piece);

    std::vector<Kept> pieces;
    bool looked = false;
};

} // namespace orbeat
