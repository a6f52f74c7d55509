#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    The installed version is the latest release.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenHaveCurrentVersion : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
