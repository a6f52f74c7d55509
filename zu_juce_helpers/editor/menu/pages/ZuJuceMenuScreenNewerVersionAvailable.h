#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    A newer version is available: a link to the downloads page.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenNewerVersionAvailable : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
