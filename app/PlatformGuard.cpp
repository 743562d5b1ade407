#include "app/PlatformGuard.h"

#include <QByteArray>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// A message of Qt's start-up. The context's texts are Qt's own static strings, still there when it is
// given out.
struct HeldMessage {
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

struct Guarding {
    bool active = false;
    std::string line;
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    // The error output as it was, and the file that stands in for it meanwhile: the libraries under Qt
    // (libwayland, libxcb) write there directly.
    int error = -1;
    int standIn = -1;
};

// Gives the error output back; what was written meanwhile goes to it when `keep`.
void GiveBackErrorOutput(Guarding &state, bool keep)
{
    if (state.error < 0)
        return;
    std::fflush(stderr);
    ::dup2(state.error, STDERR_FILENO);
    ::close(state.error);
    state.error = -1;
    if (keep && ::lseek(state.standIn, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(state.standIn, buffer, sizeof buffer)) > 0)
            if (::write(STDERR_FILENO, buffer, static_cast<std::size_t>(got)) != got)
                break;
    }
    ::close(state.standIn);
    state.standIn = -1;
}

Guarding &State()
{
    static Guarding state;
    return state;
}

void Hold(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Guarding &state = State();
    if (type == QtFatalMsg) {
        // Qt is about to abort: nothing of its half-made application is cleaned up, nothing else written.
        GiveBackErrorOutput(state, false);
        const std::string &line = state.line;
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        ::_exit(1);
    }
    state.held.push_back({type, context.file, context.line, context.function, context.category, message});
}

} // namespace

PlatformGuard::PlatformGuard(const QString &line)
{
    Guarding &state = State();
    state.active = true;
    state.line = line.toUtf8().toStdString();
    state.held.clear();
    state.previous = qInstallMessageHandler(Hold);
    std::fflush(stderr);
    state.standIn = ::memfd_create("tovrila-start-up", MFD_CLOEXEC);
    if (state.standIn >= 0) {
        state.error = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (state.error < 0 || ::dup2(state.standIn, STDERR_FILENO) < 0) {
            if (state.error >= 0)
                ::close(state.error);
            state.error = -1;
            ::close(state.standIn);
            state.standIn = -1;
        }
    }
}

PlatformGuard::~PlatformGuard()
{
    Passed();
}

void PlatformGuard::Passed()
{
    Guarding &state = State();
    if (!state.active)
        return;
    state.active = false;
    GiveBackErrorOutput(state, true);
    qInstallMessageHandler(state.previous);
    for (const HeldMessage &held : state.held) {
        const QMessageLogContext context(held.file, held.line, held.function, held.category);
        if (state.previous)
            state.previous(held.type, context, held.text);
        else
            std::fprintf(stderr, "%s\n",
                         qFormatLogMessage(held.type, context, held.text).toLocal8Bit().constData());
    }
    state.held.clear();
}
