#pragma once

#include <QString>

// Stands around the construction of the application object, which opens the display. Where Qt finds no
// platform it can open (no X server, no Wayland compositor, a platform plugin missing or named wrongly),
// Qt would end the program with its own words and an abort; instead the program says `line` on the error
// output and exits with status 1, as it does when no display is named at all. Qt's messages of the
// start-up are held meanwhile and given to the error output as Qt would give them once the platform is
// open.
class PlatformGuard
{
public:
    explicit PlatformGuard(const QString &line);
    ~PlatformGuard();
    PlatformGuard(const PlatformGuard &) = delete;
    PlatformGuard &operator=(const PlatformGuard &) = delete;

    // The application object exists: the display is open.
    void Passed();
};
