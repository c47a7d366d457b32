#include "common/TestSupport.h"
