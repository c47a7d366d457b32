#pragma once

class QString;

// Decodes the pictures a style sheet names (its url(...) entries) into the pixmap cache, where
// the sheet looks them up when it styles the widgets. Run while the model panel waits for the
// user, it takes their decoding out of the time between the choice and the main window.
void warmUpStyleSheetPictures(const QString& styleSheet);
