/*
 * Builds the player figures from primitive shapes and registers each one twice with the engine's
 * resources, in full detail and with coarser round parts. Register first reads the looks and the
 * motions from JSON through DataTable, so a bad file fails there and not when a figure is made.
 * The parsed tables are then shared by the template lambdas and by the pose functions of the
 * motion states. When a template is built, BuildCharacter makes the meshes, the node tree and an
 * animator whose states sample the motion table. The order in which it adds parts must match
 * PartIndex, because poses are addressed by that number.
 */
#include "content/CharacterTemplates.h"

#include "content/DataTable.h"
#include "content/ModelParts.h"
#include "content/TriggerMotionController.h"
#include "core/StaticVariables.h"
#include "play/CharacterShadow.h"

#include "engine/Animator.h"
#include "engine/GroundShadow.h"
#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orbeat {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;
using Pose = std::vector<TriggerMotionController::PartPose>;

namespace {

constexpr float pi = engine::Mathf::PI;
constexpr float tau = 2.0f * pi;

// The parts a motion poses, in the order they are added to the controller.
enum PartIndex { hips, torso, head, armL, armR, legL, legR };

// Decides more than the hair: TorsoMesh picks the details of the clothes by it, and LegMesh the
// width of the trousers and the coloured soles.
enum class HairStyle { Ponytail, TopHat, Pigtails, Cap };

// ReadLooks fills this by position, so the order of the fields must stay that of its initializer.
// `name` points into CharacterTemplates::names and so outlives each Look.
struct Look {
    const char* name;
    Color skin;
    Color hair;
    Color top;
    Color bottom;   // skirt or trousers
    Color shoes;
    Color accent;   // ribbon, bow tie, hat band, cap
    bool skirt;
    HairStyle style;
};

// The looks of the characters (assets/Content/CharacterLooks.json), in the order of their names.
constexpr const char* looksPath = "Content/CharacterLooks";

// The spellings that "hairStyle" may have in the file. A new style needs an entry here and its
// cases in HeadMesh and TorsoMesh.
const std::map<std::string, HairStyle> hairStyles{
    {"Ponytail", HairStyle::Ponytail}, {"TopHat", HairStyle::TopHat}, {"Pigtails", HairStyle::Pigtails}, {"Cap", HairStyle::Cap}};

std::vector<Look> ReadLooks() {
    // Declared before the tables that Load and Entry make from it, so it outlives them.
    DataTable::Json document;
    const DataTable table = DataTable::Load(looksPath, document);
    table.RequireOnly({"about", "looks"});
    const DataTable entries = table.Entry("looks");
    // Refuses names that are not characters, while Entry in the loop below refuses a missing one:
    // together they demand exactly the listed characters. The result follows the order of `names`,
    // whatever the order in the file.
    entries.RequireOnly(std::set<std::string>(std::begin(CharacterTemplates::names), std::end(CharacterTemplates::names)));
    std::vector<Look> looks;
    for (const char* name : CharacterTemplates::names) {
        const DataTable entry = entries.Entry(name);
        entry.RequireOnly({"skin", "hair", "top", "bottom", "shoes", "accent", "skirt", "hairStyle"});
        looks.push_back({name, entry.Colour("skin"), entry.Colour("hair"), entry.Colour("top"), entry.Colour("bottom"),
                         entry.Colour("shoes"), entry.Colour("accent"), entry.Flag("skirt"),
                         entry.Named(hairStyles, "hairStyle", "hair style")});
    }
    return looks;
}

constexpr Color eyeColor{0.08f, 0.06f, 0.07f};
constexpr Color cheekColor{1.0f, 0.55f, 0.55f};
constexpr Color white{0.97f, 0.97f, 0.96f};
constexpr Color gold{0.98f, 0.78f, 0.2f};

// Scales red, green and blue and keeps alpha: with k = 0.7 a channel of 0.5 becomes 0.35.
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// How finely a figure's round parts are cut: the segment counts of the figure seen close, scaled.
struct Detail {
    float factor;
    const char* suffix; // of the meshes' names
    // A sphere's, cylinder's, cone's, capsule's or ring's segments; never fewer than four (or than given).
    int operator()(int segments) const {
        // With the far factor of 0.5, 20 segments become 10, and 6 would become 3 but are held at
        // 4. The inner min keeps a request below four as it is: 3 stays 3 and is not raised to 4.
        return std::max(std::min(segments, 4), static_cast<int>(std::lround(static_cast<float>(segments) * factor)));
    }
    // A rounded box's segments per rounded edge, at least one.
    int Round(int segments) const { return std::max(1, static_cast<int>(std::lround(static_cast<float>(segments) * factor))); }
};
// The figure in the play and wherever it is seen close; on the world map, where it stands a few
// dozen pixels tall, half the segments look the same.
constexpr Detail closeDetail{1.0f, ""};
constexpr Detail farDetail{0.5f, "Far"};

// Head node at the neck: the face looks along +z.
std::shared_ptr<engine::Mesh> HeadMesh(const Look& look, const Detail& d) {
    // These mesh functions rely on the colour and placement staying set until the next SetColor or
    // SetPlacement, so moving an Add call can change its colour or place.
    MeshBuilder mesh;
    const Vector3 centre{0.0f, 0.17f, 0.0f};
    mesh.SetColor(look.skin).SetPlacement(ModelParts::At({0.0f, 0.02f, 0.0f})).AddCylinder(0.05f, 0.06f, d(10));
    mesh.SetPlacement(ModelParts::At(centre)).AddSphere(0.2f, d(20), d(14));
    // Mirrors the face over x = 0. The eyes' centres lie about 0.195 from the head's centre, just
    // inside its radius of 0.2, so that only their fronts stand out of the skin.
    for (float side : {-1.0f, 1.0f}) {
        mesh.SetColor(eyeColor).SetPlacement(ModelParts::At({side * 0.075f, 0.165f, 0.18f}, {}, {1.0f, 1.35f, 0.7f}));
        mesh.AddSphere(0.027f, d(10), d(8));
        mesh.SetColor(cheekColor).SetPlacement(ModelParts::At({side * 0.12f, 0.11f, 0.15f}, {}, {1.0f, 0.6f, 0.5f}));
        mesh.AddSphere(0.03f, d(8), d(6));
    }
    mesh.SetColor(Darker(look.skin, 0.55f)).SetPlacement(ModelParts::At({0.0f, 0.085f, 0.19f}));
    mesh.AddBox({0.05f, 0.014f, 0.02f});

    // Hair: a cap over the back and top of the head that leaves the face free (cropped short under a cap),
    // then the style.
    mesh.SetColor(look.hair);
    // Under a cap the hair must end lower: its top is at 0.19 + 0.205 * 0.96, about 0.39, while
    // the cap's top is at about 0.435.
    if (look.style == HairStyle::Cap) mesh.SetPlacement(ModelParts::At({0.0f, 0.19f, -0.03f}, {}, {1.03f, 0.96f, 1.0f}));
    else mesh.SetPlacement(ModelParts::At({0.0f, 0.23f, -0.025f}, {}, {1.04f, 0.96f, 1.02f}));
    // Slightly larger than the head's 0.2 but moved up and back, so it covers the crown and the
    // back while the skin stays in front at the face. At eye height the uncapped hair reaches z of
    // about 0.17 and the head 0.2.
    mesh.AddSphere(0.205f, d(20), d(14));
    switch (look.style) {
    case HairStyle::Ponytail:
        mesh.SetPlacement(ModelParts::At({0.0f, 0.12f, -0.1f}, {}, {1.0f, 1.0f, 0.75f})).AddSphere(0.2f, d(16), d(12));
        mesh.SetPlacement(ModelParts::At({0.0f, 0.3f, -0.22f})).AddSphere(0.075f, d(12), d(8));
        mesh.SetPlacement(ModelParts::At({0.0f, 0.14f, -0.29f}, {-25.0f, 0.0f, 0.0f})).AddCapsule(0.065f, 0.3f, d(12));
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, 0.28f, -0.25f}, {-60.0f, 0.0f, 0.0f}));
        mesh.AddTorus(0.05f, 0.018f, d(14), d(6));
        break;
    case HairStyle::TopHat: {
        const Color hat{0.1f, 0.1f, 0.12f};
        // Brim, band and crown share the tilt of -8 degrees, and their centres move back as they
        // rise (z -0.01, -0.02, -0.03), so the hat leans as one piece. Change the tilt and the
        // offsets together.
        mesh.SetColor(hat).SetPlacement(ModelParts::At({0.0f, 0.34f, -0.01f}, {-8.0f, 0.0f, 0.0f}));
        mesh.AddCylinder(0.25f, 0.025f, d(20));
        mesh.SetPlacement(ModelParts::At({0.0f, 0.46f, -0.03f}, {-8.0f, 0.0f, 0.0f})).AddCylinder(0.145f, 0.22f, d(18));
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, 0.38f, -0.02f}, {-8.0f, 0.0f, 0.0f}));
        // The radius is 0.004 more than the crown's, which keeps the band outside the crown's
        // surface and visible.
        mesh.AddCylinder(0.149f, 0.045f, d(18));
        // A curled moustache.
        mesh.SetColor(look.hair);
        // Multiplying both the offset and the roll by `side` makes the two halves mirror images.
        for (float side : {-1.0f, 1.0f})
            mesh.SetPlacement(ModelParts::At({side * 0.035f, 0.11f, 0.19f}, {0.0f, 0.0f, side * 20.0f}, {1.6f, 0.6f, 0.6f}))
                .AddSphere(0.022f, d(8), d(6));
        break;
    }
    case HairStyle::Pigtails:
        for (float side : {-1.0f, 1.0f}) {
            // The hair colour is set again on each pass, because the first side ends with the
            // accent colour still set.
            mesh.SetColor(look.hair).SetPlacement(ModelParts::At({side * 0.22f, 0.2f, -0.05f})).AddSphere(0.075f, d(12), d(8));
            mesh.SetPlacement(ModelParts::At({side * 0.27f, 0.06f, -0.06f}, {0.0f, 0.0f, side * 12.0f}));
            mesh.AddCapsule(0.065f, 0.24f, d(12));
            mesh.SetColor(look.accent).SetPlacement(ModelParts::At({side * 0.24f, 0.17f, -0.05f}, {0.0f, 0.0f, 90.0f}));
            mesh.AddCone(0.05f, 0.1f, d(8));
        }
        break;
    case HairStyle::Cap:
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, 0.25f, -0.015f}, {}, {1.04f, 0.86f, 1.06f}));
        mesh.AddSphere(0.215f, d(18), d(10));
        // Worn backwards: the brim points over the neck.
        mesh.SetPlacement(ModelParts::At({0.0f, 0.25f, -0.27f}, {-10.0f, 0.0f, 0.0f})).AddRoundedBox({0.24f, 0.025f, 0.17f}, 0.01f, d.Round(2));
        // Sits at the very top of the cap: 0.25 + 0.215 * 0.86 is about 0.435.
        mesh.SetColor(white).SetPlacement(ModelParts::At({0.0f, 0.43f, -0.015f})).AddSphere(0.025f, d(8), d(6));
        break;
    }
    return mesh.Build(std::string(look.name) + "Head" + d.suffix);
}

// Torso node at the hips: the body up to the neck, with the skirt or the trousers' seat.
std::shared_ptr<engine::Mesh> TorsoMesh(const Look& look, const Detail& d) {
    MeshBuilder mesh;
    mesh.SetColor(look.top);
    // Both bodies end at y = 0.33 (0.22 + 0.11 with a skirt, 0.17 + 0.16 with trousers), which is
    // where BuildCharacter hangs the head. A change of height here must move the head node too.
    if (look.skirt) {
        mesh.SetPlacement(ModelParts::At({0.0f, 0.22f, 0.0f})).AddRoundedBox({0.26f, 0.22f, 0.17f}, 0.06f, d.Round(2));
        mesh.SetColor(look.bottom).SetPlacement(ModelParts::At({0.0f, 0.06f, 0.0f})).AddCone(0.22f, 0.26f, d(18));
        // A sphere flattened to a half height of 0.03, so the collar reaches 0.355 and shows just
        // above the body's top at 0.33.
        mesh.SetColor(white).SetPlacement(ModelParts::At({0.0f, 0.325f, 0.02f}, {}, {1.0f, 0.3f, 1.0f})).AddSphere(0.1f, d(12), d(6));
    } else {
        const float width = look.style == HairStyle::Cap ? 0.34f : 0.29f; // the hoodie is worn loose
        mesh.SetPlacement(ModelParts::At({0.0f, 0.17f, 0.0f})).AddRoundedBox({width, 0.32f, 0.2f}, 0.07f, d.Round(2));
        mesh.SetColor(look.bottom).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f})).AddRoundedBox({0.27f, 0.09f, 0.18f}, 0.04f, d.Round(2));
    }
    switch (look.style) {
    case HairStyle::TopHat:
        // The shirt front reaches z = 0.105, only 0.005 beyond the trousered body's face at 0.1.
        // Set any deeper it would vanish inside the body.
        mesh.SetColor(white).SetPlacement(ModelParts::At({0.0f, 0.22f, 0.09f})).AddBox({0.08f, 0.2f, 0.03f});
        mesh.SetColor(look.accent);
        for (float side : {-1.0f, 1.0f})
            mesh.SetPlacement(ModelParts::At({side * 0.03f, 0.3f, 0.11f}, {0.0f, 0.0f, 90.0f})).AddCone(0.03f, 0.06f, d(8));
        mesh.SetColor(gold).SetPlacement(ModelParts::At({0.0f, 0.14f, 0.105f})).AddSphere(0.014f, d(6), d(4));
        break;
    case HairStyle::Cap:
        // The hood lies on the back; a gold chain hangs in front.
        mesh.SetPlacement(ModelParts::At({0.0f, 0.31f, -0.11f}, {}, {1.3f, 0.8f, 0.8f})).AddSphere(0.1f, d(12), d(8));
        mesh.SetColor(gold).SetPlacement(ModelParts::At({0.0f, 0.27f, 0.06f}, {65.0f, 0.0f, 0.0f})).AddTorus(0.09f, 0.012f, d(20), d(6));
        mesh.SetColor(Darker(look.top, 0.7f)).SetPlacement(ModelParts::At({0.0f, 0.09f, 0.1f})).AddBox({0.16f, 0.07f, 0.02f});
        break;
    case HairStyle::Ponytail:
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, 0.13f, 0.0f})).AddCylinder(0.135f, 0.03f, d(16));
        break;
    case HairStyle::Pigtails:
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, 0.3f, 0.09f}, {0.0f, 0.0f, 90.0f})).AddCone(0.035f, 0.08f, d(8));
        break;
    }
    return mesh.Build(std::string(look.name) + "Torso" + d.suffix);
}

// Arm node at the shoulder, hanging along −y: sleeve, forearm, hand.
std::shared_ptr<engine::Mesh> ArmMesh(const Look& look, const Detail& d) {
    MeshBuilder mesh;
    // The skirt flag also chooses the sleeves, so a look with a skirt has short ones. Nothing in
    // this mesh depends on the side, because BuildCharacter hangs the same one from both
    // shoulders.
    const bool longSleeve = !look.skirt;
    mesh.SetColor(look.top).SetPlacement(ModelParts::At({0.0f, -0.07f, 0.0f}));
    mesh.AddCapsule(0.055f, longSleeve ? 0.22f : 0.14f, d(12));
    mesh.SetColor(look.skin).SetPlacement(ModelParts::At({0.0f, -0.17f, 0.0f})).AddCapsule(0.038f, 0.14f, d(10));
    mesh.SetPlacement(ModelParts::At({0.0f, -0.25f, 0.0f})).AddSphere(0.048f, d(10), d(8));
    return mesh.Build(std::string(look.name) + "Arm" + d.suffix);
}

// Leg node at the hip joint, along −y to the sole at −0.34.
std::shared_ptr<engine::Mesh> LegMesh(const Look& look, const Detail& d) {
    MeshBuilder mesh;
    const float width = look.style == HairStyle::Cap ? 0.075f : 0.058f; // baggy jeans
    // With a skirt the legs are bare and get white socks below; otherwise the capsule is the
    // trouser leg itself.
    mesh.SetColor(look.skirt ? look.skin : look.bottom).SetPlacement(ModelParts::At({0.0f, -0.14f, 0.0f}));
    mesh.AddCapsule(look.skirt ? 0.045f : width, 0.3f, d(12));
    if (look.skirt) mesh.SetColor(white).SetPlacement(ModelParts::At({0.0f, -0.25f, 0.0f})).AddCylinder(0.05f, 0.06f, d(10));
    // The centre at -0.305 less half the height of 0.07 puts the sole at -0.34. BuildCharacter
    // sets the hips 0.34 above the root, so the feet rest at the root's origin; change the two
    // together.
    mesh.SetColor(look.shoes).SetPlacement(ModelParts::At({0.0f, -0.305f, 0.025f}));
    mesh.AddRoundedBox({0.11f, 0.07f, 0.17f}, 0.03f, d.Round(2));
    // Slightly wider and longer than the shoe (0.115 against 0.11, 0.175 against 0.17), so the
    // stripe stands out all around it.
    if (look.style == HairStyle::Cap)
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, -0.32f, 0.025f})).AddBox({0.115f, 0.02f, 0.175f});
    return mesh.Build(std::string(look.name) + "Leg" + d.suffix);
}

float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

// The motions (assets/Content/CharacterMotions.json): each channel of a part's pose a sum of terms, each an
// amplitude times one or two waves of the motion's phase.
constexpr const char* motionsPath = "Content/CharacterMotions";

enum class Wave { None, Sin, Sin2, Sin3, AbsSin, AbsSin2, AbsCos, Bob, SinUp, SinDown, Arch, Ease };

// None is left out on purpose of the lookup: a file cannot name it, and ReadMove uses it to mark a
// term without a second wave.
const std::map<std::string, Wave> waves{
    {"sin", Wave::Sin},       {"sin2", Wave::Sin2},       {"sin3", Wave::Sin3},   {"absSin", Wave::AbsSin},
    {"absSin2", Wave::AbsSin2}, {"absCos", Wave::AbsCos}, {"bob", Wave::Bob},     {"sinUp", Wave::SinUp},
    {"sinDown", Wave::SinDown}, {"arch", Wave::Arch},     {"ease", Wave::Ease},
};

// One unit of t is a full turn of the basic sine. Except for Ease, each wave has the same value at
// t = 0 and t = 1, so a motion made of the others joins its own start without a jump when it
// loops.
float WaveAt(Wave wave, float t) {
    switch (wave) {
    case Wave::None: return 1.0f;
    case Wave::Sin: return std::sin(tau * t);
    case Wave::Sin2: return std::sin(2.0f * tau * t);
    case Wave::Sin3: return std::sin(3.0f * tau * t);
    case Wave::AbsSin: return std::abs(std::sin(tau * t));
    case Wave::AbsSin2: return std::abs(std::sin(2.0f * tau * t));
    case Wave::AbsCos: return std::abs(std::cos(tau * t));
    // Starts at 1, falls to 0 at t = 0.5 and is back at 1 at the end, never negative.
    case Wave::Bob: return 0.5f + 0.5f * std::cos(tau * t);
    // The positive half of the sine, so it works in the first half of the motion and rests at 0 in
    // the second. SinDown does the reverse, which lets two limbs take turns.
    case Wave::SinUp: return std::max(std::sin(tau * t), 0.0f);
    case Wave::SinDown: return std::max(-std::sin(tau * t), 0.0f);
    // Half a turn only: a single rise to 1 at t = 0.5 and a fall back to 0.
    case Wave::Arch: return std::sin(pi * t);
    case Wave::Ease: return Ease(t);
    }
    return 1.0f;
}

struct Term {
    float amplitude;
    Wave wave;
    Wave second; // None: the amplitude times the first wave alone
    // The second wave shapes the first: amplitude 10 with sin and ease gives 10 * 1 * 0.156, about
    // 1.56, at t = 0.25.
    float At(float t) const {
        const float value = amplitude * WaveAt(wave, t);
        return second == Wave::None ? value : value * WaveAt(second, t);
    }
};

enum class Channel { Offset, Euler, Scale };

// One channel of one part: from `base` (or from the first term when there is none), plus every term.
struct Move {
    int part;
    Channel channel;
    int axis;
    // Empty when the list in the file begins with a term and not with a number.
    std::optional<float> base;
    std::vector<Term> terms;
    float At(float t) const {
        // Without a base there must be at least one term, which ReadMove guarantees by refusing an
        // empty list. The loop then starts at 1 so that the first term is not counted twice. At t
        // = 0.25, [5, [2, "sin"]] gives 7 and [[2, "sin"]] gives 2.
        float value = base ? *base : terms.front().At(t);
        for (size_t i = base ? 0 : 1; i < terms.size(); ++i) value += terms[i].At(t);
        return value;
    }
};

struct Motion {
    std::string name;
    float length;
    TriggerMotionController::Timing timing;
    TriggerMotionController::Ending ending;
    std::vector<Move> moves;
};

const std::map<std::string, int> partIndices{{"hips", hips}, {"torso", torso}, {"head", head}, {"armL", armL},
                                             {"armR", armR}, {"legL", legL},   {"legR", legR}};
const std::map<std::string, Channel> channels{{"offset", Channel::Offset}, {"euler", Channel::Euler}, {"scale", Channel::Scale}};
const std::map<std::string, int> axes{{"x", 0}, {"y", 1}, {"z", 2}};
const std::map<std::string, TriggerMotionController::Timing> timings{
    {"Seconds", TriggerMotionController::Timing::Seconds}, {"Beats", TriggerMotionController::Timing::Beats}};
const std::map<std::string, TriggerMotionController::Ending> endings{
    {"Loop", TriggerMotionController::Ending::Loop},
    {"ReturnToLoop", TriggerMotionController::Ending::ReturnToLoop},
    {"Hold", TriggerMotionController::Ending::Hold}};

// "armL.euler.z" and its list: [base?, [amplitude, wave, wave?]...].
Move ReadMove(const DataTable& moves, const std::string& key) {
    const auto firstDot = key.find('.');
    // Stays npos when the first dot is missing, so the one test of secondDot below covers both
    // dots.
    const auto secondDot = firstDot == std::string::npos ? std::string::npos : key.find('.', firstDot + 1);
    const auto found = [](const auto& names, const std::string& name) { return names.find(name); };
    if (secondDot == std::string::npos) moves.Fail(key, "must be part.channel.axis (for example armL.euler.z)");
    const auto part = found(partIndices, key.substr(0, firstDot));
    // For "armL.euler.z" the dots are at 4 and 10, so this takes 5 characters from 5, "euler", and
    // the axis is what follows 10. A fourth section would end up in the axis and be refused there.
    const auto channel = found(channels, key.substr(firstDot + 1, secondDot - firstDot - 1));
    const auto axis = found(axes, key.substr(secondDot + 1));
    // Fail throws, so the three iterators are dereferenced only after all of them have been found.
    if (part == partIndices.end()) moves.Fail(key, "'" + key.substr(0, firstDot) + "' is not a part");
    if (channel == channels.end()) moves.Fail(key, "the channel must be offset, euler or scale");
    if (axis == axes.end()) moves.Fail(key, "the axis must be x, y or z");
    Move move{part->second, channel->second, axis->second, std::nullopt, {}};
    const DataTable::Json& list = moves.Member(key);
    if (!list.is_array() || list.empty()) moves.Fail(key, "must be a list of a number to start from and terms");
    for (size_t i = 0; i < list.size(); ++i) {
        const DataTable::Json& element = list[i];
        // Only the first element may be a plain number; a later one falls through to the term
        // check and is refused. A number alone is allowed and holds the channel constant.
        if (i == 0 && element.is_number()) {
            move.base = static_cast<float>(element.get<double>());
            continue;
        }
        // The size is tested before any element is indexed, and each wave is looked up here so
        // that waves.at below cannot throw.
        const bool isTerm = element.is_array() && (element.size() == 2 || element.size() == 3) && element[0].is_number() &&
                            element[1].is_string() && waves.count(element[1].get<std::string>()) &&
                            (element.size() == 2 || (element[2].is_string() && waves.count(element[2].get<std::string>())));
        if (!isTerm) moves.Fail(key, "each term must be [amplitude, wave] or [amplitude, wave, wave] with waves of the list");
        move.terms.push_back({static_cast<float>(element[0].get<double>()), waves.at(element[1].get<std::string>()),
                              element.size() == 3 ? waves.at(element[2].get<std::string>()) : Wave::None});
    }
    return move;
}

std::vector<Motion> ReadMotions() {
    DataTable::Json document;
    const DataTable table = DataTable::Load(motionsPath, document);
    table.RequireOnly({"about", "motions"});
    std::vector<Motion> motions;
    // Count refuses an empty list, and Element compares the list's size with this same count on
    // each call.
    const std::size_t count = table.Count("motions");
    for (std::size_t i = 0; i < count; ++i) {
        const DataTable entry = table.Element("motions", i, count);
        entry.RequireOnly({"about", "name", "length", "timing", "ending", "moves"});
        const DataTable::Json& name = entry.Member("name");
        if (!name.is_string() || name.get<std::string>().empty()) entry.Fail("name", "must be a text");
        // Names must differ because they become the names of the controller's states, which the
        // triggers refer to.
        for (const Motion& other : motions)
            if (other.name == name.get<std::string>()) entry.Fail("name", "'" + other.name + "' is the name of an earlier motion");
        // The lower bound keeps the length above zero.
        Motion motion{name.get<std::string>(), entry.Number("length", 0.01f, 100.0f),
                      entry.Named(timings, "timing", "kind of timing"), entry.Named(endings, "ending", "kind of ending"), {}};
        // Entry fails unless "moves" is an object, so it has to come before the walk over its
        // items. ReadMove gets the table and the key, not the value, so that its errors can name
        // the place.
        const DataTable moves = entry.Entry("moves");
        for (const auto& [key, value] : entry.Member("moves").items()) motion.moves.push_back(ReadMove(moves, key));
        motions.push_back(std::move(motion));
    }
    return motions;
}

// Returns a reference into v, so assigning to the result changes the vector itself. Any axis other
// than 0 or 1 means z; ReadMove yields only 0 to 2.
float& AxisOf(engine::Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

using Motions = std::shared_ptr<const std::vector<Motion>>;

// Every motion as a state (each pose keeps the table it reads from), then the triggers that enter them.
void AddMotions(TriggerMotionController& controller, const Motions& motions) {
    using State = TriggerMotionController::State;
    namespace sv = StaticVariables;

    for (size_t index = 0; index < motions->size(); ++index) {
        // This reference serves only the call below. The pose function captures the shared pointer
        // and the index instead, as it runs long after this loop.
        const Motion& motion = (*motions)[index];
        controller.AddState(State{motion.name, motion.length, motion.timing, motion.ending,
                                  [motions, index](Pose& p, float t) {
                                      for (const Move& move : (*motions)[index].moves) {
                                          // The part number is the position in the pose list,
                                          // which holds only while BuildCharacter adds the parts
                                          // in the order of PartIndex.
                                          TriggerMotionController::PartPose& pose = p[static_cast<size_t>(move.part)];
                                          engine::Vector3& vector = move.channel == Channel::Offset  ? pose.offset
                                                                    : move.channel == Channel::Euler ? pose.euler
                                                                                                     : pose.scale;
                                          // Assigns and does not add, so the sum from the file
                                          // replaces what the channel held. Channels that the
                                          // motion does not list are left as they were passed in.
                                          AxisOf(vector, move.axis) = move.At(t);
                                      }
                                  }});
    }

    // The second arguments are names of motions in the JSON file, so renaming a motion there means
    // changing it here as well.
    controller.MapTrigger(sv::sDanceOppTrigger, "ReadyDance");
    controller.MapTrigger(sv::startTrigger, "Groove");
    controller.MapTrigger(sv::hitTrigger, "Hit");
    controller.MapTrigger(sv::hit2Trigger, "Hit2");
    controller.MapTrigger(sv::danceTrigger, "Dance");
    controller.MapTrigger(sv::dieTrigger, "Die");
    controller.MapTrigger(sv::missTrigger, "Miss");
    controller.MapTrigger(sv::worldStartTrigger, "WorldStart");
    controller.MapTrigger(sv::standTrigger, "Stand");
    controller.MapTrigger(sv::sDanceTrigger, "SmallDance");
    controller.MapTrigger(sv::getTrigger, "Get");
    controller.MapTrigger(sv::danceJustEndTrigger, "DanceJustEnd");
}

engine::GameObject* BuildCharacter(const Look& look, const Detail& detail, const Motions& motions) {
    engine::GameObject* root = engine::GameObject::Create(look.name);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    // One material serves all parts, since their colours are stored in the meshes' vertices.
    const auto material = ModelParts::VertexColorMaterial(look.name);

    // Torso and legs hang from the hips, head and arms from the torso. Leaning the torso therefore
    // carries the head and arms but leaves the legs standing, while moving the hips carries
    // everything.
    engine::GameObject* hipsNode = ModelParts::Node("Hips", root, {0.0f, 0.34f, 0.0f});
    engine::GameObject* torsoNode = ModelParts::Node("Torso", hipsNode, Vector3::Zero(), TorsoMesh(look, detail), material);
    engine::GameObject* headNode = ModelParts::Node("Head", torsoNode, {0.0f, 0.33f, 0.0f}, HeadMesh(look, detail), material);
    const auto arm = ArmMesh(look, detail);
    engine::GameObject* armLNode = ModelParts::Node("ArmL", torsoNode, {-0.19f, 0.28f, 0.0f}, arm, material);
    engine::GameObject* armRNode = ModelParts::Node("ArmR", torsoNode, {0.19f, 0.28f, 0.0f}, arm, material);
    const auto leg = LegMesh(look, detail);
    engine::GameObject* legLNode = ModelParts::Node("LegL", hipsNode, {-0.08f, 0.0f, 0.0f}, leg, material);
    engine::GameObject* legRNode = ModelParts::Node("LegR", hipsNode, {0.08f, 0.0f, 0.0f}, leg, material);

    // A child of the root and not of the hips, so that the motions of the body parts do not move
    // or tilt it.
    engine::GameObject* shadowNode = engine::GameObject::Create("Shadow", root);
    auto* shadow = shadowNode->AddComponent<engine::GroundShadow>();
    auto* follower = shadowNode->AddComponent<CharacterShadow>();
    // Radius and strength come from the follower's own fields, which keeps the starting values in
    // one place.
    shadow->SetRadius(follower->radius);
    shadow->SetStrength(follower->strength);

    auto controller = std::make_unique<TriggerMotionController>();
    // Must list the nodes in the order of PartIndex: a swap here would send one limb's motion to
    // another.
    for (engine::GameObject* part : {hipsNode, torsoNode, headNode, armLNode, armRNode, legLNode, legRNode})
        controller->AddPart(part->GetTransform());
    AddMotions(*controller, motions);
    // Ownership passes to the animator and `controller` is empty afterwards, so the parts and
    // motions have to be added before this.
    root->AddComponent<engine::Animator>()->SetController(std::move(controller));
    return root;
}

} // namespace

std::string CharacterTemplates::TemplatePath(Character character) {
    // The enum's value is the index into `names`, so both must keep the same order. The bounds
    // check turns any other value into the first name; its 4 must follow the length of `names`.
    const int index = static_cast<int>(character);
    return std::string("Characters/") + (index >= 0 && index < 4 ? names[index] : names[0]);
}

engine::AnimationClip CharacterTemplates::JumpClip() {
    engine::AnimationClip clip;
    clip.name = "HitJump";
    clip.length = jumpSeconds;
    clip.sample = [](engine::Transform& node, float time) {
        // Clamped, so a time past the end holds the last position.
        const float t = std::clamp(time / jumpSeconds, 0.0f, 1.0f);
        // Halfway, at 0.11 s, the sine is 1 and the node is at 0.18. The end is written as an
        // exact 0 because the sine of a rounded pi is not quite 0. The whole local position is
        // set, so x and z become 0 too.
        node.SetLocalPosition({0.0f, t >= 1.0f ? 0.0f : jumpHeight * std::sin(pi * t), 0.0f});
    };
    return clip;
}

std::string CharacterTemplates::FarTemplatePath(Character character) {
    const int index = static_cast<int>(character);
    return std::string("Characters/Far/") + (index >= 0 && index < 4 ? names[index] : names[0]);
}

void CharacterTemplates::Register() {
    // Both files are read before anything is registered, so an error in either leaves no character
    // half registered.
    const auto looks = std::make_shared<const std::vector<Look>>(ReadLooks());
    const Motions motions = std::make_shared<const std::vector<Motion>>(ReadMotions());
    for (const Look& look : *looks) {
        // `&look` refers into the vector that the captured `looks` keeps alive. The vector is
        // const and never grows, so the reference stays valid as long as the lambda exists;
        // without that capture it would dangle once Register returns.
        engine::Resources::RegisterTemplate(std::string("Characters/") + look.name,
                                            [looks, motions, &look] { return BuildCharacter(look, closeDetail, motions); });
        engine::Resources::RegisterTemplate(std::string("Characters/Far/") + look.name,
                                            [looks, motions, &look] { return BuildCharacter(look, farDetail, motions); });
    }
}

} // namespace orbeat
