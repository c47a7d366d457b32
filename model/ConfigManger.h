#pragma once

#include <QObject>
#include <QSettings>

// The user's lasting choices (interface language and EQ editing mode) in the per-user
// settings store, written through at once so that a crash loses nothing.
class ConfigManger : public QObject
{
    Q_OBJECT

public:
    // The one instance, created by SysManager::init(); null before and after.
    static ConfigManger* instance();

    explicit ConfigManger(QObject* parent = nullptr);
    ~ConfigManger() override;

    // "Start/Language": 0 English, 1 Chinese, anything else the untranslated texts. 0 when absent.
    int languageSetting() const;
    void setLanguageSetting(int language);

    // "Setup/EQType": 0 PEQ, 1 GEQ. 0 when absent. Both also hand the mode to the parameter facade.
    int eqTypeSetting();
    void setEqTypeSetting(int eqType);

private:
    int readInt(const QString& key) const;

    QSettings m_settings;
};
