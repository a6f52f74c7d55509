#pragma once

#include "ZuAaxHostObject.h"

/** The host window a view attaches to, in versions 1 and 2 as chosen. The
    host owns it: releasing references never deletes it, and whoever made it
    deletes it. Its count tells a test how many references the library kept.

    Threads: any.
*/
class ZuAaxHostViewContainer : public ZuAaxHostObject<AAX_IACFViewContainer_V2>
{
public:
    ZuAaxHostViewContainer (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::viewContainerV1, zu::aax::uid::viewContainerV2 }, false)
    {
    }

    ~ZuAaxHostViewContainer() override = default;

    int32_t m_type = 3;
    void* m_window = nullptr;
    uint32_t m_modifiers = 0;

    int32_t GetType() override
    {
        call (1, 1);
        return m_type;
    }
    void* GetPtr() override
    {
        call (1, 2);
        return m_window;
    }
    AAX_Result GetModifiers (uint32_t* modifiers) override { return answer (1, 3, modifiers, m_modifiers); }
    AAX_Result SetViewSize (const zu::aax::ViewSize* size) override
    {
        return size != nullptr ? call (1, 4, (double) size->height, (double) size->width) : call (1, 4, size);
    }
    AAX_Result HandleParameterMouseDown (const char* id, uint32_t modifiers) override { return call (1, 5, id, modifiers); }
    AAX_Result HandleParameterMouseDrag (const char* id, uint32_t modifiers) override { return call (1, 6, id, modifiers); }
    AAX_Result HandleParameterMouseUp (const char* id, uint32_t modifiers) override { return call (1, 7, id, modifiers); }
    AAX_Result Op08 (zu::aax::Opaque a) override { return call (2, 8, a); }
    AAX_Result Op09 (zu::aax::Opaque a) override { return call (2, 9, a); }
    AAX_Result Op10 (zu::aax::Opaque a) override { return call (2, 10, a); }
};
