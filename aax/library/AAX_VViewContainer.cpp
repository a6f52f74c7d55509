/*
 * Forwards view-container calls to the host's container: version 1 handles the basic operations
 * and version 2 the opaque slots. Each call has its own default when its version is missing. Both
 * versions are queried once at construction and never again.
 */
#include "AAX_VViewContainer.h"

using zu::aax::Opaque;

AAX_VViewContainer::AAX_VViewContainer (IACFUnknown* hostUnknown)
{
    // A null host leaves both holders empty.
    if (hostUnknown == nullptr)
        return;

    m_viewContainer.query (hostUnknown, zu::aax::uid::viewContainerV1);
    m_viewContainerV2.query (hostUnknown, zu::aax::uid::viewContainerV2);
}

AAX_VViewContainer::~AAX_VViewContainer()
{
    // The host owns the container: let go without releasing, version 1 first.
    m_viewContainer.detach();
    m_viewContainerV2.detach();
}

// Without version 1 the type is 0 and the pointer null, and the GUI's CreateViewContainer then
// attaches nothing.
int32_t AAX_VViewContainer::GetType() { return m_viewContainer ? m_viewContainer->GetType() : 0; }
void* AAX_VViewContainer::GetPtr() { return m_viewContainer ? m_viewContainer->GetPtr() : nullptr; }
AAX_Result AAX_VViewContainer::GetModifiers (uint32_t* modifiers) { return m_viewContainer ? m_viewContainer->GetModifiers (modifiers) : AAX_ERROR_UNIMPLEMENTED; }
// A missing container reports success, so a resize of the editor never fails for want of a host.
AAX_Result AAX_VViewContainer::SetViewSize (const zu::aax::ViewSize& size) { return m_viewContainer ? m_viewContainer->SetViewSize (&size) : AAX_SUCCESS; }

// The mouse calls pass the parameter id and the modifier mask through unchanged.
AAX_Result AAX_VViewContainer::HandleParameterMouseDown (const char* id, uint32_t modifiers)
{
    return m_viewContainer ? m_viewContainer->HandleParameterMouseDown (id, modifiers) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDrag (const char* id, uint32_t modifiers)
{
    return m_viewContainer ? m_viewContainer->HandleParameterMouseDrag (id, modifiers) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::HandleParameterMouseUp (const char* id, uint32_t modifiers)
{
    return m_viewContainer ? m_viewContainer->HandleParameterMouseUp (id, modifiers) : AAX_ERROR_UNIMPLEMENTED;
}

// The version-2 slots depend only on version 2 being present.
AAX_Result AAX_VViewContainer::Slot08 (Opaque a) { return m_viewContainerV2 ? m_viewContainerV2->Op08 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VViewContainer::Slot09 (Opaque a) { return m_viewContainerV2 ? m_viewContainerV2->Op09 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VViewContainer::Slot10 (Opaque a) { return m_viewContainerV2 ? m_viewContainerV2->Op10 (a) : AAX_ERROR_UNIMPLEMENTED; }
