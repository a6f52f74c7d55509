#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    Options (profiling, support export, the product's own), the credits in a new order each time, the technology line, the product's credit rows.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenCreditsAndOptions : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
