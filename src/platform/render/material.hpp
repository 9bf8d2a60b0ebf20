// Material: how a surface looks — a colour, an optional texture name, lit or unlit, opaque
// or see-through. A settings asset, so scenes share one by reference ("@materials/wall.json")
// and game code loads one by resource path (Material::Load("Materials/Common")).
#pragma once

#include <string>
#include <string_view>

#include "platform/assets/asset.hpp"
#include "platform/core/math.hpp"

namespace hm {

class Material : public Asset {
    HM_ASSET(Material)
public:
    Color color{1, 1, 1, 1};
    std::string texture;       // name of a texture; empty: plain colour
    bool transparent = false;  // blended after the opaque pass, writes no depth
    bool unlit = false;        // the colour as is, no light or shadow
    bool doubleSided = false;  // drawn from both sides (flat fans such as view cones)
    float specular = 0;        // 0 matte .. 1 a sharp bright highlight (mirror walls)

    void Fields(FieldVisitor& f) override {
        f("color", color);
        f("texture", texture);
        f("transparent", transparent);
        f("unlit", unlit);
        f("doubleSided", doubleSided);
        f("specular", specular);
    }

    // Loads a material the way the game names resources: "Materials/Common" is the file
    // materials/Common.json of the asset folder. Null (logged once) when it is missing.
    static Material* Load(std::string_view resourcePath);
    // The asset file behind a resource path: the first folder in lower case, ".json" added.
    static std::string ResourceFile(std::string_view resourcePath);
};

}  // namespace hm
