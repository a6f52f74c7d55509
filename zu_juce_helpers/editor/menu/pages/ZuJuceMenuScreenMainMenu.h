#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    The first page: the version and rights lines and the links to the other pages (fewer in the venue edition).

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenMainMenu : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
