#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    Closes the menu: ShowBaseMenu goes to 0 and the editor's next update hides the menu.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenPluginGui : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
