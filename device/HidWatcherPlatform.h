#pragma once

#include <QString>

#include <memory>

class HidWatcher;

// The operating system's side of HidWatcher: one implementation per platform
// (HidWatcher_linux.cpp, HidWatcher_win.cpp), chosen by the build.
class HidWatcherPlatform
{
public:
    explicit HidWatcherPlatform(HidWatcher* watcher);
    ~HidWatcherPlatform();
    HidWatcherPlatform(const HidWatcherPlatform&) = delete;
    HidWatcherPlatform& operator=(const HidWatcherPlatform&) = delete;

    // Hands an arrival or removal, with the identity text of the interface, to the watcher.
    void deliver(bool arrived, const QString& identityText);

    struct Private;

private:
    HidWatcher* m_watcher;
    std::unique_ptr<Private> d;
};
