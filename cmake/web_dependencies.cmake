# The web build's libraries: Bullet, SDL2, SQLite and libcrypto built by scripts/web-deps with
# emcc from Debian's source packages, the header-only ones from their Debian packages, and what
# Emscripten has built in (OpenAL over Web Audio, WebGL 2, its file systems).
set(HARROWMARK_WEB_DEPENDENCIES "${CMAKE_SOURCE_DIR}/build/web/deps/dependencies.cmake"
    CACHE FILEPATH "The web libraries' targets, written by scripts/web-deps")
if(NOT EXISTS "${HARROWMARK_WEB_DEPENDENCIES}")
  message(FATAL_ERROR "No web libraries at ${HARROWMARK_WEB_DEPENDENCIES}: scripts/web-deps builds them (make web runs it)")
endif()
include("${HARROWMARK_WEB_DEPENDENCIES}")

set(HARROWMARK_THIRD_PARTY harrowmark::headers harrowmark::sqlite3 harrowmark::crypto harrowmark::bullet harrowmark::sdl2)

# What only a desktop has: notifications over D-Bus, the X display's window shell, ALSA's
# messages and OpenAL Soft's loopback device (the tests' way of hearing the game).
set(HARROWMARK_DESKTOP_ONLY_SOURCES
    ".*/src/platform/(service_backends/dbus_notifications|service_backends/desktop_services|app/window_shell|audio_engine/loopback_backend|audio_engine/sound_library_chatter)\\.cpp$")
