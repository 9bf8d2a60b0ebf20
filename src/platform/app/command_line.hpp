// The game's command line. Parsing never exits: it returns the options or an error line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/screen.hpp"

namespace hm {

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool hasWindowProbe = false;  // --has-window: exit 0 when a window can open
    std::optional<int> sceneIndex;
    std::string sceneFile;
    std::optional<long> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;  // the real time one step of the game stands for
    // --display-hz: the rate at which a window draws, or a headless run simulates a display.
    std::optional<double> displayHz;
    // --real-time: a window run with --frames, --seconds or --input plays against the clock
    // (as an unscripted one always does) instead of one step per drawn frame.
    bool realTime = false;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string inputPath;
    std::string profilePath;
    std::string dumpPath;
    std::string logPath;
    std::string screenshotPath;
    std::string assetDir;
    bool stats = false;
    bool oldFramePaths = false;  // --old-frame-paths: the frame as it was before its lean paths
    std::optional<float> renderScale;  // --render-scale: the 3D view drawn at this share of the window's pixels
    bool verbose = false;  // --verbose: the debug log on the console too
    bool dev = false;  // --dev: the menu opens every environment and level
    std::optional<unsigned long long> seed;
    SafeAreaInsets safeAreaInsets;  // --safe-area: a phone's notch previewed on the desktop
    std::vector<std::string> validateFiles;  // --validate FILE...: check these levels and exit

    // The steps to run: --frames, or --seconds at --dt; none when neither was given.
    std::optional<long> FrameCount() const;
    // Display frames a second of a simulated display: --display-hz, else one frame per step.
    double SimulatedDisplayRate() const { return displayHz.value_or(1.0 / dt); }
};

struct ParseResult {
    std::optional<CommandLine> options;
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace hm
