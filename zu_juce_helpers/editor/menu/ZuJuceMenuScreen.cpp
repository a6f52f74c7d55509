#include "editor/menu/ZuJuceMenuScreen.h"

#include "editor/ZuJuceEditorBase.h"
#include "editor/menu/ZuJuceMenu.h"

void ZuJuceMenuScreen::show()
{
    if (m_menu == nullptr)
        return;

    ZuJuceMenu::setMenuRowWidth (ZuJuceMenu::defaultRowWidth);
    m_menu->addTitle();
    build (*m_menu);
}

ZuJuceProcessorBase* ZuJuceMenuScreen::getProcessor() const
{
    auto* editor = m_menu != nullptr ? m_menu->getEditor() : nullptr;
    return editor != nullptr ? editor->getProcessor() : nullptr;
}
