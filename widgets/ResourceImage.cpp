/*
 * Looks images up by path in a static hash, decoding on a miss; a failed load is kept as a null
 * image and not retried.
 */
#include "widgets/ResourceImage.h"

#include <QHash>

QImage resourceImage(const QString& path)
{
    static QHash<QString, QImage> decoded;
    auto it = decoded.constFind(path);
    if (it == decoded.constEnd())
        it = decoded.insert(path, QImage(path));
    return *it;
}
