#pragma once

#include "BrixelProcessor.h"
#include "ZuControlTestSupport.h"
#include "ZuOglHarness.h"
#include "ZuOglRecorder.h"
#include "../ZuQuietOpenGLWarning.h"

#include <core/system/ZuRegistry.h>
#include <editor/menu/ZuJuceMenu.h>

#include <functional>

namespace zu::test
{

/** A page whose build is a function (engine tests); counts the live pages. */
struct FunctionPage : ZuJuceMenuScreen
{
    FunctionPage (ZuJuceMenu* menu, std::function<void (ZuJuceMenu&)> buildToRun)
        : ZuJuceMenuScreen (menu), run (std::move (buildToRun))
    {
        ++liveCount();
    }
    ~FunctionPage() override { --liveCount(); }

    void build (ZuJuceMenu& menu) override
    {
        if (run)
            run (menu);
    }

    static int& liveCount()
    {
        static int count = 0;
        return count;
    }

    std::function<void (ZuJuceMenu&)> run;
};

/** Sets the company's "ISVENUEVERSION" for one scope (read when a product processor is built). */
struct ScopedVenueEdition
{
    ScopedVenueEdition() { writeRegistryString (getCompanyRegistryKey(), "ISVENUEVERSION", "1"); }
    ~ScopedVenueEdition() { deleteRegistryValue (getCompanyRegistryKey(), "ISVENUEVERSION"); }
};

/**
    Brixel64's processor with a test editor (535 x 267 unless told), its GL
    calls recorded on this thread; the menu's credits on a seeded random
    source and its web timeout generous (a loopback server's answer arrives
    well within it even on a busy machine; tests of giving up set their own,
    shorter one). With a display it can also stand in a
    window and have its frames captured.

    Threads: the test's thread (the message thread).
*/
struct ZuMenuRig
{
    explicit ZuMenuRig (int width = 535, int height = 267, bool inWindow = false)
        : processor (std::make_unique<BrixelProcessor>()),
          editor (std::make_unique<ZuOglTestEditor> (*processor))
    {
        editor->setSize (width, height);
        menu().setRandomSource (&random);
        menu().setWebTimeoutMs (10000);
        if (inWindow)
        {
            editor->setOpaque (true);
            editor->addToDesktop (0);
            editor->setTopLeftPosition (40, 40);
            editor->setVisible (true);
        }
        else
        {
            gl.setCurrentContext (&editor->getGlRoot().getContext());
        }
        editor->getGlRoot().setRenderingEnabled (true);
    }

    ~ZuMenuRig()
    {
        editor.reset();
        processor.reset();
    }

    ZuJuceMenu& menu() { return editor->getMenu(); }

    /** The texts of the placed rows, top to bottom in pool order. */
    juce::StringArray rowTexts()
    {
        juce::StringArray texts;
        for (int i = 0; i < menu().getItemCount(); ++i)
            texts.add (menu().getItem (i).getStateText (0));
        return texts;
    }

    /** The placed row showing this text (null when none). */
    ZuJuceButton* findRow (const juce::String& text)
    {
        for (int i = 0; i < menu().getItemCount(); ++i)
            if (menu().getItem (i).getStateText (0) == text)
                return &menu().getItem (i);
        return nullptr;
    }

    /** Clicks the row with this text, as the mouse would; false when there is none. */
    bool clickRow (const juce::String& text)
    {
        auto* row = findRow (text);
        if (row == nullptr)
            return false;
        click (*row);
        return true;
    }

    void showFunctionPage (std::function<void (ZuJuceMenu&)> build)
    {
        menu().showPage (std::make_unique<FunctionPage> (&menu(), std::move (build)));
    }

    /** The next frame in the window, saved as <name>.png. */
    juce::Image capture (const juce::String& name)
    {
        juce::Image picture (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        editor->requestCapture (picture);
        if (! ZuOglHarness::pumpUntil ([this] { return editor->isCaptureDone(); }))
            return {};
        saveScreenshot (picture, name);
        return picture;
    }

    ZuQuietOpenGLWarning quiet;
    ZuOglRecorder gl;
    ZuOglFunctions::ScopedBinding binding { gl };
    juce::Random random { 1 };
    std::unique_ptr<BrixelProcessor> processor;
    std::unique_ptr<ZuOglTestEditor> editor;
};

} // namespace zu::test
