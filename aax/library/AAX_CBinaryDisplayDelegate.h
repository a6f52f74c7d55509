#pragma once

#include "AAX_IDisplayDelegate.h"

#include <algorithm>
#include <vector>

/** Two words for off and on (the master bypass shows "bypass" and "on"),
    optionally with shorter pairs for narrow displays. Reading accepts the
    two full words exactly, byte for byte.

    Threads: a plain value; const operations from any thread.
*/
template <typename T>
class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CBinaryDisplayDelegate (const char* falseText, const char* trueText)
        : m_falseText (falseText),
          m_trueText (trueText),
          m_longestLength (std::max (m_falseText.Length(), m_trueText.Length()))
    {
    }

    AAX_IDisplayDelegate<T>* Clone() const override { return new AAX_CBinaryDisplayDelegate (*this); }

    bool ValueToString (T value, AAX_CString* text) const override
    {
        if (text == nullptr)
            return false;
        *text = value ? m_trueText : m_falseText;
        return true;
    }

    /** The longest shortened pair that fits maxLength, else the shortest one;
        the full words when they fit or when there are no shortened pairs. */
    bool ValueToStringOfLength (T value, int32_t maxLength, AAX_CString* text) const override
    {
        if (text == nullptr)
            return false;

        const uint32_t length = maxLength > 0 ? (uint32_t) maxLength : 0;
        if (m_shortened.empty() || length >= m_longestLength)
            return ValueToString (value, text);

        const Shortened* chosen = &m_shortened.front();
        for (auto entry = m_shortened.rbegin(); entry != m_shortened.rend(); ++entry)
        {
            if (entry->length <= (int32_t) length)
            {
                chosen = &*entry;
                break;
            }
        }
        *text = value ? chosen->trueText : chosen->falseText;
        return true;
    }

    bool StringToValue (const AAX_CString& text, T* value) const override
    {
        const bool isTrue = text == m_trueText;
        const bool isFalse = ! isTrue && text == m_falseText;
        if (value != nullptr)
            *value = isTrue;
        return isTrue || isFalse;
    }

    /** Adds a pair of words of at most length characters. */
    void AddShortenedStrings (const char* falseText, const char* trueText, int32_t length)
    {
        m_shortened.push_back ({ length, AAX_CString (falseText), AAX_CString (trueText) });
        std::stable_sort (m_shortened.begin(), m_shortened.end(), [] (const Shortened& a, const Shortened& b) { return a.length < b.length; });
    }

private:
    struct Shortened
    {
        int32_t length;
        AAX_CString falseText;
        AAX_CString trueText;
    };

    AAX_CString m_falseText;
    AAX_CString m_trueText;
    uint32_t m_longestLength;
    std::vector<Shortened> m_shortened;
};
