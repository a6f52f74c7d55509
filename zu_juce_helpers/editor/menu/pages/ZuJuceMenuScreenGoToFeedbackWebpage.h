#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    Opens the feedback page in the browser; then the main page.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenGoToFeedbackWebpage : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
