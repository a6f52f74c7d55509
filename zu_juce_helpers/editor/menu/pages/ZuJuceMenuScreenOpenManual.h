#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    Opens the manual PDF from the install folder; then the main page, or the manual-error page.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenOpenManual : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
