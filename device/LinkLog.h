#pragma once

#include <QLoggingCategory>

// Hex dumps of every report that crosses the link; off unless enabled with
// QT_LOGGING_RULES="tuvo.link.hex.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcLinkHex)
