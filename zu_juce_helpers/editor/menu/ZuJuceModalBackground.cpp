#include "editor/menu/ZuJuceModalBackground.h"

#include "editor/ZuJuceEditorBase.h"

namespace
{
constexpr int allStates = 4;
} // namespace

ZuJuceModalBackground::ZuJuceModalBackground()
{
    m_cover.setStateColour (coverColour, allStates);
    m_panel.setStateColour (panelColour, allStates);
}

ZuJuceModalBackground::~ZuJuceModalBackground() = default;

void ZuJuceModalBackground::layout (ZuJuceEditorBase* editor)
{
    if (editor == nullptr)
        return;

    const ZuOglComponentUser::ScopedRenderLock lock (editor->getGlRoot());
    const int width = editor->getWidth(), height = editor->getHeight();
    m_cover.setBounds (0, 0, width, height);

    const int x = width / 2 - panelWidth / 2;
    if (height <= maxPanelHeight)
        m_panel.setBounds (x, 0, panelWidth, height);
    else
        m_panel.setBounds (x, (height - maxPanelHeight) / 2, panelWidth, maxPanelHeight);
}

void ZuJuceModalBackground::setShown (ZuJuceEditorBase* editor, bool shouldBeShown)
{
    if (shouldBeShown != m_shown && editor != nullptr)
    {
        if (shouldBeShown)
        {
            editor->showOverlay (m_cover);
            editor->showOverlay (m_panel);
        }
        else
        {
            const ZuOglComponentUser::ScopedRenderLock lock (editor->getGlRoot());
            m_panel.setVisible (false);
            m_cover.setVisible (false);
        }
    }
    m_shown = shouldBeShown;
}
