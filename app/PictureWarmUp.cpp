#include "app/PictureWarmUp.h"

#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QString>

void warmUpStyleSheetPictures(const QString& styleSheet)
{
    static const QRegularExpression url(QStringLiteral("url\\(\\s*([^)\\s]+)\\s*\\)"));
    QSet<QString> done;
    for (const QRegularExpressionMatch& match : url.globalMatch(styleSheet)) {
        const QString path = match.captured(1);
        if (done.contains(path))
            continue;
        done.insert(path);
        // Loading through QPixmap puts the picture in QPixmapCache under the file's key, the
        // one the style sheet's own load finds.
        QPixmap picture(path);
        Q_UNUSED(picture);
    }
}
