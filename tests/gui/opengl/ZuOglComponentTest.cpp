#include "ZuOglExpectedCalls.h"
#include "ZuOglRecordingRig.h"
#include "ZuOglTestChildren.h"
#include "ZuThreadWait.h"

#include <gui/fonts/ZuJuceOglFont.h>

#include <gtest/gtest.h>

#include <thread>

using namespace zu::test;
using Calls = std::vector<std::string>;

namespace
{
const Calls contextSetUp200x100 {
    "glViewport(0, 0, 200, 100)",
    "glMatrixMode(GL_PROJECTION)",
    "glLoadIdentity()",
    "glLoadMatrixf(0.01, 0, 0, 0, 0, -0.02, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1)",
    "glTranslatef(0, 0, 0)",
    "glMatrixMode(GL_MODELVIEW)",
    "glMatrixMode(GL_MODELVIEW)",
    "glLoadIdentity()",
    "glClearColor(0, 0, 0, 1)",
    "glEnable(GL_LINE_SMOOTH)",
    "glHint(GL_LINE_SMOOTH_HINT, GL_NICEST)",
    "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)",
    "glPixelStorei(GL_UNPACK_ALIGNMENT, 4)",
};

Calls concat (Calls a, const Calls& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Steps 7 to 13 of a frame without background and children: the state made
// exactly known, the identity, then the overlay's reset and identity.
// The editor's one child, its hidden cover: walked (moved and popped), not drawn.
const Calls hiddenCoverWalk { "glPushMatrix()", "glTranslatef(0, 0, 0)", "glPopMatrix()", "glLineWidth(1)", "glPointSize(1)" };
const Calls emptyFrame = concat (concat (ZuOglExpectedCalls::invalidate(), { "glLoadIdentity()" }),
                                 concat (concat (ZuOglExpectedCalls::resetFromDefaults(), hiddenCoverWalk), { "glLoadIdentity()" }));

// Holds the root's render lock on another thread, as a writer would.
class LockHolder
{
public:
    explicit LockHolder (ZuOglComponent& root)
        : m_thread ([this, &root] {
              const juce::ScopedLock lock (root.getRenderLock());
              m_locked = true;
              while (! m_release)
                  juce::Thread::sleep (1);
          })
    {
        EXPECT_TRUE (waitUntil ([this] { return m_locked.load(); }));
    }

    ~LockHolder()
    {
        m_release = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_locked { false }, m_release { false };
    std::thread m_thread;
};
} // namespace

TEST (ZuOglComponentTest, TheFirstFrameSetsUpTheContextAndStartsTheGuiTimerThenFramesAreSteady)
{
    // The process's first frame also reads the driver's texts (the editor's
    // check, once per process): this root's first frame comes after it.
    {
        ZuOglRecordingRig earlier;
        earlier.frame();
    }
    ZuOglRecordingRig rig;
    EXPECT_FALSE (rig.editor->isGuiTimerRunning());
    EXPECT_TRUE (rig.root().isViewportRefreshPending()) << "the editor's resized raised it";

    rig.frame();
    EXPECT_EQ (rig.gl.takeCalls(), concat (contextSetUp200x100, emptyFrame));
    EXPECT_TRUE (rig.editor->isGuiTimerRunning());
    EXPECT_FALSE (rig.root().isViewportRefreshPending());

    rig.frame();
    EXPECT_EQ (rig.gl.takeCalls(), emptyFrame);
    EXPECT_EQ (rig.root().getNumFramesDrawn(), 2u);
}

TEST (ZuOglComponentTest, NothingHappensBeforeRenderingIsEnabledOrWithoutAnEditor)
{
    ZuOglRecordingRig rig (200, 100, false);
    auto& item = rig.processor->getProfiler().getItem (ZuJuceProfiler::editorRenderItem);
    item.setEnabled (true);

    rig.frame();
    EXPECT_EQ (rig.gl.size(), 0u);
    EXPECT_FALSE (rig.editor->isGuiTimerRunning());
    EXPECT_EQ (item.getLastElapsed(), 0.0);

    ZuOglComponent bare (rig.clock);
    bare.setRenderingEnabled (true);
    bare.renderOpenGL();
    EXPECT_EQ (rig.gl.size(), 0u);
}

TEST (ZuOglComponentTest, TheFrameIsMeasuredByTheProcessorsRenderItem)
{
    ZuOglRecordingRig rig;
    auto& item = rig.processor->getProfiler().getItem (ZuJuceProfiler::editorRenderItem);
    item.setEnabled (true);

    // A frame that takes 5 ms of the processor's clock.
    rig.editor->setFrameHook ([&] { rig.clock.advanceMilliseconds (5.0); });
    rig.frame();
    EXPECT_DOUBLE_EQ (item.getLastElapsed(), 5.0);
}

TEST (ZuOglComponentTest, ElapsedTimeRunsFromConstructionAndCoversFramesSkippedWhileAWriterHeldTheLock)
{
    ZuOglRecordingRig rig;
    std::vector<std::string> log;
    LoggingChild child ("C", log);
    rig.add (child, { 0, 0, 10, 10 });

    rig.clock.advanceMilliseconds (250);
    rig.frame();
    rig.clock.advanceMilliseconds (40);
    rig.frame();

    {
        LockHolder writer (rig.root());
        for (int i = 0; i < 3; ++i)
        {
            rig.clock.advanceMilliseconds (100);
            rig.gl.clear();
            rig.frame();
            EXPECT_EQ (rig.gl.size(), 0u) << "a skipped frame draws nothing";
        }
        EXPECT_EQ (rig.root().getNumFramesSkipped(), 3u);
    }

    rig.frame();
    EXPECT_EQ (child.elapsed, (std::vector<juce::uint32> { 250, 40, 300 }));
}

TEST (ZuOglComponentTest, ChildrenAreWalkedInOrderWhateverTheirVisibilityAndOtherComponentsAreIgnored)
{
    ZuOglRecordingRig rig;
    std::vector<std::string> log;
    LoggingChild first ("first", log), hidden ("hidden", log), last ("last", log);
    juce::Component plain;
    rig.add (first, { 0, 0, 10, 10 });
    rig.add (hidden, { 0, 0, 10, 10 });
    {
        const juce::ScopedLock lock (rig.root().getRenderLock());
        rig.root().addAndMakeVisible (plain);
        hidden.setVisible (false);
    }
    rig.add (last, { 0, 0, 10, 10 });

    rig.frame();
    EXPECT_EQ (log, (std::vector<std::string> { "first paint", "first over", "last paint", "last over" }));
    // The hidden child (and the editor's hidden cover) were asked (and
    // moved and popped), but drew nothing.
    EXPECT_EQ (rig.gl.count ("glPushMatrix"), 4);
}

TEST (ZuOglComponentTest, AZeroSizedRootGetsAnEmptyViewportAndNoProjection)
{
    ZuOglRecordingRig rig (0, 100);
    rig.frame();
    const auto calls = rig.gl.getCalls();
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 4), (Calls { "glViewport(0, 0, 0, 100)", "glMatrixMode(GL_PROJECTION)", "glLoadIdentity()", "glMatrixMode(GL_MODELVIEW)" }));
    EXPECT_EQ (rig.gl.count ("glLoadMatrixf"), 0);
}

TEST (ZuOglComponentTest, AResizeRedoesTheSetUpAndUploadsEveryRegisteredTextureAgain)
{
    ZuOglRecordingRig rig;
    TextureChild child;
    child.texture.setImage (juce::Image (juce::Image::RGB, 8, 8, true));
    rig.add (child, { 0, 0, 8, 8 });

    rig.frame();
    rig.frame();
    rig.gl.clear();

    rig.editor->setSize (300, 150);
    rig.frame();
    EXPECT_EQ (rig.gl.callsTo ("glViewport"), Calls { "glViewport(0, 0, 300, 150)" });
    EXPECT_EQ (rig.gl.count ("glTexImage2D"), 1);
    EXPECT_EQ (rig.root().getNumRegisteredTextures(), 1);

    rig.gl.clear();
    rig.frame();
    EXPECT_EQ (rig.gl.count ("glTexImage2D"), 0);
}

TEST (ZuOglComponentTest, ContextClosingDeletesAndForgetsEveryTexture)
{
    ZuOglRecordingRig rig;
    TextureChild child;
    child.texture.setImage (juce::Image (juce::Image::ARGB, 4, 4, true));
    rig.add (child, { 0, 0, 4, 4 });
    ZuOglComponentTexture background;
    background.setImage (juce::Image (juce::Image::RGB, 4, 4, true));
    rig.root().setBackgroundTexture (&background);
    EXPECT_EQ (background.getName(), "<ZuOglComponent background>");

    rig.frame();
    ASSERT_EQ (rig.root().getNumRegisteredTextures(), 2);
    rig.gl.clear();

    rig.root().openGLContextClosing();
    // In registry order: the background was bound first.
    EXPECT_EQ (rig.gl.takeCalls(), (Calls { "glDeleteTextures(1, 1)", "glDeleteTextures(1, 2)" }));
    EXPECT_EQ (rig.root().getNumRegisteredTextures(), 0);
    EXPECT_EQ (child.texture.getTextureName(), 0u);
    EXPECT_EQ (background.getTextureName(), 0u);

    // Bound again in a new context: uploaded anew.
    rig.frame();
    EXPECT_EQ (rig.gl.count ("glTexImage2D"), 2);
    EXPECT_EQ (rig.root().getNumRegisteredTextures(), 2);
    rig.root().setBackgroundTexture (nullptr);
}

TEST (ZuOglComponentTest, TheBackgroundIsDrawnOverTheWholeRootBeforeTheChildren)
{
    ZuOglRecordingRig rig;
    ZuOglComponentTexture background;
    background.setImage (juce::Image (juce::Image::RGB, 4, 4, true));
    rig.root().setBackgroundTexture (&background);
    FillChild child (0xFFFF0000);
    rig.add (child, { 1, 1, 2, 2 });

    rig.frame();
    const auto calls = rig.gl.getCalls();
    const auto quad = std::find (calls.begin(), calls.end(), "glVertex2f(0, 100)");
    const auto fill = std::find (calls.begin(), calls.end(), "glRecti(0, 0, 2, 2)");
    ASSERT_NE (quad, calls.end());
    EXPECT_LT (quad, fill);
    EXPECT_EQ (rig.gl.callsTo ("glVertex2f"), (Calls { "glVertex2f(0, 100)", "glVertex2f(0, 0)", "glVertex2f(200, 0)", "glVertex2f(200, 100)" }));
    rig.root().setBackgroundTexture (nullptr);
}

TEST (ZuOglComponentTest, TheRegistryKeepsEachTextureOnce)
{
    ZuOglRecordingRig rig;
    ZuOglComponentTexture a, b;
    auto& root = rig.root();
    const int fonts = root.getNumRegisteredTextures();

    EXPECT_TRUE (root.registerTexture (&a));
    EXPECT_FALSE (root.registerTexture (&a));
    EXPECT_TRUE (root.registerTexture (&b));
    EXPECT_FALSE (root.registerTexture (nullptr));
    EXPECT_EQ (root.getNumRegisteredTextures(), fonts + 2);

    EXPECT_TRUE (root.unregisterTexture (&a));
    EXPECT_FALSE (root.unregisterTexture (&a));
    EXPECT_FALSE (root.unregisterTexture (nullptr));
    EXPECT_TRUE (root.isTextureRegistered (&b));
    EXPECT_TRUE (root.unregisterTexture (&b));
}

TEST (ZuOglComponentTest, SetEditorMakesTheNineFontsAnewEveryTime)
{
    ZuOglRecordingRig rig;
    auto& root = rig.root();
    const int sizes[] = { 10, 11, 12, 14, 18, 20, 22, 24, 28 };
    for (int slot = 0; slot < ZuOglComponent::numFonts; ++slot)
    {
        SCOPED_TRACE (slot);
        auto* font = root.getFont (slot);
        ASSERT_NE (font, nullptr);
        EXPECT_EQ (ZuOglComponent::getFontPixelSize (slot), sizes[slot]);
        EXPECT_EQ (font->getLineHeight(), sizes[slot] + 1);
        EXPECT_EQ (font->getTexture().getName(), juce::String ("FONT_FontText") + juce::String (sizes[slot]) + "_png");
        EXPECT_TRUE (font->getTexture().getImage().isValid());
        EXPECT_EQ (font->getRoot(), &root);
    }
    EXPECT_EQ (root.getDefaultFont(), root.getFont (ZuOglComponent::fontText14));
    EXPECT_EQ (root.getFont (ZuOglComponent::numFonts), nullptr);

    // Upload one font; after setEditor with the same editor its slot holds a font never uploaded.
    rig.frame();
    root.getFont (0)->drawText ({ 0, 0, 50, 20 }, "x", 0, {});
    ASSERT_EQ (root.getFont (0)->getTexture().getUploadCount(), 1);
    root.setEditor (rig.editor.get());
    EXPECT_EQ (root.getFont (0)->getTexture().getUploadCount(), 0);
    EXPECT_FALSE (root.isTextureRegistered (&root.getFont (0)->getTexture()));
}

TEST (ZuOglComponentTest, ReservedSlotsAnswerTheirFixedValues)
{
    ZuOglRecordingRig rig;
    EXPECT_EQ (rig.root().reservedQuery(), nullptr);
    EXPECT_TRUE (rig.root().reservedFlag());
    rig.root().reservedHook();
    EXPECT_EQ (rig.gl.size(), 0u);
}
