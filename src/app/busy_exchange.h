#pragma once

// The window's exchanges block its thread for up to their time-out. For that
// time the pointer shows the wait cursor, and whatever the user clicked or
// typed meanwhile is dropped when the wait ends: a click given to a frozen
// window must not act seconds later on a window that has changed under it.
class CBusyExchange {
public:
    CBusyExchange();
    ~CBusyExchange();
    CBusyExchange(const CBusyExchange&) = delete;
    CBusyExchange& operator=(const CBusyExchange&) = delete;
};

// Runs one exchange of the window's thread as above and returns its result.
template <typename Exchange>
auto RunBusy(Exchange&& exchange)
{
    const CBusyExchange busy;
    return exchange();
}
