/*
 * Defines the hex dump category, enabled from warnings upwards by default.
 */
#include "device/LinkLog.h"

Q_LOGGING_CATEGORY(lcLinkHex, "tuvo.link.hex", QtWarningMsg)
