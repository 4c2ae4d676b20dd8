// GLib's default main context served from the message loop's wait. The thread that runs the loop owns
// the context, so every ATK call arrives on it. Before waiting it prepares the context and asks for its
// file descriptors. Where the window system's connection can be waited on directly (X11), the loop's
// thread polls them beside it; elsewhere a helper thread polls them while SDL waits for input, and when
// one is ready it pushes an SDL event that ends the wait. Back on the loop's thread the context is
// checked and its work dispatched there. Idle, every thread sleeps.
#include "AccessibilityLoop.h"

#include <SDL.h>
#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {
namespace {

// The helper polls the descriptors of one round at a time: the loop's thread starts a round before it
// waits and ends it after, by writing to the wake pipe when the helper is still in poll.
struct Poller {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<GPollFD> fds; // the round's descriptors
    bool round = false;       // a round is on: the helper polls (or is about to)
    int wake[2] = {-1, -1};
    Uint32 busEvent = 0;  // the SDL event type that says the bus has work
    bool started = false; // the helper runs: from the first wait that needs it
};

struct Service {
    bool running = false;
    GMainContext* context = nullptr;
    Poller poller;
    std::vector<GPollFD> fds;
    gint priority = 0;
    Uint32 lastServed = 0;
};

Service& S() {
    static Service* service = new Service; // lives as long as the process: the helper may still use it
    return *service;
}

void DrainWakePipe(Poller& p) {
    char bytes[64];
    while (read(p.wake[0], bytes, sizeof bytes) > 0) {
    }
}

[[noreturn]] void PollRounds(Poller& p) {
    std::unique_lock lock(p.mutex);
    for (;;) {
        p.changed.wait(lock, [&p] { return p.round; });
        std::vector<GPollFD> fds = p.fds;
        fds.push_back(GPollFD{p.wake[0], G_IO_IN, 0});
        lock.unlock();
        g_poll(fds.data(), static_cast<guint>(fds.size()), -1);
        const bool busReady =
            std::any_of(fds.begin(), fds.end() - 1, [](const GPollFD& f) { return f.revents != 0; });
        if (busReady) {
            SDL_Event e{};
            e.type = p.busEvent;
            SDL_PushEvent(&e);
        }
        lock.lock();
        // Under the lock, as EndRound writes: a byte written after poll returned is read here, not
        // left to end the next round before it starts.
        DrainWakePipe(p);
        p.round = false;
        p.changed.notify_all();
    }
}

void StartRound(Poller& p, const GPollFD* fds, int count) {
    if (!p.started) {
        std::thread(PollRounds, std::ref(p)).detach();
        p.started = true;
    }
    std::lock_guard lock(p.mutex);
    p.fds.assign(fds, fds + count);
    p.round = true;
    p.changed.notify_all();
}

void EndRound(Poller& p) {
    std::unique_lock lock(p.mutex);
    if (!p.round)
        return;
    const char byte = 0;
    if (write(p.wake[1], &byte, 1) < 0) {
        // The pipe is full, so the helper is already awake.
    }
    p.changed.wait(lock, [&p] { return !p.round; });
}

// Runs what the context has ready, without waiting; a bounded number of rounds, so that a source that
// is always ready cannot keep the loop from its own messages.
void DispatchReady(Service& s) {
    for (int i = 0; i < 16 && g_main_context_iteration(s.context, FALSE); ++i) {
    }
    s.lastServed = SDL_GetTicks();
}

// Prepares the context for a wait: its descriptors in s.fds; the time it wants to wait (-1: any).
int Prepare(Service& s, int& count) {
    g_main_context_prepare(s.context, &s.priority);
    gint timeout = -1;
    for (;;) {
        count = g_main_context_query(s.context, s.priority, &timeout, s.fds.data(),
                                     static_cast<gint>(s.fds.size()));
        if (count <= static_cast<int>(s.fds.size()))
            break;
        s.fds.resize(static_cast<std::size_t>(count));
    }
    return timeout;
}

void Finish(Service& s, int count) {
    g_poll(s.fds.data(), static_cast<guint>(count), 0);
    if (g_main_context_check(s.context, s.priority, s.fds.data(), count))
        g_main_context_dispatch(s.context);
    DispatchReady(s);
}

int PlainWait(SDL_Event& event, int timeoutMs) {
    return timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
}

} // namespace

void StartServingBus() {
    Service& s = S();
    if (s.running)
        return;
    Poller& p = s.poller;
    p.busEvent = SDL_RegisterEvents(1);
    if (p.busEvent == static_cast<Uint32>(-1) || pipe2(p.wake, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    s.context = g_main_context_default();
    g_main_context_acquire(s.context); // kept: this thread serves it from now on
    s.fds.resize(8);
    s.running = true;
    DispatchReady(s);
}

int WaitSdlEvent(SDL_Event& event, int timeoutMs, ConnectionWait wait) {
    Service& s = S();
    if (!s.running) {
        const int got = wait(event, timeoutMs, nullptr, 0);
        return got >= 0 ? got : PlainWait(event, timeoutMs);
    }
    DispatchReady(s);
    int count = 0;
    const int busTimeout = Prepare(s, count);
    int timeout = timeoutMs;
    if (busTimeout >= 0 && (timeout < 0 || busTimeout < timeout))
        timeout = busTimeout;
    std::vector<pollfd> bus;
    std::transform(s.fds.begin(), s.fds.begin() + count, std::back_inserter(bus), [](const GPollFD& f) {
        return pollfd{f.fd, static_cast<short>(f.events), 0};
    });
    // Finish polls the descriptors again, so neither wait need say which of them was ready.
    int got = wait(event, timeout, bus.data(), count);
    if (got < 0) {
        StartRound(s.poller, s.fds.data(), count);
        got = PlainWait(event, timeout);
        EndRound(s.poller);
    }
    Finish(s, count);
    if (got && event.type == s.poller.busEvent)
        got = 0;
    return got;
}

void ServeBusWhileBusy() {
    Service& s = S();
    if (s.running && SDL_GetTicks() - s.lastServed >= 10)
        DispatchReady(s);
}

} // namespace backend
