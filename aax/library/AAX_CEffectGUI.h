#pragma once

#include "ZuAaxObject.h"
#include "ZuAaxRef.h"

#include <memory>

class AAX_IController;
class AAX_ITransport;
class AAX_IViewContainer;
class AAX_VController;
class AAX_VTransport;
class AAX_VViewContainer;

/** The base of the plug-in's view object. Initialize builds the controller
    and transport wrappers, takes a reference to the instance's effect
    parameters and has the derived class make its view contents; each
    attached view container gets CreateViewContainer and then one
    ParameterUpdated per parameter, in index order.

    A derived class supplies CreateViewContents, CreateViewContainer and
    DeleteViewContainer, and answers GetViewSize and SetControlHighlightInfo.

    Threads: the host's user-interface thread.
*/
class AAX_CEffectGUI : public ZuAaxObject<AAX_IACFEffectGUI>
{
public:
    AAX_CEffectGUI();
    ~AAX_CEffectGUI() override;

    AAX_Result NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result) override;

    //==============================================================================
    /** -20011 for a null unknown (the controller wrapper is made all the same). */
    AAX_Result Initialize (IACFUnknown* hostUnknown) override;
    AAX_Result Uninitialize() override;
    AAX_Result Entry04 (zu::aax::Opaque) override;
    /** Replaces the container (the old wrapper goes after the new one is in
        place), or detaches it for null. */
    AAX_Result SetViewContainer (IACFUnknown* container) override;
    AAX_Result GetViewSize (zu::aax::ViewSize* size) const override;
    AAX_Result Entry07 (zu::aax::Opaque) override;
    AAX_Result Entry08 (zu::aax::Opaque) override;
    AAX_Result ParameterUpdated (const char* parameterId) override;
    AAX_Result Entry10 (zu::aax::Opaque) override;
    AAX_Result SetControlHighlightInfo (const char* parameterId, bool isHighlighted, int32_t colour) override;

protected:
    virtual void CreateViewContents() = 0;
    /** The container is in place (GetViewContainer); open the view inside it. */
    virtual void CreateViewContainer() = 0;
    /** The container is about to go; close the view. */
    virtual void DeleteViewContainer() = 0;
    /** Pushes every parameter to the view once. */
    virtual void UpdateAllParameters();

    AAX_IController* GetController() const noexcept;
    AAX_ITransport* GetTransport() const noexcept;
    AAX_IViewContainer* GetViewContainer() const noexcept;
    /** The instance's effect parameters, or null (borrowed). */
    AAX_IACFEffectParameters* GetEffectParameters() const noexcept { return m_effectParameters.get(); }

private:
    /** What Uninitialize does, without the derived class (the destructor uses it). */
    void releaseHostObjects();

    std::unique_ptr<AAX_VController> m_controller;
    ZuAaxRef<AAX_IACFEffectParameters> m_effectParameters;
    std::unique_ptr<AAX_VViewContainer> m_viewContainer;
    std::unique_ptr<AAX_VTransport> m_transport;
};
