#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    Says where the manual was looked for and whom to write to.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenOpenManualError : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
