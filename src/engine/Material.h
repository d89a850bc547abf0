#pragma once

#include "engine/Color.h"

#include <memory>
#include <string>

namespace engine {

enum class RenderMode { Opaque, Transparent };

// How a surface looks: a colour with alpha (multiplied with the mesh's vertex colours), an emission
// colour added after lighting (black: none), opaque or transparent. Shared between renderers through
// std::shared_ptr: changing a shared material changes every renderer that uses it.
class Material {
public:
    explicit Material(std::string name = "Material", Color color = Color::White(),
                      RenderMode mode = RenderMode::Opaque)
        : name(std::move(name)), color(color), mode(mode) {}

    static std::shared_ptr<Material> Create(std::string name, Color color, RenderMode mode = RenderMode::Opaque) {
        return std::make_shared<Material>(std::move(name), color, mode);
    }

    const std::string& Name() const { return name; }
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    Color Emission() const { return emission; }
    void SetEmission(Color value) { emission = value; }
    RenderMode Mode() const { return mode; }
    void SetMode(RenderMode value) { mode = value; }
    // Lit by the main light and ambient light; unlit materials show their colour as it is.
    bool Lit() const { return lit; }
    void SetLit(bool value) { lit = value; }
    bool IsTransparent() const { return mode == RenderMode::Transparent; }

private:
    std::string name;
    Color color;
    Color emission = Color::Black();
    RenderMode mode;
    bool lit = true;
};

} // namespace engine
