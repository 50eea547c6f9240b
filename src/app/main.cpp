/*
 * Turns the command line into AppOptions and hands them to a tb::App, whose run() gives the exit
 * code. CLI11 writes options that need no conversion straight into the fields they are bound to,
 * while the size, the vsync switch, the notification and the seed land in locals and are
 * translated after parsing. When the build has scenes, the callbacks that register scenes, tidy
 * pictures, run data commands and take dropped files are all installed before run().
 */
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "app/App.h"
#include "kit/Catalogue.h"

#ifndef TB_VERSION
#define TB_VERSION "0.0"
#endif

// The game's scenes, when the build has the folders they are made from.
#if TB_HAVE_SCENES
#include "editor/EditorPorts.h"
#include "app/DataCommands.h"
#include "gallery/LostAndFound.h"
#include "platform/services/AppInfo.h"
#include "scenes/Scenes.h"
#endif

int main(int argc, char** argv) {
    tb::AppOptions options;
    std::string size = "1280x720";
    std::string notification;
    bool noVsync = false;
    CLI::App cli{"Tailorbird: a dress-up game", "tailorbird"};
    cli.set_version_flag("--version", std::string("Tailorbird ") + TB_VERSION);
    cli.add_option("--data-dir", options.dataDir, "folder for the saved pictures and preferences");
    cli.add_flag("--headless", options.headless, "run without a window, on the virtual clock");
    // The check runs during parsing, so a malformed size ends the program with a message before
    // parseSize ever sees it.
    cli.add_option("--size", size, "window (or headless frame) size in pixels, WxH")
        ->check(CLI::Validator([](std::string& s) { return tb::sizeProblem(s); }, "WxH"));
    cli.add_flag("--fullscreen", options.fullscreen, "open the window full screen");
    cli.add_flag("--no-vsync", noVsync, "do not wait for the display's refresh");
    cli.add_option("--frames", options.frames, "run this many frames and exit")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--prefs", options.printPrefs, "print every preference as key, type and value, and exit");
    cli.add_option("--settings", options.settingsFile, "read the settings from this file");
    cli.add_option("--assets", options.assetDir, "folder of the generated art and sounds");
    cli.add_option("--scene", options.scene, "start in this scene instead of the first one");
    cli.add_option("--script", options.scriptFile, "run a script of commands (wait, click, capture, ...)")
        ->check(CLI::ExistingFile);
    auto* note = cli.add_option("--notification", notification,
                                "open as a notification would, delivering TEXT to the game");
    cli.add_option("--frame-stats", options.frameStats,
                   "write one JSON line per frame (step and draw milliseconds, area redrawn) and a summary");
    // Wider than the 32-bit seed it becomes, so that a negative or too large number reaches the
    // range check intact instead of wrapping round first.
    long long seed = 0;
    auto* seedOption =
        cli.add_option("--seed", seed, "seed the editor's randomise, for the same outfits every run")
            ->check(CLI::Range(0LL, 4294967295LL));
    bool printCatalogue = false;
    cli.add_flag("--catalogue", printCatalogue, "print the item catalogue as JSON and exit");
    // Each --import takes exactly one file, so several pictures need the flag repeated.
    cli.add_option("--import", options.importFiles,
                   "add a picture that carries its recipe as a saved character (repeatable), and exit")
        ->allow_extra_args(false);
    cli.add_option("--backup", options.backupFile, "write every saved character into a new zip file, and exit");
    cli.add_option("--restore", options.restoreFile,
                   "add the characters of a backup zip file as new saved characters, and exit");
    // This macro returns from main on a parse error, and also after --help or --version, so
    // nothing below runs in those cases.
    CLI11_PARSE(cli, argc, argv);

    // Answered before an App is constructed, because the catalogue needs none of the options.
    if (printCatalogue) {
        std::puts(kit::catalogueJson().c_str());
        return 0;
    }
    tb::parseSize(size, options.width, options.height);
    options.vsync = !noVsync;
    // Asks whether the flag was given rather than whether the text is empty, so an empty
    // notification still counts as one.
    if (note->count() > 0) options.notification = notification;

#ifdef __EMSCRIPTEN__
    // In the browser run() returns while the page goes on calling the frame loop: the game lives on.
    tb::App& app = *new tb::App(std::move(options));
#else
    tb::App app(std::move(options));
#endif
#if TB_HAVE_SCENES
    // Stays empty without --seed, which keeps an explicit --seed 0 distinct from no seed at all.
    std::optional<std::uint32_t> randomSeed;
    if (seedOption->count() > 0) randomSeed = static_cast<std::uint32_t>(seed);
    // The seed is captured by value, so the callback does not depend on main's locals.
    app.setSceneRegistrar([randomSeed](tb::Runtime& rt) {
        scenes::registerScenes(rt);
        rt.service<editor::EditorHooks>().randomSeed = randomSeed;
    });
    app.setStartupTidy([](const tb::DataFolder& folder, tb::PreferenceStore& prefs) {
        gallery::moveUnlistedPictures(folder, prefs, tb::AppInfo{}.productName);
    });
    app.setDataCommands(app::runDataCommands);
    app.setFileDrop(app::importDroppedFile);
#else
    (void)seedOption;
#endif
    return app.run();
}
