#pragma once

#include "model/ParamEdit.h"

#include <QString>

// The name of a step as the user reads it, in the current language: the channels and the
// field, such as "CH3 band 12 gain" or "CH1+CH2 high-pass frequency". Fields that differ only
// in their channel are named once with all of them.
QString editName(const ParamEdit& edit);
