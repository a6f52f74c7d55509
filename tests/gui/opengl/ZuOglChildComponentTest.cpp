#include "ZuOglRecordingRig.h"
#include "ZuOglTestChildren.h"

#include <gtest/gtest.h>

using namespace zu::test;
using Calls = std::vector<std::string>;

namespace
{
// Only the matrix calls and the paints, in order.
Calls matrixCalls (const ZuOglRecorder& gl)
{
    Calls calls;
    for (auto& call : gl.getCalls())
        if (call.rfind ("glPushMatrix", 0) == 0 || call.rfind ("glPopMatrix", 0) == 0 || call.rfind ("glTranslatef", 0) == 0)
            calls.push_back (call);
    return calls;
}
} // namespace

TEST (ZuOglChildComponentTest, RenderGLDrawsDepthFirstAndSkipsInvisibleChildrenWithoutAskingThem)
{
    ZuOglRecordingRig rig;
    std::vector<std::string> log;
    LoggingChild a ("A", log), b ("B", log), c ("C", log), hidden ("D", log);

    rig.add (a, { 10, 20, 100, 50 });
    {
        const juce::ScopedLock lock (rig.root().getRenderLock());
        a.addChildComponent (b);
        a.addChildComponent (hidden);
        b.addChildComponent (c);
        b.setBounds (1, 2, 30, 30);
        c.setBounds (3, 4, 5, 5);
        b.setVisible (true);
        c.setVisible (true);
        for (auto* child : { &b, &c, &hidden })
            child->setEditor (rig.editor.get());
    }

    a.renderGL (7);

    EXPECT_EQ (log, (std::vector<std::string> { "A paint", "B paint", "C paint", "C over", "B over", "A over" }));
    EXPECT_EQ (matrixCalls (rig.gl), (Calls { "glPushMatrix()", "glTranslatef(10, 20, 0)", "glPushMatrix()", "glTranslatef(1, 2, 0)", "glPushMatrix()", "glTranslatef(3, 4, 0)", "glPopMatrix()", "glPopMatrix()", "glPopMatrix()" }));
    EXPECT_TRUE (a.inRenderDuringPaint);
    EXPECT_FALSE (a.isInRender());
    EXPECT_EQ (c.elapsed, std::vector<juce::uint32> { 7 });
}

TEST (ZuOglChildComponentTest, AnInvisibleComponentIsMovedAndPoppedButNothingOfItDraws)
{
    ZuOglRecordingRig rig;
    std::vector<std::string> log;
    LoggingChild parent ("P", log), child ("C", log);
    rig.add (parent, { 5, 6, 50, 50 });
    {
        const juce::ScopedLock lock (rig.root().getRenderLock());
        parent.addAndMakeVisible (child);
        child.setEditor (rig.editor.get());
        parent.setVisible (false);
    }

    parent.renderGL (0);

    EXPECT_TRUE (log.empty());
    EXPECT_EQ (matrixCalls (rig.gl), (Calls { "glPushMatrix()", "glTranslatef(5, 6, 0)", "glPopMatrix()" }));
}

TEST (ZuOglChildComponentTest, AComponentWithoutARootDrawsNothingAndPushesNoMatrix)
{
    ZuOglRecorder gl;
    ZuOglFunctions::ScopedBinding binding (gl);
    std::vector<std::string> log;
    LoggingChild loose ("L", log);
    loose.setVisible (true);

    loose.renderGL (1);
    loose.contextClosing();

    EXPECT_EQ (gl.size(), 0u);
    EXPECT_TRUE (log.empty());
}

TEST (ZuOglChildComponentTest, ContextClosingReleasesItselfAndItsDirectChildrenOnly)
{
    ZuOglRecordingRig rig;
    std::vector<std::string> log;
    LoggingChild a ("A", log), b ("B", log), hidden ("H", log), grandchild ("G", log);
    rig.add (a, { 0, 0, 10, 10 });
    {
        const juce::ScopedLock lock (rig.root().getRenderLock());
        a.addAndMakeVisible (b);
        a.addChildComponent (hidden);
        b.addAndMakeVisible (grandchild);
        for (auto* child : { &b, &hidden, &grandchild })
            child->setEditor (rig.editor.get());
    }

    a.contextClosing();

    EXPECT_EQ (log, (std::vector<std::string> { "A release", "B release", "H release" }));
}

TEST (ZuOglChildComponentTest, CountsLiveComponentsAndNamesThem)
{
    const int before = ZuOglChildComponent::getLiveCount();
    {
        std::vector<std::string> log;
        LoggingChild one ("one", log), two ("two", log);
        EXPECT_EQ (ZuOglChildComponent::getLiveCount(), before + 2);
        EXPECT_EQ (one.getName(), "one");
        EXPECT_EQ (one.getTypeName(), "TYPE NAME NOT SET");
    }
    EXPECT_EQ (ZuOglChildComponent::getLiveCount(), before);
}
