// Asset: a settings object authored as a JSON file, loaded once and shared for the run.
// Clone() gives an independent copy with the same values (for per-instance state).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/fields.hpp"
#include "platform/core/object.hpp"

namespace hm {

// What is wrong with a loaded asset: the field ("layers[0].states[2].clip") and why.
struct AssetProblem {
    std::string field;
    std::string message;
};

class Asset : public Object {
public:
    ~Asset() override = default;
    virtual const char* TypeName() const = 0;
    virtual void Fields(FieldVisitor&) {}
    // Checks what a field list cannot (names that must match each other, ranges) once the
    // asset and its references are loaded; a problem refuses the file.
    virtual std::optional<AssetProblem> Validate() { return std::nullopt; }

    // The file it was loaded from, relative to the asset folder ("settings/rio_movement.json").
    const std::string& assetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

    // An independent copy with the same field values (made through the type registry).
    std::unique_ptr<Asset> Clone() const;

private:
    std::string assetPath_;
};

template <class T>
std::unique_ptr<T> CloneAs(const T& asset) {
    std::unique_ptr<Asset> copy = asset.Clone();
    if (auto* t = dynamic_cast<T*>(copy.get())) {
        copy.release();
        return std::unique_ptr<T>(t);
    }
    return nullptr;
}

}  // namespace hm

// Declares the registered type name inside an asset class body.
#define HM_ASSET(Type)                                             \
public:                                                            \
    static constexpr const char* kTypeName = #Type;                \
    const char* TypeName() const override { return kTypeName; }    \
                                                                   \
private:
