#include "AAX_CEffectGUI.h"

#include "AAX_CString.h"
#include "AAX_VController.h"
#include "AAX_VTransport.h"
#include "AAX_VViewContainer.h"

namespace uid = zu::aax::uid;

AAX_CEffectGUI::AAX_CEffectGUI() = default;

// The derived view is gone by now: its DeleteViewContainer cannot run, so a
// container still attached only loses its wrapper.
AAX_CEffectGUI::~AAX_CEffectGUI() { releaseHostObjects(); }

AAX_Result AAX_CEffectGUI::NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result)
{
    return QueryPrimaryInterface (iid, result, { uid::effectGui });
}

AAX_IController* AAX_CEffectGUI::GetController() const noexcept { return m_controller.get(); }
AAX_ITransport* AAX_CEffectGUI::GetTransport() const noexcept { return m_transport.get(); }
AAX_IViewContainer* AAX_CEffectGUI::GetViewContainer() const noexcept { return m_viewContainer.get(); }

//==============================================================================
AAX_Result AAX_CEffectGUI::Initialize (IACFUnknown* hostUnknown)
{
    m_controller = std::make_unique<AAX_VController> (hostUnknown);
    if (hostUnknown == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    m_effectParameters.query (hostUnknown, uid::effectParametersV1);
    m_transport = std::make_unique<AAX_VTransport> (hostUnknown);
    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
    if (m_viewContainer != nullptr)
        SetViewContainer (nullptr);

    releaseHostObjects();
    return AAX_SUCCESS;
}

void AAX_CEffectGUI::releaseHostObjects()
{
    m_effectParameters.reset();
    m_controller.reset();
    m_transport.reset();
    m_viewContainer.reset();
}

AAX_Result AAX_CEffectGUI::SetViewContainer (IACFUnknown* container)
{
    if (container == nullptr)
    {
        DeleteViewContainer();
        m_viewContainer.reset();
        return AAX_SUCCESS;
    }

    // The new container is in place before the old one's wrapper goes.
    auto previous = std::exchange (m_viewContainer, std::make_unique<AAX_VViewContainer> (container));
    previous.reset();
    CreateViewContainer();
    UpdateAllParameters();
    return AAX_SUCCESS;
}

void AAX_CEffectGUI::UpdateAllParameters()
{
    if (! m_effectParameters)
        return;

    int32_t count = 0;
    if (m_effectParameters->GetParameterCount (&count) != AAX_SUCCESS)
        return;

    for (int32_t index = 0; index < count; ++index)
    {
        AAX_CString id;
        if (m_effectParameters->GetParameterIDAtIndex (index, &id) == AAX_SUCCESS)
            ParameterUpdated (id.Get());
    }
}

//==============================================================================
// Entries without behaviour of their own hold their places in the host's table.
AAX_Result AAX_CEffectGUI::Entry04 (zu::aax::Opaque) { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::GetViewSize (zu::aax::ViewSize*) const { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::Entry07 (zu::aax::Opaque) { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::Entry08 (zu::aax::Opaque) { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::ParameterUpdated (const char*) { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::Entry10 (zu::aax::Opaque) { return AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_CEffectGUI::SetControlHighlightInfo (const char*, bool, int32_t) { return AAX_SUCCESS; }
