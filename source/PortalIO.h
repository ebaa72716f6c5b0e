// The game's wrapper around the online games portal client. Nothing in this
// build logs in, so isLoggedIn stays false and every call it guards returns at
// once.
#pragma once
#include <string>

class PortalIO {
public:
    PortalIO() = delete;

    // True only after a login to the portal.
    static bool isLoggedIn;

    // Posts score to every score board of the portal client whose name is song
    // exactly, with the tag "Uhh meow?". Returns at once while not logged in;
    // with no client core there are no boards to post to.
    static void postScore(int score, const std::string& song);

    static void initStatics();
};
