#pragma once

#include "model/DataManager.h"

// Held by each editing operation of the facade for its whole length: what the operation
// changed in the image becomes one recorded edit of the given field. Operations called from
// inside another one are part of the outer edit.
class EditScope
{
public:
    EditScope(DataManager* dm, EditField::Kind kind, QVector<int> channels = {}, int index = -1)
        : m_dm(dm)
    {
        m_field.kind = kind;
        m_field.channels = std::move(channels);
        m_field.index = index;
        m_recording = m_dm->beginEdit();
    }
    ~EditScope() { m_dm->endEdit(m_recording, m_field); }

    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    DataManager* m_dm;
    EditField m_field;
    bool m_recording = false;
};
