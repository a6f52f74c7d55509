#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"

/**
    The version list could not be had: retry or go back.

    Threads: the message thread (the menu's page loop).
*/
class ZuJuceMenuScreenErrorContactingVersionServer : public ZuJuceMenuScreen
{
public:
    using ZuJuceMenuScreen::ZuJuceMenuScreen;

    void build (ZuJuceMenu& menu) override;
};
