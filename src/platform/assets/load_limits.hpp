// The most any one file may ask of the loader. A file past a limit is refused with a line
// saying which; none of them is near what a level needs, and each keeps a hostile file from
// exhausting memory, the stack or the player's patience.
#pragma once

#include <cstddef>

#include "platform/core/json_depth.hpp"

namespace hm {

// Bytes of one file (scene, prefab, settings, script). The largest level is well under 1 MiB.
inline constexpr std::size_t kMaxFileBytes = 32u * 1024 * 1024;
// Prefabs inside prefabs (and assets naming assets) while one file loads.
inline constexpr std::size_t kMaxAssetNesting = 32;
// Levels of a node tree, counting the nodes prefab instances bring.
inline constexpr std::size_t kMaxNodeDepth = 256;
// Nodes and components one file may create, counting every prefab instance's copies.
inline constexpr std::size_t kMaxObjectsPerFile = 250000;
// Components of one type on one node: no node of the game carries two of a kind, and every
// lookup of a component walks its node's list (20,000 of them made each lookup a stall).
inline constexpr std::size_t kMaxComponentsOfOneTypePerNode = 16;
// Colliders one file may create, counting every prefab instance's copies (the largest level
// has about 110). Colliders heaped in one place make the physics pair each with every other.
inline constexpr std::size_t kMaxCollidersPerFile = 2048;
// Elements of one list field, and of all the lists of one file together (the largest file of
// the game holds about 1,200).
inline constexpr std::size_t kMaxListLength = 100000;
inline constexpr std::size_t kMaxListElementsPerFile = 1000000;
// Bytes of one string field, and of a node's name or tag.
inline constexpr std::size_t kMaxStringBytes = 64 * 1024;
inline constexpr std::size_t kMaxNameBytes = 256;

}  // namespace hm
