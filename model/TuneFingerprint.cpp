/*
 * Hashes the scene's bytes in place and keeps only the leading digits of the lower-case hex text;
 * a buffer of another size is never hashed.
 */
#include "model/TuneFingerprint.h"

#include "device/DspConfigLayout.h"

#include <QCryptographicHash>

namespace tune {

QString fingerprint(const UCharBuffer& scene)
{
    if (scene.size() != layout::SceneSize)
        return QString();
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(scene.constData()), scene.size()), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(FingerprintDigits));
}

} // namespace tune
