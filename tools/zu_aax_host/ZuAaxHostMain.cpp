// zu_aax_host <bundle.so> [--no-description-host]
// Loads a plug-in library as an AAX host would, registers it with the
// stand-in host and prints what it described, then the registration's
// result and whether the library may be unloaded.

#include "ZuAaxBundle.h"
#include "ZuAaxDescriptionTree.h"
#include "ZuAaxStandInHost.h"

#include <cstdio>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp (argv[2], "--no-description-host") != 0))
    {
        std::fprintf (stderr, "usage: %s <bundle.so> [--no-description-host]\n", argv[0]);
        return 2;
    }

    int exitCode = 0;
    {
        ZuAaxStandInHost::Options options;
        options.descriptionHost = argc < 3;
        ZuAaxStandInHost host (options);

        ZuAaxBundle bundle (argv[1]);
        if (! bundle.loaded())
        {
            std::fprintf (stderr, "ERROR: %s\n", bundle.error().c_str());
            return 1;
        }

        bundle.startup (host.unknown());
        IACFUnknown* definition = nullptr;
        const AAX_Result result = bundle.registerPlugin (host.unknown(), &definition);
        std::fputs (zu::aax_host::descriptionTree (host).c_str(), stdout);
        std::printf ("registration: %d\n", (int) result);
        if (definition != nullptr)
            definition->Release();
        bundle.shutdown (host.unknown());
        std::printf ("can unload: %d\n", (int) bundle.canUnloadNow (host.unknown()));
        exitCode = result == 0 ? 0 : 1;
    }
    return exitCode;
}
