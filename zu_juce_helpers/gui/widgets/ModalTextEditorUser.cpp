/*
 * Opens an edit on the owned editor after prepareEditor. On destruction it cancels any open edit
 * without calling editFinished.
 */
#include "gui/widgets/ModalTextEditorUser.h"

ModalTextEditorUser::~ModalTextEditorUser()
{
    m_modalEditor.cancelEditing();
}

void ModalTextEditorUser::beginEdit (const juce::String& text)
{
    prepareEditor();
    m_modalEditor.setText (text, true);
    m_modalEditor.startEditing (this);
}
