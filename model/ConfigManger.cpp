/*
 * Keeps the user's choices in the settings store and checks or narrows several of them on the way
 * in or out. The EQ mode and the tweeter floor also go to the attached facade, on reading as well
 * as on writing. So after attaching a facade, both have to be read once for it to receive the
 * stored values. Each setter ends its store with a sync instead of leaving the write to the event
 * loop.
 */
#include "model/ConfigManger.h"

#include "model/DataManager.h"
#include "model/TweeterGuard.h"

namespace {

// These names are the stored format: a renamed key makes an earlier choice read as absent.
const QString kLanguageKey = QStringLiteral("Start/Language");
const QString kEqTypeKey = QStringLiteral("Setup/EQType");
const QString kCurveKey = QStringLiteral("Display/Curve");
const QString kCalibrationKey = QStringLiteral("Measure/Calibration");
const QString kTweeterFloorKey = QStringLiteral("Protection/TweeterFloorHz");

QString delayUnitKey(const QString& panel)
{
    return QStringLiteral("DelayUnit/") + panel;
}

} // namespace

ConfigManger::ConfigManger(QObject* parent)
    : QObject(parent)
    , m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orvik"), QStringLiteral("tuvo"))
{
}

ConfigManger::~ConfigManger() = default;

void ConfigManger::attach(DataManager* dm)
{
    // Held in a QPointer, which turns null when the facade is destroyed; the users of it test for
    // that.
    m_data = dm;
}

// A missing key and a value that is not a number both read as 0.
int ConfigManger::readInt(const QString& key) const
{
    bool ok = false;
    const int value = m_settings.value(key, 0).toInt(&ok);
    return ok ? value : 0;
}

int ConfigManger::languageSetting() const
{
    return readInt(kLanguageKey);
}

void ConfigManger::setLanguageSetting(int language)
{
    m_settings.setValue(kLanguageKey, language);
    m_settings.sync();
}

QString ConfigManger::catalogue(int language)
{
    switch (language) {
    case 0:
        return QStringLiteral(":/language/lang_en_us.qm");
    case 1:
        return QStringLiteral(":/language/lang_zh_cn.qm");
    default:
        return QString();
    }
}

// Not const, because reading also sets the facade's mode.
int ConfigManger::eqTypeSetting()
{
    const int eqType = readInt(kEqTypeKey);
    if (DataManager* data = m_data)
        data->setEqType(eqType);
    return eqType;
}

bool ConfigManger::delayAsDistance(const QString& panel) const
{
    // Anything but "cm", a missing key included, means milliseconds.
    return m_settings.value(delayUnitKey(panel)).toString() == QLatin1String("cm");
}

void ConfigManger::setDelayAsDistance(const QString& panel, bool distance)
{
    m_settings.setValue(delayUnitKey(panel), distance ? QStringLiteral("cm") : QStringLiteral("ms"));
    m_settings.sync();
}

QString ConfigManger::calibrationSetting() const
{
    return m_settings.value(kCalibrationKey).toString();
}

void ConfigManger::setCalibrationSetting(const QString& path)
{
    // Removing the key makes the getter return an empty path again.
    if (path.isEmpty())
        m_settings.remove(kCalibrationKey);
    else
        m_settings.setValue(kCalibrationKey, path);
    m_settings.sync();
}

int ConfigManger::tweeterFloorSetting()
{
    bool ok = false;
    const int stored = m_settings.value(kTweeterFloorKey, tweeterguard::DefaultFloorHz).toInt(&ok);
    // A negative or non-numeric entry falls back to the default, while a stored 0 is kept, as it
    // turns the protection off.
    const int hz = ok && stored >= 0 ? stored : tweeterguard::DefaultFloorHz;
    if (DataManager* data = m_data)
        data->setTweeterFloor(hz);
    return hz;
}

void ConfigManger::setTweeterFloorSetting(int hz)
{
    // A negative argument is stored as 0, so -5 switches the protection off rather than choosing
    // the default.
    m_settings.setValue(kTweeterFloorKey, qMax(0, hz));
    if (DataManager* data = m_data)
        data->setTweeterFloor(qMax(0, hz));
    m_settings.sync();
}

void ConfigManger::setEqTypeSetting(int eqType)
{
    m_settings.setValue(kEqTypeKey, eqType);
    if (DataManager* data = m_data)
        data->setEqType(eqType);
    m_settings.sync();
}

int ConfigManger::curveSetting() const
{
    return readInt(kCurveKey) == ClassicCurve ? ClassicCurve : ExactCurve;
}

void ConfigManger::setCurveSetting(int curve)
{
    m_settings.setValue(kCurveKey, curve == ClassicCurve ? ClassicCurve : ExactCurve);
    m_settings.sync();
    // Sends the value as read back, not the argument: a call with 7 stores and announces
    // ExactCurve.
    emit curveSettingChanged(curveSetting());
}
