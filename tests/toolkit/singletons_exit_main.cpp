// A whole process that ends the way the player's does: process-wide instances that
// reach one another, dropped by the guard in `main` before the application object.
// The instance made first reaches one made during its own construction, and uses it
// again when it goes; left to the static destructors that order is the wrong one.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/core/singletons.h"

namespace {

bool registryGone = false;

struct Registry {
    std::string name = "registry";
    ~Registry() { registryGone = true; }
};

struct Player {
    Registry& registry = toolkit::Singleton<Registry>::instance();
    ~Player() {
        if (registryGone) {
            std::fputs("the player outlived the registry it uses\n", stderr);
            std::abort();
        }
        std::printf("player dropped while %s was alive\n", registry.name.c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    toolkit::SingletonsGuard singletons;
    toolkit::Singleton<Player>::instance();
    return 0;
}
