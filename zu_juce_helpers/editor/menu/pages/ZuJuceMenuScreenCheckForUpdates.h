#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    Fetches the version list from the web service and shows what it found.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenCheckForUpdates : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
