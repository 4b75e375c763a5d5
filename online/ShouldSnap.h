#pragma once

#include <map>
#include <string>
#include <vector>

// Per ranking of one opening of the leaderboard, whether the one scroll to the
// player's row is still due.
class ShouldSnap {
public:
    // Each ranking key's name then its period's name, as "PointsDaily".
    static const std::vector<std::string>& Keys();

    explicit ShouldSnap(bool shouldSnap);

    // True once per key, while it is due.
    bool Pop(const std::string& key);
    // An absent key reads as false.
    bool operator[](const std::string& key) const;
    void Set(const std::string& key, bool value) { _snap[key] = value; }

private:
    std::map<std::string, bool> _snap;
};
