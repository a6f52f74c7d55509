#pragma once

#include "AAX_IViewContainer.h"
#include "ZuAaxRef.h"

/** The host's view container in the versions it offers. Defaults without
    version 1: GetType 0, GetPtr null, SetViewSize 0, the others -20009.

    Unlike the other wrappers it never gives its references back: the host
    owns the container's lifetime, so destruction only lets go of the
    pointers.

    Owned by the effect GUI from SetViewContainer until the container is
    replaced or detached.

    Threads: the host's user-interface thread.
*/
class AAX_VViewContainer : public AAX_IViewContainer
{
public:
    /** @param hostUnknown the host's container; may be null. */
    explicit AAX_VViewContainer (IACFUnknown* hostUnknown);
    ~AAX_VViewContainer() override;

    AAX_VViewContainer (const AAX_VViewContainer&) = delete;
    AAX_VViewContainer& operator= (const AAX_VViewContainer&) = delete;

    //==============================================================================
    int32_t GetType() override;
    void* GetPtr() override;
    AAX_Result GetModifiers (uint32_t* modifiers) override;
    AAX_Result SetViewSize (const zu::aax::ViewSize& size) override;
    AAX_Result HandleParameterMouseDown (const char* parameterId, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseDrag (const char* parameterId, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseUp (const char* parameterId, uint32_t modifiers) override;
    AAX_Result Slot08 (zu::aax::Opaque) override;
    AAX_Result Slot09 (zu::aax::Opaque) override;
    AAX_Result Slot10 (zu::aax::Opaque) override;

private:
    ZuAaxRef<AAX_IACFViewContainer> m_viewContainer;
    ZuAaxRef<AAX_IACFViewContainer_V2> m_viewContainerV2;
};
