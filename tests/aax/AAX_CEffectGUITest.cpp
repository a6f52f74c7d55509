#include "ZuAaxTest.h"
#include "ZuAaxTestEffect.h"

#include "AAX_CEffectGUI.h"
#include "AAX_IViewContainer.h"
#include "ZuAaxHostViewContainer.h"

namespace
{
/** A view that records what the base asks of it. */
class RecordingGui : public AAX_CEffectGUI
{
public:
    explicit RecordingGui (std::vector<std::string>& events) : m_events (events) {}

    AAX_Result ParameterUpdated (const char* id) override
    {
        m_events.push_back (std::string ("updated ") + id);
        return AAX_SUCCESS;
    }

    using AAX_CEffectGUI::GetController;
    using AAX_CEffectGUI::GetEffectParameters;
    using AAX_CEffectGUI::GetTransport;
    using AAX_CEffectGUI::GetViewContainer;

protected:
    void CreateViewContents() override { m_events.push_back ("contents"); }

    void CreateViewContainer() override
    {
        // The new container is in place by now.
        m_events.push_back (std::string ("container ") + (GetViewContainer() != nullptr && GetViewContainer()->GetType() == 3 ? "ready" : "missing"));
    }

    void DeleteViewContainer() override { m_events.push_back ("delete"); }

private:
    std::vector<std::string>& m_events;
};

class AAX_CEffectGUITest : public ZuAaxTest
{
protected:
    void SetUp() override
    {
        ZuAaxTest::SetUp();
        m_effect = makeTestEffect();
        m_effect->Initialize (host().unknown());
        host().hold (m_effect.get());
        m_gui.assign (new RecordingGui (m_events));
    }

    void TearDown() override
    {
        m_gui.reset();
        m_effect->Uninitialize();
        m_effect.reset();
        ZuAaxTest::TearDown();
    }

    std::vector<std::string> m_events;
    ZuAaxRef<ZuAaxTestEffect> m_effect;
    ZuAaxRef<RecordingGui> m_gui;
};
} // namespace

TEST_F (AAX_CEffectGUITest, ANewContainerGetsEveryParameterInOrder)
{
    ASSERT_EQ (m_gui->Initialize (host().unknown()), AAX_SUCCESS);
    EXPECT_NE (m_gui->GetTransport(), nullptr);
    EXPECT_EQ (m_gui->GetEffectParameters(), static_cast<AAX_IACFEffectParameters*> (m_effect.get()));

    auto& container = host().viewContainer();
    EXPECT_EQ (m_gui->SetViewContainer (container.unknown()), AAX_SUCCESS);
    EXPECT_EQ (m_events, (std::vector<std::string> { "contents", "container ready", "updated MasterBypassID", "updated Gain", "updated Trim" }));

    EXPECT_EQ (m_gui->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (m_events.back(), "delete");
    EXPECT_EQ (m_gui->GetEffectParameters(), nullptr);
    EXPECT_EQ (m_gui->GetViewContainer(), nullptr);
}

TEST_F (AAX_CEffectGUITest, ContainersAreReplacedAndDetached)
{
    m_gui->Initialize (host().unknown());
    auto& first = host().viewContainer();
    ZuAaxHostViewContainer second (host().log(), "secondContainer", { 1, 2 });
    const int32_t firstBefore = first.refCount();

    m_gui->SetViewContainer (first.unknown());
    m_events.clear();
    m_gui->SetViewContainer (second.unknown());
    EXPECT_EQ (m_events, (std::vector<std::string> { "container ready", "updated MasterBypassID", "updated Gain", "updated Trim" }));

    // The replaced container went without a DeleteViewContainer, and its references stay with the host.
    EXPECT_EQ (first.refCount(), firstBefore + 2);
    host().log().clear();
    m_gui->GetViewContainer()->SetViewSize ({ 300.0f, 500.0f });
    EXPECT_EQ (host().log().last().object, "secondContainer");

    m_events.clear();
    EXPECT_EQ (m_gui->SetViewContainer (nullptr), AAX_SUCCESS);
    EXPECT_EQ (m_events, std::vector<std::string> { "delete" });
    EXPECT_EQ (m_gui->GetViewContainer(), nullptr);

    // With nothing attached, Uninitialize has nothing to delete.
    m_events.clear();
    m_gui->Uninitialize();
    EXPECT_TRUE (m_events.empty());
}

TEST_F (AAX_CEffectGUITest, AParameterCountOfZeroPushesNothing)
{
    m_effect->Uninitialize();
    m_gui->Initialize (host().unknown());
    m_gui->SetViewContainer (host().viewContainer().unknown());
    EXPECT_EQ (m_events, (std::vector<std::string> { "contents", "container ready" }));
    m_gui->Uninitialize();
}

TEST_F (AAX_CEffectGUITest, WithoutAHostNothingIsMade)
{
    EXPECT_EQ (m_gui->Initialize (nullptr), AAX_ERROR_NOT_INITIALIZED);
    EXPECT_NE (m_gui->GetController(), nullptr);
    EXPECT_EQ (m_gui->GetTransport(), nullptr);
    EXPECT_TRUE (m_events.empty());

    // No effect parameters: a container gets no parameter push.
    m_gui->SetViewContainer (host().viewContainer().unknown());
    EXPECT_EQ (m_events, std::vector<std::string> { "container ready" });
    m_gui->Uninitialize();
}

TEST_F (AAX_CEffectGUITest, ReleasingWithAContainerAttachedIsHarmless)
{
    m_gui->Initialize (host().unknown());
    m_gui->SetViewContainer (host().viewContainer().unknown());
    m_events.clear();

    // The host lets go without detaching: the view is gone, so only the wrapper goes.
    m_gui.reset();
    EXPECT_TRUE (m_events.empty());
}

TEST_F (AAX_CEffectGUITest, EntriesWithoutViewWorkAnswerTheirDefaults)
{
    zu::aax::ViewSize size { 1.0f, 2.0f };
    EXPECT_EQ (m_gui->Entry04 (nullptr), AAX_SUCCESS);
    EXPECT_EQ (m_gui->GetViewSize (&size), AAX_SUCCESS);
    EXPECT_EQ (size.height, 1.0f);
    EXPECT_EQ (m_gui->Entry07 (nullptr), AAX_SUCCESS);
    EXPECT_EQ (m_gui->Entry08 (nullptr), AAX_SUCCESS);
    EXPECT_EQ (m_gui->AAX_CEffectGUI::ParameterUpdated ("Gain"), AAX_SUCCESS);
    EXPECT_EQ (m_gui->Entry10 (nullptr), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (m_gui->SetControlHighlightInfo ("Gain", true, 2), AAX_SUCCESS);

    void* raw = nullptr;
    ASSERT_EQ (m_gui->QueryInterface (zu::aax::uid::effectGui, &raw), AAX_SUCCESS);
    EXPECT_EQ (raw, static_cast<void*> (static_cast<AAX_IACFEffectGUI*> (m_gui.get())));
    m_gui->Release();
}
