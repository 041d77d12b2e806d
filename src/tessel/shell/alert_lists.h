#pragma once
// What the alert windows (the message window, the alert editor and its condition sheet) reach
// of the alerts: the alert lists and the data-centre feed of their registrations. The alerts
// feature implements it and hands itself to the application object while it lives; the windows
// reach it there, as the watch-list windows reach theirs through WatchListHost.

namespace tessel {

class AlertFeed;
class UserComRadar;

class AlertLists {
public:
    virtual UserComRadar& alertRadar() = 0;
    // Null while the data centre does not exist.
    virtual AlertFeed* alertFeed() = 0;

protected:
    ~AlertLists() = default;
};

} // namespace tessel
