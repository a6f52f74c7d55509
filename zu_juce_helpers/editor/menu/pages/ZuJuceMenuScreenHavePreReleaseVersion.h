#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    The installed version is newer than the latest release: a pre-release.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenHavePreReleaseVersion : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
