#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

/** The library's view of the host window a view attaches to (see
    AAX_VViewContainer).

    Threads: the host's user-interface thread.
*/
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;

    /** The kind of native view; 3 is a native window handle. */
    virtual int32_t GetType() = 0;
    /** The native parent window, or null. */
    virtual void* GetPtr() = 0;
    virtual AAX_Result GetModifiers (uint32_t* modifiers) = 0;
    virtual AAX_Result SetViewSize (const zu::aax::ViewSize& size) = 0;
    virtual AAX_Result HandleParameterMouseDown (const char* parameterId, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag (const char* parameterId, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseUp (const char* parameterId, uint32_t modifiers) = 0;
    virtual AAX_Result Slot08 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot09 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot10 (zu::aax::Opaque) = 0;
};
