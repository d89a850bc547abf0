#pragma once

namespace orbeat {

// The renderer's showcase and smoke test: lit meshes of every primitive under fog and a procedural sky,
// a transparent object, a swapped mesh, ground shadows, world and screen text in Korean and English, a
// button that reacts to the pointer and a song playing at pitch 1.5 with its position shown.
class DemoScene {
public:
    static constexpr const char* Name = "DemoScene";
    // Registers the scene under Name.
    static void Register();
    // Builds the scene's objects into the current scene; extraMeshes more small meshes stand in a grid
    // behind the primitives (the benchmark's load), static-batched when batch is set.
    static void Build(int extraMeshes = 0, bool batch = false);
};

} // namespace orbeat
