/*
 * Turns the argument strings into a CommandLine, or into one error line at the first argument that
 * does not fit. Small parsers check each value's form and range, the loop in ParseCommandLine
 * stores what they accept, and the tests that involve several options wait until the loop has
 * ended, so options may come in any order. A failed parse hands back no options at all, which is
 * why some parsers may write straight into the result. FrameCount relies on the limits enforced
 * here when it turns seconds into a count.
 */
#include "platform/app/command_line.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hm {
namespace {

// About 19 days of frames at 60 a second: more is a mistake, and a count beyond it could not
// be held once --seconds is turned into frames.
constexpr long kMostFrames = 100'000'000;
// Below a tenth of a millisecond a frame's time is lost in the float the engine steps by.
constexpr double kShortestDt = 0.0001;
// Both ends are allowed. The error message for --display-hz and the usage text spell such limits
// out by hand, so a change here has to be carried over to them.
constexpr double kSlowestDisplay = 1;
constexpr double kFastestDisplay = 1000;

// The whole text must be the number: from_chars skips no spaces and takes no plus sign, and the
// pointer test turns away trailing characters, so "12a" fails. Empty text and values too large for
// T fail through the error code. T sets the range, and an unsigned T refuses a minus sign.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseNumber(const std::string& text, double& out) {
    // Without this test empty text would pass as 0, because strtod would stop at the start, which
    // is also the end.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan" and returns infinity on overflow; the finite test refuses
    // them. Callers depend on that, since a NaN compares false with both ends of a range and would
    // slip through their checks.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Splits at the first lower-case x: "540x960" gives 540 and 960, while "540x960x2" fails because
// "960x2" is no integer. On failure w and h may already be changed, so the caller must drop them.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInteger(text.substr(0, x), w) && ParseInteger(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
           h <= 16384;
}

// "L,T,R,B": four whole numbers of pixels.
bool ParseInsets(const std::string& text, SafeAreaInsets& out) {
    int values[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The first three fields end at a comma and the last takes the rest. In "0,80,0,40" the
        // fields start at 0, 2, 5 and 7; a fifth number would leave a comma in the last field,
        // which ParseInteger refuses.
        const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        if (!ParseInteger(text.substr(start, comma - start), values[i]) || values[i] < 0 || values[i] > 16384)
            return false;
        start = comma + 1;
    }
    // Reached only when all four values passed, so a bad text leaves `out` as it was.
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

}  // namespace

// The size and step defaults quoted here live in CommandLine and the ranges in ParseCommandLine,
// so they change together. The parser also takes --has-window, which is not listed.
std::string UsageText() {
    return "usage: harrowmark [options]\n"
           "  --headless            run without a window, sound or GPU (deterministic)\n"
           "  --scene N             start the scene at build index N (default 0)\n"
           "  --scene-file PATH     start the scene in this file (relative to the asset folder)\n"
           "  --frames N            stop after N steps of the game (an input script's frames)\n"
           "  --seconds S           stop after S seconds of steps (of real time with --real-time)\n"
           "  --dt S                the real time one step of the game stands for (default 1/60)\n"
           "  --display-hz HZ       draw HZ frames a second (headless: simulate such a display)\n"
           "  --real-time           play a scripted window run against the clock\n"
           "  --size WxH            window or virtual screen size (default 540x960)\n"
           "  --fullscreen          start in full screen\n"
           "  --input PATH          a JSON list of timed input events to play\n"
           "  --profile PATH        the profile file to use\n"
           "  --dump PATH           write the scene as JSON at the end\n"
           "  --log PATH            append the debug log to this file\n"
           "  --verbose             show the debug log on the console too\n"
           "  --screenshot PATH     write a PNG of the last frame\n"
           "  --stats               print frame time and drawing statistics at the end\n"
           "  --render-scale F      draw the 3D view at this share (0.25 to 1) of the window's pixels\n"
           "  --old-frame-paths     draw and simulate as before levels of detail and cached shadows\n"
           "  --assets DIR          the asset folder\n"
           "  --seed N              seed of the random source\n"
           "  --safe-area L,T,R,B   keep these pixels clear at the left, top, right and bottom (a notch)\n"
           "  --dev                 open every environment and level in the menu\n"
           "  --validate FILE...    check level files and print one line per problem (exit 1 on any)\n"
           "  --help                show this text\n"
           "  --version             show the version\n"
           "\n"
           "keys in a window:\n"
           "  mouse / touch         press, drag and release: the touch screen\n"
           "  Escape                the back key, as on a phone: pauses and resumes a level\n"
           "  F11                   full screen on and off\n"
           "  Ctrl+Q                quit (as does closing the window)\n"
           "\n"
           "the profile (gold, characters, stars, settings) lives in the first of:\n"
           "  --profile PATH\n"
           "  $HARROWMARK_PROFILE\n"
           "  $XDG_DATA_HOME/harrowmark/profile.sqlite\n"
           "  ~/.local/share/harrowmark/profile.sqlite\n";
}

std::optional<long> CommandLine::FrameCount() const {
    // Tests whether a count was given, not its value: --frames 0 returns 0, which differs from no
    // limit.
    if (frames) return frames;
    // Adding a half rounds to the nearest step, so 2.5 seconds at 1/60 gives 150 even if the
    // division lands just under it. The cast needs a quotient that fits a long, which the parser's
    // frame limit ensures.
    if (seconds) return static_cast<long>(*seconds / dt + 0.5);
    return std::nullopt;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. It fails on a missing or empty argument but accepts one with a leading dash, so
        // a negative number gets as far as the option's own range check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // A repeated option is no error: a later value replaces the earlier one.
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--has-window") o.hasWindowProbe = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--old-frame-paths") o.oldFramePaths = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--real-time") o.realTime = true;
        else if (a == "--display-hz") {
            double hz = 0;
            if (!value(v) || !ParseNumber(v, hz) || hz < kSlowestDisplay || hz > kFastestDisplay) {
                return fail("--display-hz needs frames a second from 1 to 1000");
            }
            o.displayHz = hz;
        }
        else if (a == "--scene") {
            int n = 0;
            if (!value(v) || !ParseInteger(v, n) || n < 0) return fail("--scene needs a build index");
            o.sceneIndex = n;
        } else if (a == "--scene-file") {
            if (!value(o.sceneFile) || o.sceneFile.empty()) return fail("--scene-file needs a path");
        } else if (a == "--frames") {
            long n = 0;
            // Zero is a valid count. The upper limit also fits a 32-bit long.
            if (!value(v) || !ParseInteger(v, n) || n < 0 || n > kMostFrames) {
                return fail("--frames needs a count from 0 to " + std::to_string(kMostFrames));
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            // Only the sign is checked here; the upper limit depends on --dt, which may still
            // follow.
            if (!value(v) || !ParseNumber(v, s) || s < 0) return fail("--seconds needs a number of seconds");
            o.seconds = s;
        } else if (a == "--dt") {
            // Parsed straight into the options, so a value out of range does get stored, but the
            // failure discards them all.
            if (!value(v) || !ParseNumber(v, o.dt) || o.dt < kShortestDt || o.dt > 1) {
                return fail("--dt needs seconds from 0.0001 to 1");
            }
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height)) return fail("--size needs WIDTHxHEIGHT");
        } else if (a == "--input") {
            if (!value(o.inputPath)) return fail("--input needs a path");
        } else if (a == "--profile") {
            if (!value(o.profilePath)) return fail("--profile needs a path");
        } else if (a == "--dump") {
            if (!value(o.dumpPath)) return fail("--dump needs a path");
        } else if (a == "--log") {
            if (!value(o.logPath)) return fail("--log needs a path");
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return fail("--screenshot needs a path");
        } else if (a == "--assets") {
            if (!value(o.assetDir)) return fail("--assets needs a folder");
        } else if (a == "--seed") {
            unsigned long long s = 0;
            // The unsigned type makes ParseInteger refuse negative seeds.
            if (!value(v) || !ParseInteger(v, s)) return fail("--seed needs a number");
            o.seed = s;
        } else if (a == "--render-scale") {
            double scale = 0;
            if (!value(v) || !ParseNumber(v, scale) || scale < 0.25 || scale > 1)
                return fail("--render-scale needs a share of the window's pixels from 0.25 to 1");
            o.renderScale = static_cast<float>(scale);
        } else if (a == "--safe-area") {
            if (!value(v) || !ParseInsets(v, o.safeAreaInsets)) return fail("--safe-area needs L,T,R,B pixels");
        } else if (a == "--validate") {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.validateFiles.push_back(args[++i]);
            // The loop above stops before the next argument that begins with two dashes and leaves
            // it to the outer loop. Files from a repeated --validate join the same list.
            if (o.validateFiles.empty()) return fail("--validate needs one or more level files");
        } else {
            // A stray word that belongs to no option ends up here too.
            return fail("unknown option " + a);
        }
    }
    // From here on the options are checked against each other, which needs their final values.
    if (o.realTime && o.headless) return fail("--real-time needs a window; a headless run keeps its own clock");
    if (o.sceneIndex && !o.sceneFile.empty()) return fail("--scene and --scene-file exclude each other");
    if (o.frames && o.seconds) return fail("--frames and --seconds exclude each other");
    // Compared as doubles, before FrameCount casts to long. At the default step 2,000,000 seconds
    // would be 120,000,000 frames and fails; with --dt 0.1 it is 20,000,000 and passes.
    if (o.seconds && *o.seconds / o.dt > static_cast<double>(kMostFrames)) {
        return fail("--seconds gives more than " + std::to_string(kMostFrames) + " frames at this --dt");
    }
    const SafeAreaInsets& insets = o.safeAreaInsets;
    // Uses the final size, default or given. At least one pixel must remain each way: at width
    // 540, left 300 with right 240 fails, while 299 with 240 passes.
    if (insets.left + insets.right >= o.width || insets.top + insets.bottom >= o.height)
        return fail("--safe-area leaves no screen inside the insets");
    // An empty error goes with filled options. --help and --version come through here as well, so
    // they too need the rest of the line to be valid.
    return {o, ""};
}

}  // namespace hm
