// The game's start-up: the one list, in order, of what every program built from the game's
// libraries starts with (the game, the level solver, the tests, the benchmarks and the fuzz
// targets alike): the systems every scene gets, the engine's own wiring, the shells and
// reports the game adds, and the hooks that run once the command line is known.
//
// It runs once, before main, from the one static initialiser of its file. Nothing else in the
// code registers a subsystem or a hook from a static initialiser, so no behaviour depends on
// the order in which the linker places the objects. (Components, settings assets and
// designer-callable methods still register themselves by name; they are looked up by name,
// so their order never matters.)
#pragma once

namespace hm {

// Registers everything below; a second call does nothing.
void StartGameSubsystems();

}  // namespace hm
