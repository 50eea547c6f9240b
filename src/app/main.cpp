#include <CLI/CLI.hpp>

#include "app/App.h"

#ifndef TB_VERSION
#define TB_VERSION "0.0"
#endif

int main(int argc, char** argv) {
    tb::AppOptions options;
    CLI::App cli{"Tailorbird: a dress-up game", "tailorbird"};
    cli.set_version_flag("--version", std::string("Tailorbird ") + TB_VERSION);
    cli.add_option("--data-dir", options.dataDir, "folder for the saved pictures and preferences");
    cli.add_flag("--headless", options.headless, "run without a window, on the virtual clock");
    cli.add_option("--frames", options.frames, "run this many frames and exit")->check(CLI::NonNegativeNumber);
    cli.add_flag("--prefs", options.printPrefs, "print every preference as key, type and value, and exit");
    cli.add_option("--settings", options.settingsFile, "read the settings from this file");
    cli.add_option("--assets", options.assetDir, "folder of the generated art and sounds");
    cli.add_option("--script", options.scriptFile, "run a script of commands (wait, click, capture, ...)")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(cli, argc, argv);

    tb::App app(std::move(options));
    return app.run();
}
