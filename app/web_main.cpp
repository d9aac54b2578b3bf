// Weihnachtsflug in a web page: the page's entry, and the one place that
// knows both the game and the web platform. It runs for as long as the page
// is open.
#include <memory>

#include "game/game.h"
#include "scene/web/program.h"

int main() {
    return scene::runProgram([](scene::Form& form, scene::Platform& platform) {
        return std::make_unique<game::Game>(form, platform);
    });
}
