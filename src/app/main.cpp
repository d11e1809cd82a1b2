// The program: options, then the headless host runs the engine until it is told to stop.
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessHost.h"

#include <cstdio>

int main(int argc, char** argv) {
    eng::HostOptionsResult parsed = eng::parseHostOptions(argc, argv);
    if (parsed.help) {
        std::printf("%s\n", eng::hostUsage().c_str());
        return 0;
    }
    if (!parsed.ok()) {
        std::fprintf(stderr, "varno: %s\n%s\n", parsed.error.c_str(), eng::hostUsage().c_str());
        return 2;
    }
    int code = 2;
    {
        eng::HeadlessHost host(parsed.options);
        if (!host.setUp()) {
            std::fprintf(stderr, "varno: %s\n", host.error().c_str());
        } else {
            if (!parsed.options.headless) std::fprintf(stderr, "varno: no window backend yet, running headless\n");
            code = host.run(nullptr);  // no application object yet: an empty scene
            std::fprintf(stderr, "varno: %llu frames run\n", static_cast<unsigned long long>(host.framesRun()));
        }
    }
    eng::shutDownEngine();
    return code;
}
